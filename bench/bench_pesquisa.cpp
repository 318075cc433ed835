// Speed of "Pesquisar andamentos…" on the synthetic office (1 000 000 rows
// in Agenda): a two-word search returning the 50 newest hits, through
// PesquisaAndamentos next to the hand-written SQL of the same search, for
// words of three frequencies.
//
//     tarvex_bench_pesquisa [banco.db | postgresql://...] [--benchmark_...]
//
// The generator's entries repeat twelve texts, so any two words of one of
// them are in one entry out of twelve. The bench adds, once, 20 000 entries
// with texts drawn from a vocabulary of its own, so that rarer words exist
// too. A file from before the index is upgraded first, as --criar does.
#include "data/esquema.h"
#include "data/sessao.h"
#include "medida.h"
#include "processes/pesquisa/pesquisaandamentos.h"
#include "store/database.h"
#include "store/errors.h"
#include "store/textsearch.h"
#include "store/values.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <random>

using namespace tvx;
using namespace tvx::store;
using tvx::bench::conta;
using tvx::bench::leTudo;
using tvx::bench::prepara;
using tvx::bench::Operation;

namespace {

// Number of entries the bench adds; preparaTextos skips the insert once at least this many marked
// entries exist.
constexpr int kVariadas = 20000;
// Every bench text starts with this mark, so the LIKE pattern of the mark followed by % counts
// only the bench's own entries.
const QString kMarca = QStringLiteral("[pesquisa]");

const QStringList kVocabulario = {
    "mandado", "segurança", "liminar", "deferida", "indeferida", "embargos", "declaração", "agravo", "instrumento",
    "penhora", "online", "bloqueio", "valores", "leilão", "imóvel", "avaliação", "laudo", "pericial", "quesitos",
    "testemunhas", "rol", "depoimento", "pessoal", "acordo", "homologado", "parcelas", "honorários", "sucumbência",
    "execução", "provisória", "cumprimento", "sentença", "trânsito", "julgado", "certidão", "ofício", "banco",
    "central", "habilitação", "crédito", "falência", "recuperação", "judicial", "tutela", "urgência", "antecipada",
    "revogada", "contrarrazões", "apelação", "tribunal", "câmara", "relator", "voto", "acórdão", "publicado",
    "diário", "eletrônico", "intimação", "edital", "citação", "precatória", "carta", "rogatória", "mediação",
    "conciliação", "pauta", "adiada", "redesignada", "vista", "ministério", "público", "parecer", "custas",
    "preparo", "deserção", "gratuidade", "justiça", "impugnação", "exceção", "incompetência", "suspeição",
};

// The entries with the bench's own texts, once.
void preparaTextos(Database &db)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT COUNT(*) FROM Agenda WHERE Descricao LIKE ?"), {kMarca + QLatin1Char('%')});
    q.next();
    // A count below kVariadas adds a full kVariadas more, not the difference, so a table with,
    // say, 5 000 marked entries ends with 25 000.
    if (q.value(0).toInt() >= kVariadas)
        return;
    // Upper bound for the random SeqProcesso; qMax at the bind keeps the range at 1..1 when this
    // count is 0 or less.
    const int processos = conta(db, QStringLiteral("SELECT MAX(SeqProcesso) FROM Processo"));
    // A fixed seed, so runs on the same number of processes draw the same texts, dates and
    // processes.
    std::mt19937 rng(20241213);
    auto sorteio = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // One transaction around all 20 000 inserts, committed only after the loop.
    Transaction tx(db);
    QSqlQuery ins = db.prepare(QStringLiteral(
        "INSERT INTO Agenda (SeqProcesso, SeqProcedi, DataAndam, HoraAndam, Descricao, Tipo, AvisarAntes, "
        "ControlarExecucao, JaAvisouAntes, JaExecutou, JaAvisouExecucao) VALUES (?, 1, ?, '10:00:00', ?, 3, ?, ?, ?, ?, ?)"));
    // The five logical columns, AvisarAntes through JaAvisouExecucao, are all bound to false in
    // the engine's storage form.
    const QVariant f = toStorage(db.engine(), ColType::Logical, false);
    for (int i = 0; i < kVariadas; ++i) {
        QStringList texto{kMarca};
        // Each text gets 8 to 15 words drawn uniformly from the vocabulary, with repeats allowed.
        for (int n = sorteio(8, 15); n > 0; --n)
            texto << kVocabulario.at(sorteio(0, int(kVocabulario.size()) - 1));
        ins.addBindValue(double(sorteio(1, qMax(1, processos))));
        // Dates fall between 2015-01-01 and 3600 days after it.
        ins.addBindValue(toStorage(db.engine(), ColType::Date, QDate(2015, 1, 1).addDays(sorteio(0, 3600))));
        ins.addBindValue(texto.join(QLatin1Char(' ')));
        for (int k = 0; k < 5; ++k)
            ins.addBindValue(f);
        db.execPrepared(ins);
    }
    tx.commit();
}

