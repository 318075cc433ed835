/*
 * Implements the Dialogos interface with Qt's standard dialogs. Every box is parented on the
 * application's active window, and message texts pass through Quebras. Each method blocks until
 * the user answers and reports cancellation through its result. An in/out value is left unchanged
 * when the user cancels.
 */
#include "app/dialogosqt.h"

#include "ui/tela.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QUrl>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace tvx {
namespace {

// Returns the window with focus, or nullptr when none is active; in that case the dialog opens
// without a parent.
QWidget *janela()
{
    return QApplication::activeWindow();
}

} // namespace

void DialogosQt::erro(const QString &texto)
{
    QMessageBox::critical(janela(), QStringLiteral("Erro"), Quebras(texto));
}

void DialogosQt::informacao(const QString &texto)
{
    QMessageBox::information(janela(), QStringLiteral("Informação"), Quebras(texto));
}

// Defaults to No, so Enter without a choice refuses. confirmaSim differs only in defaulting to
// Yes.
bool DialogosQt::confirma(const QString &texto)
{
    return QMessageBox::question(janela(), QStringLiteral("Confirmação"), Quebras(texto),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

bool DialogosQt::confirmaSim(const QString &texto)
{
    return QMessageBox::question(janela(), QStringLiteral("Confirmação"), Quebras(texto),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
           == QMessageBox::Yes;
}

Resposta DialogosQt::pergunta3(const QString &texto)
{
    // Cancel is the default, and any result other than Yes or No, such as closing the box, returns
    // Cancelar.
    switch (QMessageBox::question(janela(), QStringLiteral("Confirmação"), Quebras(texto),
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel)) {
    case QMessageBox::Yes: return Resposta::Sim;
    case QMessageBox::No: return Resposta::Nao;
    default: return Resposta::Cancelar;
    }
}

bool DialogosQt::entrada(const QString &titulo, const QString &rotulo, QString &valor)
{
    bool ok = false;
    const QString v = QInputDialog::getText(janela(), titulo, Quebras(rotulo), QLineEdit::Normal, valor, &ok);
    if (ok)
        valor = v;
    return ok;
}

QString DialogosQt::arquivoAbrir(const QString &titulo, const QString &filtro, const QString &pasta)
{
    return QFileDialog::getOpenFileName(janela(), titulo, pasta, filtro);
}

QString DialogosQt::arquivoSalvar(const QString &titulo, const QString &filtro, const QString &sugestao)
{
    return QFileDialog::getSaveFileName(janela(), titulo, sugestao, filtro);
}

bool DialogosQt::cor(QColor &valor)
{
    // QColorDialog returns an invalid colour when cancelled, which keeps valor and returns false.
    const QColor c = QColorDialog::getColor(valor, janela());
    if (!c.isValid())
        return false;
    valor = c;
    return true;
}

bool DialogosQt::fonte(QFont &valor)
{
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, valor, janela());
    if (ok)
        valor = f;
    return ok;
}

int DialogosQt::abreTela(QDialog &tela)
{
    return tela.exec();
}

void DialogosQt::abreArquivo(const QString &arquivo)
{
    // Opens the file with the desktop's associated program. A failure is shown as an error, not
    // returned.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo)))
        erro(QStringLiteral("Não foi possível abrir o arquivo %1.").arg(QDir::toNativeSeparators(arquivo)));
}

} // namespace tvx
