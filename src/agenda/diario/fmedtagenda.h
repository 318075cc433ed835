// The annotation dialog: adds a personal annotation to a user's diary, or
// changes any annotation of kind 0-4 of one user (date, time, text, advance
// reminder, execution control). The reminder index (UsuAge), the day marks
// (DataAgenda) and the audit row commit with the annotation.
//
//     TFmEdtAgenda dlg(db, this);
//     if (dlg.IncluiAnotacao(usuario, nome, dia)) ...   // saved
#pragma once

#include "agenda/diario/anotacao.h"
#include "agenda/diario/dialogoanotacao.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;

namespace tvx {

class Vinculo;

class TFmEdtAgenda : public DialogoAnotacao {
    Q_OBJECT
public:
    explicit TFmEdtAgenda(store::Database &db, QWidget *parent = nullptr);
    ~TFmEdtAgenda() override;

    // A new personal annotation of the user on the day; true when saved.
    bool IncluiAnotacao(int usuario, const QString &nome, const QDate &data);
    // An existing annotation of kind 0-4; true when saved.
    bool AlteraAnotacao(int usuario, const QString &nome, int seqAgenda);

    QLabel *Panel3;  // the kind
    QLabel *lblNome; // the owner
    QPlainTextEdit *DBMemo1;
    QCheckBox *chkAviso;
    QSpinBox *spnAviso;
    QComboBox *cmbTempoAviso;
    QCheckBox *chkExecucao;
    QGroupBox *grpExecucao;
    QRadioButton *rdbNao;
    QRadioButton *rdbSim;

    UnidadeAviso unidadeAviso() const;

public slots:
    void FormActivate() override;
    void cmbTempoAvisoChange();
    void chkAvisoClick();
    void chkExecucaoClick();
    void BitBtn1Click();

private:
    void mostraAviso(bool ligado, const Antecedencia &antecedencia);
    void mostraExecucao(bool ligada, bool executou);
    void tblAgendaAfterPost(store::Table &t);

    Vinculo *m_vinculo;
    int m_modo = 1; // audit code: 1 adding, 2 changing
    int m_usuario = 0;
    QString m_nome;
    bool m_avisoMudou = false, m_execucaoMudou = false;
};

} // namespace tvx
