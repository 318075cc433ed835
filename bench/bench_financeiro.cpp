// Speed of the client current account and of its statement on the
// synthetic office (200 000 account entries and 100 000 fees at scale 1.0),
// each operation next to the hand-written SQL doing the same reads, and the
// statement's PDF next to QPainter drawing the same lines.
//
//     tarvex_bench_financeiro [banco.db | postgresql://...] [--benchmark_...]
//
// The database is the argument, else TARVEX_BENCH_DB, else
// /tmp/tarvex-bench.db (made by tarvex_gerador when missing). The generator
// gives client 2 a screenful of entries (500) and client 1 a long account
// (10 000); the account opens on the first, the statement prints the second.
#include "data/brancos.h"
#include "data/dados.h"
#include "data/esquema.h"
#include "data/sessao.h"
#include "finance/contacor/fmcontacor.h"
#include "finance/relatorios/rlfinanceiro.h"
#include "medida.h"
#include "store/errors.h"
#include "ui/dialogos.h"
#include "ui/formato.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <map>

using namespace tvx;
using namespace tvx::store;
using tvx::bench::consume;
using tvx::bench::conta;
using tvx::bench::executa;
using tvx::bench::leTudo;
using tvx::bench::Operation;
using tvx::bench::prepara;

namespace {

constexpr double kExtrato = 1, kConta = 2;

// The hand-written correction: the figures of each index read once and the
// factor from each month (or day) to today multiplied out in memory, with
// the rules of the store's own (no first figure, or a broken run of daily
// figures, leaves the amount as it is; a gap in the months stops the product).
class CorrecaoDireta {
public:
    CorrecaoDireta(Database &db, const QDate &hoje) : m_db(db), m_hoje(hoje) {}

    double fator(double seqIndice, const QDate &data)
    {
        Indice &i = indice(seqIndice);
        if (data >= m_hoje)
            return 1;
        if (i.diario) {
            const auto it = i.fatores.find(data.toJulianDay());
            return it == i.fatores.end() ? 1 : it->second;
        }
        const qint64 mes = data.year() * 12 + data.month();
        if (mes == m_hoje.year() * 12 + m_hoje.month())
            return 1;
        const auto it = i.fatores.find(mes);
        return it == i.fatores.end() ? 1 : it->second;
    }

private:
    struct Indice {
        bool diario = false;
        std::map<qint64, double> fatores; // month or day → factor to today
    };

    Indice &indice(double seq)
    {
        auto it = m_indices.find(seq);
        if (it != m_indices.end())
            return it->second;
        Indice &i = m_indices[seq];
        QSqlQuery q = prepara(m_db, QStringLiteral("SELECT Diario FROM Indice WHERE SeqIndice = ?"));
        q.addBindValue(seq);
        executa(q);
        i.diario = q.next() && q.value(0).toString() == QLatin1String("S");
        // Percentage figures only: the office's indices are.
        QSqlQuery f = prepara(m_db, i.diario ? QStringLiteral("SELECT Data, Correcao FROM IndiceD WHERE SeqIndice = ? "
                                                              "ORDER BY Data DESC")
                                             : QStringLiteral("SELECT Ano * 12 + Mes, Correcao FROM IndiceM WHERE "
                                                              "SeqIndice = ? ORDER BY Ano DESC, Mes DESC"));
        f.addBindValue(seq);
        executa(f);
        const qint64 ultimo = i.diario ? m_hoje.toJulianDay() : m_hoje.year() * 12 + m_hoje.month();
        double produto = 1;
        qint64 esperado = ultimo;
        while (f.next()) {
            const qint64 chave = i.diario ? f.value(0).toDate().toJulianDay() : f.value(0).toLongLong();
            if (chave > ultimo)
                continue;
            if (chave != esperado)
                break; // before a gap nothing is corrected by the run up to today
            produto *= 1 + f.value(1).toDouble() / 100;
            i.fatores[chave] = produto;
            --esperado;
        }
        return i;
    }

