// The index dialog: a new monthly or daily index, or the description and
// kind of figure (percentages or reference values) of an existing one. The
// index screen shows it and reads its lists again afterwards.
#pragma once

#include "ui/telaregistro.h"

class QButtonGroup;
class QPushButton;
class QRadioButton;

namespace tvx {

class TFmInsInd : public TelaRegistro {
    Q_OBJECT
public:
    // diario: the dialog works on daily indices, else on monthly ones.
    TFmInsInd(store::Database &db, bool diario, QWidget *parent = nullptr);

    // The two entry points, shown modally.
    int Novo() { return Mostra(-1); }
    int Altera(double seqIndice) { return Mostra(seqIndice); }
    // The index the dialog saved (new or changed); -1 when none.
    double SeqIndice() const { return m_salvo; }

    store::Table &tblIndice;
    QLabel *txtTitulo;
    QLineEdit *edtDescricao;
    QButtonGroup *grpTipo;
    QRadioButton *rdbPerc, *rdbReferencia;
    QPushButton *btnOk, *btnCancelar;

public slots:
    void FormActivate() override;
    void edtDescricaoChange();
    void btnOkClick();
    void btnCancelarClick();

protected:
    QWidget *campoEdicao() const override;
    bool valida() override;
    QString textoLog() const override;
    void ajustaEstado(TStatus &s) override;
    void depoisDeGravar() override;
    void done(int r) override;

private:
    int Mostra(double chave);

    bool m_diario;
    double m_chave = -1;
    double m_salvo = -1;
    bool m_iniciado = false;
};

} // namespace tvx
