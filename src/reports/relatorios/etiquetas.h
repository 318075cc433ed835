// Mailing labels: the office's clients, one label each at the address the
// client chose for mail, or sender labels with the office's own address.
//
//   TFrmRlOpt     the label dialog: sheet (six built in, then the stored
//                 layouts), copies, layouts; the printer-position test
//   TfrmDefLb     the layout screen of the stored layouts (Etiqueta)
//   TfrmRlFMalaD  which clients: a kind and a name range
//   TFRlLb1...TFRlLb6, TFRlLbs  the labels of a sheet; TFRlTeste the test
//
// Lengths of a layout are centimetres; the page model is millimetres.
#pragma once

#include "reports/frame/relatorio.h"
#include "reports/relatorios/filtros.h"
#include "ui/telaregistro.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QListWidget;
class QSpinBox;

namespace tvx {

class GrupoOpcoes;

// A label layout as the table keeps it (centimetres).
struct Etiqueta {
    QString Nome;
    double MSup = 0, MEsq = 0, Altura = 0, DVert = 0, Larg = 0, DHoriz = 0;
    int NCol = 1, NLin = 1;
    bool Matricial = false;
};

// The page of a layout, millimetres.
struct GeometriaEtiqueta {
    int colunas = 1;
    double espacoColunas = 0, margemEsq = 0, margemDir = 0, margemSup = 0, margemInf = 0;
    double larguraPagina = 0, alturaPagina = 0;
    double alturaBanda = 0, larguraBanda = 0, larguraLinha = 0;
};
GeometriaEtiqueta ProcessaLbx(const Etiqueta &e);
// The test page of a continuous-form layout: one label per page.
GeometriaEtiqueta GeometriaTeste(const Etiqueta &e);

// The six built-in sheets (index 0-5) with their captions.
QStringList NomesEtiquetasPadrao();
Etiqueta EtiquetaPadrao(int indice);

// The first failed check of a layout being saved (the message), or empty.
// Rows and columns are at least 1 and the page fits a sheet of 42 cm.
QString ChecaEtiqueta(const Etiqueta &e);

// The four lines of one label; empty when the client gets no label.
using LinhasEtiqueta = QStringList;
// The labels of the clients (kind and name range), in name order; sheet 0
// leaves the country out of the representative's and employer's addresses.
QList<LinhasEtiqueta> EtiquetasDeClientes(store::Database &db, const FiltroClientes &c, bool semPais);
// Sender labels: `copias` rows of the office's address written to this
// workstation's own work table Tempk and read back; the table is dropped.
QList<LinhasEtiqueta> EtiquetasDoRemetente(store::Database &db, int copias);

// A sheet of labels on the report frame, without header or footer.
class TFRlLbs : public TFRlBase {
public:
    TFRlLbs(store::Database &db, const Etiqueta &e, const QList<LinhasEtiqueta> &etiquetas,
            const QString &titulo = QStringLiteral("Etiquetas"));
    const GeometriaEtiqueta &geometria() const { return m_g; }

protected:
    GeometriaEtiqueta m_g;
};
using TFRlLb1 = TFRlLbs;
using TFRlLb2 = TFRlLbs;
using TFRlLb3 = TFRlLbs;
using TFRlLb4 = TFRlLbs;
using TFRlLb6 = TFRlLbs;

// The printer-position test: one label of four fixed lines.
class TFRlTeste : public TFRlLbs {
public:
    TFRlTeste(store::Database &db, const Etiqueta &e);
};

class TfrmRlFMalaD : public TfrmRlFiltroBase {
    Q_OBJECT
public:
    explicit TfrmRlFMalaD(store::Database &db, QWidget *parent = nullptr);
    GrupoOpcoes *rgpPFis;
    QComboBox *lucDeCliente, *lucAteCliente;
    FiltroClientes clientes() const;

public slots:
    void rgpPFisExit();

protected:
    bool confirma() override;

private:
    store::Database &m_db;
};

class TFrmRlOpt : public QDialog {
    Q_OBJECT
public:
    explicit TFrmRlOpt(store::Database &db, QWidget *parent = nullptr);
    ~TFrmRlOpt() override;

    QListWidget *lbxEtiqueta;
    QSpinBox *speCopias;
    QPushButton *btnDefEtiqueta, *btnOk, *btnCancela;

    // Mailing mode: the clients and the destination chosen by the caller;
    // otherwise sender mode, which asks for the destination itself.
    bool MalaDireta = false;
    FiltroClientes Clientes;
    int Destino = 0;

    // The chosen sheet: built-in or stored.
    Etiqueta EtiquetaEscolhida() const;

public slots:
    void FormActivate();
    void btnDefEtiquetaClick();
    void btnOkClick();

private:
    void carregaLista();
    store::Database &m_db;
    QList<Etiqueta> m_guardadas;
};

class TfrmDefLb : public TelaRegistro {
    Q_OBJECT
public:
    explicit TfrmDefLb(store::Database &db, QWidget *parent = nullptr);
    ~TfrmDefLb() override;

    store::Table &TblEtiqueta;
    QComboBox *lucNome;
    QLineEdit *edtNome, *edtMSup, *edtMEsq, *edtAlt, *edtDVert, *edtLarg, *edtDHoriz;
    QSpinBox *speLin, *speCol;
    GrupoOpcoes *DBRadioGroup1;

protected:
    void abreTabelas() override;
    QWidget *campoEdicao() const override { return edtNome; }
    void mostraRegistro() override;
    void listaMudou() override;
    bool valida() override;
    QString textoLog() const override;

private:
    void lucNomeChange(int indice);
    bool m_carregando = false;
};

} // namespace tvx
