/*
 * Reads the report configuration (letterhead texts, logo, styles, address and phones) from the
 * database and turns its stored style fields into fonts, colours and alignments. It then sends a
 * report to the screen, a printer, a PDF or a CSV file. TFRlBase builds the standard bands in its
 * constructor, but their before-print callbacks read m_config only as each page prints, so
 * prepara() must fill it before every layout. Printing goes through impressora(), whose built-in
 * ImpressoraAtual can be swapped with instalaImpressora(). Each destination lays out under a
 * JanelaProgresso, and a cancel there returns false without an error message.
 */
#include "reports/frame/relatorio.h"

#include "exchange/csv.h"
#include "reports/engine/tabela.h"

#include "reports/frame/destino.h"
#include "reports/frame/progresso.h"
#include "ui/dialogos.h"
#include "reports/engine/render.h"
#include "ui/ocupado.h"
#include "data/configuracao.h"
#include "data/dados.h"
#include "data/sessao.h"
#include "store/errors.h"
#include "store/table.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace tvx {

using namespace report;

int CodigoRelatorio = 0;

// ---- configuration ---------------------------------------------------------------

namespace {

using LeCampo = std::function<QVariant(const QString &)>;

// Reads the seven style fields named by the prefix plus a fixed suffix, so prefix "Cabec" reads
// "CabecNegrito", "CabecSize" and so on; the colour stays the stored number until CorDoNumero
// decodes it.
EstiloLinha estiloDe(const LeCampo &v, const QString &prefixo)
{
    EstiloLinha e;
    e.Negrito = v(prefixo + QStringLiteral("Negrito")).toBool();
    e.Italico = v(prefixo + QStringLiteral("Italico")).toBool();
    e.Sublinhado = v(prefixo + QStringLiteral("Sublinhado")).toBool();
    e.Size = v(prefixo + QStringLiteral("Size")).toDouble();
    e.Color = v(prefixo + QStringLiteral("Color")).toDouble();
    e.Fonte = v(prefixo + QStringLiteral("Fonte")).toString();
    e.Align = v(prefixo + QStringLiteral("Align")).toString();
    return e;
}

// Builds the whole configuration from one field reader, so the Config accessor and a plain table
// fill it the same way; the footer and header styles come from the fields prefixed "Rodape" and
// "Cabec".
ConfigRelatorio configDe(const LeCampo &v)
{
    auto texto = [&v](const char *campo) { return v(QString::fromLatin1(campo)).toString(); };
    ConfigRelatorio c;
    c.TemCabec = v(QStringLiteral("TemCabec")).toBool();
    c.Logotipo = v(QStringLiteral("Logotipo")).toByteArray();
    // Memos typed on other systems keep their CR LF pairs.
    c.Rodape = texto("Rodape").replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    c.Cabec = texto("Cabec").replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    c.EstiloRodape = estiloDe(v, QStringLiteral("Rodape"));
    c.EstiloCabec = estiloDe(v, QStringLiteral("Cabec"));
    c.EnderCorresp = texto("EnderCorresp");
    c.CidadeCorresp = texto("CidadeCorresp");
    c.UFCorresp = texto("UFCorresp");
    c.CEPCorresp = texto("CEPCorresp");
    c.DDD = texto("DDD");
    c.Fone = texto("Fone");
    c.Fax = texto("Fax");
    c.Email = texto("Email");
    return c;
}

} // namespace

EstiloLinha LeEstilo(const store::Table &t, const QString &prefixo)
{
    return estiloDe([&t](const QString &campo) { return t.value(campo); }, prefixo);
}

