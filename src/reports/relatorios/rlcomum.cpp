/*
 * Provides the shared base for SQL-backed reports and the pieces the reports reuse. `TFRlSql` owns
 * the query and builds rows with `campo`, which widens a caption that doesn't fit and narrows its
 * value to match. `colunas` writes the page headings, and `BlocoProcesso` lays out a process row
 * in compact or full form. `FonteDetalhe` re-runs a detail query for each master row, with an
 * optional row cap, and `Andamentos` attaches it as a sub-detail of the process rows. All bands
 * are built before `abre()` opens the query and makes it the report's data source.
 */
#include "reports/relatorios/rlcomum.h"

#include "ui/formato.h"

#include <QFontMetricsF>
#include <QImage>

namespace tvx {

using report::Band;
using report::BandKind;

namespace {

// A caption is never cut: with a wider font than designed it takes the room
// it needs from the value beside it.
double larguraRotulo(const QString &rotulo, double desenhada)
{
    // Without a caption nothing is measured, and the designed width stands.
    if (rotulo.isEmpty())
        return desenhada;
    // Measured at 720 dots per inch, where a point is ten dots.
    static const QImage regua = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        // 720 / 0.0254 is about 28346 dots per metre, which gives the image a resolution of 720
        // dpi.
        i.setDotsPerMeterX(qRound(720 / 0.0254));
        i.setDotsPerMeterY(qRound(720 / 0.0254));
        return i;
    }();
    // The width in millimetres is the advance divided by 720 and multiplied by 25.4. For example,
    // 1440 dots is two inches, or 50.8 mm. The trailing space keeps a gap before the value.
    const double mm = QFontMetricsF(kFonteRotulo, &regua).horizontalAdvance(rotulo + QLatin1Char(' ')) / 720.0 * 25.4;
    // A caption is never narrower than its designed width.
    return qMax(desenhada, mm);
}

} // namespace

TFRlSql::TFRlSql(store::Database &db, const QString &titulo) : TFRlBase(db, titulo), qry(db), m_db(db) {}

TFRlSql::~TFRlSql() = default;

void TFRlSql::abre()
{
    qry.open();
    qry.recordCount();
    qry.first();
    // The data source is set last, once the query is open and on its first row.
    QuickReport1.setDataSource(std::make_unique<report::QuerySource>(qry));
}

report::Item &TFRlSql::campo(Band &b, double x, double y, const QString &rotulo, double largRotulo, double larg,
                             const QString &coluna, const QString &nome)
{
    // The value gives up whatever the caption gains. For example, designed 22 and measured 25
    // gives r = 25, so the value starts at x + 25 and is 3 narrower, keeping its right edge.
    const double r = larguraRotulo(rotulo, largRotulo);
    if (!rotulo.isEmpty())
        b.addText(rotulo, {x, y, r, kLinha}).setFont(kFonteRotulo);
    // The width never drops below 1, even when the caption takes all the room.
    return b.addField(coluna, {x + r, y, qMax(1.0, larg - (r - largRotulo)), kLinha}, nome).setFont(kFonteValor);
}

report::Item &TFRlSql::campo(Band &b, double x, double y, const QString &rotulo, double largRotulo, double larg,
                             std::function<QString()> valor, const QString &nome)
{
    const double r = larguraRotulo(rotulo, largRotulo);
    if (!rotulo.isEmpty())
        b.addText(rotulo, {x, y, r, kLinha}).setFont(kFonteRotulo);
    return b.addField(std::move(valor), {x + r, y, qMax(1.0, larg - (r - largRotulo)), kLinha}, nome).setFont(kFonteValor);
}

void TFRlSql::colunas(const QList<QPair<QString, double>> &titulos)
{
    const double w = LarguraUtil();
    for (qsizetype i = 0; i < titulos.size(); ++i) {
        // Each heading runs up to one unit before the next one's start, and the last runs to the
        // usable width. The list must be ordered by position.
        const double fim = i + 1 < titulos.size() ? titulos.at(i + 1).second : w;
        qrbPHeaderD->addText(titulos.at(i).first, {titulos.at(i).second, 0, fim - titulos.at(i).second - 1, kLinha})
            .setFont(kFonteRotulo);
    }
    // A rule under the headings spans the full width.
    qrbPHeaderD->addShape(report::ShapeKind::HorizontalLine, {0, kLinha + 0.5, w, 1});
}

QString AutorReu(bool autor)
{
    return autor ? QStringLiteral("Autor") : QStringLiteral("Réu");
}

QString SimNao(bool v)
{
    return v ? QStringLiteral("Sim") : QStringLiteral("Não");
}

QString LinhaContraria(const store::Query &q)
{
    return q.asString(QStringLiteral("EnderContraria")) + QStringLiteral("   ")
           + q.asString(QStringLiteral("CidadeContraria")) + QStringLiteral("  ") + q.asString(QStringLiteral("UFContraria"))
           + QStringLiteral("  ") + q.asString(QStringLiteral("CEPContraria"));
}