    Database &m_db;
    QDate m_hoje;
    std::map<double, Indice> m_indices;
};

struct Linha {
    QDate data;
    QString nro, discriminacao;
    qint64 valor, corrigido;
};

// The entries of a client with their corrected amounts, by hand.
QList<Linha> LeConta(Database &db, double pessoa, const QDate &de, const QDate &ate, int limite = 0)
{
    QString sql = QStringLiteral("SELECT Lancamen.Data, Processo.NroProcesso, Lancamen.Discriminacao, Lancamen.Valor, "
                                 "Lancamen.Lancamento, Lancamen.SeqIndice FROM Lancamen LEFT JOIN Processo ON "
                                 "Processo.SeqProcesso = Lancamen.SeqProcesso WHERE Lancamen.SeqPessoa = ?");
    if (de.isValid())
        sql += QStringLiteral(" AND Lancamen.Data >= ? AND Lancamen.Data <= ?");
    sql += QStringLiteral(" ORDER BY Lancamen.Data, Lancamen.SeqLancamento");
    if (limite > 0)
        sql += QStringLiteral(" LIMIT %1").arg(limite);
    QSqlQuery q = prepara(db, sql);
    q.addBindValue(pessoa);
    if (de.isValid()) {
        q.addBindValue(toStorage(db.engine(), ColType::Date, de));
        q.addBindValue(toStorage(db.engine(), ColType::Date, ate));
    }
    executa(q);
    QList<Linha> linhas;
    QList<double> indices;
    while (q.next()) {
        const qint64 c = std::llround(q.value(3).toDouble() * 100);
        const bool credito = q.value(4).toBool();
        linhas.append({fromStorage(ColType::Date, q.value(0)).toDate(), q.value(1).toString(), q.value(2).toString(),
                       credito ? c : -c, 0});
        indices.append(q.value(5).toDouble());
    }
    CorrecaoDireta correcao(db, QDate::currentDate());
    for (qsizetype i = 0; i < linhas.size(); ++i)
        linhas[i].corrigido = std::llround(double(linhas[i].valor) * correcao.fator(indices.at(i), linhas.at(i).data));
    return linhas;
}

qint64 Soma(const QList<Linha> &linhas)
{
    qint64 s = 0;
    for (const Linha &l : linhas)
        s += l.corrigido;
    return s;
}

// The same lines the statement prints, drawn straight on a PDF writer.
void DesenhaPdf(const QList<Linha> &linhas, const QString &arquivo)
{
    QPdfWriter pdf(arquivo);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    QPainter p(&pdf);
    const double mm = pdf.resolution() / 25.4;
    const QFont fonte(QStringLiteral("Arial"), 8);
    p.setFont(fonte);
    const double altura = 4.5 * mm, topo = 40 * mm, fundo = 270 * mm;
    double y = topo;
    for (const Linha &l : linhas) {
        if (y + altura > fundo) {
            pdf.newPage();
            y = topo;
        }
        p.drawText(QRectF(10 * mm, y, 18 * mm, altura), Qt::AlignVCenter, DataCurta(l.data));
        p.drawText(QRectF(29 * mm, y, 32 * mm, altura), Qt::AlignVCenter, l.nro);
        p.drawText(QRectF(62 * mm, y, 75 * mm, altura), Qt::AlignVCenter | Qt::TextWordWrap, l.discriminacao);
        p.drawText(QRectF(138 * mm, y, 30 * mm, altura), Qt::AlignRight | Qt::AlignVCenter, Moeda(l.valor / 100.0));
        p.drawText(QRectF(170 * mm, y, 30 * mm, altura), Qt::AlignRight | Qt::AlignVCenter, Moeda(l.corrigido / 100.0));
        y += altura;
    }
}

// The screen the period changes run on lives in `tela`; the caller closes it
// while the application still exists (the benchmark library keeps copies of
// the operations until the program ends).
QList<Operation> operacoes(Database &db, const QString &pasta,
                           const std::shared_ptr<std::unique_ptr<TFmContaCor>> &tela)
{
    const QDate hoje = QDate::currentDate();
    const QDate mesI(hoje.year(), hoje.month(), 1), mesF = mesI.addMonths(1).addDays(-1);
    QList<Operation> ops;

    // The screen opens on the current month, then shows all 500 entries with
    // the four totals.
    ops << Operation{"abrir a conta de 500 lançamentos",
                     [&db] {
                         Sessao->PessoaAtual = kConta;
                         TFmContaCor t(db);
                         t.FormActivate();
                         t.chkTodos->setChecked(true);
                         consume(t.lblSaldoCorrigido->text());
                     },
                     [&db, mesI, mesF] {
                         QSqlQuery n = prepara(db, QStringLiteral("SELECT Nome FROM Pessoa WHERE SeqPessoa = ?"));
                         n.addBindValue(kConta);
                         executa(n);
                         leTudo(n);
                         QSqlQuery p = prepara(db, QStringLiteral("SELECT NroProcesso, SeqProcesso FROM ProcAux WHERE "
                                                                  "SeqPessoa = ? ORDER BY NroProcesso"));
                         p.addBindValue(kConta);
                         executa(p);
                         leTudo(p);
                         consume(Soma(LeConta(db, kConta, mesI, mesF)));
                         consume(Soma(LeConta(db, kConta, {}, {})));
                     }};

    // Between the whole account and the current month, on an open screen.
    ops << Operation{"mudar o período",
                     [tela] {
                         auto &t = **tela;
                         (t.chkMes->isChecked() ? t.chkTodos : t.chkMes)->setChecked(true);
                         consume(t.lblSaldoCorrigido->text());
                     },
                     [&db, mesI, mesF, todos = false]() mutable {
                         todos = !todos;
                         consume(Soma(todos ? LeConta(db, kConta, {}, {}) : LeConta(db, kConta, mesI, mesF)));
                     },
                     [&db, tela] {
                         if (!*tela) {
                             Sessao->PessoaAtual = kConta;
                             *tela = std::make_unique<TFmContaCor>(db);
                             (*tela)->FormActivate();
                         }
                     }};

    ops << Operation{"extrato de 10 000 lançamentos em PDF",
                     [&db, pasta] {
                         TFRlLanc1 rel(db, SelecaoLancamentos{kExtrato, {}, -1});
                         rel.SalvaPdf(rel.GeraPaginas(), pasta + QStringLiteral("/store.pdf"));
                     },
                     [&db, pasta] { DesenhaPdf(LeConta(db, kExtrato, {}, {}), pasta + QStringLiteral("/sql.pdf")); }};
    return ops;
}

} // namespace

