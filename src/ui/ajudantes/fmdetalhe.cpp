/*
 * Builds and fills a read-only dialog for one process: a form of caption and value label pairs, a
 * Voltar button, and nine store tables that the constructor opens and done() closes.
 * MostraDetalheProcesso creates the dialog under a busy cursor. It writes the clients' names into
 * Panel2 when the ProcAux table is active, then calls MostraProcesso and shows the dialog through
 * the installed Dialogos. MostraProcesso puts tblProcesso on the wanted key and fills the value
 * labels. Busca follows each foreign-key column of that row into its catalog table, so the tables
 * must already be open, which the constructor ensures.
 */
#include "ui/ajudantes/fmdetalhe.h"

#include "ui/formato.h"

#include "ui/ajudantes/dica.h"
#include "data/dados.h"
#include "ui/dialogos.h"
#include "ui/ocupado.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tvx {

namespace {

// Creates a label owned by pai and gives it an object name, so the widget can be reached by name
// through Qt's findChild or style sheets.
QLabel *rotulo(QWidget *pai, const QString &nome, const QString &texto = {})
{
    auto *l = new QLabel(texto, pai);
    l->setObjectName(nome);
    return l;
}

// A value label is an empty rotulo whose text the mouse can select, so the user can copy a value.
// MostraProcesso or MostraDetalheProcesso sets its text later.
QLabel *valor(QWidget *pai, const QString &nome)
{
    QLabel *l = rotulo(pai, nome);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

} // namespace

// Only builds the widgets and opens the tables; nothing is shown until MostraProcesso runs, so
// every value label starts empty.
TFmDetalhe::TFmDetalhe(store::Database &db, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FmDetalhe"));
    setWindowTitle(QStringLiteral("Detalhes do Processo"));

    Label1 = rotulo(this, QStringLiteral("Label1"), QStringLiteral("Processo :"));
    Label2 = rotulo(this, QStringLiteral("Label2"), QStringLiteral("Pasta :"));
    Label3 = rotulo(this, QStringLiteral("Label3"), QStringLiteral("Distribuída em :"));
    Label4 = rotulo(this, QStringLiteral("Label4"), QStringLiteral("Área :"));
    Label5 = rotulo(this, QStringLiteral("Label5"), QStringLiteral("Natureza :"));
    Label6 = rotulo(this, QStringLiteral("Label6"), QStringLiteral("Assunto :"));
    Label7 = rotulo(this, QStringLiteral("Label7"), QStringLiteral("Rito :"));
    Label8 = rotulo(this, QStringLiteral("Label8"), QStringLiteral("Fórum :"));
    Label9 = rotulo(this, QStringLiteral("Label9"), QStringLiteral("Vara :"));
    Label10 = rotulo(this, QStringLiteral("Label10"), QStringLiteral("Responsável :"));
    Label11 = rotulo(this, QStringLiteral("Label11"), QStringLiteral("Arquivado :"));
    lblCapValorCausa = rotulo(this, QStringLiteral("lblCapValorCausa"), QStringLiteral("Valor da causa :"));
    lblCapCorrigido = rotulo(this, QStringLiteral("lblCapCorrigido"), QStringLiteral("Valor corrigido :"));
    lblCapClientes = rotulo(this, QStringLiteral("lblCapClientes"), QStringLiteral("Clientes :"));

    DBText1 = valor(this, QStringLiteral("DBText1"));
    DBText2 = valor(this, QStringLiteral("DBText2"));
    DBText3 = valor(this, QStringLiteral("DBText3"));
    DBText4 = valor(this, QStringLiteral("DBText4"));
    DBText5 = valor(this, QStringLiteral("DBText5"));
    DBText6 = valor(this, QStringLiteral("DBText6"));
    DBText7 = valor(this, QStringLiteral("DBText7"));
    DBText8 = valor(this, QStringLiteral("DBText8"));
    DBText9 = valor(this, QStringLiteral("DBText9"));
    DBText10 = valor(this, QStringLiteral("DBText10"));
    lblValorCausa = valor(this, QStringLiteral("lblValorCausa"));
    lblCorrigido = valor(this, QStringLiteral("lblCorrigido"));
    Label12 = valor(this, QStringLiteral("Label12"));
    Panel2 = valor(this, QStringLiteral("Panel2"));
    // Panel2 holds the clients' names, which may be long. A sunken frame sets it apart, and word
    // wrap lets the names take several lines instead of widening the dialog.
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel2->setWordWrap(true);

    btnVoltar = new QPushButton(QStringLiteral("&Voltar"), this);
    btnVoltar->setObjectName(QStringLiteral("btnVoltar"));
    btnVoltar->setToolTip(QStringLiteral("Voltar para tela anterior"));
    AplicaGlifo(btnVoltar, QStringLiteral("SBVOLTAR"));
    // As the default button it is clicked by Enter, which leads to btnVoltarClick and reject().
    btnVoltar->setDefault(true);
    connect(btnVoltar, &QPushButton::clicked, this, &TFmDetalhe::btnVoltarClick);

    auto *form = new QFormLayout;
    form->addRow(Label1, DBText1);
    form->addRow(Label2, DBText2);
    form->addRow(Label3, DBText3);
    form->addRow(lblCapClientes, Panel2);
    form->addRow(Label4, DBText4);
    form->addRow(Label5, DBText5);
    form->addRow(Label6, DBText6);
    form->addRow(Label7, DBText7);
    form->addRow(Label8, DBText8);
    form->addRow(Label9, DBText9);
    form->addRow(Label10, DBText10);
    form->addRow(lblCapValorCausa, lblValorCausa);
    form->addRow(lblCapCorrigido, lblCorrigido);
    form->addRow(Label11, Label12);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnVoltar);
    auto *geral = new QVBoxLayout(this);
    geral->addLayout(form);
    geral->addLayout(botoes);