void CabecalhoCompacto(TFRlSql &rel, const OpcoesBloco &o)
{
    // These positions (0, 38, 58, 106, 148, 166, 178) must match the compact columns in
    // `BlocoProcesso`.
    QList<QPair<QString, double>> t{{QStringLiteral("Processo"), 0}, {QStringLiteral("Pasta"), 38}};
    if (o.cliente)
        t << qMakePair(QStringLiteral("Cliente"), 58.0);
    t << qMakePair(QStringLiteral("Parte contrária"), 106.0) << qMakePair(QStringLiteral("Distrib."), 148.0)
      << qMakePair(QStringLiteral("Parte"), 166.0);
    if (o.morto)
        t << qMakePair(QStringLiteral("Arq."), 178.0);
    rel.colunas(t);
}

Band &BlocoProcesso(TFRlSql &rel, store::Query &q, Band &b, const OpcoesBloco &o)
{
    store::Query *p = &q;
    auto texto = [p](const char *c) { return [p, c] { return p->asString(QLatin1String(c)); }; };
    auto autor = [p] { return AutorReu(p->asBoolean(QStringLiteral("Autor"))); };
    auto morto = [p] { return SimNao(p->asBoolean(QStringLiteral("Morto"))); };
    auto cliente = [p] {
        return LegendaCliente(p->asString(QStringLiteral("NomeCliente")), p->asInteger(QStringLiteral("NClientes")));
    };
    // The compact form is a single line at y = 0, and the band keeps the height it was created
    // with.
    if (o.compacto) {
        b.addField(texto("NroProcesso"), {0, 0, 37, kLinha}, QStringLiteral("qrdNroProcesso")).setFont(kFonteValor);
        b.addField(texto("Pasta"), {38, 0, 19, kLinha}, QStringLiteral("qrdPasta")).setFont(kFonteValor);
        if (o.cliente)
            b.addField(cliente, {58, 0, 47, kLinha}, QStringLiteral("qrlCliente")).setFont(kFonteValor);
        b.addField(texto("NomeContraria"), {106, 0, 41, kLinha}, QStringLiteral("qrdContraria")).setFont(kFonteValor);
        b.addField([p] { return DataCurta(p->asDate(QStringLiteral("Distribuida"))); }, {148, 0, 17, kLinha},
                   QStringLiteral("qrdDistribuida"))
            .setFont(kFonteValor);
        b.addField(autor, {166, 0, 11, kLinha}, QStringLiteral("qrlAutor")).setFont(kFonteValor);
        if (o.morto)
            b.addField(morto, {178, 0, 12, kLinha}, QStringLiteral("qrlMorto")).setFont(kFonteValor);
        return b;
    }
    const double w = rel.LarguraUtil();
    double y = 1;
    // The process number uses the caption font, replacing the value font `campo` gives it.
    rel.campo(b, 0, y, QStringLiteral("Processo:"), 17, 50, texto("NroProcesso"), QStringLiteral("qrdNroProcesso"))
        .setFont(kFonteRotulo);
    rel.campo(b, 70, y, QStringLiteral("Pasta:"), 11, 25, texto("Pasta"), QStringLiteral("qrdPasta"));
    rel.campo(b, 108, y, QStringLiteral("Distribuída:"), 19, 20,
                     [p] { return DataCurta(p->asDate(QStringLiteral("Distribuida"))); }, QStringLiteral("qrdDistribuida"));
    rel.campo(b, 150, y, QStringLiteral("Parte:"), 10, 12, autor, QStringLiteral("qrlAutor"));
    if (o.morto)
        rel.campo(b, 173, y, QStringLiteral("Arq.:"), 8, w - 181, morto, QStringLiteral("qrlMorto"));
    y += kLinha;
    if (o.cliente) {
        rel.campo(b, 0, y, QStringLiteral("Cliente:"), 17, w - 17, cliente, QStringLiteral("qrlCliente"));
        y += kLinha;
    }
    rel.campo(b, 0, y, QStringLiteral("Contrária:"), 17, 80, texto("NomeContraria"), QStringLiteral("qrdContraria"));
    rel.campo(b, 100, y, QStringLiteral("Adv.:"), 9, w - 109, texto("NomeAdv"), QStringLiteral("qrdAdvContra"));
    y += kLinha;
    if (o.cidade) {
        rel.campo(b, 17, y, {}, 0, w - 17, [p] { return LinhaContraria(*p); }, QStringLiteral("qrlCidade"));
        y += kLinha;
    }
    rel.campo(b, 0, y, QStringLiteral("Natureza:"), 17, 45, texto("DescNatureza"), QStringLiteral("qrdNatureza"));
    rel.campo(b, 64, y, QStringLiteral("Assunto:"), 14, 45, texto("DescAssunto"), QStringLiteral("qrdAssunto"));
    rel.campo(b, 126, y, QStringLiteral("Rito:"), 9, w - 135, texto("DescRito"), QStringLiteral("qrdRito"));
    y += kLinha;
    rel.campo(b, 0, y, QStringLiteral("Fórum:"), 17, 45, texto("NomeForum"), QStringLiteral("qrdForum"));
    rel.campo(b, 64, y, QStringLiteral("Vara:"), 14, 45, texto("DescVara"), QStringLiteral("qrdVara"));
    rel.campo(b, 126, y, QStringLiteral("Área:"), 9, w - 135, texto("DescArea"), QStringLiteral("qrdArea"));
    y += kLinha;
    rel.campo(b, 0, y, QStringLiteral("Resp.:"), 17, 45, texto("NomeResponsavel"), QStringLiteral("qrdResponsavel"));
    rel.campo(b, 64, y, QStringLiteral("Valor:"), 14, 45,
                     [p] { return Moeda(p->asFloat(QStringLiteral("ValorCausa"))); }, QStringLiteral("qrdValorCausa"));
    // An extra unit of space comes before the closing rule, and the band ends 1 below it.
    y += kLinha + 1;
    b.addShape(report::ShapeKind::HorizontalLine, {0, y, w, 0.5});
    b.height = y + 1;
    return b;
}

