#include "reports/frame/progresso.h"

#include <QApplication>
#include <QProgressDialog>

namespace tvx {

namespace {

std::function<bool(int)> g_roteiro;

} // namespace

void instalaProgresso(std::function<bool(int)> f)
{
    g_roteiro = std::move(f);
}

JanelaProgresso::JanelaProgresso(const QString &titulo) : m_titulo(titulo) {}

JanelaProgresso::~JanelaProgresso() = default;

bool JanelaProgresso::pagina(int n)
{
    if (m_cancelado)
        return false;
    if (g_roteiro) {
        m_cancelado = !g_roteiro(n);
        return !m_cancelado;
    }
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return true;
    // Pages come faster than anyone reads: the window is brought up to date
    // (and the Cancelar click looked for) a few times a second, not per page.
    if (m_relogio.isValid() && m_relogio.elapsed() < 150)
        return true;
    m_relogio.start();
    if (!m_janela) {
        // Created at the first page, so that short reports never flash it;
        // it shows itself once the work has lasted half a second.
        m_janela = std::make_unique<QProgressDialog>(QString(), QStringLiteral("Cancelar"), 0, 0,
                                                     QApplication::activeWindow());
        m_janela->setWindowTitle(m_titulo.isEmpty() ? QStringLiteral("Relatório") : m_titulo);
        m_janela->setWindowModality(Qt::ApplicationModal);
        m_janela->setMinimumDuration(500);
        m_janela->setAutoClose(false);
        m_janela->setAutoReset(false);
        // Room for the page count to grow without the window jumping.
        m_janela->setMinimumWidth(m_janela->fontMetrics().averageCharWidth() * 45);
        m_janela->setValue(0);
    }
    m_janela->setLabelText(QStringLiteral("Gerando relatório… página %1").arg(n));
    m_janela->setValue(n);
    QCoreApplication::processEvents();
    m_cancelado = m_janela->wasCanceled();
    return !m_cancelado;
}

report::Progress JanelaProgresso::acompanha()
{
    return [this](int n) { return pagina(n); };
}

} // namespace tvx
