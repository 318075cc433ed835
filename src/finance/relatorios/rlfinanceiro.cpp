/*
 * Builds the layouts of the finance reports on the frame inherited from TFRlBase. Each constructor
 * reads all of its rows into memory before it adds any band: a MestreDetalhe of masters with their
 * details, or a hash of balances. It then adds bands whose fields are callbacks that read the
 * current master or item when the band prints. The masters are QuickReport1's data source and the
 * details feed a sub-detail source, so the two cursors in MestreDetalhe advance together as the
 * report browses. The helpers place a column's title, value and total from one Coluna, so the
 * three always line up.
 */
#include "finance/relatorios/rlfinanceiro.h"

#include "data/relogio.h"
#include "reports/relatorios/rlcomum.h"
#include "store/query.h"
#include "store/table.h"
#include "ui/formato.h"

#include <QFont>
#include <algorithm>

namespace tvx {

using namespace Qt::StringLiterals;
using report::Band;
using report::BandKind;

namespace {

// Font of the master lines (client, index and lawyer names).
const QFont kFonteTitulo(u"Arial"_s, 9, QFont::Bold);
// Alignment of amounts and of the titles and labels that sit over or beside them.
constexpr Qt::Alignment kDireita = Qt::AlignRight | Qt::AlignVCenter;

// One printed column in report units: its left edge, its width and whether its contents are
// right-aligned. One Coluna places the title, the row value and any total, which keeps all three
// aligned.
struct Coluna {
    QString titulo;
    double x, largura;
    bool direita = false;
};

// The column titles in a band, over a rule.
void Titulos(Band &b, const QList<Coluna> &colunas, double largura)
{
    // Each title follows its column's alignment, so the title of an amount column sits flush with
    // the amounts under it.
    for (const Coluna &c : colunas)
        b.addText(c.titulo, {c.x, 0, c.largura, kLinha})
            .setFont(kFonteRotulo)
            .setAlignment(c.direita ? kDireita : Qt::AlignLeft | Qt::AlignVCenter);
    // The rule spans the whole given width, half a unit below the title line.
    b.addShape(report::ShapeKind::HorizontalLine, {0, kLinha + 0.5, largura, 1});
}

// Adds a row field at the column's place. The text callback runs for each printed row, and the
// Item is returned so that callers can chain setStretch() on long text.
report::Item &Valor(Band &b, const Coluna &c, std::function<QString()> texto, const QString &nome)
{
    report::Item &i = b.addField(std::move(texto), {c.x, 0, c.largura, kLinha}, nome).setFont(kFonteValor);
    if (c.direita)
        i.setAlignment(kDireita);
    return i;
}

// "Total:" and its amount, right-aligned over the amount column.
report::Item &Total(Band &b, const QString &rotulo, const Coluna &c, double y, std::function<QString()> texto,
                    const QString &nome)
{
    // The label takes the 44 units that end one unit before the amount column. With an amount
    // column at x 128, the label runs from 83 to 127.
    b.addText(rotulo, {c.x - 45, y, 44, kLinha}).setFont(kFonteRotulo).setAlignment(kDireita);
    return b.addField(std::move(texto), {c.x, y, c.largura, kLinha}, nome).setFont(kFonteRotulo).setAlignment(kDireita);
}

// Amounts are kept as whole cents and become reais only for display.
QString Dinheiro(Centavos c)
{
    return Moeda(EmReais(c));
}

// Only the start is tested. An invalid start means no period and prints "todas as datas", whatever
// the end holds.
QString TextoPeriodo(const QDate &inicio, const QDate &fim)
{
    if (!inicio.isValid())
        return u"Período: todas as datas"_s;
    return u"Período: de %1 a %2"_s.arg(DataCurta(inicio), DataCurta(fim));
}

} // namespace

// ---- statement ---------------------------------------------------------------------------

TFRlExtrato::TFRlExtrato(store::Database &db, const SelecaoLancamentos &s, bool totaisNoFim)
    : TFRlBase(db, totaisNoFim ? u"Extrato de Conta Corrente - Totais no Final"_s : u"Extrato de Conta Corrente"_s)
{
    {
        // The client's name, by key as a bound parameter.
        store::Query q(db, u"SELECT SeqPessoa, Nome FROM Pessoa WHERE SeqPessoa = :SeqPessoa"_s);
        q.setParam(u"SeqPessoa"_s, s.pessoa);
        q.open();
        // An unknown client leaves no group and no bands, so vazio() reports the report as empty.
        if (q.eof())
            return;
        // The single master group is the client, with an empty item list that is filled just
        // below.
        m_dados.grupos.append({ClienteExtrato{s.pessoa, q.asString(u"Nome"_s)}, QList<LancamentoConta>()});
    }
    // Today's date is passed so the entries' corrected values are computed up to the day of the
    // run.
    m_dados.grupos.first().itens = LeLancamentos(db, s.pessoa, s.periodo, s.processo, Relogio::hoje());
    // The totals are computed once from the same entries and kept in m_totais, which the total
    // fields read by pointer at print time.
    m_totais = Totaliza(m_dados.grupos.first().itens);
    QString processo;
    // When one process is selected, every entry belongs to it, so the first entry supplies its
    // number. With no entries, the caption goes without it.
    if (s.processo > 0 && !m_dados.grupos.first().itens.isEmpty())
        processo = m_dados.grupos.first().itens.first().nroProcesso;

    // w is the usable width, so the last column takes whatever remains right of x 160.
    const double w = LarguraUtil();
    // The statement with totals at the end also shows each entry's index.
    const QList<Coluna> colunas =
        totaisNoFim ? QList<Coluna>{{u"Data"_s, 0, 18},           {u"Processo"_s, 19, 30},
                                    {u"Discriminação"_s, 50, 50}, {u"Índice"_s, 101, 26},
                                    {u"Valor"_s, 128, 30, true},   {u"Corrigido"_s, 160, w - 160, true}}
                    : QList<Coluna>{{u"Data"_s, 0, 18},           {u"Processo"_s, 19, 32},
                                    {u"Discriminação"_s, 52, 75}, {u"Valor"_s, 128, 30, true},
                                    {u"Corrigido"_s, 160, w - 160, true}};
    // The titles go in qrbPHeaderD, ahead of all the bands.
    Titulos(*qrbPHeaderD, colunas, w);

    // The callbacks capture a pointer to m_dados, which lives as long as this report.
    auto *d = &m_dados;
    // Two lines plus two units: the client's name at y 1 and the period caption one line below it.
    Band &cliente = QuickReport1.addBand(BandKind::Detail, 2 * kLinha + 2, u"QRBDetail"_s);
    cliente.addField([d] { return u"Cliente: "_s + d->mestre().nome; }, {0, 1, w, kLinha}, u"qrdNome"_s)
        .setFont(kFonteTitulo);
    QString legenda = TextoPeriodo(s.periodo.inicio, s.periodo.fim);
    if (!processo.isEmpty())
        legenda += u"    Processo: "_s + processo;
    cliente.addText(legenda, {0, 1 + kLinha, w, kLinha}, u"qrlPeriodo"_s).setFont(kFonteValor);
    // The masters (here only the client) drive the main band.
    QuickReport1.setDataSource(m_dados.fonteMestres());

    // The sub-detail walks the items of the current master through the second cursor of m_dados.
    report::SubDetail &sub = QuickReport1.addSubDetail(m_dados.fonteItens(), kLinha, u"qrbLanc"_s);
    Band &linha = *sub.detail;
    // c walks the column list in order, so the index field is added only in the layout that has
    // that column. Valor and Corrigido still land on their own columns in both layouts.
    qsizetype c = 0;
    Valor(linha, colunas.at(c++), [d] { return DataCurta(d->item().data); }, u"qrdData"_s);
    Valor(linha, colunas.at(c++), [d] { return d->item().nroProcesso; }, u"qrdNroProcesso"_s);
    Valor(linha, colunas.at(c++), [d] { return d->item().discriminacao; }, u"qrdDiscriminacao"_s).setStretch();
    if (totaisNoFim)
        Valor(linha, colunas.at(c++), [d] { return d->item().indice; }, u"qrdIndice"_s).setStretch();
    // Values print with their sign: valorComSinal and corrigidoComSinal rather than the raw
    // amounts.
    Valor(linha, colunas.at(c++), [d] { return Dinheiro(d->item().valorComSinal()); }, u"qrlValor"_s);
    Valor(linha, colunas.at(c++), [d] { return Dinheiro(d->item().corrigidoComSinal()); }, u"qrlCorrigido"_s);

    // Both balances on one line, under their columns.
    Band &totais = totaisNoFim ? QuickReport1.addBand(BandKind::Summary, kLinha + 3, u"QRBand1"_s)
                               : QuickReport1.addSubDetailFooter(sub, kLinha + 3, u"qrbGFooter"_s);
    // After the fields, c equals the number of columns (5 or 6), so c - 2 and c - 1 are Valor and
    // Corrigido in either layout.
    const Coluna &valor = colunas.at(c - 2), &corrigido = colunas.at(c - 1);
    // One rule covers both amounts, from the Valor column to the right margin.
    totais.addShape(report::ShapeKind::HorizontalLine, {valor.x, 0.5, w - valor.x, 1});
    const TotaisConta *t = &m_totais;
    // The balance is labelled "Saldo:" to the left of the Valor column.
    Total(totais, u"Saldo:"_s, valor, 1.5, [t] { return Dinheiro(t->saldo()); }, u"qrlSaldo"_s);
    // The corrected balance carries no label of its own and shares the line under Corrigido.
    totais.addField([t] { return Dinheiro(t->corrigido); }, {corrigido.x, 1.5, corrigido.largura, kLinha},
                    u"qrlSaldoCorrigido"_s)
        .setFont(kFonteRotulo)
        .setAlignment(kDireita);
}

TFRlExtrato::~TFRlExtrato() = default;

// ---- balances --------------------------------------------------------------------------------

TFRlLanc2::TFRlLanc2(store::Database &db, int codigo)
    : TFRlBase(db, codigo == RelSaldosTodos ? u"Saldos dos Clientes"_s : u"Saldos dos Clientes com Lançamentos"_s)
{
    // Every client's totals at once, as of today, keyed by client key. A client missing from the
    // hash has no entries.
    m_saldos = SaldosDosClientes(db, Relogio::hoje());
    // The client table itself is the data source, browsed in name order. Rows with a blank name
    // are filtered out.
    m_pessoas = std::make_unique<store::Table>(db, u"Pessoa"_s);
    m_pessoas->setIndexName(u"indNome"_s);
    m_pessoas->setFilter(u"Nome <> ''"_s);
    m_pessoas->open();

    const double w = LarguraUtil();
    const Coluna nome{u"Cliente"_s, 0, 120}, saldo{u"Saldo"_s, 122, 32, true},
        corrigido{u"Saldo corrigido"_s, 156, w - 156, true};
    Titulos(*qrbPHeaderD, {nome, saldo, corrigido}, w);

    // One detail line per client row of m_pessoas.
    Band &b = QuickReport1.addBand(BandKind::Detail, kLinha, u"qrbsaldos"_s);
    store::Table *p = m_pessoas.get();
    Valor(b, nome, [p] { return p->asString(u"Nome"_s); }, u"qrdNome"_s);
    // The amount fields read m_atual, which beforePrint reloads for each client.
    const TotaisConta *atual = &m_atual;
    Valor(b, saldo, [atual] { return Dinheiro(atual->saldo()); }, u"qrlSaldo"_s);
    Valor(b, corrigido, [atual] { return Dinheiro(atual->corrigido); }, u"qrlCorrigido"_s);
    // beforePrint decides whether the current client prints and loads its totals into m_atual, so
    // the band's amount fields show that client's figures.
    b.beforePrint = [this, codigo](Band &, bool &imprime) {
        // The key is read as a float and converted to qint64 to match the hash's keys.
        const auto it = m_saldos.constFind(qint64(m_pessoas->asFloat(u"SeqPessoa"_s)));
        // A client with entries prints even when its balance is 0.
        imprime = it != m_saldos.cend() || codigo == RelSaldosTodos;
        // A client without entries gets default totals. It prints only under RelSaldosTodos.
        m_atual = it != m_saldos.cend() ? *it : TotaisConta{};
    };
    // The source wraps m_pessoas, which stays owned by this report.
    QuickReport1.setDataSource(std::make_unique<report::TableSource>(*m_pessoas));
}

TFRlLanc2::~TFRlLanc2() = default;

// ---- indices ---------------------------------------------------------------------------------

namespace {

// The index's name, once per index printed.
template <typename Dados> void CabecalhoIndice(TFRlBase &rel, Dados *d, const QString &banda)
{
    // Shared by both index reports: one master band with the index's description, and the index
    // groups as the main data source.
    const double w = rel.LarguraUtil();
    Band &indice = rel.QuickReport1.addBand(BandKind::Detail, kLinha + 2, banda);
    indice.addField([d] { return d->mestre().descricao; }, {0, 1.5, w, kLinha}, u"qrdDescricao"_s).setFont(kFonteTitulo);
    rel.QuickReport1.setDataSource(d->fonteMestres());
}

// A figure with the decimals it was typed with (up to eight), without the
// binary noise of its double ("0,043", not "0,043000000000000003").
QString Figura(double v)
{
    // Eight decimals in the Brazilian locale. 0.043 gives "0,04300000", which the loop below trims
    // to "0,043". 5.0 gives "5,00000000", then "5,", then "5".
    QString texto = LocaleBr().toString(v, 'f', 8);
    const QChar virgula = LocaleBr().decimalPoint().at(0);
    // Trimming happens only when there is a decimal comma, so the zeros of a whole number such as
    // "100" are never chopped.
    if (texto.contains(virgula)) {
        while (texto.endsWith(u'0'))
            texto.chop(1);
        if (texto.endsWith(virgula))
            texto.chop(1);
    }
    return texto;
}

} // namespace

TFRlIndM::TFRlIndM(store::Database &db, const SelecaoIndices &s) : TFRlBase(db, u"Índices Mensais"_s)
{
    // An index without figures in the period is left out, name and all.
    for (const auto &[seq, descricao] : IndicesSelecionados(db, s)) {
        // Figures of this index within the selection, already in date order.
        QList<FiguraMensal> figuras = FigurasMensais(db, seq, s);
        if (!figuras.isEmpty())
            m_dados.grupos.append({IndiceImpresso{seq, descricao}, std::move(figuras)});
    }
    // The period line appears only when both dates are valid, matching the filter in the figure
    // queries.
    if (s.temPeriodo())
        qrbPHeaderD->addText(TextoPeriodo(s.dataI, s.dataF), {0, 0, LarguraUtil(), kLinha}).setFont(kFonteValor);

    const QList<Coluna> colunas{{u"Mês"_s, 4, 14}, {u"Ano"_s, 19, 14}, {u"Correção"_s, 34, 34, true}};
    auto *d = &m_dados;
    CabecalhoIndice(*this, d, u"QRBDetail"_s);
    report::SubDetail &sub = QuickReport1.addSubDetail(m_dados.fonteItens(), kLinha, u"qrbIndices"_s);
    // The titles are in a sub-detail header, so they repeat over each index's figures. The rule is
    // 70 units long, covering only these three columns.
    Titulos(QuickReport1.addSubDetailHeader(sub, kLinha + 1.5, u"qrbGHeader"_s), colunas, 70);
    Valor(*sub.detail, colunas.at(0), [d] { return MesAbreviado(d->item().mes); }, u"qrlMes"_s);
    Valor(*sub.detail, colunas.at(1), [d] { return QString::number(d->item().ano); }, u"qrdAno"_s);
    Valor(*sub.detail, colunas.at(2), [d] { return Figura(d->item().correcao); }, u"qrdCorrecao"_s);
    // A two-unit footer leaves a gap after each index's figures.
    QuickReport1.addSubDetailFooter(sub, 2);
}

TFRlIndM::~TFRlIndM() = default;

TFRlIndD::TFRlIndD(store::Database &db, const SelecaoIndices &s) : TFRlBase(db, u"Índices Diários"_s)
{
    for (const auto &[seq, descricao] : IndicesSelecionados(db, s)) {
        // Each index keeps its group only when it has daily figures in the selection.
        QList<FiguraDiaria> figuras = FigurasDiarias(db, seq, s);
        if (!figuras.isEmpty())
            m_dados.grupos.append({IndiceImpresso{seq, descricao}, std::move(figuras)});
    }
    // As in the monthly report, the period line needs both dates.
    if (s.temPeriodo())
        qrbPHeaderD->addText(TextoPeriodo(s.dataI, s.dataF), {0, 0, LarguraUtil(), kLinha}).setFont(kFonteValor);

    const QList<Coluna> colunas{{u"Data"_s, 4, 20}, {u"Correção"_s, 25, 34, true}};
    auto *d = &m_dados;
    CabecalhoIndice(*this, d, u"qrbDetail"_s);
    report::SubDetail &sub = QuickReport1.addSubDetail(m_dados.fonteItens(), kLinha, u"QRSubDetail1"_s);
    // The rule is 60 units long, over the two columns only.
    Titulos(QuickReport1.addSubDetailHeader(sub, kLinha + 1.5, u"qrbGHeader"_s), colunas, 60);
    Valor(*sub.detail, colunas.at(0), [d] { return DataCurta(d->item().data); }, u"qrdData"_s);
    Valor(*sub.detail, colunas.at(1), [d] { return Figura(d->item().correcao); }, u"qrdCorrecao"_s);
    // Two units of space after each index.
    QuickReport1.addSubDetailFooter(sub, 2);
}

TFRlIndD::~TFRlIndD() = default;

// ---- fees ----------------------------------------------------------------------------------

TFRlHonorarios::TFRlHonorarios(store::Database &db, const SelecaoHonorarios &s)
    : TFRlBase(db, u"Honorários dos Advogados"_s)
{
    // Fees grouped by lawyer key, each list keeping the order LeHonorarios returned.
    QHash<int, QList<Honorario>> porAdvogado;
    for (const Honorario &h : LeHonorarios(db, s.usuario, s.periodo, s.processo))
        porAdvogado[h.seqUsuario].append(h);
    {
        // Lawyers by name, as the users screen lists them.
        store::Table usuarios(db, u"Usuario"_s);
        // Walking the users through indNomeUsu yields the groups in name order. Users with no fees
        // in the selection are skipped.
        usuarios.setIndexName(u"indNomeUsu"_s);
        usuarios.open();
        for (usuarios.first(); !usuarios.eof(); usuarios.next()) {
            const int seq = usuarios.asInteger(u"SeqUsuario"_s);
            auto it = porAdvogado.find(seq);
            if (it == porAdvogado.end())
                continue;
            // The list is moved out of the hash because each user key is met only once.
            QList<Honorario> honorarios = std::move(*it);
            // Newest first, by date and start time.
            std::reverse(honorarios.begin(), honorarios.end());
            // Each lawyer's total feeds both its own footer and the grand total.
            const Centavos total = TotalHonorarios(honorarios);
            m_totalGeral += total;
            m_dados.grupos.append({AdvogadoImpresso{seq, usuarios.asString(u"Nome"_s), total}, std::move(honorarios)});
        }
    }
    const double w = LarguraUtil();
    // The period line is always printed. A null period reads "todas as datas".
    qrbPHeaderD->addText(TextoPeriodo(s.periodo.inicio, s.periodo.fim), {0, 0, w, kLinha}).setFont(kFonteValor);

    auto *d = &m_dados;
    // The lawyer's name band, two units down from its top.
    Band &advogado = QuickReport1.addBand(BandKind::Detail, kLinha + 3, u"QRBDetail"_s);
    advogado.addField([d] { return u"Advogado: "_s + d->mestre().nome; }, {0, 2, w, kLinha}, u"qrdNome"_s)
        .setFont(kFonteTitulo);
    QuickReport1.setDataSource(m_dados.fonteMestres());

    const QList<Coluna> colunas{{u"Data"_s, 0, 18},          {u"Início"_s, 19, 11},       {u"Fim"_s, 31, 11},
                                {u"Processo"_s, 43, 30},     {u"Histórico"_s, 74, 62},    {u"Tipo"_s, 137, 20},
                                {u"Valor"_s, 158, w - 158, true}};
    report::SubDetail &sub = QuickReport1.addSubDetail(m_dados.fonteItens(), kLinha, u"qrbHonor"_s);
    Titulos(QuickReport1.addSubDetailHeader(sub, kLinha + 1.5, u"qrbGHeader"_s), colunas, w);
    Band &linha = *sub.detail;
    // The times mean something only for an hourly fee.
    auto hora = [d](bool inicio) {
        return [d, inicio] {
            const Honorario &h = d->item();
            // Fees of any other type leave both time columns blank.
            return h.tipo == HonorarioPorHora ? Hora(inicio ? h.horaInic : h.horaFim) : QString();
        };
    };
    Valor(linha, colunas.at(0), [d] { return DataCurta(d->item().data); }, u"qrdData"_s);
    Valor(linha, colunas.at(1), hora(true), u"qrdHoraInic"_s);
    Valor(linha, colunas.at(2), hora(false), u"qrdHoraFim"_s);
    Valor(linha, colunas.at(3), [d] { return d->item().nroProcesso; }, u"qrdNroProcesso"_s);
    Valor(linha, colunas.at(4), [d] { return d->item().historico; }, u"qrdHistorico"_s).setStretch();
    Valor(linha, colunas.at(5), [d] { return DescrTipo(d->item().tipo); }, u"qrlTipo"_s);
    Valor(linha, colunas.at(6), [d] { return Dinheiro(d->item().calculado); }, u"qrlHonorCalc"_s);

    // A footer under each lawyer's fees, with a rule over the Valor column and the lawyer's total.
    Band &rodape = QuickReport1.addSubDetailFooter(sub, kLinha + 3, u"qrbGFooter"_s);
    rodape.addShape(report::ShapeKind::HorizontalLine, {colunas.at(6).x, 0.5, colunas.at(6).largura, 1});
    Total(rodape, u"Total do advogado:"_s, colunas.at(6), 1.5, [d] { return Dinheiro(d->mestre().total); },
          u"qrlTotal"_s);

    // The grand total only adds something when there is more than one lawyer.
    Band &geral = QuickReport1.addBand(BandKind::Summary, kLinha + 3, u"QRBand1"_s);
    // The groups are already read, so whether the grand total prints is settled here, at
    // construction.
    geral.enabled = m_dados.grupos.size() > 1;
    geral.addShape(report::ShapeKind::HorizontalLine, {colunas.at(6).x, 0.5, colunas.at(6).largura, 1});
    // The callback reads m_totalGeral by pointer, so it prints the sum accumulated above.
    const Centavos *g = &m_totalGeral;
    Total(geral, u"Total geral:"_s, colunas.at(6), 1.5, [g] { return Dinheiro(*g); }, u"qrlTotalG"_s);
}

TFRlHonorarios::~TFRlHonorarios() = default;

} // namespace tvx
