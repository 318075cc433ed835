/*
 * Runs an import dialog for clients or processes on top of an Importacao object that holds the
 * file, its records, the field-to-column map and the checks. Choosing a file, encoding or
 * separator reloads the preview and the mapping through mostraArquivo. Each mapping combo change
 * goes to Importacao and rebuilds the map. Verificar asks Importacao to check every line and lists
 * the refused ones; Importar verifies again, settles unknown catalog names, then writes with a
 * cancellable progress window. The m_mostrando flag makes the combo handlers ignore changes the
 * screen makes itself while refilling.
 */
#include "exchange/fmimportacao.h"

#include "data/dados.h"
#include "data/sessao.h"
#include "store/errors.h"
#include "ui/dialogos.h"
#include "ui/ocupado.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tvx {

using namespace Qt::StringLiterals;

namespace {

// The filter shared by the open and the export file dialogs.
const QString kFiltroCsv = u"Arquivos CSV (*.csv *.txt);;Todos os arquivos (*)"_s;

// A read-only, row-selecting table without row numbers, used for both the preview and the refused
// lines.
QTableWidget *grade(QWidget *dono)
{
    auto *g = new QTableWidget(dono);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
    g->horizontalHeader()->setStretchLastSection(true);
    g->setWordWrap(false);
    return g;
}

} // namespace

