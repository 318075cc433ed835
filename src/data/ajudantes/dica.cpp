#include "dica.h"

#include <QAbstractButton>
#include <QVariant>

namespace tvx {

void AplicaGlifo(QAbstractButton *botao, const QString &recurso)
{
    if (!botao)
        return;
    // The picture itself is looked up by this name where icons are mapped.
    botao->setProperty("glyph", recurso);
}

bool AlternaDica(QAbstractButton *botao, bool &dicaVisivel, bool alterna)
{
    if (alterna)
        dicaVisivel = !dicaVisivel;
    AplicaGlifo(botao, dicaVisivel ? QStringLiteral("SBDicaOn") : QStringLiteral("SBDicaOff"));
    return dicaVisivel;
}

} // namespace tvx
