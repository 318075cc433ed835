// The entry dialog of the current account: one credit or debit of a client,
// tied to one of the client's processes and, optionally, to the index that
// corrects it. The current-account screen opens it for a new entry or for
// the entry it stands on.
#pragma once

#include "ui/telaregistro.h"

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QPushButton;
class QRadioButton;

namespace tvx {

// The record's name in the probes' messages and the audit prefix, shared
// with the current-account screen.
extern const MensagensRegistro MensagensConta;

class TFmLanca : public TelaRegistro {
    Q_OBJECT
public:
    explicit TFmLanca(store::Database &db, QWidget *parent = nullptr);

    // A new entry for the client; seqProcesso -1 when no process is chosen
    // beforehand (the user must then choose one). The dialog's result.
    int IncluiLancamento(double seqProcesso, double seqPessoa);
    // Changes the entry seqLancamento of the client.
    int AlteraLancamento(double seqLancamento, double seqPessoa);

    store::Table &tblLancamen;
    QLabel *Label8; // the client's name
    QDateEdit *tmrData;
    QComboBox *cmbProcesso;
    QLineEdit *edtDiscriminacao;
    QComboBox *cmbIndice;
    QLineEdit *DBEdit3; // the amount
    QButtonGroup *rgpLancamento;
    QRadioButton *rdbCredito, *rdbDebito;
    QPushButton *BitBtn1, *BitBtn2;
    QToolButton *SBDetalhe;

    // The process chosen in the list; -1 when none.
    double ProcessoEscolhido() const;

public slots:
    void BitBtn1Click();
    void BitBtn2Click();
    void SBDetalheClick();

protected:
    QWidget *campoEdicao() const override;
    bool valida() override;
    QString textoLog() const override;
    void ajustaEstado(TStatus &s) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    bool carregaCliente(double seqPessoa);
    void posicionaProcesso(double seqProcesso);

    store::Database &m_db;
    QString m_nomeCliente;
};

} // namespace tvx