int main(int argc, char *argv[])
{
    tvx::bench::initialize(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream &out = tvx::bench::saida();
    try {
        const QString banco = tvx::bench::bancoDoBench(
            app.arguments().mid(1), QStringLiteral("tarvex_bench_financeiro [banco.db | postgresql://...] [--benchmark_...]"),
            true);
        if (banco.isEmpty())
            return 2;
        Database db(tarvexSchema());
        db.open(banco);
        if (conta(db, QStringLiteral("SELECT COUNT(*) FROM Lancamen")) == 0) {
            out << "O banco não tem lançamentos: gere-o de novo com o tarvex_gerador atual." << Qt::endl;
            return 1;
        }
        TtdmBrancos(db).ObtemTodos(*Sessao);
        TDados dados(db);
        Dados = &dados;
        Sessao->UsuarioAtual = 1;
        Sessao->NomeUsuario = QStringLiteral("Bench");
        Sessao->Supervisor = true;
        Sessao->TelaContaCor = true;
        DialogosRoteiro dialogos;
        instalaDialogos(&dialogos);
        QTemporaryDir pasta;
        out << "Lançamentos: " << conta(db, QStringLiteral("SELECT COUNT(*) FROM Lancamen")) << ", honorários: "
            << conta(db, QStringLiteral("SELECT COUNT(*) FROM Honora")) << ", conta com "
            << conta(db, QStringLiteral("SELECT COUNT(*) FROM Lancamen WHERE SeqPessoa = 2")) << ", extrato com "
            << conta(db, QStringLiteral("SELECT COUNT(*) FROM Lancamen WHERE SeqPessoa = 1")) << ", "
            << db.info().displayUrl() << Qt::endl;
        auto tela = std::make_shared<std::unique_ptr<TFmContaCor>>();
        const QList<Operation> ops = operacoes(db, pasta.path(), tela);
        tvx::bench::report(ops, tvx::bench::timeAll(ops));
        tela->reset();
        instalaDialogos(nullptr);
        Dados = nullptr;
    } catch (const StoreError &e) {
        out << e.message() << Qt::endl << e.detail() << Qt::endl;
        return 1;
    }
    return 0;
}
