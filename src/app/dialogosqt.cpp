#include "dialogosqt.h"

#include <QApplication>
#include <QMessageBox>

namespace tvx {
namespace {

QString quebras(const QString &texto)
{
    return QString(texto).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

QWidget *janela()
{
    return QApplication::activeWindow();
}

} // namespace

void DialogosQt::erro(const QString &texto)
{
    QMessageBox::critical(janela(), QStringLiteral("Erro"), quebras(texto));
}

void DialogosQt::informacao(const QString &texto)
{
    QMessageBox::information(janela(), QStringLiteral("Informação"), quebras(texto));
}

bool DialogosQt::confirma(const QString &texto)
{
    return QMessageBox::question(janela(), QStringLiteral("Confirmação"), quebras(texto),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

Resposta DialogosQt::pergunta3(const QString &texto)
{
    switch (QMessageBox::question(janela(), QStringLiteral("Confirmação"), quebras(texto),
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel)) {
    case QMessageBox::Yes: return Resposta::Sim;
    case QMessageBox::No: return Resposta::Nao;
    default: return Resposta::Cancelar;
    }
}

} // namespace tvx
