/*
 * Lays out the two diary reports on the report frame and feeds them from the selection query. Each
 * constructor prepares qryAnda from the selection and reads it whole. It then adds bands whose
 * lambdas read qryAnda's current row through a pointer, so the query lives as long as the report.
 * The Pauta looks up each process's client on demand and caches it. The personal diary reads its
 * day marks and memos up front in one extra query and finds them by a user and date key while
 * printing.
 */
#include "agenda/relatorios/rlagenda.h"

#include "agenda/diario/anotacao.h"
#include "reports/engine/datasource.h"
#include "ui/formato.h"

#include <QFont>

namespace tvx {

using report::Band;
using report::BandKind;

namespace {

const QFont kFonteTitulo(QStringLiteral("Arial"), 9, QFont::Bold);
const QFont kFonteLinha(QStringLiteral("Arial"), 9);
// Height of one text line, used by every row and header item; the rects below share LarguraUtil's
// units.
constexpr double kAltura = 5;

QString periodo(const SelecaoAgenda &s)
{
    // A selection without a period prints "todas as datas" instead of two dates.
    if (!s.temPeriodo())
        return QStringLiteral("Período: todas as datas");
    return QStringLiteral("Período: %1 a %2").arg(DataCurta(s.dataI), DataCurta(s.dataF));
}

QString diaPorExtenso(const QDate &d)
{
    return DiaDaSemana(d) + QStringLiteral(", ") + DataPorExtenso(d);
}

void cabecalho(TFRlBase &rel, const QList<QPair<QString, QRectF>> &colunas)
{
    for (const auto &[titulo, rect] : colunas)
        rel.qrbPHeaderD->addText(titulo, rect).setFont(kFonteTitulo);
    // The rule sits half a unit under the title line and spans the full usable width.
    rel.qrbPHeaderD->addShape(report::ShapeKind::HorizontalLine, {0, kAltura + 0.5, rel.LarguraUtil(), 1});
}

// The selection is read whole before the layout runs its own look-ups: a
// PostgreSQL connection drops a half-read result when another query runs.
void abreInteira(store::Query &q)
{
    q.open();
    // The count is dropped; the call is what forces every row to be fetched, and first goes back
    // to the start for the data source.
    q.recordCount();
    q.first();
}

} // namespace

// ---- the Pauta ----------------------------------------------------------------------

TFRlPauta::TFRlPauta(store::Database &db, const SelecaoAgenda &selecao)
    : TFRlBase(db, QStringLiteral("Pauta")), qryAnda(db), m_db(db)
{
    PreparaQryAnda(qryAnda, LinhasQryAndaPauta(selecao), selecao);
    abreInteira(qryAnda);
    // The lambdas below capture this pointer to the member query, which lives as long as the
    // report.
    store::Query *q = &qryAnda;
    const double w = LarguraUtil();

    QRBTitle2->addText(periodo(selecao), {0, 8, w, kAltura}, QStringLiteral("qrlPeriodo")).setFont(kFonteLinha);
    // Each column starts two units after the previous one ends: 0+12 gives 14, 14+26 gives 42,
    // 42+56 gives 100, 100+60 gives 162. The last one takes the remaining w-162.
    cabecalho(*this, {{QStringLiteral("Hora"), {0, 0, 12, kAltura}},
                      {QStringLiteral("Tipo"), {14, 0, 26, kAltura}},
                      {QStringLiteral("Processo"), {42, 0, 56, kAltura}},
                      {QStringLiteral("Usuário"), {100, 0, 60, kAltura}},
                      {QStringLiteral("Parte"), {162, 0, w - 162, kAltura}}});

    // A new day header prints whenever DataPautaPessoal changes between rows, so each day prints
    // once only if the rows come ordered by date.
    report::Group &dia = QuickReport1.addGroup(QStringLiteral("DataPautaPessoal"), 8, 0, QStringLiteral("qrbDataPauta"));
    dia.header->addField([q] { return diaPorExtenso(q->asDate(QStringLiteral("DataPautaPessoal"))); },
                         {0, 2, w, kAltura}, QStringLiteral("qrlData"))
        .setFont(kFonteTitulo);

    Band &pauta = QuickReport1.addBand(BandKind::Detail, kAltura, QStringLiteral("qrbPauta"));
    pauta.addField([q] { return Hora(q->asTime(QStringLiteral("HoraPautaPessoal"))); }, {0, 0, 12, kAltura},
                   QStringLiteral("qrdHora"))
        .setFont(kFonteLinha);
    pauta.addField([q] { return TipoCalc(q->asInteger(QStringLiteral("Tipo"))); }, {14, 0, 26, kAltura},
                   QStringLiteral("qrlTipo"))
        .setFont(kFonteLinha);
    pauta.addField(QStringLiteral("NroProcesso"), {42, 0, 56, kAltura}, QStringLiteral("qrdNroProcesso")).setFont(kFonteLinha);
    pauta.addField(QStringLiteral("Nome"), {100, 0, 60, kAltura}, QStringLiteral("qrdUsuario")).setFont(kFonteLinha);
    // A true Autor prints "Autor"; anything else prints "Réu".
    pauta.addField([q] { return q->asBoolean(QStringLiteral("Autor")) ? QStringLiteral("Autor") : QStringLiteral("Réu"); },
                   {162, 0, w - 162, kAltura}, QStringLiteral("qrlAutor"))
        .setFont(kFonteLinha);

    // A second band for each row, two lines plus one unit high: the client line, then the
    // description, which may stretch.
    Band &sub = QuickReport1.addBand(BandKind::Detail, kAltura * 2 + 1, QStringLiteral("QRSubDetail1"));
    // A process without a client prints no caption either.
    sub.addField(
           [this, q] {
               // Cliente runs twice per row for the same process; the second call is answered from
               // m_clientes.
               return Cliente(q->asFloat(QStringLiteral("SeqProcesso"))).isEmpty() ? QString() : QStringLiteral("Cliente:");
           },
           {14, 0, 16, kAltura})
        .setFont(kFonteTitulo);
    sub.addField([this, q] { return Cliente(q->asFloat(QStringLiteral("SeqProcesso"))); }, {31, 0, w - 31, kAltura},
                 QStringLiteral("qrlCliente"))
        .setFont(kFonteLinha);
    sub.addField(QStringLiteral("Descricao"), {14, kAltura, w - 14, kAltura}, QStringLiteral("qrdDescricao"))
        .setFont(kFonteLinha)
        .setStretch();

    QuickReport1.setDataSource(std::make_unique<report::QuerySource>(qryAnda));
}

TFRlPauta::~TFRlPauta() = default;

// The cache key truncates the double to qint64, so process keys are taken as whole numbers.
QString TFRlPauta::Cliente(double seqProcesso)
{
    const qint64 chave = qint64(seqProcesso);
    if (auto it = m_clientes.constFind(chave); it != m_clientes.constEnd())
        return *it;
    // The clients of a process in the order of ProcAux's key: the first one,
    // and whether another follows.
    store::Query q(m_db, QStringLiteral("SELECT Pessoa.Nome FROM ProcAux INNER JOIN Pessoa ON Pessoa.SeqPessoa = "
                                        "ProcAux.SeqPessoa WHERE ProcAux.SeqProcesso = :SeqProcesso AND "
                                        "ProcAux.SeqPessoa > 0 ORDER BY ProcAux.SeqPessoa"));
    q.setParam(QStringLiteral(":SeqProcesso"), seqProcesso);
    q.open();
    QString cliente;
    if (!q.eof()) {
        cliente = q.asString(QStringLiteral("Nome"));
        q.next();
        // A first client with an empty name gets no " & Outros" even when more follow; no rows
        // gives an empty string.
        if (!cliente.isEmpty() && !q.eof())
            cliente += QStringLiteral(" & Outros");
    }
    // Empty results are cached too, so a process with no client is queried only once.
    m_clientes.insert(chave, cliente);
    return cliente;
}

// ---- the personal diary ---------------------------------------------------------------------

QString TFRlPessoal::chave(int usuario, const QDate &data)
{
    // User 7 gives "7|" followed by the ISO date. The hashes and the band lambdas all build their
    // keys here, so the keys agree.
    return QString::number(usuario) + QLatin1Char('|') + data.toString(Qt::ISODate);
}

TFRlPessoal::TFRlPessoal(store::Database &db, const SelecaoAgenda &selecao)
    : TFRlBase(db, QStringLiteral("Agenda Pessoal")), qryAnda(db)
{
    PreparaQryAnda(qryAnda, LinhasQryAndaPessoal(selecao), selecao);
    abreInteira(qryAnda);

    // The day marks and memos of the same users and period, read once.
    QStringList marcas{QStringLiteral("SELECT SeqUsuario, DataPautaPessoal, Tipo, ObsPessoal FROM Agenda"),
                       QStringLiteral("WHERE ( (Tipo = %1 OR Tipo = %2)").arg(int(TipoNaoDisponivel)).arg(int(TipoLembrete))};
    // A user key of -1, for all users, reads every user's marks.
    if (selecao.usuario >= 0)
        marcas << QStringLiteral("AND (SeqUsuario = :SeqUsuario)");
    if (selecao.temPeriodo())
        marcas << QStringLiteral("AND (DataPautaPessoal >= :DataI)") << QStringLiteral("AND (DataPautaPessoal <= :DataF)");
    marcas << QStringLiteral(")");
    store::Query m(db);
    PreparaQryAnda(m, marcas, selecao);
    // Keeps one mark and one memo per user and day: a later row replaces an earlier one under the
    // same key.
    for (m.open(); !m.eof(); m.next()) {
        const QString k = chave(m.asInteger(QStringLiteral("SeqUsuario")), m.asDate(QStringLiteral("DataPautaPessoal")));
        if (m.asInteger(QStringLiteral("Tipo")) == TipoNaoDisponivel)
            m_naoDisponivel.insert(k, true);
        else
            m_lembretes.insert(k, m.asString(QStringLiteral("ObsPessoal")));
    }

    store::Query *q = &qryAnda;
    const double w = LarguraUtil();
    QRBTitle2->addText(periodo(selecao), {0, 8, w, kAltura}, QStringLiteral("qrlPeriodo")).setFont(kFonteLinha);
    cabecalho(*this, {{QStringLiteral("Hora"), {0, 0, 12, kAltura}}, {QStringLiteral("Anotação"), {14, 0, w - 14, kAltura}}});

    // A new user header whenever SeqUsuario changes between rows.
    report::Group &usuario = QuickReport1.addGroup(QStringLiteral("SeqUsuario"), 9, 0, QStringLiteral("qrbusuario"));
    usuario.header->addField([q] { return QStringLiteral("Usuário: ") + q->asString(QStringLiteral("Nome")); },
                             {0, 2, w, 6}, QStringLiteral("qrdUsuario"))
        .setFont(QFont(QStringLiteral("Arial"), 10, QFont::Bold));

    // The day group restarts with each user, even on the same date.
    report::Group &dia = QuickReport1.addGroup(
        [](const report::DataSource &s) {
            return QVariant(s.value(QStringLiteral("SeqUsuario")).toString() + QLatin1Char('|')
                            + s.value(QStringLiteral("DataPautaPessoal")).toDate().toString(Qt::ISODate));
        },
        7, kAltura + 1, QStringLiteral("qrbDataPauta"));
    dia.header->addField([q] { return diaPorExtenso(q->asDate(QStringLiteral("DataPautaPessoal"))); },
                         {0, 1, 110, kAltura}, QStringLiteral("qrlData"))
        .setFont(kFonteTitulo);
    report::Item &lotado = dia.header->addText(QString(), {112, 1, w - 112, kAltura}, QStringLiteral("qrlLotado"));
    lotado.setFont(kFonteTitulo).setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lotado.color = QColor(0xc6, 0x28, 0x28);
    // The same caption item serves every day, so it is set or cleared each time; otherwise one
    // day's mark would carry over to the next.
    dia.header->beforePrint = [this, q](Band &b, bool &) {
        const bool naoDisponivel = m_naoDisponivel.contains(
            chave(q->asInteger(QStringLiteral("SeqUsuario")), q->asDate(QStringLiteral("DataPautaPessoal"))));
        b.item(QStringLiteral("qrlLotado"))->setText(naoDisponivel ? QStringLiteral("Dia não disponível") : QString());
    };
    dia.footer->addText(QStringLiteral("Lembrete:"), {14, 0.5, 20, kAltura}).setFont(kFonteTitulo);
    dia.footer->addText(QString(), {35, 0.5, w - 35, kAltura}, QStringLiteral("qrdLembrete")).setFont(kFonteLinha).setStretch();
    // A false imprime drops the whole footer, the "Lembrete:" caption included, for days without a
    // memo.
    dia.footer->beforePrint = [this, q](Band &b, bool &imprime) {
        const auto it = m_lembretes.constFind(
            chave(q->asInteger(QStringLiteral("SeqUsuario")), q->asDate(QStringLiteral("DataPautaPessoal"))));
        imprime = it != m_lembretes.constEnd();
        if (imprime)
            b.item(QStringLiteral("qrdLembrete"))->setText(*it);
    };

    Band &compromisso = QuickReport1.addBand(BandKind::Detail, kAltura, QStringLiteral("qrbCompromisso"));
    compromisso.addField([q] { return Hora(q->asTime(QStringLiteral("HoraPautaPessoal"))); }, {0, 0, 12, kAltura},
                         QStringLiteral("qrdHora"))
        .setFont(kFonteLinha);
    compromisso.addText(QString(), {14, 0, 28, kAltura}, QStringLiteral("qrlTipo")).setFont(kFonteTitulo);
    compromisso.addField(QStringLiteral("ObsPessoal"), {44, 0, w - 44, kAltura}, QStringLiteral("qrdObsPessoal"))
        .setFont(kFonteLinha)
        .setStretch();
    // The band's items are shared by all rows, so each row resets both the caption and the text's
    // rect. A Pauta kind keeps the 14 to 42 slot for its caption and starts the text at 44.
    compromisso.beforePrint = [q, w](Band &b, bool &) {
        const int tipo = q->asInteger(QStringLiteral("Tipo"));
        report::Item *rotulo = b.item(QStringLiteral("qrlTipo"));
        report::Item *texto = b.item(QStringLiteral("qrdObsPessoal"));
        if (EhDaPauta(tipo)) {
            rotulo->setText(TipoCalc(tipo) + QStringLiteral(" -"));
            texto->rect = QRectF(44, 0, w - 44, kAltura);
        } else {
            // A personal note has no kind caption: its text takes the room.
            rotulo->setText(QString());
            texto->rect = QRectF(14, 0, w - 14, kAltura);
        }
    };

    // Set last, after every band and group is defined over the same qryAnda.
    QuickReport1.setDataSource(std::make_unique<report::QuerySource>(qryAnda));
}

TFRlPessoal::~TFRlPessoal() = default;

} // namespace tvx
