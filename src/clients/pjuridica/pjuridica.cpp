#include "clients/pjuridica/pjuridica.h"

#include "ui/ajudantes/documentos.h"
#include "ui_pjuridica.h"

namespace tvx {

const TipoCliente kPessoaJuridica{
    .tela = QStringLiteral("TfrmPJuridica"),
    .juridica = true,
    .detalhe = QStringLiteral("Juridica"),
    .cadastro = QStringLiteral("Cadastro de Pessoa Jurídica"),
    .prefixoLog = QStringLiteral("Pessoa Jurídica - "),
    .dica = QStringLiteral(
        "A visualização dos registros inicia por Ordem de Nome, se desejar mudar a ordem por Pasta, pressione o botão "
        "ao lado do quadro Pasta. Informe os dados atualizados de Identificação e Representante Legal do cliente. "
        "Indique o endereço para correspondência desejado que será utilizado na mala direta. "),
    .tipoAtalho = 2,
};

TfrmPJuridica::TfrmPJuridica(store::Database &db, QWidget *parent)
    : TFmCliente(db, kPessoaJuridica, parent), tblJuridica(tblDetalhe())
{
    auto *corpo = new QWidget(this);
    ui = std::make_unique<Ui::CorpoPJuridica>();
    ui->setupUi(corpo);
    edtFantasia = ui->edtFantasia;
    edtCGC = ui->edtCGC;
    edtCIC = ui->edtCIC;
    edtRepresentante = ui->edtRepresentante;
    edtcontato1 = ui->edtcontato1;
    edtcontato2 = ui->edtcontato2;
    edtcontato3 = ui->edtcontato3;
    monta(corpo);

    aoSair(edtRepresentante, [this](Qt::FocusReason) { edtRepresentanteExit(); });
    // While adding, the last contact is the first page's last field: on to the pages.
    aoSair(edtcontato3, [this](Qt::FocusReason razao) {
        if (razao == Qt::TabFocusReason && tblPessoa.state() == store::Table::State::Insert)
            focaPaginas();
    });
}

TfrmPJuridica::~TfrmPJuridica() = default;

void TfrmPJuridica::MostraRegistro(QWidget *dono, double seqPessoa)
{
    TFmCliente::MostraRegistro(kPessoaJuridica, dono, seqPessoa);
}

// A representative named while the client is added: the address starts
// from the office's defaults, in the fields still empty, and a Brazilian
// address makes a Brazilian representative.
void TfrmPJuridica::edtRepresentanteExit()
{
    if (edtRepresentante->text().trimmed().isEmpty() || tblJuridica.state() != store::Table::State::Insert)
        return;
    preencheVazios({{QStringLiteral("CidadeRepres"), QStringLiteral("CidadeDefault")},
                    {QStringLiteral("UFRepres"), QStringLiteral("UFDefault")},
                    {QStringLiteral("PaisRepres"), QStringLiteral("PaisDefault")},
                    {QStringLiteral("DDDRepres"), QStringLiteral("DDDDefault")}});
    if (ui->edtPaisRepres->text().trimmed().toUpper() == QLatin1String("BRASIL")
        && ui->edtNacioRepres->text().trimmed().isEmpty())
        ui->edtNacioRepres->setText(QStringLiteral("Brasileira"));
}

// The representative's CPF (second page), then the company's CGC (first page).
bool TfrmPJuridica::validaDetalhe()
{
    if (!ValidaCPF(tblJuridica.asString(QStringLiteral("CICRepres")))) {
        recusaCampo(TabSheet2, edtCIC);
        return false;
    }
    if (!ValidaCGC(tblJuridica.asString(QStringLiteral("CGC")))) {
        recusaCampo(TabSheet1, edtCGC);
        return false;
    }
    return true;
}

} // namespace tvx