    // Each table is owned by the dialog through its unique_ptr and destroyed with it; the string
    // is the database table each one reads.
    tblProcAux = std::make_unique<store::Table>(db, QStringLiteral("ProcAux"));
    tblProcesso = std::make_unique<store::Table>(db, QStringLiteral("Processo"));
    Table4 = std::make_unique<store::Table>(db, QStringLiteral("Area"));
    Table5 = std::make_unique<store::Table>(db, QStringLiteral("Natureza"));
    Table6 = std::make_unique<store::Table>(db, QStringLiteral("Assunto"));
    Table7 = std::make_unique<store::Table>(db, QStringLiteral("Rito"));
    Table8 = std::make_unique<store::Table>(db, QStringLiteral("Forum"));
    Table9 = std::make_unique<store::Table>(db, QStringLiteral("Vara"));
    Table10 = std::make_unique<store::Table>(db, QStringLiteral("Usuario"));
    // All nine tables are opened here and closed together in FechaTabelas, which walks the same
    // list, so a table added to one list must be added to the other.
    for (store::Table *t : {tblProcAux.get(), tblProcesso.get(), Table4.get(), Table5.get(), Table6.get(),
                            Table7.get(), Table8.get(), Table9.get(), Table10.get()})
        t->open();
}

TFmDetalhe::~TFmDetalhe() = default;

// Takes the value of colunaProcesso from the current tblProcesso row, finds that key in the
// catalog table and returns the resultado column as text. It returns an empty string when
// tblProcesso is closed or empty, when the process leaves the column null, or when the catalog has
// no such key; for example, SeqArea 3 with no Area row 3 leaves Área blank. It relies on
// tblProcesso already being on the wanted row, which MostraProcesso sets first.
QString TFmDetalhe::Busca(store::Table &tabela, const QString &colunaProcesso, const QString &resultado) const
{
    if (!tblProcesso->isActive() || tblProcesso->isEmpty() || tblProcesso->isNull(colunaProcesso))
        return {};
    if (!tabela.findKey({tblProcesso->value(colunaProcesso)}))
        return {};
    return tabela.asString(resultado);
}

