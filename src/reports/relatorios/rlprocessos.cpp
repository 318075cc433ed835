/*
 * Builds the process reports and the blank process and client forms. Each query-based constructor
 * sets qry's SQL and bindings from the selecao builders, lays out its bands and calls abre(),
 * which opens qry and makes it the report's source. The process block, the compact headings and
 * the progress sub-detail come from BlocoProcesso, CabecalhoCompacto and Andamentos, all reading
 * the current row of qry. TFRlProc4 adds a clients query that runs again for each process row.
 * TFRlProc5 and TFRlProc7 read one more process for the title into a query owned by m_processo.
 * The forms have no query; formulario gives them a one-row list so their single band prints once.
 */
#include "reports/relatorios/rlprocessos.h"

#include "data/relogio.h"
#include "ui/formato.h"

namespace tvx {

using report::Band;
using report::BandKind;

namespace {

QString periodoDe(const FiltroProcessos &f)
{
    // The first part depends only on the morto flag, and the distribution period is appended only
    // when the filter has one, so the text reads "Processos ativos" alone or "... distribuídos de
    // <dataI> a <dataF>".
    QString t = f.morto ? QStringLiteral("Processos arquivados") : QStringLiteral("Processos ativos");
    if (f.temPeriodo())
        t += QStringLiteral(" distribuídos de %1 a %2").arg(DataCurta(f.dataI), DataCurta(f.dataF));
    return t;
}

void subtitulo(TFRlSql &rel, const QString &texto)
{
    // The subtitle spans the whole printable width at y 8 of the second title band and uses the
    // value font, not the bold caption font.
    rel.QRBTitle2->addText(texto, {0, 8, rel.LarguraUtil(), kLinha}, QStringLiteral("qrlSubtitulo")).setFont(kFonteValor);
}

// The process of the report's title: one process read by key, shown as the
// complete block over the title band.
void processoNoTitulo(TFRlSql &rel, store::Query &q, double seq, const QString &titulo)
{
    // A default filter is bound only so that the :MarcaCabeca parameter of the head-client
    // subquery in ColunasProcesso gets its value; SqlProcesso itself selects by :Seq alone.
    q.setSql(SqlProcesso());
    FiltroProcessos nenhum;
    LigaFiltro(q, nenhum);
    q.setParam(QStringLiteral("Seq"), seq);
    q.open();
    q.recordCount();
    q.first();
    // The title band starts at height 0. BlocoProcesso then lays out the complete block (with the
    // opposing party's address line) into it, under the caption text.
    Band &b = rel.QuickReport1.addBand(BandKind::Title, 0, QStringLiteral("qrbProcesso"));
    b.addText(titulo, {0, 0, rel.LarguraUtil(), kLinha}).setFont(kFonteRotulo);
    OpcoesBloco o;
    o.cidade = true;
    BlocoProcesso(rel, q, b, o);
    // The block starts under its caption.
    for (const auto &i : b.items())
        if (i->text != titulo)
            i->rect.translate(0, kLinha);
    b.height += kLinha;
}

} // namespace

// ---- the current process ---------------------------------------------------------------

TFRlProc1::TFRlProc1(store::Database &db, double seqProcesso, const OpcoesAndamentos &a)
    : TFRlSql(db, QStringLiteral("Processo e seus Andamentos"))
{
    // The default filter here again only supplies :MarcaCabeca; the single row is chosen by :Seq.
    qry.setSql(SqlProcesso());
    LigaFiltro(qry, FiltroProcessos());
    qry.setParam(QStringLiteral("Seq"), seqProcesso);
    Band &b = QuickReport1.addBand(BandKind::Detail, 0, QStringLiteral("qrbProcesso"));
    OpcoesBloco o;
    o.cidade = true;
    // The block and the progress sub-detail both read qry's current row, so they must be added
    // before abre() makes qry the source.
    BlocoProcesso(*this, qry, b, o);
    Andamentos(*this, qry, a.limite, a.dataI, a.dataF);
    abre();
}

// ---- by period ----------------------------------------------------------------------------

TFRlProc2::TFRlProc2(store::Database &db, const FiltroProcessos &f, const OpcoesAndamentos &a, bool completo)
    : TFRlSql(db, completo ? QStringLiteral("Processos por Período - Completo")
                           : QStringLiteral("Processos por Período - Resumido"))
{
    // When completo is false the block is the one-line form under CabecalhoCompacto's headings.
    // When it is true the card is complete and includes the opposing party's address line;
    // TFRlProc3 is this constructor with completo true.
    qry.setSql(SqlProcessos(f));
    LigaFiltro(qry, f);
    subtitulo(*this, periodoDe(f));
    OpcoesBloco o;
    o.compacto = !completo;
    o.cidade = completo;
    if (o.compacto)
        CabecalhoCompacto(*this, o);
    Band &b = QuickReport1.addBand(BandKind::Detail, kLinha, QStringLiteral("qrbProcesso"));
    // With novaPag each process, together with its progress entries, starts on a new page.
    b.forceNewPage = a.novaPag;
    BlocoProcesso(*this, qry, b, o);
    Andamentos(*this, qry, a.limite, a.dataI, a.dataF);
    abre();
}

// ---- general list with the clients ----------------------------------------------------------

TFRlProc4::TFRlProc4(store::Database &db, const FiltroProcessos &f, bool novaPag)
    : TFRlSql(db, QStringLiteral("Relação Geral de Processos"))
{
    qry.setSql(SqlProcessos(f));
    LigaFiltro(qry, f);
    subtitulo(*this, periodoDe(f));
    Band &b = QuickReport1.addBand(BandKind::Detail, kLinha, QStringLiteral("qrbProcesso"));
    b.forceNewPage = novaPag;
    OpcoesBloco o;
    // The client caption is left out of the block, because this report lists every client of the
    // process in the sub-detail below it.
    o.cliente = false;
    o.cidade = true;
    BlocoProcesso(*this, qry, b, o);
    // qryClientes: the clients of each process, the head client marked.
    store::Query *p = &qry;
    auto fonte = std::make_unique<FonteDetalhe>(
        db,
        QStringLiteral("SELECT Pessoa.Nome, ProcAux.Cabeca FROM ProcAux INNER JOIN Pessoa ON Pessoa.SeqPessoa = "
                       "ProcAux.SeqPessoa WHERE ProcAux.SeqProcesso = :SeqProcesso AND ProcAux.SeqPessoa <> 0 "
                       "ORDER BY Pessoa.Nome_ord"),
        [p](store::Query &q) { q.setParam(QStringLiteral("SeqProcesso"), p->asFloat(QStringLiteral("SeqProcesso"))); });
    // The pointer is taken before the unique_ptr is moved into the sub-detail. Moving a unique_ptr
    // does not move the object it owns, so c keeps pointing at the clients query the sub-detail
    // now holds.
    store::Query *c = &fonte->q();
    report::SubDetail &sub = QuickReport1.addSubDetail(std::move(fonte), kLinha, QStringLiteral("qrbClientes"));
    QuickReport1.addSubDetailHeader(sub, kLinha, QStringLiteral("qrbCabClientes"))
        .addText(QStringLiteral("Clientes:"), {4, 0, 30, kLinha})
        .setFont(kFonteRotulo);
    // A client whose ProcAux.Cabeca holds the head mark (the same "ü" that selecao binds as
    // :MarcaCabeca) gets a "*" in the 4 mm column at x 4. Every other client gets a blank, and the
    // name starts at x 9.
    sub.detail->addField([c] { return c->asString(QStringLiteral("Cabeca")) == QStringLiteral("ü") ? QStringLiteral("*")
                                                                                                    : QStringLiteral(" "); },
                         {4, 0, 4, kLinha}, QStringLiteral("qrlCabeca"))
        .setFont(kFonteValor);
    sub.detail->addField([c] { return c->asString(QStringLiteral("Nome")); }, {9, 0, 120, kLinha},
                         QStringLiteral("qrdCliente"))
        .setFont(kFonteValor);
    // A 2 mm footer puts a rule at y 1 under each process's client list, which separates one
    // process from the next.
    QuickReport1.addSubDetailFooter(sub, 2).addShape(report::ShapeKind::HorizontalLine, {0, 1, LarguraUtil(), 0.5});
    abre();
}

// ---- the diary of the current process -----------------------------------------------------

TFRlProc5::TFRlProc5(store::Database &db, double seqProcesso, const SelecaoAgenda &sel)
    : TFRlSql(db, QStringLiteral("Agenda do Processo"))
{
    // The caller's selection is copied so that only this process's diary entries are selected,
    // whatever process the selection held.
    SelecaoAgenda s = sel;
    s.processo = seqProcesso;
    PreparaQryAnda(qry, LinhasQryAndaPauta(s), s);
    // qry is opened before any band exists, so its emptiness can be recorded for semPautas(). The
    // title process is read afterwards through a separate query.
    abre();
    m_semPautas = qry.isEmpty();
    // m_processo owns the title query, so the query outlives this constructor while the title
    // band's block still reads from it.
    auto *processo = new store::Query(db);
    m_processo.reset(processo);
    processoNoTitulo(*this, *processo, seqProcesso, QStringLiteral("Processo"));
    // The heading x positions match the fields below: Data at 0 (19 wide), Hora at 20, Tipo at 34,
    // Responsável at 58 and Descrição at 100.
    colunas({{QStringLiteral("Data"), 0}, {QStringLiteral("Hora"), 20}, {QStringLiteral("Tipo"), 34},
             {QStringLiteral("Responsável"), 58}, {QStringLiteral("Descrição"), 100}});
    store::Query *q = &qry;
    Band &b = QuickReport1.addBand(BandKind::Detail, kLinha, QStringLiteral("qrbPauta"));
    b.addField([q] { return DataCurta(q->asDate(QStringLiteral("DataPautaPessoal"))); }, {0, 0, 19, kLinha},
               QStringLiteral("qrdData"))
        .setFont(kFonteValor);
    b.addField([q] { return Hora(q->asTime(QStringLiteral("HoraPautaPessoal"))); }, {20, 0, 13, kLinha},
               QStringLiteral("qrdHora"))
        .setFont(kFonteValor);
    b.addField(
         [q] {
             // Only the kinds 0, 1 and 2 have a caption; any other value of Tipo prints as an
             // empty text.
             switch (q->asInteger(QStringLiteral("Tipo"))) {
             case 0: return QStringLiteral("Audiência");
             case 1: return QStringLiteral("Prazo");
             case 2: return QStringLiteral("Compromisso");
             default: return QString();
             }
         },
         {34, 0, 23, kLinha}, QStringLiteral("qrlTipo"))
        .setFont(kFonteValor);
    b.addField(QStringLiteral("Nome"), {58, 0, 41, kLinha}, QStringLiteral("qrdUsuario")).setFont(kFonteValor);
    // The description takes the rest of the width from x 100 and stretches, so a long text grows
    // the band instead of being cut.
    b.addField(QStringLiteral("Descricao"), {100, 0, LarguraUtil() - 100, kLinha}, QStringLiteral("qrdDescricao"))
        .setFont(kFonteValor)
        .setStretch();
}

// ---- compact general list -------------------------------------------------------------------

TFRlProc6::TFRlProc6(store::Database &db, const FiltroProcessos &f)
    : TFRlSql(db, QStringLiteral("Relação Geral de Processos - Resumida"))
{
    qry.setSql(SqlProcessos(f));
    LigaFiltro(qry, f);
    subtitulo(*this, periodoDe(f));
    OpcoesBloco o;
    o.compacto = true;
    CabecalhoCompacto(*this, o);
    BlocoProcesso(*this, qry, QuickReport1.addBand(BandKind::Detail, kLinha, QStringLiteral("qrbProcesso")), o);
    // The summary band prints the detail count once at the end, after the caption "Total de
    // processos: ".
    report::Band &total = QuickReport1.addBand(BandKind::Summary, 8, QStringLiteral("qrbTotal"));
    total.addSystemData(report::SystemData::DetailCount, {0, 2, 80, kLinha}, QStringLiteral("Total de processos: "),
                        QStringLiteral("qrlTotal"))
        .setFont(kFonteRotulo);
    abre();
}

// ---- attached processes ---------------------------------------------------------------------

TFRlProc7::TFRlProc7(store::Database &db, double seqProcesso, bool todaFamilia)
    : TFRlSql(db, todaFamilia ? QStringLiteral("Processos Apensos - Família Completa")
                              : QStringLiteral("Processos Apensos"))
{
    auto *processo = new store::Query(db);
    m_processo.reset(processo);
    // The title process is read before qry gets its SQL. For the whole family it is captioned as
    // the origin, because SqlApensos then selects by Apenso.Origem rather than by
    // Apenso.ApensoPai.
    processoNoTitulo(*this, *processo, seqProcesso,
                     todaFamilia ? QStringLiteral("Processo originário") : QStringLiteral("Processo"));
    qry.setSql(SqlApensos(todaFamilia));
    // The default filter only supplies :MarcaCabeca; the rows are the Apenso rows whose parent or
    // origin is :Seq.
    LigaFiltro(qry, FiltroProcessos());
    qry.setParam(QStringLiteral("Seq"), seqProcesso);
    OpcoesBloco o;
    o.compacto = true;
    CabecalhoCompacto(*this, o);
    BlocoProcesso(*this, qry, QuickReport1.addBand(BandKind::Detail, kLinha, QStringLiteral("qrbApenso")), o);
    abre();
}

// ---- without progress entries ------------------------------------------------------------------

TFRlProc9::TFRlProc9(store::Database &db, const FiltroProcessos &f, const QDate &corte)
    : TFRlSql(db, QStringLiteral("Processos sem Andamentos"))
{
    qry.setSql(SqlSemAndamentos(f));
    LigaFiltro(qry, f);
    // SqlSemAndamentos keeps a process in two cases: it has no Agenda rows and was distributed on
    // or before :Hoje, or its latest DataAndam is before :Corte.
    qry.setParam(QStringLiteral("Hoje"), Relogio::hoje());
    qry.setParam(QStringLiteral("Corte"), corte);
    subtitulo(*this, periodoDe(f) + QStringLiteral(" sem andamentos desde ") + DataCurta(corte));
    OpcoesBloco o;
    o.compacto = true;
    CabecalhoCompacto(*this, o);
    Band &b = QuickReport1.addBand(BandKind::Detail, kLinha, QStringLiteral("qrbProcesso"));
    BlocoProcesso(*this, qry, b, o);
    store::Query *q = &qry;
    // A second detail band prints under each process block the date of its latest progress entry.
    Band &ult = QuickReport1.addBand(BandKind::Detail, kLinha, QStringLiteral("qrbUltimo"));
    ult.addField(
           [q] {
               // A computed column: SQLite gives the stored text, PostgreSQL a date.
               const QVariant v = q->value(QStringLiteral("UltimoAndamento"));
               // The stored text is cut to its first ten characters, so a date followed by a time
               // still parses as yyyy-MM-dd. A NULL or unparsable value gives an invalid date and
               // prints "Sem andamentos".
               const QDate lida = v.typeId() == QMetaType::QDate
                                      ? v.toDate()
                                      : QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd"));
               return lida.isValid() ? QStringLiteral("Último andamento: ") + DataCurta(lida)
                                     : QStringLiteral("Sem andamentos");
           },
           {4, 0, 80, kLinha}, QStringLiteral("qrlUltimo"))
        .setFont(kFonteValor);
    abre();
}

// ---- blank forms -------------------------------------------------------------------------

namespace {

// Captions with a line to write on, in rows.
void formulario(TFRlSql &rel, const QList<QStringList> &linhas)
{
    Band &b = rel.QuickReport1.addBand(BandKind::Detail, 0, QStringLiteral("qrbFicha"));
    const double w = rel.LarguraUtil();
    double y = 4;
    for (const QStringList &linha : linhas) {
        // Each row divides the width equally among its captions; three captions on a width w get
        // w/3 each.
        const double larg = w / linha.size();
        for (qsizetype i = 0; i < linha.size(); ++i) {
            b.addText(linha.at(i), {i * larg, y, larg, kLinha}).setFont(kFonteRotulo);
            // The writing line lies 8 mm under the caption and is 3 mm shorter than its cell,
            // which leaves a gap between neighbouring lines.
            b.addShape(report::ShapeKind::HorizontalLine, {i * larg, y + 8, larg - 3, 0.3});
        }
        // Rows are 11 mm apart from y 4, so the band is 4 + 11 × rows high; the 17 rows of the
        // process form give 191 mm.
        y += 11;
    }
    b.height = y;
    // A single empty row is the source, so the detail band prints exactly once.
    rel.QuickReport1.setDataSource(std::make_unique<report::ListSource>(QList<QVariantMap>{QVariantMap()}));
}

} // namespace

TFRlFichaProc::TFRlFichaProc(store::Database &db) : TFRlSql(db, QStringLiteral("Ficha de Processo"))
{
    // A row holding only an empty QString prints no caption and gives a full-width blank line. The
    // Observações and Andamentos rows are followed by such lines to give room for writing.
    formulario(*this, {{QStringLiteral("Processo:"), QStringLiteral("Pasta:"), QStringLiteral("Distribuído em:")},
                       {QStringLiteral("Cliente(s):")},
                       {QStringLiteral("Autor / Réu:"), QStringLiteral("Valor da causa:")},
                       {QStringLiteral("Parte contrária:")},
                       {QStringLiteral("Endereço da parte contrária:")},
                       {QStringLiteral("Advogado da parte contrária:"), QStringLiteral("OAB:")},
                       {QStringLiteral("Natureza:"), QStringLiteral("Assunto:"), QStringLiteral("Rito:")},
                       {QStringLiteral("Fórum:"), QStringLiteral("Vara:"), QStringLiteral("Área:")},
                       {QStringLiteral("Responsável:"), QStringLiteral("Contato:")},
                       {QStringLiteral("Observações:")},
                       {QString()},
                       {QString()},
                       {QStringLiteral("Andamentos:")},
                       {QString()},
                       {QString()},
                       {QString()},
                       {QString()}});
}

TFRlFichaCliente::TFRlFichaCliente(store::Database &db, bool juridica)
    : TFRlSql(db, juridica ? QStringLiteral("Ficha de Cliente - Pessoa Jurídica")
                           : QStringLiteral("Ficha de Cliente - Pessoa Física"))
{
    // Only the caption set differs: the company form asks for the legal representative's data, and
    // the individual form asks for employer and correspondence data.
    if (juridica)
        formulario(*this, {{QStringLiteral("Razão social:")},
                           {QStringLiteral("Nome fantasia:"), QStringLiteral("Pasta:")},
                           {QStringLiteral("CGC:"), QStringLiteral("Inscrição estadual:"), QStringLiteral("CCM:")},
                           {QStringLiteral("Objeto social:")},
                           {QStringLiteral("Endereço:")},
                           {QStringLiteral("Cidade:"), QStringLiteral("UF:"), QStringLiteral("CEP:")},
                           {QStringLiteral("DDD:"), QStringLiteral("Fones:"), QStringLiteral("Fax:")},
                           {QStringLiteral("Contato:"), QStringLiteral("E-mail:")},
                           {QStringLiteral("Representante legal:"), QStringLiteral("Função:")},
                           {QStringLiteral("CPF:"), QStringLiteral("RG:"), QStringLiteral("Nacionalidade:")},
                           {QStringLiteral("Endereço do representante:")},
                           {QStringLiteral("Cidade:"), QStringLiteral("UF:"), QStringLiteral("CEP:")},
                           {QStringLiteral("Observações:")},
                           {QString()}});
    else
        formulario(*this, {{QStringLiteral("Nome:")},
                           {QStringLiteral("Pasta:"), QStringLiteral("Data de entrada:"), QStringLiteral("Aniversário:")},
                           {QStringLiteral("CPF:"), QStringLiteral("RG:"), QStringLiteral("CTPS:")},
                           {QStringLiteral("Profissão:"), QStringLiteral("Estado civil:"), QStringLiteral("Nacionalidade:")},
                           {QStringLiteral("Endereço residencial:")},
                           {QStringLiteral("Cidade:"), QStringLiteral("UF:"), QStringLiteral("CEP:")},
                           {QStringLiteral("DDD:"), QStringLiteral("Fones:"), QStringLiteral("E-mail:")},
                           {QStringLiteral("Empresa:"), QStringLiteral("Cargo:")},
                           {QStringLiteral("Endereço comercial:")},
                           {QStringLiteral("Cidade:"), QStringLiteral("UF:"), QStringLiteral("CEP:")},
                           {QStringLiteral("Correspondência:  (  ) Residencial   (  ) Comercial")},
                           {QStringLiteral("Observações:")},
                           {QString()}});
}

} // namespace tvx