// The configuration row comes through its one accessor; the sample copy
// Config2 is read as a table of its own.
ConfigRelatorio ConfigRelatorio::Le(store::Database &db, const QString &tabela)
{
    // The comparison ignores case, so "config" or "CONFIG" also go through TConfiguracao rather
    // than being opened as a table.
    if (tabela.compare(QStringLiteral("Config"), Qt::CaseInsensitive) == 0) {
        TConfiguracao local(db);
        // The shared configuration of Dados is used only when it reads this same database;
        // otherwise a local TConfiguracao on db is read, and it is dropped once the values are
        // copied out.
        TConfiguracao &config = Dados && &Dados->db() == &db ? Dados->Configuracao() : local;
        config.Le();
        return configDe([&config](const QString &campo) { return config.valor(campo); });
    }
    store::Table t(db, tabela);
    t.open();
    // An empty table gives a default-built ConfigRelatorio rather than reading the fields of no
    // row.
    if (t.isEmpty())
        return {};
    return configDe([&t](const QString &campo) { return t.value(campo); });
}

// Only the exact codes "R" and "C" are recognised; lowercase, empty or any other code gives left
// alignment.
Qt::Alignment AlinhamentoDoCodigo(const QString &codigo)
{
    if (codigo == QLatin1String("R"))
        return Qt::AlignRight;
    if (codigo == QLatin1String("C"))
        return Qt::AlignHCenter;
    return Qt::AlignLeft;
}

