// Speed of the holiday look-ups, the deadline count and the index work on the
// synthetic office, each next to the hand-written SQL doing the same work on
// the same connection.
//
//     tarvex_bench_datas [banco.db] [--benchmark_...]
//
// The database is the argument, else TARVEX_BENCH_DB, else
// /tmp/tarvex-bench.db (made by tarvex_gerador when missing). The bench adds
// what the office lacks for it: fifty years of holidays and three indices
// (SeqIndice 9001 to 9003) with their figures.
#include "agenda/calculadora/prazo.h"
#include "agenda/feriados/feriados.h"
#include "data/dados.h"
#include "data/esquema.h"
#include "data/sessao.h"
#include "finance/atuval/atualiza.h"
#include "finance/indices/indices.h"
#include "medida.h"
#include "store/table.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <random>

using namespace tvx;
using namespace tvx::store;
using tvx::bench::conta;
using tvx::bench::consume;
using tvx::bench::executa;
using tvx::bench::leTudo;
using tvx::bench::prepara;
using tvx::bench::Operation;

namespace {

// These ids are also written as literals in the SQL of this file, so changing one means changing
// those too.
constexpr double kDiario = 9001, kMensal = 9002, kRemovivel = 9003;
const QString kRemovivelNome = QStringLiteral("Bench removível");

// ---- what the office lacks -----------------------------------------------------

void insereIndice(Database &db, double seq, const QString &nome, bool diario)
{
    db.exec(QStringLiteral("INSERT INTO Indice (SeqIndice, Descricao, Diario, Percentual) VALUES (?, ?, ?, 'S')"),
            {seq, nome, diario ? QStringLiteral("S") : QStringLiteral("N")});
}

void insereDiarias(Database &db, double seq, const QDate &de, const QDate &ate)
{
    // Writes one figure per calendar day, weekends included. The percentage cycles with
    // day-of-month mod 7, e.g. the 15th gives 0.01 + 1·0.001 = 0.011.
    QSqlQuery q = prepara(db, QStringLiteral("INSERT INTO IndiceD (SeqIndice, Data, Correcao) VALUES (?, ?, ?)"));
    for (QDate d = de; d <= ate; d = d.addDays(1)) {
        q.addBindValue(seq);
        q.addBindValue(d.toString(Qt::ISODate));
        q.addBindValue(0.01 + (d.day() % 7) * 0.001);
        executa(q);
    }
}

void completaEscritorio(Database &db)
{
    Transaction tx(db);
    // Holidays are only added to an office that has none, so running again on the same file adds
    // no duplicates.
    if (conta(db, QStringLiteral("SELECT COUNT(*) FROM Feriado")) == 0) {
        QSqlQuery q = prepara(db, QStringLiteral("INSERT INTO Feriado (Dia, Mes, Ano, Fixo, Descricao) VALUES (?, ?, ?, ?, ?)"));
        auto insere = [&q](const QDate &d, bool fixo, const QString &nome) {
            for (const QVariant &v : {QVariant(d.day()), QVariant(d.month()), QVariant(d.year()), QVariant(fixo),
                                      QVariant(nome)})
                q.addBindValue(v);
            executa(q);
        };
        // The fixed seed makes every office get the same municipal days.
        std::mt19937 rng(11);
        std::uniform_int_distribution<int> dia(0, 364);
        for (int ano = 1990; ano <= 2040; ++ano) {
            // A fixed holiday matches its day in every year, so it is stored once (1990). Movable
            // ones are stored for each year.
            for (const FeriadoNacional &f : FeriadosNacionais(ano))
                if (!f.fixo || ano == 1990)
                    insere(f.data, f.fixo, f.descricao);
            for (int i = 1; i <= 5; ++i)
                insere(QDate(ano, 1, 1).addDays(dia(rng)), false, QStringLiteral("Feriado municipal %1").arg(i));
        }
    }
    // One check on 9001 guards both the daily and the monthly index, since they are always
    // inserted together here.
    if (conta(db, QStringLiteral("SELECT COUNT(*) FROM Indice WHERE SeqIndice = 9001")) == 0) {
        insereIndice(db, kDiario, QStringLiteral("Bench diário"), true);
        insereDiarias(db, kDiario, QDate(2000, 1, 1), QDate(2024, 12, 31));
        insereIndice(db, kMensal, QStringLiteral("Bench mensal"), false);
        QSqlQuery q = prepara(db, QStringLiteral("INSERT INTO IndiceM (SeqIndice, Ano, Mes, Correcao) VALUES (?, ?, ?, ?)"));
        // Monthly figures start in 1990 because the ten-year operation can reach back to 1990.
        for (int ano = 1990; ano <= 2024; ++ano) {
            for (int mes = 1; mes <= 12; ++mes) {
                for (const QVariant &v : {QVariant(kMensal), QVariant(ano), QVariant(mes), QVariant(0.3 + mes * 0.01)})
                    q.addBindValue(v);
                executa(q);
            }
        }
    }
    tx.commit();
}

// ---- the operations ---------------------------------------------------------------

// Both sides of an operation draw the same days.
std::function<QDate()> diasSorteados()
{
    // Each call returns a fresh generator with seed 7, so the library side and the SQL side of an
    // operation get the same sequence of days. The top of the range is 400 days short of 24·365,
    // which keeps a start date plus 365 days inside the daily figures that end in 2024.
    return [rng = std::mt19937(7), pick = std::uniform_int_distribution<int>(0, 24 * 365 - 400)]() mutable {
        return QDate(2000, 1, 1).addDays(pick(rng));
    };
}

const QString kFeriadoDoDia = QStringLiteral(
    "SELECT SeqFeriado, Dia, Mes, Ano, Fixo, Descricao FROM Feriado WHERE Dia = ? AND Mes = ? ORDER BY SeqFeriado");

// The hand-written deadline: one prepared look-up per weekday examined.
QDate prazoDireto(Database &db, int n, const QDate &inicio)
{
    // One prepared statement is rebound for every weekday instead of being prepared per day.
    QSqlQuery q = prepara(db, kFeriadoDoDia);
    QDate d = inicio;
    // Counting starts the day after inicio and skips Saturdays and Sundays (dayOfWeek 6 and 7). A
    // weekday is a holiday when any row for its day and month is fixed or has its year. E.g.
    // inicio on a Friday with n = 1 and no holiday returns the next Monday.
    for (int contados = 0; contados < n;) {
        d = d.addDays(1);
        if (d.dayOfWeek() >= 6)
            continue;
        q.addBindValue(d.day());
        q.addBindValue(d.month());
        executa(q);
        bool feriado = false;
        while (q.next())
            feriado = feriado || q.value(4).toBool() || q.value(3).toInt() == d.year();
        if (!feriado)
            ++contados;
    }
    return d;
}

// What the correction reads of the index before its figures.
void leIndice(Database &db, double seq)
{
    QSqlQuery indice = prepara(db, QStringLiteral("SELECT Diario, Percentual FROM Indice WHERE SeqIndice = ?"));
    indice.addBindValue(seq);
    leTudo(indice);
}

// Multiplies valor by 1 + figure/100 for each day from inicio to fim in order. If the rows skip a
// day, valor is returned uncorrected. E.g. 1000 over two days at 0.011 gives 1000 · 1.00011².
double correcaoDiariaDireta(Database &db, double seq, const QDate &inicio, const QDate &fim, double valor)
{
    leIndice(db, seq);
    QSqlQuery q = prepara(db, QStringLiteral("SELECT Data, Correcao FROM IndiceD WHERE SeqIndice = ? AND Data >= ? AND "
                                             "Data <= ? ORDER BY Data"));
    q.addBindValue(seq);
    q.addBindValue(inicio.toString(Qt::ISODate));
    q.addBindValue(fim.toString(Qt::ISODate));
    executa(q);
    double r = valor;
    QDate esperado = inicio;
    while (q.next()) {
        if (QDate::fromString(q.value(0).toString(), Qt::ISODate) != esperado)
            return valor;
        r *= 1 + q.value(1).toDouble() / 100;
        esperado = esperado.addDays(1);
    }
    return r;
}

double correcaoMensalDireta(Database &db, double seq, const QDate &inicio, const QDate &fim, double valor)
{
    leIndice(db, seq);
    // The query reads whole years. Months outside the range are dropped in the loop by comparing
    // year·12 + month, e.g. March 2005 is 24063.
    QSqlQuery q = prepara(db, QStringLiteral("SELECT Ano, Mes, Correcao FROM IndiceM WHERE SeqIndice = ? AND Ano >= ? "
                                             "AND Ano <= ? ORDER BY Ano, Mes"));
    q.addBindValue(seq);
    q.addBindValue(inicio.year());
    q.addBindValue(fim.year());
    executa(q);
    double r = valor;
    while (q.next()) {
        const int ano = q.value(0).toInt(), mes = q.value(1).toInt();
        if (ano * 12 + mes >= inicio.year() * 12 + inicio.month() && ano * 12 + mes <= fim.year() * 12 + fim.month())
            r *= 1 + q.value(2).toDouble() / 100;
    }
    return r;
}

// Puts index 9003 back to the same state: 365 daily figures (2023 has no 29 February) and no audit
// rows from the bench, so the removal always has the same work to do.
void preparaRemovivel(Database &db)
{
    Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM IndiceD WHERE SeqIndice = 9003"));
    db.exec(QStringLiteral("DELETE FROM Indice WHERE SeqIndice = 9003"));
    db.exec(QStringLiteral("DELETE FROM LogTrans WHERE Nome = 'Bench'"));
    insereIndice(db, kRemovivel, kRemovivelNome, true);
    insereDiarias(db, kRemovivel, QDate(2023, 1, 1), QDate(2023, 12, 31));
    tx.commit();
}

void remocaoDireta(Database &db)
{
    Transaction tx(db);
    // The dates are read before the DELETE, because each removed figure gets its own audit text
    // built from its date.
    QSqlQuery datas = prepara(db, QStringLiteral("SELECT Data FROM IndiceD WHERE SeqIndice = ? ORDER BY Data"));
    datas.addBindValue(kRemovivel);
    executa(datas);
    QSqlQuery log = prepara(db, QStringLiteral("INSERT INTO LogTrans (Nome, Data, Hora, Transacao, TipoTrans) VALUES "
                                               "('Bench', ?, ?, ?, 3)"));
    // Uses the real date rather than the fixed clock, and a fixed time.
    const QString hoje = QDate::currentDate().toString(Qt::ISODate);
    auto grava = [&](const QString &texto) {
        log.addBindValue(hoje);
        log.addBindValue(QStringLiteral("10:00:00"));
        log.addBindValue(texto);
        executa(log);
    };
    QStringList textos;
    while (datas.next())
        textos << TextoLogFiguraDiaria(kRemovivelNome, QDate::fromString(datas.value(0).toString(), Qt::ISODate));
    db.exec(QStringLiteral("DELETE FROM IndiceD WHERE SeqIndice = ?"), {kRemovivel});
    for (const QString &t : textos)
        grava(QStringLiteral("Removeu - ") + t);
    // The figures go first, then the index row, each followed by its audit rows, all in one
    // transaction.
    db.exec(QStringLiteral("DELETE FROM Indice WHERE SeqIndice = ?"), {kRemovivel});
    grava(QStringLiteral("Removeu - ") + TextoLogIndice(true, kRemovivelNome));
    tx.commit();
}

QList<Operation> operacoes(Database &db)
{
    // In each Operation the library call comes first and the hand-written SQL second. The closures
    // capture db by reference, so the Database must outlive the list.
    QList<Operation> ops;
    ops << Operation{"EhFeriado num dia", [&db, dia = diasSorteados()]() mutable { consume(EhFeriado(db, dia())); },
                     [&db, dia = diasSorteados()]() mutable {
                         const QDate d = dia();
                         QSqlQuery q = prepara(db, kFeriadoDoDia);
                         q.addBindValue(d.day());
                         q.addBindValue(d.month());
                         leTudo(q);
                     }};

    ops << Operation{"MontaFeriados de um mês",
                     [&db, dia = diasSorteados()]() mutable {
                         FeriadosDoMes mes;
                         MontaFeriados(db, dia(), mes);
                         consume(mes);
                     },
                     [&db, dia = diasSorteados()]() mutable {
                         QSqlQuery q = prepara(db, QStringLiteral("SELECT SeqFeriado, Dia, Mes, Ano, Fixo, Descricao FROM "
                                                                  "Feriado WHERE Mes = ? ORDER BY SeqFeriado"));
                         q.addBindValue(dia().month());
                         leTudo(q);
                     }};

    // All three options are set, so the library counts 30 days skipping weekends and holidays, as
    // prazoDireto does.
    OpcoesPrazo uteis;
    uteis.sabado = uteis.domingo = uteis.feriado = true;
    ops << Operation{"prazo de 30 dias úteis",
                     [&db, uteis, dia = diasSorteados()]() mutable {
                         consume(CalculaNovaData(db, 30, dia(), true, uteis));
                     },
                     [&db, dia = diasSorteados()]() mutable { consume(prazoDireto(db, 30, dia())); }};

    ops << Operation{"atualizar valor: diário, 1 ano",
                     [&db, dia = diasSorteados()]() mutable {
                         const QDate d = dia();
                         consume(AtualizaValor(db, d, d.addDays(365), 1000, kDiario, true));
                     },
                     [&db, dia = diasSorteados()]() mutable {
                         const QDate d = dia();
                         consume(correcaoDiariaDireta(db, kDiario, d, d.addDays(365), 1000));
                     }};

    ops << Operation{"atualizar valor: mensal, 10 anos",
                     [&db, dia = diasSorteados()]() mutable {
                         // Subtracting ten years keeps the start at 1990 or later, where the
                         // monthly figures begin.
                         const QDate d = dia().addYears(-10);
                         consume(AtualizaValor(db, d, d.addYears(10), 1000, kMensal, false));
                     },
                     [&db, dia = diasSorteados()]() mutable {
                         const QDate d = dia().addYears(-10);
                         consume(correcaoMensalDireta(db, kMensal, d, d.addYears(10), 1000));
                     }};

    ops << Operation{"índice em uso", [&db] { consume(IndiceEmUso(db, kDiario)); },
                     [&db] {
                         // The index counts as in use if any process or entry names it. The SQL
                         // side reads one row from each table, whatever the first one found.
                         for (const char *tabela : {"Processo", "Lancamen"}) {
                             QSqlQuery q = prepara(
                                 db, QStringLiteral("SELECT 1 FROM %1 WHERE SeqIndice = ? LIMIT 1").arg(QLatin1String(tabela)));
                             q.addBindValue(kDiario);
                             leTudo(q);
                         }
                     }};

    ops << Operation{"novo SeqIndice", [&db] { consume(ProximoSeqIndice(db)); },
                     [&db] {
                         Transaction tx(db);
                         QSqlQuery q = db.exec(QStringLiteral("SELECT ProxInd FROM ProxIndice WHERE Seq = 1"));
                         // A missing counter row or a value below 1 gives 1, and the counter is
                         // then stored one higher.
                         const double seq = q.next() ? std::max(1.0, q.value(0).toDouble()) : 1;
                         db.exec(QStringLiteral("UPDATE ProxIndice SET ProxInd = ? WHERE Seq = 1"), {seq + 1});
                         tx.commit();
                         consume(seq);
                     }};

    // The holiday list's opening: the year's holidays by month and day, with
    // the computed month name, weekday and fixed mark; a screenful read.
    ops << Operation{"lista de feriados do ano (40)",
                     [&db, dia = diasSorteados()]() mutable {
                         const int ano = dia().year();
                         Table t(db, "Feriado");
                         t.setIndexFields({"Mes", "Dia"});
                         // Fixed holidays of any year plus the movable ones of the drawn year,
                         // ordered by month and day.
                         t.setFilter(QStringLiteral("Fixo or (Ano = %1)").arg(ano));
                         t.addCalculatedField("NomeMes", ColType::Text);
                         t.addCalculatedField("DiaDaSemana", ColType::Text);
                         t.addCalculatedField("FixoSN", ColType::Text);
                         t.onCalcFields = [ano](Table &r) {
                             const int mes = r.asInteger("Mes");
                             // The month is bounded to 0..12 before it indexes the name table, so
                             // a bad stored month cannot read outside the array.
                             r.setValue("NomeMes", NomesDosMeses[qBound(0, mes, 12)]);
                             r.setValue("DiaDaSemana", NomesDosDias[NumeroDiaSemana(QDate(ano, mes, r.asInteger("Dia")))]);
                             r.setValue("FixoSN", r.asBoolean("Fixo") ? QStringLiteral("Sim") : QStringLiteral("Não"));
                         };
                         t.open();
                         for (int i = 0; i < 40 && !t.eof(); ++i, t.next())
                             for (const char *campo : {"NomeMes", "Dia", "DiaDaSemana", "Descricao", "FixoSN"})
                                 consume(t.value(campo));
                     },
                     [&db, dia = diasSorteados()]() mutable {
                         QSqlQuery q = prepara(db, QStringLiteral("SELECT SeqFeriado, Dia, Mes, Ano, Fixo, Descricao FROM "
                                                                  "Feriado WHERE Fixo OR Ano = ? ORDER BY Mes, Dia, "
                                                                  "SeqFeriado LIMIT 40"));
                         q.addBindValue(dia().year());
                         leTudo(q);
                     }};

    // The index screen's figure grid: the selected index's first screenful.
    auto indices = std::make_shared<Table>(db, "Indice");
    indices->setIndexName("indDescrInd");
    indices->setFilter("Diario = 'S'");
    indices->open();
    auto figuras = std::make_shared<Table>(db, "IndiceD");
    // The figures follow the current Indice row by SeqIndice. Opening Indice filtered to daily
    // indices and locating 9001 makes the grid show that index's figures.
    figuras->setMaster(indices.get(), {"SeqIndice"});
    figuras->open();
    indices->locate("SeqIndice", kDiario);
    ops << Operation{"figuras de um índice diário (40)",
                     [indices, figuras] {
                         figuras->first();
                         for (int i = 0; i < 40 && !figuras->eof(); ++i, figuras->next()) {
                             consume(figuras->asDate("Data"));
                             consume(figuras->asFloat("Correcao"));
                         }
                     },
                     [&db] {
                         QSqlQuery q = prepara(db, QStringLiteral("SELECT SeqIndice, Data, Correcao FROM IndiceD WHERE "
                                                                  "SeqIndice = ? ORDER BY Data LIMIT 40"));
                         q.addBindValue(kDiario);
                         leTudo(q);
                     }};

    // The third callable is preparaRemovivel, which restores index 9003 before the removal.
    ops << Operation{"remover índice com 365 figuras", [&db] { consume(RemoveIndice(db, kRemovivel)); },
                     [&db] { remocaoDireta(db); }, [&db] { preparaRemovivel(db); }};
    return ops;
}

} // namespace

