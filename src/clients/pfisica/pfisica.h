// TfrmPFisica: the individual clients ("Pessoa Física"). What sets them
// apart from companies: the Fisica row with its CPF, the birthday typed as
// day and month, and the employer's address taking the configuration's
// defaults while a client is added.
#pragma once

#include "clients/cliente/cliente.h"

namespace Ui {
class CorpoPFisica;
}

namespace tvx {

extern const TipoCliente kPessoaFisica;

class TfrmPFisica : public TFmCliente {
    Q_OBJECT
public:
    explicit TfrmPFisica(store::Database &db, QWidget *parent = nullptr);
    ~TfrmPFisica() override;

    // The shortcut entry point (kind 1): the screen on the client, or
    // "Registro não encontrado.".
    static void MostraRegistro(QWidget *dono, double seqPessoa);

    store::Table &tblFisica;
    QLineEdit *edtCIC;
    QComboBox *cboEstCivil;
    QLineEdit *edtAniv; // "dd/mm", blank "  /  "
    QLineEdit *edtFirma;

public slots:
    // The birthday check; false (told) when the day and month are no date.
    bool edtAnivExit();
    void edtFirmaExit();

protected:
    bool validaDetalhe() override;
    void mostraDetalhe() override;

private:
    std::unique_ptr<Ui::CorpoPFisica> ui;
};

} // namespace tvx
