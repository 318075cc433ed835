/*
 * Builds the destination choice shared by report dialogs and launchers, and the dialog that shows
 * it with OK and Cancelar. While the dialog is visible it sets an arrow override cursor over
 * whatever the launcher showed, and it restores that cursor when hidden or destroyed.
 * EscolheDestino opens the dialog through dialogos() and turns its result into a Destino index.
 */
#include "reports/frame/destino.h"

#include "ui/dialogos.h"
#include "reports/frame/grupoopcoes.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tvx {

GrupoOpcoes *GrupoDestino(QWidget *parent)
{
    auto *g = new GrupoOpcoes(QStringLiteral("Destino"),
                              {QStringLiteral("Visualizar na tela"), QStringLiteral("Imprimir"),
                               QStringLiteral("Salvar como PDF"), QStringLiteral("Exportar para CSV…")},
                              parent);
    g->setObjectName(QStringLiteral("rgpDestino"));
    // Preview on screen is the preselected destination.
    g->setItemIndex(DestinoTela);
    return g;
}

TFrmRlDestino::TFrmRlDestino(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Destino do relatório"));
    rgpDestino = GrupoDestino(this);
    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setDefault(true);
    btnCancela = new QPushButton(QStringLiteral("Cancelar"), this);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancela, &QPushButton::clicked, this, &QDialog::reject);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnOk);
    botoes->addWidget(btnCancela);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(rgpDestino);
    layout->addLayout(botoes);
    // Wide enough for its caption, which the window manager would cut.
    setMinimumWidth(qMax(sizeHint().width(), fontMetrics().horizontalAdvance(windowTitle()) * 3 / 2 + 120));
}

TFrmRlDestino::~TFrmRlDestino()
{
    // Restores the cursor if the dialog is destroyed while still showing; when hideEvent already
    // restored it, this call does nothing.
    cursorNormal(false);
}

// A launcher shows the hourglass while it prepares; the dialog itself is
// used with the normal cursor.
void TFrmRlDestino::cursorNormal(bool on)
{
    // m_cursor pairs each override pushed with exactly one restore: Qt stacks override cursors, so
    // an extra restore would also pop the launcher's hourglass.
    if (on == m_cursor)
        return;
    m_cursor = on;
    if (on)
        QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    else
        QGuiApplication::restoreOverrideCursor();
}

void TFrmRlDestino::showEvent(QShowEvent *e)
{
    cursorNormal(true);
    QDialog::showEvent(e);
}

void TFrmRlDestino::hideEvent(QHideEvent *e)
{
    cursorNormal(false);
    QDialog::hideEvent(e);
}

int EscolheDestino(TFrmRlDestino &tela)
{
    // Any result other than Accepted, such as Cancelar or closing the window, gives -1.
    if (dialogos().abreTela(tela) != QDialog::Accepted)
        return -1;
    // Can still be -1 if no entry is checked.
    return tela.rgpDestino->itemIndex();
}

} // namespace tvx
