// The read-only detail window of a process, opened from the financial
// screens' detail buttons: its number, folder, filing date, catalogs,
// responsible lawyer, claim value (as filed and corrected), whether it is
// archived, and its clients.
#pragma once

#include "store/table.h"

#include <QDialog>
#include <memory>

class QLabel;
class QPushButton;

namespace tvx {

class TFmDetalhe : public QDialog {
    Q_OBJECT
public:
    explicit TFmDetalhe(store::Database &db, QWidget *parent = nullptr);
    ~TFmDetalhe() override;

    // Shows the process: its row in tblProcesso, its clients' row in
    // tblProcAux and the catalog rows it refers to.
    void MostraProcesso(double seqProcesso);

    // Captions.
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9, *Label10, *Label11;
    QLabel *lblCapValorCausa, *lblCapCorrigido, *lblCapClientes;
    // Values: number, folder, filed on, area, nature, subject, procedure,
    // court, court division, responsible user.
    QLabel *DBText1, *DBText2, *DBText3, *DBText4, *DBText5, *DBText6, *DBText7, *DBText8, *DBText9, *DBText10;
    QLabel *lblValorCausa, *lblCorrigido;
    QLabel *Panel2;  // the clients' label
    QLabel *Label12; // archived: "Sim" / "Não"
    QPushButton *btnVoltar;

    std::unique_ptr<store::Table> tblProcAux, tblProcesso;
    // Area, Natureza, Assunto, Rito, Forum, Vara, Usuario.
    std::unique_ptr<store::Table> Table4, Table5, Table6, Table7, Table8, Table9, Table10;

public slots:
    void btnVoltarClick();
    void done(int r) override;

private:
    void FechaTabelas();
    QString Busca(store::Table &tabela, const QString &colunaProcesso, const QString &resultado) const;
};

// Opens the detail window of the process modally and frees it afterwards.
void MostraDetalheProcesso(QWidget *dono, double seqProcesso);

} // namespace tvx
