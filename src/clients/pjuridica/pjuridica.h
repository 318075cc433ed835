// TfrmPJuridica: the company clients ("Pessoa Jurídica"). What sets them
// apart from individuals: the Juridica row with the company's CGC and its
// legal representative, whose CPF is checked too and whose address takes
// the configuration's defaults while a client is added. No birthday.
#pragma once

#include "clients/cliente/cliente.h"

namespace Ui {
class CorpoPJuridica;
}

namespace tvx {

extern const TipoCliente kPessoaJuridica;

class TfrmPJuridica : public TFmCliente {
    Q_OBJECT
public:
    explicit TfrmPJuridica(store::Database &db, QWidget *parent = nullptr);
    ~TfrmPJuridica() override;

    // The shortcut entry point (kind 2).
    static void MostraRegistro(QWidget *dono, double seqPessoa);

    store::Table &tblJuridica;
    QLineEdit *edtFantasia;
    QLineEdit *edtCGC;
    QLineEdit *edtCIC; // the representative's CPF
    QLineEdit *edtRepresentante;
    QLineEdit *edtcontato1, *edtcontato2, *edtcontato3;

public slots:
    void edtRepresentanteExit();

protected:
    bool validaDetalhe() override;

private:
    std::unique_ptr<Ui::CorpoPJuridica> ui;
};

} // namespace tvx
