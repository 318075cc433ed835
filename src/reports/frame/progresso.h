// The window shown while a report is laid out, printed or written to a
// file: "Gerando relatório… página N" with a "Cancelar" button. It appears
// only when the work lasts more than a moment.
//
//     JanelaProgresso janela(rel.QuickReport1.title());
//     report::writePdf(rel.QuickReport1, arquivo, janela.acompanha());
//     if (janela.cancelado()) ...   // the user stopped it: nothing to report
#pragma once

#include "reports/engine/render.h"

#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <memory>

class QProgressDialog;

namespace tvx {

class JanelaProgresso {
public:
    explicit JanelaProgresso(const QString &titulo);
    ~JanelaProgresso();
    JanelaProgresso(const JanelaProgresso &) = delete;
    JanelaProgresso &operator=(const JanelaProgresso &) = delete;

    // After page n; false once the user pressed "Cancelar".
    bool pagina(int n);
    // pagina() as the engine's progress callback.
    report::Progress acompanha();
    bool cancelado() const { return m_cancelado; }

private:
    QString m_titulo;
    std::unique_ptr<QProgressDialog> m_janela;
    QElapsedTimer m_relogio; // since the window was last brought up to date
    bool m_cancelado = false;
};

// Tests answer in place of the window: called after each page, returning
// false as the user pressing "Cancelar" would. Empty: the window again.
void instalaProgresso(std::function<bool(int pagina)> f);

} // namespace tvx