// m_importacao is built in the initializer list because the mapping grid below reads its fields.
TFmImportacao::TFmImportacao(store::Database &db, TipoImportacao tipo, QWidget *parent)
    : Tela(parent), m_db(db), m_tipo(tipo), m_importacao(std::make_unique<Importacao>(db, tipo)),
      m_oque(tipo == TipoImportacao::Clientes ? u"clientes"_s : u"processos"_s)
{
    setWindowTitle(tipo == TipoImportacao::Clientes ? u"Importar clientes"_s : u"Importar processos"_s);

    // The file.
    auto *arquivo = new QGroupBox(u"Arquivo"_s, this);
    edtArquivo = new QLineEdit(arquivo);
    edtArquivo->setReadOnly(true);
    edtArquivo->setPlaceholderText(u"Escolha um arquivo CSV"_s);
    btnArquivo = new QPushButton(u"&Escolher..."_s, arquivo);
    cmbCodificacao = new QComboBox(arquivo);
    cmbCodificacao->addItem(u"UTF-8"_s, int(csv::Codificacao::Utf8));
    cmbCodificacao->addItem(u"Windows-1252 (ANSI)"_s, int(csv::Codificacao::Windows1252));
    cmbSeparador = new QComboBox(arquivo);
    cmbSeparador->addItem(u"; (ponto e vírgula)"_s, u";"_s);
    cmbSeparador->addItem(u", (vírgula)"_s, u","_s);
    auto *lblCod = new QLabel(u"&Codificação:"_s, arquivo);
    lblCod->setBuddy(cmbCodificacao);
    auto *lblSep = new QLabel(u"Se&parador:"_s, arquivo);
    lblSep->setBuddy(cmbSeparador);
    auto *linhaArquivo = new QHBoxLayout(arquivo);
    // Only the file name box stretches.
    for (QWidget *w : std::initializer_list<QWidget *>{edtArquivo, btnArquivo, lblCod, cmbCodificacao, lblSep,
                                                       cmbSeparador})
        linhaArquivo->addWidget(w, w == edtArquivo ? 1 : 0);

    // The preview.
    auto *previa = new QGroupBox(u"Primeiras linhas do arquivo"_s, this);
    grdPrevia = grade(previa);
    (new QVBoxLayout(previa))->addWidget(grdPrevia);

    // The column of each field, two fields a row.
    auto *mapa = new QGroupBox(u"Coluna do arquivo para cada campo"_s, this);
    auto *gradeMapa = new QGridLayout(mapa);
    const QList<CampoImportacao> &campos = m_importacao->campos();
    // More than nine fields take three label-combo pairs a row, otherwise two; porColuna is the
    // number of rows needed, rounded up. With 10 fields: (10 + 2) / 3 = 4 rows.
    const int colunas = campos.size() > 9 ? 3 : 2;
    const int porColuna = int(campos.size() + colunas - 1) / colunas;
    for (int i = 0; i < campos.size(); ++i) {
        const CampoImportacao &c = campos.at(i);
        auto *rotulo = new QLabel(c.titulo + (c.obrigatorio ? u" *:"_s : u":"_s), mapa);
        auto *combo = new QComboBox(mapa);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(12);
        rotulo->setBuddy(combo);
        cmbCampos << combo;
        // Fields fill one column top to bottom before moving to the next: with porColuna 4, field
        // 5 lands at row 1, grid columns 2 and 3.
        const int linha = i % porColuna, col = (i / porColuna) * 2;
        gradeMapa->addWidget(rotulo, linha, col);
        gradeMapa->addWidget(combo, linha, col + 1);
        // The field's index is captured so campoMudou knows which field changed.
        connect(combo, &QComboBox::currentIndexChanged, this, [this, i] { campoMudou(i); });
    }
    // Only the combo columns, the odd grid columns, take spare width.
    for (int c = 0; c < colunas; ++c)
        gradeMapa->setColumnStretch(c * 2 + 1, 1);

    // The refused lines.
    auto *recusadas = new QGroupBox(u"Linhas recusadas"_s, this);
    grdRecusadas = grade(recusadas);
    grdRecusadas->setColumnCount(2);
    grdRecusadas->setHorizontalHeaderLabels({u"Linha"_s, u"Motivo"_s});
    grdRecusadas->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    (new QVBoxLayout(recusadas))->addWidget(grdRecusadas);

    lblSituacao = new QLabel(this);
    lblSituacao->setWordWrap(true);
    btnVerificar = new QPushButton(u"&Verificar"_s, this);
    btnVerificar->setToolTip(u"Confere todas as linhas sem gravar nada"_s);
    btnExportarRecusadas = new QPushButton(u"E&xportar recusadas..."_s, this);
    btnExportarRecusadas->setToolTip(u"Grava as linhas recusadas, com o motivo, num arquivo CSV"_s);
    btnImportar = new QPushButton(u"&Importar"_s, this);
    btnFechar = new QPushButton(u"&Fechar"_s, this);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(lblSituacao, 1);
    for (QPushButton *b : {btnVerificar, btnExportarRecusadas, btnImportar, btnFechar})
        botoes->addWidget(b);

    auto *divisor = new QSplitter(Qt::Vertical, this);
    divisor->addWidget(previa);
    divisor->addWidget(recusadas);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(arquivo);
    layout->addWidget(mapa);
    layout->addWidget(divisor, 1);
    layout->addLayout(botoes);

    connect(btnArquivo, &QPushButton::clicked, this, &TFmImportacao::btnArquivoClick);
    // Ignored while the screen refills its combos; otherwise the new encoding is passed on and the
    // file is shown again.
    connect(cmbCodificacao, &QComboBox::currentIndexChanged, this, [this] {
        if (m_mostrando)
            return;
        m_importacao->defineCodificacao(csv::Codificacao(cmbCodificacao->currentData().toInt()));
        mostraArquivo();
    });
    connect(cmbSeparador, &QComboBox::currentIndexChanged, this, [this] {
        if (m_mostrando)
            return;
        // The item data is the one-character separator text.
        m_importacao->defineSeparador(cmbSeparador->currentData().toString().at(0));
        mostraArquivo();
    });
    connect(btnVerificar, &QPushButton::clicked, this, &TFmImportacao::btnVerificarClick);
    connect(btnExportarRecusadas, &QPushButton::clicked, this, &TFmImportacao::btnExportarRecusadasClick);
    connect(btnImportar, &QPushButton::clicked, this, &TFmImportacao::btnImportarClick);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);

    // Fills the controls from whatever Importacao holds; with an empty header, every control that
    // depends on the file starts disabled.
    mostraArquivo();
    btnArquivo->setFocus();
    tamanhoInicial(0.75, 0.85);
}