QColor CorDoNumero(double numero)
{
    // The low byte is red, the next green, the next blue, and anything above 24 bits is dropped:
    // 255 gives pure red, 65280 pure green.
    const quint32 v = quint32(qint64(numero)) & 0xFFFFFFu;
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

double NumeroDaCor(const QColor &cor)
{
    // The inverse of CorDoNumero; alpha is not stored, so the number holds only the three
    // channels.
    return double(cor.red() | (cor.green() << 8) | (cor.blue() << 16));
}

void AplicaEstilo(Item &item, const EstiloLinha &estilo)
{
    QFont f = item.font;
    f.setBold(estilo.Negrito);
    f.setItalic(estilo.Italico);
    f.setUnderline(estilo.Sublinhado);
    // A size or font never set keeps the designed one (a zero size is no font).
    const int tamanho = int(estilo.Size);
    // The size is truncated, so 9.8 gives 9 points; zero or a negative size keeps the designed
    // one.
    if (tamanho > 0)
        f.setPointSize(tamanho);
    if (!estilo.Fonte.trimmed().isEmpty())
        f.setFamily(estilo.Fonte.trimmed());
    item.font = f;
    // The colour is always replaced, so a style whose Color field is empty or zero prints black.
    item.color = CorDoNumero(estilo.Color);
    // Only the horizontal part comes from the code and the designed vertical part is kept:
    // AlignLeft|AlignTop with code "C" becomes AlignHCenter|AlignTop.
    item.alignment = AlinhamentoDoCodigo(estilo.Align) | (item.alignment & Qt::AlignVertical_Mask);
}

QString LinhaEndereco(const ConfigRelatorio &c)
{
    const QString sep = QStringLiteral(" - ");
    // All four parts are joined even when empty, so a blank city still leaves its " - " separators
    // in the line.
    return c.EnderCorresp + sep + c.CidadeCorresp + sep + c.UFCorresp + sep + c.CEPCorresp;
}

QString LinhaFones(const ConfigRelatorio &c)
{
    QString s;
    // The phone part carries the area code: DDD "11", Fone "5555" and Fax "6666" give "Fone: 11
    // 5555     Fax: 6666     ".
    if (!c.Fone.isEmpty())
        s = QStringLiteral("Fone: ") + c.DDD + QStringLiteral("   ") + c.Fone + QStringLiteral("     ");
    // With no phone but an area code and a fax, the fax takes the area code instead ("Fax: 11 6666
    // "); otherwise a fax is added alone by the else branch.
    if (c.Fone.isEmpty() && !c.DDD.isEmpty() && !c.Fax.isEmpty())
        s = QStringLiteral("Fax: ") + c.DDD + QLatin1Char(' ') + c.Fax + QStringLiteral("     ");
    else if (!c.Fax.isEmpty())
        s += QStringLiteral("Fax: ") + c.Fax + QStringLiteral("     ");
    // The e-mail always comes last and has no trailing spaces.
    if (!c.Email.isEmpty())
        s += QStringLiteral("E-mail: ") + c.Email;
    return s;
}

// ---- printing --------------------------------------------------------------------

namespace {

// Sends pages to a system printer; both paths share imprimeCom for the no-printer check and the
// failure message.
class ImpressoraAtual : public Impressora {
public:
    bool imprime(const PageModel &paginas) override
    {
        JanelaProgresso janela(paginas.title);
        return imprimeCom([&](QPrinter &printer, bool &cancelado) {
            // The page total that print() passes is ignored; the window counts only pages done.
            const bool ok = print(printer, paginas, [&janela](int feitas, int) { return janela.pagina(feitas); });
            cancelado = janela.cancelado();
            return ok;
        });
    }

    bool imprimeRelatorio(Report &rel, const Progress &progresso) override
    {
        return imprimeCom([&](QPrinter &printer, bool &cancelado) {
            // Records in cancelado whether the caller's progress stopped the print, so imprimeCom
            // stays silent on a cancel; with no progress callback the print is never stopped.
            return print(printer, rel, [&](int feitas) { return !(cancelado = progresso && !progresso(feitas)); });
        });
    }

private:
    bool imprimeCom(const std::function<bool(QPrinter &, bool &cancelado)> &imprime)
    {
        // With no installed printer nothing is attempted and the user is told so.
        if (QPrinterInfo::availablePrinters().isEmpty()) {
            dialogos().erro(QStringLiteral("Não há impressora instalada."));
            return false;
        }
        QPrinter printer(QPrinter::HighResolution);
        bool cancelado = false;
        const bool ok = imprime(printer, cancelado);
        // A message is shown only for a failure the user did not cause by cancelling.
        if (!ok && !cancelado)
            dialogos().erro(QStringLiteral("Não foi possível imprimir o relatório."));
        return ok;
    }
};

ImpressoraAtual g_impressoraAtual;
// impressora() returns whatever this points to, which starts as the built-in printer.
Impressora *g_impressora = &g_impressoraAtual;

// The report's title as a file name.
QString nomeSugerido(const QString &titulo, const QString &extensao = QStringLiteral(".pdf"))
{
    QString nome = titulo.trimmed();
    // Characters not allowed in Windows file names become "-", so "Clientes A/B" gives "Clientes
    // A-B"; a blank title falls back to "Relatório".
    nome.replace(QRegularExpression(QStringLiteral(R"([\\/:*?"<>|])")), QStringLiteral("-"));
    if (nome.isEmpty())
        nome = QStringLiteral("Relatório");
    QString pasta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QDir(pasta).exists())
        pasta = QDir::homePath(); // never the folder the program happened to start in
    return QDir(pasta).filePath(nome + extensao);
}

} // namespace

// Lays the whole report out first, keeping every page, then hands the pages to imprime(); a stop
// from progresso ends it before anything is printed.
bool Impressora::imprimeRelatorio(Report &rel, const Progress &progresso)
{
    PageModel paginas;
    if (!rel.layout(paginas, progresso))
        return false;
    return imprime(paginas);
}

Impressora &impressora()
{
    return *g_impressora;
}

void instalaImpressora(Impressora *i)
{
    // A null pointer brings back the built-in printer, so g_impressora is never null.
    g_impressora = i ? i : &g_impressoraAtual;
}

// ---- the frame -------------------------------------------------------------------

TFRlBase::TFRlBase(store::Database &db, const QString &titulo, const QString &tabelaConfig)
    : m_db(db), m_tabelaConfig(tabelaConfig)
{
    // Every band below spans w, the usable width from LarguraUtil(), in millimetres from the left
    // margin.
    const double w = LarguraUtil();
    const QString fonte = QStringLiteral("Arial");
    QuickReport1.setTitle(titulo);

    qrbPHeader = &QuickReport1.addBand(BandKind::PageHeader, 24, QStringLiteral("qrbPHeader"));
    qrdLogotipo = &qrbPHeader->addImage(QImage(), QRectF(0, 0, 40, 20), QStringLiteral("qrdLogotipo"));
    // The designed places of the two header texts, right of the 40 mm logo; montaCabecalho()
    // returns to them whenever a logo prints.
    m_empresaDesenho = QRectF(43, 0, w - 43, 7);
    m_cabecDesenho = QRectF(43, 8, w - 43, 5);
    // qrdEmpresa prints the configuration's Rodape text and qrdcabec its Cabec text; the
    // expressions read m_config as the page prints, so a configuration set later by prepara() or
    // DefineConfig() still shows.
    qrdEmpresa = &qrbPHeader->addField([this] { return m_config.Rodape; }, m_empresaDesenho, QStringLiteral("qrdEmpresa"));
    // Stretch lets a text of several lines grow the header band instead of being cut at 7 mm.
    qrdEmpresa->setFont(QFont(fonte, 14, QFont::Bold)).setAlignment(Qt::AlignLeft | Qt::AlignTop).setStretch();
    qrdcabec = &qrbPHeader->addField([this] { return m_config.Cabec; }, m_cabecDesenho, QStringLiteral("qrdcabec"));
    qrdcabec->setFont(QFont(fonte, 10)).setAlignment(Qt::AlignLeft | Qt::AlignTop).setStretch();
    qrbPHeader->addShape(ShapeKind::HorizontalLine, QRectF(0, 21, w, 2), QStringLiteral("qrsCabec"));
    montaCabecalho();

    QRBTitle2 = &QuickReport1.addBand(BandKind::Title, 10, QStringLiteral("QRBTitle2"));
    QRLabel1 = &QRBTitle2->addText(titulo, QRectF(0, 1, w, 8), QStringLiteral("QRLabel1"));
    QRLabel1->setFont(QFont(fonte, 12, QFont::Bold)).setAlignment(Qt::AlignCenter);

    // Height 0: a band is never shorter than its items, so whatever column headings are added to
    // it set its height.
    qrbPHeaderD = &QuickReport1.addBand(BandKind::ColumnHeader, 0, QStringLiteral("qrbPHeaderD"));

    // The 15 mm footer stacks a rule, two centred lines, and a row with the date at the left and
    // the page number at the right that ends at 14.5 mm.
    qrbPFooter = &QuickReport1.addBand(BandKind::PageFooter, 15, QStringLiteral("qrbPFooter"));
    qrbPFooter->addShape(ShapeKind::HorizontalLine, QRectF(0, 0, w, 1), QStringLiteral("qrsRodape"));
    qrlRodape = &qrbPFooter->addText(QString(), QRectF(0, 1.5, w, 4.5), QStringLiteral("qrlRodape"));
    qrlRodape->setFont(QFont(fonte, 8)).setAlignment(Qt::AlignCenter);
    qrlRodape2 = &qrbPFooter->addText(QString(), QRectF(0, 6, w, 4.5), QStringLiteral("qrlRodape2"));
    qrlRodape2->setFont(QFont(fonte, 8)).setAlignment(Qt::AlignCenter);
    QRSysData3 = &qrbPFooter->addSystemData(SystemData::Date, QRectF(0, 10.5, 50, 4), QString(), QStringLiteral("QRSysData3"));
    QRSysData3->setFont(QFont(fonte, 7)).setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QRSysData1 = &qrbPFooter->addSystemData(SystemData::PageNumber, QRectF(w - 50, 10.5, 50, 4),
                                            QStringLiteral("Página "), QStringLiteral("QRSysData1"));
    QRSysData1->setFont(QFont(fonte, 7)).setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    montaRodape();
}

TFRlBase::~TFRlBase() = default;

void TFRlBase::montaCabecalho()
{
    // Runs each time the header prints, so every page re-reads the logo bytes and resets the
    // geometry; both branches set all four values, so a configuration changed between layouts
    // leaves nothing of the previous one.
    qrbPHeader->beforePrint = [this](Band &, bool &) {
        const double w = LarguraUtil();
        const QImage logo = QImage::fromData(m_config.Logotipo);
        // Without a (readable) logo the texts take the whole width.
        if (logo.isNull()) {
            // Without a logo the texts sit 2 mm in from each side: x 2, width w - 4.
            qrdEmpresa->rect = QRectF(2, m_empresaDesenho.top(), w - 4, m_empresaDesenho.height());
            qrdcabec->rect = QRectF(2, m_cabecDesenho.top(), w - 4, m_cabecDesenho.height());
            qrdLogotipo->enabled = false;
            qrdLogotipo->image = QImage();
        } else {
            qrdEmpresa->rect = m_empresaDesenho;
            qrdcabec->rect = m_cabecDesenho;
            qrdLogotipo->enabled = true;
            qrdLogotipo->image = logo;
        }
        // Styles are applied after the geometry on every page, following the current m_config; the
        // company line takes the Rodape style.
        AplicaEstilo(*qrdcabec, m_config.EstiloCabec);
        AplicaEstilo(*qrdEmpresa, m_config.EstiloRodape);
    };
}

void TFRlBase::montaRodape()
{
    qrbPFooter->beforePrint = [this](Band &, bool &) {
        // Filled on every page from m_config, so the footer shows the configuration prepara()
        // settled for this layout.
        qrlRodape->text = LinhaEndereco(m_config);
        qrlRodape2->text = LinhaFones(m_config);
    };
}

void TFRlBase::DefineConfig(const ConfigRelatorio &config)
{
    m_config = config;
    // Marks the configuration as given, so prepara() stops reading it from the table.
    m_configDada = true;
}

void TFRlBase::prepara()
{
    // While no configuration was given, it is read again on every preparation.
    if (!m_configDada)
        m_config = ConfigRelatorio::Le(m_db, m_tabelaConfig);
    // The header prints unless ConsultaTemCabec is set and the configuration's TemCabec is false.
    qrbPHeader->enabled = !ConsultaTemCabec || m_config.TemCabec;
    // setCopies raises any Copias below 1 to 1.
    QuickReport1.setCopies(Copias);
}

// Lays out every page at once, with no progress window and no way to cancel.
PageModel TFRlBase::GeraPaginas()
{
    prepara();
    return QuickReport1.layout();
}

QString TFRlBase::nomePdf(QString arquivo) const
{
    // An empty name asks the user; cancelling the save dialog gives an empty name, which callers
    // take as a quiet stop.
    if (arquivo.isEmpty()) {
        arquivo = dialogos().arquivoSalvar(QStringLiteral("Salvar como PDF"), QStringLiteral("Arquivos PDF (*.pdf)"),
                                           nomeSugerido(QuickReport1.title()));
        if (arquivo.isEmpty())
            return {};
    }
    // Only a name with no suffix gets ".pdf": "lista" becomes "lista.pdf", "lista.txt" is kept as
    // typed.
    if (QFileInfo(arquivo).suffix().isEmpty())
        arquivo += QStringLiteral(".pdf");
    return arquivo;
}

// grava does the writing with the window's progress callback; it gives false both on failure and
// on cancel, and janela.cancelado() tells the two apart.
bool TFRlBase::gravaPdf(const QString &arquivo, const std::function<bool(const Progress &)> &grava)
{
    JanelaProgresso janela(QuickReport1.title());
    if (!grava(janela.acompanha())) {
        // A cancel is the user's own choice: nothing went wrong, nothing to say.
        if (!janela.cancelado())
            dialogos().erro(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(QDir::toNativeSeparators(arquivo)));
        return false;
    }
    // Say where it went, and offer to look at it.
    if (dialogos().confirma(QStringLiteral("Relatório salvo em %1.\rDeseja abri-lo agora ?")
                                .arg(QDir::toNativeSeparators(arquivo))))
        dialogos().abreArquivo(arquivo);
    return true;
}

bool TFRlBase::SalvaPdf(const PageModel &paginas, QString arquivo)
{
    arquivo = nomePdf(arquivo);
    if (arquivo.isEmpty())
        return false;
    // The pages are already laid out, so the progress callback goes unused and the window can
    // never be cancelled.
    return gravaPdf(arquivo, [&](const Progress &) { return writePdf(paginas, arquivo); });
}

bool TFRlBase::SalvaPdf(QString arquivo)
{
    arquivo = nomePdf(arquivo);
    if (arquivo.isEmpty())
        return false;
    // Here the report is laid out while the PDF is written, so the configuration must be settled
    // first.
    prepara();
    return gravaPdf(arquivo, [&](const Progress &progresso) { return writePdf(QuickReport1, arquivo, progresso); });
}

bool TFRlBase::SalvaCsv(QString arquivo)
{
    if (arquivo.isEmpty()) {
        arquivo = dialogos().arquivoSalvar(QStringLiteral("Exportar para CSV"), QStringLiteral("Arquivos CSV (*.csv)"),
                                           nomeSugerido(QuickReport1.title(), QStringLiteral(".csv")));
        if (arquivo.isEmpty())
            return false;
    }
    // The same suffix rule as nomePdf, with ".csv".
    if (QFileInfo(arquivo).suffix().isEmpty())
        arquivo += QStringLiteral(".csv");
    // Only the texts of the list's lines are kept while it is laid out.
    prepara();
    report::MontaTabela tabela;
    {
        // The window lives in its own block so it is gone before the CSV is written or an error is
        // shown.
        JanelaProgresso janela(QuickReport1.title());
        int paginas = 0;
        // A cancel makes the sink return false and layout() give -1, so the export ends with no
        // file written and no message.
        if (QuickReport1.layout([&](const Page &p) {
                tabela.pagina(p);
                return janela.pagina(++paginas);
            }) < 0)
            return false;
    }
    QString erro;
    // The writer supplies its own failure text, which is shown as it is.
    if (!csv::Grava(arquivo, tabela.tabela(), &erro)) {
        dialogos().erro(erro);
        return false;
    }
    return true;
}

bool TFRlBase::Executa(int destino)
{
    // A negative destination is the cancel from EscolheDestino: nothing is laid out.
    if (destino < 0)
        return false;
    ImpressaoOcupada ocupada;
    try {
        switch (destino) {
        case DestinoTela: {
            // The preview shows every page, so it keeps them.
            PageModel paginas;
            {
                prepara();
                JanelaProgresso janela(QuickReport1.title());
                // The progress window closes at the end of this block, before the preview opens.
                if (!QuickReport1.layout(paginas, janela.acompanha()))
                    return false;
            }
            PreviewDialog tela(paginas, QApplication::activeWindow());
            // Saving from the preview writes the pages already shown without laying the report out
            // again; paginas outlives tela, since both live in this case's scope.
            QObject::connect(&tela, &PreviewDialog::salvarPdf, &tela, [this, &paginas] { SalvaPdf(paginas); });
            dialogos().abreTela(tela);
            return true;
        }
        case DestinoPdf: return SalvaPdf();
        case DestinoCsv: return SalvaCsv();
        // DestinoImpressora and any unlisted value print.
        default: {
            prepara();
            JanelaProgresso janela(QuickReport1.title());
            return impressora().imprimeRelatorio(QuickReport1, janela.acompanha());
        }
        }
    } catch (const store::Abort &) {
        // store::Abort ends quietly; every other exception shows a message, and all of them give
        // false.
        return false;
    } catch (const store::StoreError &e) {
        dialogos().erro(QStringLiteral("Ocorreu um erro ao gerar o relatório.\r") + e.message());
    } catch (const std::exception &e) {
        dialogos().erro(QStringLiteral("Ocorreu um erro ao gerar o relatório.\r") + QString::fromUtf8(e.what()));
    } catch (...) {
        dialogos().erro(QStringLiteral("Ocorreu um erro ao gerar o relatório."));
    }
    return false;
}

} // namespace tvx