FonteDetalhe::FonteDetalhe(store::Database &db, const QString &sql, std::function<void(store::Query &)> liga,
                           int limite)
    : m_q(db, sql), m_liga(std::move(liga)), m_limite(limite)
{
}

// Each call re-binds the parameters from the master's current row before reopening, so each
// process gets its own entries. It also resets the row count.
void FonteDetalhe::first()
{
    m_q.close();
    m_q.clearParams();
    m_liga(m_q);
    m_q.open();
    m_lidos = 0;
}

void FonteDetalhe::next()
{
    ++m_lidos;
    m_q.next();
}

bool FonteDetalhe::eof() const
{
    // End is reached at the last row or at the cap, and a cap of 0 means no cap. For example, with
    // `limite` 3, three calls to `next` set `m_lidos` to 3, and the source reports end.
    return m_q.eof() || (m_limite > 0 && m_lidos >= m_limite);
}

report::SubDetail &Andamentos(TFRlSql &rel, store::Query &processo, int limite, const QDate &dataI, const QDate &dataF)
{
    store::Query *p = &processo;
    // `dataI` alone picks the SQL variant with a date range. When it is valid, `DataF` is bound as
    // well, without its own check.
    auto fonte = std::make_unique<FonteDetalhe>(rel.db(), SqlAndamentos(dataI.isValid()), [p, dataI, dataF](store::Query &q) {
        q.setParam(QStringLiteral("SeqProcesso"), p->asFloat(QStringLiteral("SeqProcesso")));
        if (dataI.isValid()) {
            q.setParam(QStringLiteral("DataI"), dataI);
            q.setParam(QStringLiteral("DataF"), dataF);
        }
    }, limite);
    // The pointer is taken before the source is moved into the sub-detail; moving the `unique_ptr`
    // keeps the object at the same address.
    store::Query *a = &fonte->q();
    report::SubDetail &sub = rel.QuickReport1.addSubDetail(std::move(fonte), kLinha, QStringLiteral("qrbAndamento"));
    const double w = rel.LarguraUtil();
    Band &cab = rel.QuickReport1.addSubDetailHeader(sub, kLinha, QStringLiteral("qrbCabAndamento"));
    cab.addText(QStringLiteral("Andamentos:"), {4, 0, 40, kLinha}).setFont(kFonteRotulo);
    sub.detail->addField([a] { return DataCurta(a->asDate(QStringLiteral("DataAndam"))); }, {4, 0, 19, kLinha},
                         QStringLiteral("qrdDataAndam"))
        .setFont(kFonteValor);
    // A long step name wraps in its column instead of running into the text.
    sub.detail->addField([a] { return a->asString(QStringLiteral("DescProcedimento")); }, {22, 0, 40, kLinha},
                         QStringLiteral("qrdProcedimento"))
        .setFont(kFonteValor)
        .setStretch();
    sub.detail->addField([a] { return a->asString(QStringLiteral("Descricao")); }, {63, 0, w - 63, kLinha},
                         QStringLiteral("qrdAndamento"))
        .setFont(kFonteValor)
        .setStretch();
    // A footer of height 2 draws a line after each process's entries.
    Band &rod = rel.QuickReport1.addSubDetailFooter(sub, 2, QStringLiteral("qrbRodAndamento"));
    rod.addShape(report::ShapeKind::HorizontalLine, {0, 1, w, 0.5});
    return sub;
}

} // namespace tvx