TFmImportacao::~TFmImportacao() = default;

// ---- the file ----------------------------------------------------------------------------

void TFmImportacao::btnArquivoClick()
{
    const QString caminho = dialogos().arquivoAbrir(windowTitle(), kFiltroCsv);
    if (!caminho.isEmpty())
        AbreArquivo(caminho);
}

// Shows Importacao's error and returns false before touching any control.
bool TFmImportacao::AbreArquivo(const QString &caminho)
{
    QString erro;
    if (!m_importacao->carregaArquivo(caminho, &erro)) {
        dialogos().erro(erro);
        return false;
    }
    edtArquivo->setText(QFileInfo(caminho).fileName());
    edtArquivo->setToolTip(caminho);
    mostraArquivo();
    return true;
}

void TFmImportacao::mostraArquivo()
{
    // Set for the whole refill, so the setCurrentIndex calls below do not reach the handlers that
    // would reload the file again.
    m_mostrando = true;
    Importacao &imp = *m_importacao;
    // The combos are set to the encoding and separator that Importacao now reports.
    cmbCodificacao->setCurrentIndex(cmbCodificacao->findData(int(imp.codificacao())));
    cmbSeparador->setCurrentIndex(cmbSeparador->findData(QString(imp.separador())));
    const QStringList cabecalho = imp.cabecalho();
    const QList<csv::Registro> &registros = imp.registros();
    // The preview shows at most kLinhasPrevia records.
    const int linhas = int(qMin<qsizetype>(registros.size(), kLinhasPrevia));
    grdPrevia->clear();
    // One column more than the header, so column 0 can hold the file line number.
    grdPrevia->setColumnCount(int(cabecalho.size()) + 1);
    grdPrevia->setRowCount(linhas);
    grdPrevia->setHorizontalHeaderLabels(QStringList{u"Linha"_s} + cabecalho);
    for (int r = 0; r < linhas; ++r) {
        const csv::Registro &reg = registros.at(r);
        grdPrevia->setItem(r, 0, new QTableWidgetItem(QString::number(reg.linha)));
        // Cells beyond the header's width are left out; a short record leaves its remaining cells
        // empty.
        for (int c = 0; c < reg.campos.size() && c < cabecalho.size(); ++c) {
            QString texto = reg.campos.at(c);
            texto.replace(QLatin1Char('\n'), QChar(0x21B5)); // a line break inside the field, on one line
            grdPrevia->setItem(r, c + 1, new QTableWidgetItem(texto));
        }
    }
    grdPrevia->resizeColumnsToContents();
    // After sizing to contents, each data column is capped at about 30 average characters.
    for (int c = 1; c < grdPrevia->columnCount(); ++c)
        grdPrevia->setColumnWidth(c, qMin(grdPrevia->columnWidth(c), fontMetrics().averageCharWidth() * 30));
    m_mostrando = false;
    // mostraMapeamento sets and clears m_mostrando itself, so it runs after the flag is back to
    // false.
    mostraMapeamento();
    // Any earlier check no longer applies to the reloaded file.
    m_verificado = false;
    grdRecusadas->setRowCount(0);
    // An empty header means there is no usable file; then only Escolher and Fechar stay enabled.
    const bool temArquivo = !cabecalho.isEmpty();
    btnVerificar->setEnabled(temArquivo);
    btnImportar->setEnabled(temArquivo);
    btnExportarRecusadas->setEnabled(false);
    cmbCodificacao->setEnabled(temArquivo);
    cmbSeparador->setEnabled(temArquivo);
    lblSituacao->setText(temArquivo ? QStringLiteral("%1 linhas no arquivo, além dos títulos.").arg(registros.size())
                                    : QString());
}

