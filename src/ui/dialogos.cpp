/*
 * Keeps the program-wide Dialogos pointer and implements the scripted recorder. Until
 * instalaDialogos installs a Dialogos, or after it is given null, dialogos() returns a static
 * DialogosRoteiro, so callers never get null. Each recorder method appends what was shown to
 * m_mostrados and then answers from the head of one of three queues: m_respostas for yes/no
 * questions, m_valores for input, file, colour and font boxes, and m_telas for screens.
 */
#include "ui/dialogos.h"

#include <QDialog>

namespace tvx {
namespace {
DialogosRoteiro g_silencioso;
Dialogos *g_atual = &g_silencioso;
} // namespace

Dialogos &dialogos()
{
    return *g_atual;
}

void instalaDialogos(Dialogos *d)
{
    g_atual = d ? d : &g_silencioso;
}

bool DialogosRoteiro::confirma(const QString &texto)
{
    m_mostrados.append({QStringLiteral("confirma"), texto});
    // An empty queue answers Sim; a queued Nao or Cancelar makes confirma return false.
    return (m_respostas.isEmpty() ? Resposta::Sim : m_respostas.takeFirst()) == Resposta::Sim;
}

Resposta DialogosRoteiro::pergunta3(const QString &texto)
{
    m_mostrados.append({QStringLiteral("pergunta3"), texto});
    return m_respostas.isEmpty() ? Resposta::Sim : m_respostas.takeFirst();
}

QVariant DialogosRoteiro::proximoValor()
{
    // An empty value queue gives an invalid QVariant, which callers read as a cancel, so the file
    // boxes then return an empty path.
    return m_valores.isEmpty() ? QVariant() : m_valores.takeFirst();
}

bool DialogosRoteiro::entrada(const QString &titulo, const QString &rotulo, QString &valor)
{
    m_mostrados.append({QStringLiteral("entrada"), rotulo.isEmpty() ? titulo : rotulo});
    const QVariant v = proximoValor();
    if (!v.isValid())
        return false;
    valor = v.toString();
    return true;
}

QString DialogosRoteiro::arquivoAbrir(const QString &titulo, const QString &, const QString &pasta)
{
    m_pasta = pasta;
    m_mostrados.append({QStringLiteral("arquivo"), titulo});
    return proximoValor().toString();
}

QString DialogosRoteiro::arquivoSalvar(const QString &titulo, const QString &, const QString &)
{
    m_mostrados.append({QStringLiteral("arquivo"), titulo});
    return proximoValor().toString();
}

bool DialogosRoteiro::cor(QColor &valor)
{
    m_mostrados.append({QStringLiteral("cor"), valor.name()});
    const QVariant v = proximoValor();
    if (!v.isValid())
        return false;
    valor = v.value<QColor>();
    return true;
}

bool DialogosRoteiro::fonte(QFont &valor)
{
    m_mostrados.append({QStringLiteral("fonte"), valor.family()});
    const QVariant v = proximoValor();
    if (!v.isValid())
        return false;
    valor = v.value<QFont>();
    return true;
}

int DialogosRoteiro::abreTela(QDialog &tela)
{
    // The class name comes from the meta-object and includes the namespace, for example
    // tvx::TFmDetalhe for the detail window.
    m_mostrados.append({QStringLiteral("tela"), QString::fromLatin1(tela.metaObject()->className())});
    // With no scripted handler, the screen is reported Rejected without running anything.
    if (m_telas.isEmpty())
        return QDialog::Rejected;
    return m_telas.takeFirst()(tela);
}

QStringList DialogosRoteiro::textos() const
{
    QStringList out;
    for (const Mostrado &m : m_mostrados)
        out << m.texto;
    return out;
}

} // namespace tvx
