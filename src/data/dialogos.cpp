/*
 * Keeps the dialog seam in use: a static silent DialogosRoteiro is the fallback, so dialogos()
 * never yields null, and installing null restores it. The recorder logs each box and answers from
 * its queue, with Sim by default.
 */
#include "dialogos.h"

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
    return (m_respostas.isEmpty() ? Resposta::Sim : m_respostas.takeFirst()) == Resposta::Sim;
}

Resposta DialogosRoteiro::pergunta3(const QString &texto)
{
    m_mostrados.append({QStringLiteral("pergunta3"), texto});
    return m_respostas.isEmpty() ? Resposta::Sim : m_respostas.takeFirst();
}

QStringList DialogosRoteiro::textos() const
{
    QStringList out;
    for (const Mostrado &m : m_mostrados)
        out << m.texto;
    return out;
}

} // namespace tvx