void TFmImportacao::mostraMapeamento()
{
    m_mostrando = true;
    const QStringList cabecalho = m_importacao->cabecalho();
    const QList<CampoImportacao> &campos = m_importacao->campos();
    for (int i = 0; i < cmbCampos.size(); ++i) {
        QComboBox *combo = cmbCampos.at(i);
        combo->clear();
        // The item data is the zero-based column index, or -1 for not importing the field.
        combo->addItem(u"(não importar)"_s, -1);
        for (int c = 0; c < cabecalho.size(); ++c)
            combo->addItem(cabecalho.at(c).isEmpty() ? QStringLiteral("(coluna %1)").arg(c + 1) : cabecalho.at(c), c);
        // Selects the item whose data matches the column Importacao reports for the field.
        combo->setCurrentIndex(combo->findData(m_importacao->coluna(campos.at(i).chave)));
        combo->setEnabled(!cabecalho.isEmpty());
    }
    m_mostrando = false;
}

void TFmImportacao::campoMudou(int indice)
{
    if (m_mostrando)
        return;
    // The chosen item's data, a column index or -1, goes to Importacao under the field's key.
    m_importacao->defineColuna(m_importacao->campos().at(indice).chave, cmbCampos.at(indice)->currentData().toInt());
    // A column taken from another field leaves that one without it.
    mostraMapeamento();
    // A changed mapping discards the previous check and its refused list.
    m_verificado = false;
    grdRecusadas->setRowCount(0);
    btnExportarRecusadas->setEnabled(false);
}

// ---- checking ------------------------------------------------------------------------

bool TFmImportacao::btnVerificarClick()
{
    QString erro;
    {
        // The block ends CursorOcupado before any dialog appears.
        CursorOcupado ocupado;
        try {
            erro = m_importacao->valida();
        } catch (const store::StoreError &e) {
            // A storage error is reported the same way as a validation message.
            erro = e.message();
        }
    }
    // A non-empty result stops the check and clears any refused list on screen.
    if (!erro.isEmpty()) {
        m_verificado = false;
        grdRecusadas->setRowCount(0);
        lblSituacao->setText(QString());
        dialogos().erro(erro);
        return false;
    }
    m_verificado = true;
    mostraRecusadas();
    return true;
}

void TFmImportacao::mostraRecusadas()
{
    // Reads the current refusals from Importacao each time, including after the catalog answer
    // given during Importar.
    const QList<LinhaRecusada> recusadas = m_importacao->recusadas();
    grdRecusadas->setRowCount(int(recusadas.size()));
    for (int r = 0; r < recusadas.size(); ++r) {
        auto *linha = new QTableWidgetItem(QString::number(recusadas.at(r).linha));
        linha->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grdRecusadas->setItem(r, 0, linha);
        grdRecusadas->setItem(r, 1, new QTableWidgetItem(recusadas.at(r).motivo));
        grdRecusadas->item(r, 1)->setToolTip(recusadas.at(r).motivo);
    }
    // Export is possible only when something was refused.
    btnExportarRecusadas->setEnabled(!recusadas.isEmpty());
    lblSituacao->setText(QStringLiteral("%1 linhas prontas para importar, %2 recusadas.")
                             .arg(m_importacao->aceitas())
                             .arg(recusadas.size()));
}

void TFmImportacao::btnExportarRecusadasClick()
{
    const QString caminho = dialogos().arquivoSalvar(u"Exportar linhas recusadas"_s, kFiltroCsv,
                                                     u"linhas recusadas.csv"_s);
    if (caminho.isEmpty())
        return;
    QString erro;
    // relatorioRecusadas gives the rows to write; a failed write shows Grava's reason.
    if (!csv::Grava(caminho, m_importacao->relatorioRecusadas(), &erro))
        dialogos().erro(erro);
}

// ---- importing -------------------------------------------------------------------------

bool TFmImportacao::progresso(int feitos, int total)
{
    // Without a progress window, the import is never cancelled.
    if (!m_progresso)
        return true;
    // The window is redrawn, and a click on its button seen, every few records.
    if (feitos % 50 == 0 || feitos == total) {
        // Maximum and value are updated together; with total 120, the calls for 50, 100 and 120
        // update them. The cancel button is checked on every call.
        m_progresso->setMaximum(total);
        m_progresso->setValue(feitos);
    }
    return !m_progresso->wasCanceled();
}

