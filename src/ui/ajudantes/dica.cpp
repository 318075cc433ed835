/*
 * Sets a button's glyph from the shared hint flag. AlternaDica optionally flips the flag, then
 * mirrors it through AplicaGlifo, which ignores a null button.
 */
#include "ui/ajudantes/dica.h"

#include "ui/icones.h"

#include <QAbstractButton>
#include <QVariant>

namespace tvx {

void AplicaGlifo(QAbstractButton *botao, const QString &recurso)
{
    if (!botao)
        return;
    DefineGlifo(botao, recurso);
}

bool AlternaDica(QAbstractButton *botao, bool &dicaVisivel, bool alterna)
{
    if (alterna)
        dicaVisivel = !dicaVisivel;
    AplicaGlifo(botao, dicaVisivel ? QStringLiteral("SBDicaOn") : QStringLiteral("SBDicaOff"));
    return dicaVisivel;
}

} // namespace tvx
