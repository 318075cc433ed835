// The holiday edit dialog: one holiday, new or changed, with its kind (fixed
// every year or movable, in one year), day, month, year and name. The list
// screen opens it and reads its list again afterwards.
#pragma once

#include "ui/telaregistro.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace tvx {

// What the holiday screens tell and write: "O feriado", "Feriado - ".
const MensagensRegistro &MensagensFeriado();

class TFmEdtFer : public TelaRegistro {
    Q_OBJECT
public:
    explicit TFmEdtFer(store::Database &db, QWidget *parent = nullptr);

    // The two entry points, shown modally; the key is -1 for a new holiday.
    // A key no record has any more starts a new holiday too.
    int Novo() { return Mostra(-1); }
    int Altera(int seqFeriado) { return Mostra(seqFeriado); }

    store::Table &tblFeriado;
    QButtonGroup *rdgTipo;
    QRadioButton *rdbFixo, *rdbMovel;
    QLineEdit *edtDia;
    QComboBox *cmbMesesAno;
    QLabel *Label4;
    QLineEdit *edtAno;
    QLineEdit *edtDescr;
    QPushButton *BitBtn1; // OK
    QPushButton *BitBtn2; // Cancelar

public slots:
    void FormActivate() override;
    void rdgTipoChange();
    void edtDiaChange();
    void edtAnoChange();
    void Modificou();
    void VerTudoOk();
    void BitBtn1Click();
    void BitBtn2Click();

protected:
    QWidget *campoEdicao() const override;
    bool valida() override;
    QString textoLog() const override;
    bool modificado() const override { return m_modificado; }
    void ajustaEstado(TStatus &s) override;
    void mostraRegistro() override;
    void depoisDeGravar() override { m_modificado = false; }
    void depoisDeCancelar() override { m_modificado = false; }
    void done(int r) override;

private:
    int Mostra(int chave);
    // Checks the fields in the dialog's order, telling the user the first
    // failure and putting the focus there.
    bool ValidaCampos(bool nomeObrigatorio);

    int m_chave = -1;
    int m_anoAtual;
    bool m_iniciado = false;
    bool m_modificado = false;
    QWidget *m_foco = nullptr; // the field the last check refused
    int m_dia = 0, m_ano = 0;  // the values the last check accepted
};

} // namespace tvx