bool TFmImportacao::btnImportarClick()
{
    // Importing always verifies first with the current mapping, whatever an earlier Verificar
    // found.
    if (!btnVerificarClick())
        return false;
    Importacao &imp = *m_importacao;
    // Names absent from the catalogs, listed under each key.
    const QMap<QString, QStringList> novos = imp.catalogosDesconhecidos();
    if (!novos.isEmpty()) {
        QString lista;
        // Each key goes on its own line, with its names after it.
        for (auto it = novos.cbegin(); it != novos.cend(); ++it)
            lista += QStringLiteral("\r%1: %2").arg(it.key(), it.value().join(u", "_s));
        // The answer goes to Importacao as whether to create the names; the refused list is then
        // redrawn, since the answer decides whether lines using those names are refused.
        imp.defineCriarCatalogos(dialogos().confirma(
            u"Estes nomes não existem nos cadastros:"_s + lista
            + u"\r\rDeseja incluí-los? Respondendo Não, as linhas que os usam são recusadas."_s));
        mostraRecusadas();
    }
    // With nothing accepted, the import stops here and shows Importacao's summary.
    if (imp.aceitas() == 0) {
        dialogos().informacao(QStringLiteral("Nenhuma linha a importar. %1").arg(imp.resumo()));
        return false;
    }
    // Reached only when there are lines to write.
    imp.lembraMapeamento();

    // The range starts at the accepted count; progresso resets the maximum to whatever total it is
    // given.
    QProgressDialog janela(QStringLiteral("Importando %1...").arg(m_oque), u"Cancelar"_s, 0, imp.aceitas(), this);
    janela.setWindowTitle(windowTitle());
    janela.setWindowModality(Qt::WindowModal);
    // The window appears only if the import lasts longer than half a second.
    janela.setMinimumDuration(500);
    // With neither auto close nor auto reset, reaching the maximum keeps the window open until it
    // is closed below.
    janela.setAutoClose(false);
    janela.setAutoReset(false);
    m_progresso = &janela;
    QString erro;
    bool gravou = false;
    try {
        // progresso answers false once Cancelar is pressed; a false return from grava is reported
        // as a cancelled import.
        gravou = imp.grava([this](int feitos, int total) { return progresso(feitos, total); });
    } catch (const store::StoreError &e) {
        erro = e.message();
    }
    // Cleared before the dialog, which lives on the stack, goes away.
    m_progresso = nullptr;
    janela.close();
    if (!erro.isEmpty()) {
        dialogos().erro(u"Nada foi importado. "_s + erro);
        return false;
    }
    if (!gravou) {
        dialogos().informacao(u"Importação cancelada; nada foi gravado."_s);
        return false;
    }
    dialogos().informacao(imp.resumo());
    btnImportar->setEnabled(false); // the same file again would only be refused as duplicates
    lblSituacao->setText(imp.resumo());
    return true;
}

// ---- the menu ---------------------------------------------------------------------------------

void AbreImportacao(TipoImportacao tipo, QWidget *dono)
{
    // Does nothing without a data module, or for a user who is not a supervisor.
    if (!Dados || !Sessao->Supervisor)
        return;
    // The screen is built against the database that Dados uses.
    TFmImportacao tela(Dados->db(), tipo, dono);
    dialogos().abreTela(tela);
}

QList<ItemImportacao> ItensImportacao()
{
    // The check reads Sessao each time it is called, so it follows whoever is logged in at that
    // moment.
    auto supervisor = [] { return Sessao->Supervisor; };
    return {
        {u"Importar clientes…"_s, supervisor, [](QWidget *dono) { AbreImportacao(TipoImportacao::Clientes, dono); }},
        {u"Importar processos…"_s, supervisor,
         [](QWidget *dono) { AbreImportacao(TipoImportacao::Processos, dono); }},
    };
}

} // namespace tvx
