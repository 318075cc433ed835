// The frame every printed list shares: the office header (logo, office
// name, further header lines, each in its configured font) and footer
// (address, telephones, e-mail, page and date) from the Config row, the
// title band, the column-heading band, copies, and the destinations:
// preview, printer or PDF file.
//
// A report is a TFRlBase whose QuickReport1 gets its own bands and source:
//
//     TFRlBase rel(db, QStringLiteral("Relação de Assuntos"));
//     rel.ConsultaTemCabec = true;
//     rel.qrbPHeaderD->addText(QStringLiteral("Descrição"), {0, 0, 100, 5});
//     auto &d = rel.QuickReport1.addBand(report::BandKind::Detail, 5);
//     d.addField(QStringLiteral("Descricao"), {0, 0, 100, 5});
//     rel.QuickReport1.setDataSource(std::make_unique<report::TableSource>(tbl));
//     rel.Executa(EscolheDestino(destino));
#pragma once

#include "reports/engine/render.h"
#include "reports/engine/report.h"
#include "ui/aosair.h"
#include "ui/ocupado.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace tvx {

namespace store {
class Database;
}

// The report a launcher is running ("11" the current process, "14" the
// general process list, ...); the filter dialogs read it.
extern int CodigoRelatorio;

// The font settings of one header line, as Config stores them.
struct EstiloLinha {
    bool Negrito = false, Italico = false, Sublinhado = false;
    double Size = 0;
    double Color = 0; // 0x00BBGGRR
    QString Fonte;
    QString Align;    // "L", "C" or "R"
};

// The header and footer columns of the first row of Config (or of its
// sample copy Config2).
struct ConfigRelatorio {
    bool TemCabec = false;
    QByteArray Logotipo;
    QString Rodape; // the office name, printed as the first header line
    QString Cabec;  // the further header lines
    EstiloLinha EstiloRodape, EstiloCabec;
    QString EnderCorresp, CidadeCorresp, UFCorresp, CEPCorresp, DDD, Fone, Fax, Email;

    static ConfigRelatorio Le(store::Database &db, const QString &tabela = QStringLiteral("Config"));
};

// The style columns of a header line ("Cabec…" or "Rodape…") of the row.
EstiloLinha LeEstilo(const store::Table &t, const QString &prefixo);
// "R" right, "C" centred, anything else left.
Qt::Alignment AlinhamentoDoCodigo(const QString &codigo);
// Colours are kept as numbers with red in the lowest byte.
QColor CorDoNumero(double numero);
double NumeroDaCor(const QColor &cor);
// Each style bit set or cleared by its own setting; size, colour and font
// name taken when given; alignment from the code.
void AplicaEstilo(report::Item &item, const EstiloLinha &estilo);
// The footer's address line and telephone / e-mail line.
QString LinhaEndereco(const ConfigRelatorio &c);
QString LinhaFones(const ConfigRelatorio &c);

// How a report reaches the printer: the program prints on the current
// printer with a progress window; tests install their own.
class Impressora {
public:
    virtual ~Impressora() = default;
    // A laid-out report (a test page, a sample). False when nothing was
    // printed (the user has been told why, unless they cancelled).
    virtual bool imprime(const report::PageModel &paginas) = 0;
    // A report printed as it is laid out, page by page, none kept;
    // progresso(n) after each page, false cancels. By default laid out
    // whole and handed to imprime(): the tests' printers keep what they get.
    virtual bool imprimeRelatorio(report::Report &rel, const report::Progress &progresso);
};
Impressora &impressora();
void instalaImpressora(Impressora *i); // null: back to the current printer

class TFRlBase {
public:
    TFRlBase(store::Database &db, const QString &titulo, const QString &tabelaConfig = QStringLiteral("Config"));
    virtual ~TFRlBase();
    TFRlBase(const TFRlBase &) = delete;
    TFRlBase &operator=(const TFRlBase &) = delete;

    report::Report QuickReport1;
    report::Band *QRBTitle2;   // the report's title, first page
    report::Item *QRLabel1;
    report::Band *qrbPHeader;  // the office header, every page
    report::Item *qrdLogotipo, *qrdEmpresa, *qrdcabec;
    report::Band *qrbPHeaderD; // the report's column headings, every page
    report::Band *qrbPFooter;  // the office footer, every page
    report::Item *qrlRodape, *qrlRodape2, *QRSysData1, *QRSysData3;

    // Reports that print the office header only when Config.TemCabec is set.
    bool ConsultaTemCabec = false;
    int Copias = 1;

    double LarguraUtil() const { return QuickReport1.printableWidth(); }
    const ConfigRelatorio &Config() const { return m_config; }

    // Header and footer from these settings instead of the table (the
    // configuration screen's sample of values still being edited).
    void DefineConfig(const ConfigRelatorio &config);
    // Reads the configuration (unless given) and lays the report out.
    report::PageModel GeraPaginas();
    // Produces the report for a destination (DestinoTela, DestinoImpressora,
    // DestinoPdf, DestinoCsv) with ImpressaoLivre cleared throughout, under
    // a progress window with "Cancelar". The printer and PDF files get the
    // pages as they are laid out, none kept. False when the user cancelled
    // or it failed; failures have been shown to the user.
    bool Executa(int destino);
    // Writes one copy to a PDF file; asks for the name when none is given.
    bool SalvaPdf(const report::PageModel &paginas, QString arquivo = {});
    // Lays the report out straight into a PDF file, page by page; a cancel
    // or a failure leaves no file behind.
    bool SalvaPdf(QString arquivo = {});
    // Writes the rows and columns of the list as a CSV file (UTF-8 with a
    // BOM, ';'); asks for the name when none is given. Laid out page by
    // page, keeping only the texts of its lines.
    bool SalvaCsv(QString arquivo = {});

private:
    void montaCabecalho();
    void montaRodape();
    // Reads the configuration (unless given) and sets the header and copies.
    void prepara();
    // Asks for the file name when none is given; empty when cancelled.
    QString nomePdf(QString arquivo) const;
    // Writes the PDF through `grava` under the progress window, tells the
    // user where it went.
    bool gravaPdf(const QString &arquivo, const std::function<bool(const report::Progress &)> &grava);

    store::Database &m_db;
    QString m_tabelaConfig;
    ConfigRelatorio m_config;
    bool m_configDada = false;
    QRectF m_empresaDesenho, m_cabecDesenho;
};

} // namespace tvx
