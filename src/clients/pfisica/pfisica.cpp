/*
 * Defines the individual-client kind and its screen. The constructor builds the Designer body,
 * hands it to monta and hooks the exits of the birthday and employer fields. validaDetalhe checks
 * the CPF and then the birthday before a save and writes the parsed date into Fisica.Aniv.
 * mostraDetalhe refills the birthday text and its read-only look each time a row is shown.
 */
#include "clients/pfisica/pfisica.h"

#include "clients/pfisica/aniversario.h"
#include "ui/ajudantes/documentos.h"
#include "ui_pfisica.h"
#include "ui/dialogos.h"

#include <QApplication>

namespace tvx {

const TipoCliente kPessoaFisica{
    .tela = QStringLiteral("TfrmPFisica"),
    .juridica = false,
    .detalhe = QStringLiteral("Fisica"),
    .cadastro = QStringLiteral("Cadastro de Pessoa Física"),
    .prefixoLog = QStringLiteral("Pessoa Física - "),
    .dica = QStringLiteral(
        "A visualização dos registros inicia por Ordem de Nome, se desejar mudar a ordem por Pasta, pressione o botão "
        "ao lado do quadro Pasta. Informe os dados atualizados de Identificação e Ocupação do cliente. Indique o "
        "endereço para correspondência desejado que será utilizado na mala direta. Informe o aniversário do cliente "
        "para que este cliente pertença a lista exibida no Relatório de Aniversários."),
    .tipoAtalho = 1,
};

TfrmPFisica::TfrmPFisica(store::Database &db, QWidget *parent)
    : TFmCliente(db, kPessoaFisica, parent), tblFisica(tblDetalhe())
{
    auto *corpo = new QWidget(this);
    ui = std::make_unique<Ui::CorpoPFisica>();
    ui->setupUi(corpo);
    edtCIC = ui->edtCIC;
    cboEstCivil = ui->cboEstCivil;
    edtAniv = ui->edtAniv;
    edtFirma = ui->edtFirma;
    // Sizes the field for five characters, the "dd/mm" form.
    LarguraPorConteudo(edtAniv, 5);
    // monta is called only after setupUi has filled corpo, as the core requires.
    monta(corpo);

    // Nothing is checked unless Pessoa is being edited. The focus moves on to the pages only for
    // Tab, only while inserting, and only when the date was accepted, so a refused date keeps the
    // focus where recusaCampo put it.
    aoSair(edtAniv, [this](Qt::FocusReason razao) {
        if (!tblPessoa.isEditing())
            return;
        // While adding, the birthday is the first page's last field: on to the pages.
        if (edtAnivExit() && razao == Qt::TabFocusReason && tblPessoa.state() == store::Table::State::Insert)
            focaPaginas();
    });
    aoSair(edtFirma, [this](Qt::FocusReason) { edtFirmaExit(); });
}

TfrmPFisica::~TfrmPFisica() = default;

void TfrmPFisica::MostraRegistro(QWidget *dono, double seqPessoa)
{
    TFmCliente::MostraRegistro(kPessoaFisica, dono, seqPessoa);
}

bool TfrmPFisica::edtAnivExit()
{
    // For example, "5 /3 " reads as day 5 and month 3 and is rewritten as "05/03"; a blank field
    // reads as vazio and is written back as "  /  ".
    const Aniversario a = LeAniversario(edtAniv->displayText());
    if (!a.valido) {
        dialogos().erro(QStringLiteral("Erro na data de aniversário"));
        recusaCampo(TabSheet1, edtAniv);
        return false;
    }
    edtAniv->setText(a.texto());
    return true;
}

// A client's employer given while the client is added: its address starts
// from the office's defaults, in the fields still empty.
void TfrmPFisica::edtFirmaExit()
{
    if (edtFirma->text().trimmed().isEmpty())
        return;
    preencheVazios({{QStringLiteral("CidadeFirma"), QStringLiteral("CidadeDefault")},
                    {QStringLiteral("UFFirma"), QStringLiteral("UFDefault")},
                    {QStringLiteral("PaisFirma"), QStringLiteral("PaisDefault")},
                    {QStringLiteral("DDDFirma"), QStringLiteral("DDDDefault")}});
}

bool TfrmPFisica::validaDetalhe()
{
    // The checks stop at the first failure, CPF and then birthday. Each refusal shows the first
    // page and selects the failing field.
    if (!ValidaCPF(tblFisica.asString(QStringLiteral("CIC")))) {
        recusaCampo(TabSheet1, edtCIC);
        return false;
    }
    if (!edtAnivExit())
        return false;
    const QDate aniv = LeAniversario(edtAniv->displayText()).data();
    // Aniv is written only when the date differs, so an unchanged birthday leaves the row's value
    // as it was; a blank or invalid text gives a null QDate.
    if (aniv != tblFisica.asDate(QStringLiteral("Aniv")))
        tblFisica.setValue(QStringLiteral("Aniv"), aniv);
    return true;
}

void TfrmPFisica::mostraDetalhe()
{
    const bool editando = tblFisica.isEditing();
    // The field is editable only while the detail row is being edited.
    edtAniv->setReadOnly(!editando);
    // Read-only looks it, like the bound fields around it.
    QPalette p = edtAniv->palette();
    p.setColor(QPalette::Base, QApplication::palette(edtAniv).color(editando ? QPalette::Base : QPalette::Window));
    edtAniv->setPalette(p);
    // With no open table or no current detail row, the field shows the blank form, not the
    // previous client's birthday.
    const bool comLinha = tblFisica.isActive() && !tblFisica.isEmpty();
    edtAniv->setText(comLinha ? TextoAniversario(tblFisica.asDate(QStringLiteral("Aniv"))) : kAniversarioEmBranco);
}

} // namespace tvx
