// The client picker of the process screen: the user types the beginning of a
// name (the list follows to the nearest one) or picks it in the list, and
// says whether it is the process's head client.
#pragma once

#include "ui/tela.h"

#include <QVariant>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace tvx {

namespace store {
class Database;
}

class ListaProcessos;
class ModeloLista;

class TfrmClientesproc : public Tela {
    Q_OBJECT
public:
    // numero: the process number shown; seqProcesso: the process whose
    // stored clients may not be chosen again.
    TfrmClientesproc(store::Database &db, const QString &numero, double seqProcesso, QWidget *parent = nullptr);

    QLabel *lblnproc;
    QLineEdit *edtCliente;
    QTableView *DBGrid1;
    QCheckBox *chkCabeca;
    QPushButton *btnOk, *btnCancela;

    // After OK: the client chosen (invalid when the name was left empty) and the head mark.
    QVariant SeqPessoa() const { return m_pessoa; }
    QString NomeEscolhido() const { return m_nome; }
    bool Cabeca() const;

public slots:
    void edtClienteChange(const QString &texto);
    void DBGrid1Click();
    void btnOkClick();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    store::Database &m_db;
    double m_processo;
    ListaProcessos *m_lista;
    ModeloLista *m_modelo;
    QVariant m_pessoa;
    QString m_nome;
};

} // namespace tvx