int main(int argc, char *argv[])
{
    tvx::bench::initialize(argc, argv);
    QCoreApplication app(argc, argv);
    QTextStream &out = tvx::bench::saida();
    QStringList args = app.arguments().mid(1);
    try {
        QString banco = qEnvironmentVariable("TARVEX_BENCH_DB", QStringLiteral("/tmp/tarvex-bench.db"));
        // Apart from what initialization leaves, only a single database path is accepted. A second
        // argument, or a lone one beginning with "--", prints the usage.
        if (args.size() > 1 || (args.size() == 1 && args.first().startsWith(QLatin1String("--")))) {
            out << "Uso: tarvex_bench_datas [banco.db] [--benchmark_...]" << Qt::endl;
            return 2;
        }
        if (!args.isEmpty())
            banco = args.first();
        // Makes sure the file exists with the office data, at scale 1.0, before the bench adds its
        // holidays and indices.
        tvx::bench::ensureDatabase(banco, 1.0);

        Database db(tarvexSchema());
        db.open(QStringLiteral("sqlite:") + banco);
        completaEscritorio(db);
        TDados dados(db);
        // The library calls read the global data module and session. They are set before the
        // operations are built and run.
        Dados = &dados;
        Sessao->UsuarioAtual = 1;
        Sessao->NomeUsuario = QStringLiteral("Bench");
        Sessao->Auditoria = true;

        out << "Feriados: " << conta(db, QStringLiteral("SELECT COUNT(*) FROM Feriado")) << ", figuras diárias: "
            << conta(db, QStringLiteral("SELECT COUNT(*) FROM IndiceD")) << ", processos: "
            << conta(db, QStringLiteral("SELECT COUNT(*) FROM Processo")) << ", " << banco << Qt::endl;
        const QList<Operation> ops = operacoes(db);
        tvx::bench::report(ops, tvx::bench::timeAll(ops));
        // Only the removable index and the bench's audit rows are taken out. The holidays and
        // indices 9001 and 9002 stay, and the existence checks skip them on the next run.
        db.exec(QStringLiteral("DELETE FROM IndiceD WHERE SeqIndice = 9003"));
        db.exec(QStringLiteral("DELETE FROM Indice WHERE SeqIndice = 9003"));
        db.exec(QStringLiteral("DELETE FROM LogTrans WHERE Nome = 'Bench'"));
        Dados = nullptr;
    } catch (const StoreError &e) {
        out << e.message() << Qt::endl << e.detail() << Qt::endl;
        return 1;
    }
    return 0;
}