QList<Operation> operacoes(Database &db)
{
    QList<Operation> ops;
    const struct {
        const char *nome;
        QString palavras;
    } casos[] = {
        {"duas palavras raras", QStringLiteral("penhora leilão")},
        {"uma rara e uma comum", QStringLiteral("mandado petição")},
        {"duas de um texto repetido (1 em 12)", QStringLiteral("audiência conciliação")},
    };
    // Reads 51 rows, one past the 50 newest hits; %1 takes the text-search condition on alias a.
    const QString sql = QStringLiteral(
        "SELECT a.SeqAgenda, a.SeqProcesso, a.DataAndam, a.HoraAndam, a.Descricao, p.NroProcesso FROM Agenda a JOIN "
        "Processo p ON p.SeqProcesso = a.SeqProcesso WHERE %1 ORDER BY a.DataAndam DESC, a.HoraAndam DESC, a.SeqAgenda "
        "DESC LIMIT 51");
    for (const auto &c : casos) {
        const QString palavras = c.palavras;
        // One condition per case, from the AndamentoBusca search and the words split by
        // searchWords, shared by the hit count and the hand-written query.
        const TextMatch m = textSearchMatch(db.engine(), textSearch(db.schema(), QStringLiteral("AndamentoBusca")), QStringLiteral("a"), searchWords(palavras));
        // Runs once while building the list, only to put the hit count in the operation's name.
        QSqlQuery total = db.exec(
            QStringLiteral("SELECT COUNT(*) FROM Agenda a JOIN Processo p ON p.SeqProcesso = a.SeqProcesso WHERE ")
                + m.condition,
            m.binds);
        total.next();
        // The first function is the store path through PesquisaAndamentos, the second the
        // hand-written SQL; both capture the words by value.
        ops << Operation{QString::fromUtf8(c.nome) + QStringLiteral(" (%1 achados)").arg(total.value(0).toInt()),
                         [&db, palavras] { tvx::bench::consume(PesquisaAndamentos(db, PedidoDaSessao(palavras))); },
                         [&db, sql, m] {
                             // The condition's placeholders are bound in the order m.binds lists
                             // them.
                             QSqlQuery q = prepara(db, sql.arg(m.condition));
                             for (const QVariant &v : m.binds)
                                 q.addBindValue(v);
                             leTudo(q);
                         }};
    }
    return ops;
}

} // namespace

int main(int argc, char *argv[])
{
    tvx::bench::initialize(argc, argv);
    // A QCoreApplication is enough here, since no widget is built.
    QCoreApplication app(argc, argv);
    QTextStream &out = tvx::bench::saida();
    try {
        const QString banco = tvx::bench::bancoDoBench(
            app.arguments().mid(1), QStringLiteral("tarvex_bench_pesquisa [banco.db | postgresql://...] [--benchmark_...]"),
            true);
        // Exit 2 when bancoDoBench gives no database.
        if (banco.isEmpty())
            return 2;
        Database db(tarvexSchema());
        db.open(banco);
        {
            // A file from before the index gets it as --criar gives it.
            QElapsedTimer t;
            t.start();
            // The time is printed only when createOrUpgrade returns true.
            if (db.createOrUpgrade())
                out << "Banco atualizado (índice de pesquisa) em " << t.elapsed() / 1000.0 << " s" << Qt::endl;
        }
        // Runs after the upgrade, so the texts are added to a database that already has the search
        // index.
        preparaTextos(db);
        Sessao->UsuarioAtual = 1;
        Sessao->Supervisor = true;
        out << "Andamentos: " << conta(db, QStringLiteral("SELECT COUNT(*) FROM Agenda")) << ", "
            << db.info().displayUrl() << Qt::endl;
        const QList<Operation> ops = operacoes(db);
        tvx::bench::report(ops, tvx::bench::timeAll(ops));
    } catch (const StoreError &e) {
        // A StoreError anywhere, from opening, upgrading, inserting or measuring, prints its
        // message and detail and exits 1.
        out << e.message() << Qt::endl << e.detail() << Qt::endl;
        return 1;
    }
    return 0;
}