void TFmDetalhe::MostraProcesso(double seqProcesso)
{
    // The process is found by its own key rather than through its clients'
    // row, so a process without clients still shows its data.
    tblProcAux->findKey({seqProcesso});
    // achou guards the fields read straight from tblProcesso; when the key is not found, those
    // labels keep their previous text, which is empty on a new dialog.
    const bool achou = tblProcesso->findKey({seqProcesso});
    if (achou) {
        DBText1->setText(tblProcesso->asString(QStringLiteral("NroProcesso")));
        DBText2->setText(tblProcesso->asString(QStringLiteral("Pasta")));
        const QDate distribuida = tblProcesso->asDate(QStringLiteral("Distribuida"));
        DBText3->setText(DataCurta(distribuida));
        const double valorCausa = tblProcesso->asFloat(QStringLiteral("ValorCausa"));
        lblValorCausa->setText(Moeda(valorCausa));
        // The corrected value comes from Dados->Corrigido, given the filing date, the claim value
        // and the process's SeqIndice. Without Dados the claim value is used unchanged, so both
        // money labels then show the same amount.
        const double corrigido =
            Dados ? Dados->Corrigido(distribuida, valorCausa, tblProcesso->value(QStringLiteral("SeqIndice")))
                  : valorCausa;
        lblCorrigido->setText(Moeda(corrigido));
    }
    // Area, nature, subject, procedure and court division show their Descricao column, while court
    // and responsible user show Nome.
    DBText4->setText(Busca(*Table4, QStringLiteral("SeqArea"), QStringLiteral("Descricao")));
    DBText5->setText(Busca(*Table5, QStringLiteral("SeqNatureza"), QStringLiteral("Descricao")));
    DBText6->setText(Busca(*Table6, QStringLiteral("SeqAssunto"), QStringLiteral("Descricao")));
    DBText7->setText(Busca(*Table7, QStringLiteral("SeqRito"), QStringLiteral("Descricao")));
    DBText8->setText(Busca(*Table8, QStringLiteral("SeqForum"), QStringLiteral("Nome")));
    DBText9->setText(Busca(*Table9, QStringLiteral("SeqVara"), QStringLiteral("Descricao")));
    DBText10->setText(Busca(*Table10, QStringLiteral("SeqUsuario"), QStringLiteral("Nome")));
    // Morto is read only when the process was found; otherwise Arquivado shows Não.
    Label12->setText(achou && tblProcesso->asBoolean(QStringLiteral("Morto")) ? QStringLiteral("Sim")
                                                                               : QStringLiteral("Não"));
}

void TFmDetalhe::btnVoltarClick()
{
    // Ends the dialog through reject(), which reaches done() and so closes the tables.
    reject();
}

// Accept, reject, Esc and closing the window all reach done(), so the tables are closed here
// before QDialog ends the modal loop.
void TFmDetalhe::done(int r)
{
    FechaTabelas();
    QDialog::done(r);
}

void TFmDetalhe::FechaTabelas()
{
    for (store::Table *t : {tblProcAux.get(), tblProcesso.get(), Table4.get(), Table5.get(), Table6.get(),
                            Table7.get(), Table8.get(), Table9.get(), Table10.get()})
        t->close();
}

void MostraDetalheProcesso(QWidget *dono, double seqProcesso)
{
    // fm owns the dialog, so it is deleted when this function returns, after abreTela has given
    // its result.
    std::unique_ptr<TFmDetalhe> fm;
    {
        // Busy while the window gathers its data; the normal cursor is back
        // before it is shown, so the user can use it.
        CursorOcupado ocupado;
        fm = std::make_unique<TFmDetalhe>(Dados->db(), dono);
        fm->Panel2->clear();
        // Clients are looked up only when ProcAux opened; otherwise Panel2 stays empty from the
        // clear above. NomeClientes gets the process key, not tblProcAux's row.
        if (fm->tblProcAux->isActive())
            fm->Panel2->setText(Dados->NomeClientes(seqProcesso));
        // Runs inside the busy scope, so the cursor stays busy through every table lookup.
        fm->MostraProcesso(seqProcesso);
    }
    dialogos().abreTela(*fm);
}

} // namespace tvx
