// The fee dialog: one fee of a lawyer on a process, of one of three kinds
// (a fixed amount, a percentage of the claim value, or the hours worked at
// the lawyer's hourly rate), with the amount previewed while it is typed.
// The fees screen opens it for a new fee or for the fee it stands on.
#pragma once

#include "ui/telaregistro.h"

class QButtonGroup;
class QDateEdit;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QTimeEdit;

namespace tvx {

// The record's name in the probes' messages and the audit prefix, shared
// with the fees screen.
extern const MensagensRegistro MensagensHonorario;

class ListaNomes;

class TFmHonor : public TelaRegistro {
    Q_OBJECT
public:
    explicit TFmHonor(store::Database &db, QWidget *parent = nullptr);

    // seqProcesso -1 when no process is chosen beforehand. The dialog's result.
    int IncluiHonorario(int seqUsuario, const QString &nome, double seqProcesso);
    int AlteraHonorario(const QString &nome, double seqHonorario);

    store::Table &tblHonora;
    QLabel *Label8; // the lawyer
    QDateEdit *tmrData;
    ListaNomes *cmbProcesso;
    QLineEdit *edtTarefa;
    QButtonGroup *grpTipo;
    QRadioButton *rdbValor, *rdbPerc, *rdbHora;
    QGroupBox *grpValor, *grpPerc, *grpHora;
    QLineEdit *DBEdit1; // fixed amount
    QLineEdit *edtPerc;
    QLabel *lblValorCausa, *lblPercCalc;
    QTimeEdit *tmrHoraInic, *tmrHoraFim;
    QLabel *lblDuracao, *lblHoraCalc;
    QPushButton *btnOk, *btnCancelar;
    QToolButton *SBDetalhe;

    double ProcessoEscolhido() const { return m_processo; }

public slots:
    void btnOkClick();
    void btnCancelarClick();
    void SBDetalheClick();
    void TipoClick();
    void MostraPercentual();
    void MostraHoras();
    void EscolheProcesso(double seqProcesso);

protected:
    QWidget *campoEdicao() const override;
    bool valida() override;
    QString textoLog() const override;
    void ajustaEstado(TStatus &s) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    bool carregaUsuario(const QString &nome);
    bool HorarioOk();
    bool usuarioExiste();

    store::Database &m_db;
    int m_usuario = -1;
    QString m_nome;
    double m_taxa = 0;
    double m_processo = -1;
    double m_valorCausa = 0;
};

} // namespace tvx
