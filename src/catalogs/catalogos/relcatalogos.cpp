/*
 * Builds the printed lists of the catalogs on one shared layout. TFRlCatalogo opens the named
 * table in the given index order, filters out rows whose name field is blank, and lays the columns
 * out from left to right, each with a heading in the page header and a field in the detail band. A
 * column either prints a stored field or calls its compoe function on the current row. The nine
 * subclasses differ only in title, table, index, name field and columns.
 */
#include "catalogs/catalogos/relcatalogos.h"

#include "reports/engine/datasource.h"

#include <QFont>

namespace tvx {

using store::Table;

namespace {

// Headings use the bold font and detail lines use the plain one, both at 9 points.
const QFont kFonteTitulo(QStringLiteral("Arial"), 9, QFont::Bold);
const QFont kFonteLinha(QStringLiteral("Arial"), 9);
// Both the heading row and the detail band are this tall, in the same units as the column widths.
constexpr double kAltura = 5;

// The six simple catalogs print a single 150-wide column from their Descricao field.
QList<ColunaRelatorio> soDescricao()
{
    return {{QStringLiteral("Descrição"), 150, QStringLiteral("Descricao")}};
}

// "Cidade  UF  CEP", as the address lists print it.
QString cidadeUfCep(const Table &t)
{
    // The text is the city, two spaces, the UF, two spaces and the CEP, with each part read as a
    // string from the current row.
    return t.asString(QStringLiteral("Cidade")) + QStringLiteral("  ") + t.asString(QStringLiteral("UF")) +
           QStringLiteral("  ") + t.asString(QStringLiteral("CEP"));
}

} // namespace

TFRlCatalogo::TFRlCatalogo(store::Database &db, const QString &titulo, const QString &tabela, const QString &indice,
                           const QString &campoNome, const QList<ColunaRelatorio> &colunas)
    : TFRlBase(db, titulo), tblCatalogo(std::make_unique<Table>(db, tabela))
{
    // The blank row stands for "not informed"; it is no entry of the list.
    tblCatalogo->setIndexName(indice);
    // Turning on the filter drops every row whose name field is empty. The filter uses campoNome,
    // so the two-column-name catalogs filter on Nome or NomeAdv.
    tblCatalogo->setFilter(campoNome + QStringLiteral(" <> ''"));
    tblCatalogo->setFiltered(true);

    // The detail band is named qrbDetalhe and is as tall as one heading row.
    report::Band &detalhe = QuickReport1.addBand(report::BandKind::Detail, kAltura, QStringLiteral("qrbDetalhe"));
    // Columns are placed left to right with a gap of 2 after each one. For the forum list (55, 55,
    // 50 and 22) the columns start at 0, 57, 114 and 166, and the last one ends at 188.
    double x = 0;
    const double tracos = LarguraUtil();
    for (const ColunaRelatorio &c : colunas) {
        qrbPHeaderD->addText(c.titulo, {x, 0, c.largura, kAltura}).setFont(kFonteTitulo);
        Table *t = tblCatalogo.get();
        // Composed columns capture the raw table pointer. The field therefore reads whichever row
        // tblCatalogo holds when the band prints, and that is the same table handed to the data
        // source below.
        report::Item &item = c.compoe ? detalhe.addField([t, f = c.compoe] { return f(*t); }, {x, 0, c.largura, kAltura},
                                                         c.nome)
                                      : detalhe.addField(c.campo, {x, 0, c.largura, kAltura}, c.nome);
        item.setFont(kFonteLinha);
        x += c.largura + 2;
    }
    // The rule runs across the usable width at 0.5 below the heading row.
    qrbPHeaderD->addShape(report::ShapeKind::HorizontalLine, {0, kAltura + 0.5, tracos, 1});
    // The data source wraps the filtered, indexed table, so the list prints in the order given by
    // indice.
    QuickReport1.setDataSource(std::make_unique<report::TableSource>(*tblCatalogo));
}

TFRlCatalogo::~TFRlCatalogo() = default;

TFRlAssu::TFRlAssu(store::Database &db)
    : TFRlCatalogo(db, QStringLiteral("Relação de Assuntos"), QStringLiteral("Assunto"), QStringLiteral("indDescr"),
                   QStringLiteral("Descricao"), soDescricao())
{
    // Of the nine lists, only the subject, area and opposing-lawyer lists set ConsultaTemCabec.
    ConsultaTemCabec = true;
}

TFRlNatu::TFRlNatu(store::Database &db)
    : TFRlCatalogo(db, QStringLiteral("Relação de Naturezas"), QStringLiteral("Natureza"), QStringLiteral("indDescr"),
                   QStringLiteral("Descricao"), soDescricao())
{
}

TFRlRito::TFRlRito(store::Database &db)
    : TFRlCatalogo(db, QStringLiteral("Relação de Ritos"), QStringLiteral("Rito"), QStringLiteral("indDescr"),
                   QStringLiteral("Descricao"), soDescricao())
{
}

TFRlVara::TFRlVara(store::Database &db)
    : TFRlCatalogo(db, QStringLiteral("Relação de Varas"), QStringLiteral("Vara"), QStringLiteral("indDescr"),
                   QStringLiteral("Descricao"), soDescricao())
{
}

TFRlProcedimento::TFRlProcedimento(store::Database &db)
    : TFRlCatalogo(db, QStringLiteral("Relação de Procedimentos"), QStringLiteral("Procedim"),
                   QStringLiteral("indDescr"), QStringLiteral("Descricao"), soDescricao())
{
}

TFRlArea::TFRlArea(store::Database &db)
    : TFRlCatalogo(db, QStringLiteral("Relação de Áreas"), QStringLiteral("Area"), QStringLiteral("indDescr"),
                   QStringLiteral("Descricao"), soDescricao())
{
    ConsultaTemCabec = true;
}

TFRlForum::TFRlForum(store::Database &db)
    : TFRlCatalogo(db, QStringLiteral("Relação de Fóruns"), QStringLiteral("Forum"), QStringLiteral("indNome"),
                   QStringLiteral("Nome"),
                   {{QStringLiteral("Nome"), 55, QStringLiteral("Nome")},
                    {QStringLiteral("Endereço"), 55, QStringLiteral("Endereco")},
                    {QStringLiteral("Cidade / UF / CEP"), 50, {}, cidadeUfCep, QStringLiteral("qrlCidade")},
                    {QStringLiteral("Telefone"), 22, QStringLiteral("Telefone")}})
{
}

// The phone column joins DDDAdv and FoneAdv with two spaces. The other columns read the
// Adv-suffixed fields directly.
TFRlAdv::TFRlAdv(store::Database &db)
    : TFRlCatalogo(db, QStringLiteral("Relação de Advogados da Parte Contrária"), QStringLiteral("AdvContr"),
                   QStringLiteral("indNomeAdv"), QStringLiteral("NomeAdv"),
                   {{QStringLiteral("Nome"), 80, QStringLiteral("NomeAdv")},
                    {QStringLiteral("OAB"), 30, QStringLiteral("OABAdv")},
                    {QStringLiteral("Telefone"), 35, {},
                     [](const Table &t) {
                         return t.asString(QStringLiteral("DDDAdv")) + QStringLiteral("  ") +
                                t.asString(QStringLiteral("FoneAdv"));
                     },
                     QStringLiteral("qrlFone")},
                    {QStringLiteral("Fax"), 30, QStringLiteral("FaxAdv")}})
{
    ConsultaTemCabec = true;
}

// The opposing-party list reads the table "contra", and its phone column prints Fone1.
TFRlContra::TFRlContra(store::Database &db)
    : TFRlCatalogo(db, QStringLiteral("Relação de Partes Contrárias"), QStringLiteral("contra"),
                   QStringLiteral("indNome"), QStringLiteral("Nome"),
                   {{QStringLiteral("Nome"), 55, QStringLiteral("Nome")},
                    {QStringLiteral("Endereço"), 55, QStringLiteral("Endereco")},
                    {QStringLiteral("Cidade / UF / CEP"), 50, {}, cidadeUfCep, QStringLiteral("qrlCidade")},
                    {QStringLiteral("Telefone"), 22, QStringLiteral("Fone1")}})
{
}

} // namespace tvx
