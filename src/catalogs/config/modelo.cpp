/*
 * Builds a sample report page and shows it in a preview. The constructor applies the given
 * settings, puts three column titles and a rule into the page header band, adds a blank label to
 * the footer, and binds a detail band by field name to three invented rows held in a list source.
 * Paginas sets the header-query flag and copy count, then lays out the pages. Visualiza lays them
 * out under a busy cursor and opens a preview whose save-to-PDF signal writes those same pages.
 */
#include "catalogs/config/modelo.h"

#include "ui/dialogos.h"
#include "reports/engine/datasource.h"
#include "reports/engine/render.h"
#include "ui/ocupado.h"

#include <QApplication>

namespace tvx {

using namespace report;

TFRlModelo::TFRlModelo(store::Database &db, const ConfigRelatorio &config)
    : TFRlBase(db, QStringLiteral("Modelo de Relatório"))
{
    DefineConfig(config);

    // A short body of invented rows, so the header and footer are seen
    // around something that looks like a list.
    const QFont titulo(QStringLiteral("Arial"), 9, QFont::Bold);
    qrbPHeaderD->height = 7;
    qrbPHeaderD->addText(QStringLiteral("Processo"), {0, 0, 45, 6}).setFont(titulo);
    qrbPHeaderD->addText(QStringLiteral("Cliente"), {47, 0, 80, 6}).setFont(titulo);
    // The last column runs from x 130 to the right edge of the usable width. For example, a usable
    // width of 190 gives it a width of 60.
    qrbPHeaderD->addText(QStringLiteral("Situação"), {130, 0, LarguraUtil() - 130, 6}).setFont(titulo);
    qrbPHeaderD->addShape(ShapeKind::HorizontalLine, {0, 6, LarguraUtil(), 1});
    Item &branco = qrbPFooter->addText(QString(23, QLatin1Char(' ')), {60, 10.5, 60, 4}, QStringLiteral("QRLabel41"));
    branco.setFont(QFont(QStringLiteral("Arial"), 7));

    Band &detalhe = QuickReport1.addBand(BandKind::Detail, 5);
    const QFont corpo(QStringLiteral("Arial"), 9);
    detalhe.addField(QStringLiteral("Processo"), {0, 0, 45, 5}).setFont(corpo);
    detalhe.addField(QStringLiteral("Cliente"), {47, 0, 80, 5}).setFont(corpo);
    // The field key is spelled without the accent used in the column title, because it must match
    // the key in the row maps below.
    detalhe.addField(QStringLiteral("Situacao"), {130, 0, LarguraUtil() - 130, 5}).setFont(corpo);
    QList<QVariantMap> linhas;
    linhas << QVariantMap{{"Processo", "0001234-56.2024"}, {"Cliente", "Cliente de Exemplo"}, {"Situacao", "Em andamento"}}
           << QVariantMap{{"Processo", "0007890-12.2023"}, {"Cliente", "Empresa Modelo Ltda."}, {"Situacao", "Aguardando audiência"}}
           << QVariantMap{{"Processo", "0004567-89.2022"}, {"Cliente", "Outro Cliente"}, {"Situacao", "Arquivado"}};
    QuickReport1.setDataSource(std::make_unique<ListSource>(linhas));
}

PageModel TFRlModelo::Paginas()
{
    // The sample always prints the header block, whatever TemCabec says.
    ConsultaTemCabec = false;
    // The sample is laid out as a single copy, whatever copy count the settings carry.
    Copias = 1;
    return GeraPaginas();
}

void TFRlModelo::Visualiza()
{
    PageModel paginas;
    {
        // The busy cursor belongs to this inner block, so it is restored before the preview opens.
        CursorOcupado cursor;
        paginas = Paginas();
    }
    PreviewDialog tela(paginas, QApplication::activeWindow());
    // The lambda holds paginas by reference. The connection's context is tela, which is declared
    // after paginas, so the connection is gone before paginas is destroyed.
    QObject::connect(&tela, &PreviewDialog::salvarPdf, &tela, [this, &paginas] { SalvaPdf(paginas); });
    dialogos().abreTela(tela);
}

} // namespace tvx
