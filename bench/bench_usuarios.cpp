// Speed of the users library on the synthetic office: the audit viewer's
// first screenful with its count (everything, and one user in one month),
// the reminder check of a user with 300 pending annotations, and the mail
// check that finds nothing new, each next to the hand-written SQL that
// reads the same rows on the same connection.
//
//     tarvex_bench_usuarios [banco.db | postgresql://...] [--benchmark_...]
//
// The database is the argument, else TARVEX_BENCH_DB, else
// /tmp/tarvex-bench.db (made by tarvex_gerador when missing). The bench adds
// what the office lacks, once: the users 1 to 8, 200 000 audit rows over
// the last five years, 300 annotations of user 1 with a pending reminder
// (half of them due) and 5 000 messages already received.
#include "data/dados.h"
#include "data/esquema.h"
#include "data/sessao.h"
#include "medida.h"
#include "store/query.h"
#include "store/table.h"
#include "users/auditoria/auditoria.h"
#include "users/correio/correio.h"
#include "users/lembretes/lembretes.h"

#include <QApplication>
#include <QSqlQuery>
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

// The user whose reminders and mail are checked, also the session's current user.
constexpr int kUsuario = 1;
// The audit row goal; when LogTrans holds fewer, a whole batch of this many is added, not just the
// difference.
constexpr int kLinhasAuditoria = 200000;
constexpr int kTela = 40; // rows of the first screenful

// Dates and times are bound in the engine's storage form, so the hand-written binds compare like
// the store's own.
QVariant data(Database &db, const QDate &d)
{
    return toStorage(db.engine(), ColType::Date, d);
}

QVariant hora(Database &db, const QTime &t)
{
    return toStorage(db.engine(), ColType::Time, t);
}

void completaEscritorio(Database &db)
{
    // Everything the bench adds is written in one transaction, committed at the end.
    Transaction tx(db);
    const QStringList nomes{"Ana Souza", "Bruno Magalhães", "Célia Ribeiro", "Davi Simões",
                            "Édson Falcão", "Fátima Lemos", "Gustavo Peçanha", "Helena Brandão"};
    // The eight users are inserted only when none of the keys 1 to 8 exists.
    if (conta(db, QStringLiteral("SELECT COUNT(*) FROM Usuario WHERE SeqUsuario BETWEEN 1 AND 8")) == 0)
        for (int u = 1; u <= 8; ++u)
            db.exec(QStringLiteral("INSERT INTO Usuario (SeqUsuario, Nome) VALUES (?, ?)"), {u, nomes.at(u - 1)});
    if (conta(db, QStringLiteral("SELECT COUNT(*) FROM LogTrans")) < kLinhasAuditoria) {
        // A fixed seed, so every generated trail has the same content.
        std::mt19937 rng(11);
        QSqlQuery ins = prepara(db, QStringLiteral("INSERT INTO LogTrans (Nome, Data, Hora, Transacao, TipoTrans) "
                                                   "VALUES (?, ?, ?, ?, ?)"));
        const QDate inicio = QDate::currentDate().addYears(-5);
        const char *textos[] = {"Adicionou - Processo - ", "Alterou - Andamento - Processo ", "Removeu - Cliente - ",
                                "Entrada no Sistema", "Saída do Sistema"};
        // Written in order of time, as the trail grows.
        for (int i = 0; i < kLinhasAuditoria; ++i) {
            // Kinds 1 to 5; kinds 1 to 3 get a random number after their text, the entry and exit
            // kinds none.
            const int tipo = int(rng() % 5) + 1;
            ins.addBindValue(nomes.at(int(rng() % 8)));
            // Dates spread evenly over five years: row i falls i * 1825 / 200 000 days after the
            // start, so row 100 000 falls on day 912.
            ins.addBindValue(data(db, inicio.addDays(qint64(i) * 5 * 365 / kLinhasAuditoria)));
            // A time between 08:00 and 18:00, 36 000 seconds being ten hours.
            ins.addBindValue(hora(db, QTime(8, 0).addSecs(int(rng() % 36000))));
            ins.addBindValue(QString::fromUtf8(textos[tipo - 1]) + (tipo <= 3 ? QString::number(rng() % 100000) : QString()));
            ins.addBindValue(tipo);
            executa(ins);
        }
    }
    if (conta(db, QStringLiteral("SELECT COUNT(*) FROM UsuAge WHERE SeqUsuario = 1")) < 300) {
        // Half of them due (past days), half weeks ahead.
        const QDate hoje = QDate::currentDate();
        for (int i = 0; i < 300; ++i) {
            // Odd i lies 30 + i days ahead, even i lies i days back: i = 1 gives +31, i = 2 gives
            // -2.
            const QDate dia = hoje.addDays(i % 2 ? 30 + i : -i);
            // Process numbers i * 331 % 90000 + 1 spread the entries over processes 1 to 90 000;
            // the warning falls the day before, at 09:00.
            db.exec(QStringLiteral("INSERT INTO Agenda (SeqProcesso, Tipo, SeqUsuario, DataPautaPessoal, HoraPautaPessoal, "
                                   "ObsPessoal, AvisarAntes, DataAviso, HoraAviso, ControlarExecucao, JaAvisouAntes, "
                                   "JaExecutou, JaAvisouExecucao) VALUES (?, 1, 1, ?, ?, 'Bench: lembrete', ?, ?, ?, ?, "
                                   "?, ?, ?)"),
                    {double(i * 331 % 90000 + 1), data(db, dia), hora(db, QTime(14, 0)), true, data(db, dia.addDays(-1)),
                     hora(db, QTime(9, 0)), true, false, false, false});
        }
        // Links every Agenda row carrying the bench's reminder text to user 1, with its personal
        // date and time.
        db.exec(QStringLiteral("INSERT INTO UsuAge (SeqUsuario, SeqAge, Data, Hora) SELECT 1, SeqAgenda, "
                               "DataPautaPessoal, HoraPautaPessoal FROM Agenda WHERE ObsPessoal = 'Bench: lembrete'"));
    }
    if (conta(db, QStringLiteral("SELECT COUNT(*) FROM Correio")) < 5000)
        for (int i = 0; i < 5000; ++i) {
            // Dates go back up to 699 days; each message is already received and read, and its
            // destination (i + 3) % 8 + 1 never equals its origin i % 8 + 1.
            const QDate dia = QDate::currentDate().addDays(-(i % 700));
            db.exec(QStringLiteral("INSERT INTO Correio (SeqOrigem, SeqDestino, DataEnvio, DataReceb, MsgLida, DelOrigem, "
                                   "DelDestino, Assunto, Mensagem) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {i % 8 + 1, (i + 3) % 8 + 1, data(db, dia), data(db, dia), true, false, false,
                     QStringLiteral("Assunto %1").arg(i), QStringLiteral("Mensagem de teste")});
        }
    tx.commit();
}

// ---- the hand-written reads ------------------------------------------------------------

const QString kColunasLog =
    QStringLiteral("SELECT LogTrans.SeqLog, LogTrans.Nome, LogTrans.Data, LogTrans.Hora, LogTrans.Transacao, "
                   "LogTrans.TipoTrans FROM LogTrans");

// The viewer's two reads by hand: the count with the WHERE clause, then the list with the same
// clause and binds, newest first, reading the Transacao column (index 4 of kColunasLog) of the
// first 40 rows.
void auditoriaDireta(Database &db, const QString &onde, const QVariantList &valores)
{
    QSqlQuery total = prepara(db, QStringLiteral("SELECT COUNT(*) FROM LogTrans ") + onde);
    for (const QVariant &v : valores)
        total.addBindValue(v);
    leTudo(total);
    QSqlQuery lista = prepara(db, kColunasLog + QLatin1Char(' ') + onde
                                      + QStringLiteral(" ORDER BY LogTrans.Data DESC, LogTrans.Hora DESC, LogTrans.SeqLog"));
    for (const QVariant &v : valores)
        lista.addBindValue(v);
    executa(lista);
    for (int i = 0; i < kTela && lista.next(); ++i)
        consume(lista.value(4));
}

// The viewer's side: the count of the status bar and the first screenful.
void auditoriaTarvex(Database &db, const FiltroAuditoria &f)
{
    // The status bar's count comes first, then the screen's query built from the same filter.
    consume(ContaAuditoria(db, f));
    Query q(db);
    MontaConsultaAuditoria(q, f);
    q.open();
    for (int i = 0; i < kTela && !q.eof(); ++i, q.next())
        consume(q.asString(QStringLiteral("Transacao")));
}

FiltroAuditoria umMes()
{
    // Two years before today: the filter spans that month from its first to its last day, for one
    // user's name.
    const QDate d = QDate::currentDate().addYears(-2);
    FiltroAuditoria f;
    f.DataIni = QDate(d.year(), d.month(), 1);
    f.DataFim = QDate(d.year(), d.month(), d.daysInMonth());
    f.Nome = QStringLiteral("Célia Ribeiro");
    return f;
}

QList<Operation> operacoes(Database &db)
{
    QList<Operation> ops;
    // An empty filter on the store side; the SQL side bounds the dates by 1900 and 2100, which
    // holds every generated row.
    ops << Operation{"auditoria: primeira tela, tudo", [&db] { auditoriaTarvex(db, {}); },
                     [&db] {
                         auditoriaDireta(db, QStringLiteral("WHERE Data >= ? AND Data <= ?"),
                                         {data(db, QDate(1900, 1, 1)), data(db, QDate(2100, 1, 1))});
                     }};
    ops << Operation{"auditoria: um usuário num mês", [&db] { auditoriaTarvex(db, umMes()); },
                     [&db] {
                         const FiltroAuditoria f = umMes();
                         auditoriaDireta(db, QStringLiteral("WHERE Data >= ? AND Data <= ? AND Nome = ?"),
                                         {data(db, f.DataIni), data(db, f.DataFim), f.Nome});
                     }};
    ops << Operation{"lembretes: 300 pendentes", [&db] {
                         // The store side asks for the reminders due now for the user and reads
                         // their count.
                         consume(LembretesDevidos(db, kUsuario, QDateTime::currentDateTime()).size());
                     },
                     [&db] {
                         // The SQL side reads every entry linked to the user, with no due-date
                         // condition, joined with its process number.
                         QSqlQuery q = prepara(
                             db, QStringLiteral("SELECT Agenda.SeqAgenda, Agenda.Tipo, Agenda.DataPautaPessoal, "
                                                "Agenda.HoraPautaPessoal, Agenda.ObsPessoal, Agenda.AvisarAntes, "
                                                "Agenda.DataAviso, Agenda.HoraAviso, Agenda.ControlarExecucao, "
                                                "Agenda.JaExecutou, Agenda.JaAvisouAntes, Agenda.JaAvisouExecucao, "
                                                "Processo.NroProcesso FROM UsuAge JOIN Agenda ON Agenda.SeqAgenda = "
                                                "UsuAge.SeqAge LEFT JOIN Processo ON Processo.SeqProcesso = "
                                                "Agenda.SeqProcesso WHERE UsuAge.SeqUsuario = ? AND Agenda.SeqUsuario = ? "
                                                "ORDER BY Agenda.DataPautaPessoal, Agenda.HoraPautaPessoal, "
                                                "Agenda.SeqAgenda"));
                         q.addBindValue(kUsuario);
                         q.addBindValue(kUsuario);
                         consume(leTudo(q));
                     }};
    // The SQL side checks the user exists, then counts messages sent up to today that are not
    // received and not deleted by the recipient.
    ops << Operation{"correio: verificação sem novidade", [&db] { consume(TemMsgParaTimer(db, kUsuario)); },
                     [&db] {
                         QSqlQuery u = prepara(db, QStringLiteral("SELECT SeqUsuario FROM Usuario WHERE SeqUsuario = ?"));
                         u.addBindValue(kUsuario);
                         leTudo(u);
                         QSqlQuery q = prepara(db, QStringLiteral("SELECT COUNT(*) FROM Correio WHERE SeqDestino = ? AND "
                                                                  "DataEnvio <= ? AND DataReceb IS NULL AND "
                                                                  "(DelDestino = ? OR DelDestino IS NULL)"));
                         q.addBindValue(kUsuario);
                         q.addBindValue(data(db, QDate::currentDate()));
                         q.addBindValue(false);
                         consume(leTudo(q));
                     }};
    return ops;
}

} // namespace

int main(int argc, char *argv[])
{
    tvx::bench::initialize(argc, argv);
    // The offscreen platform unless one is set, so the bench runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream &out = tvx::bench::saida();
    QStringList args = app.arguments().mid(1);
    try {
        // An empty result means the arguments were not accepted; the run exits with 2.
        const QString banco = tvx::bench::bancoDoBench(
            args, QStringLiteral("tarvex_bench_usuarios [banco.db | postgresql://...] [--benchmark_...]"), true);
        if (banco.isEmpty())
            return 2;
        Database db(tarvexSchema());
        db.open(banco);
        completaEscritorio(db);
        // The global Dados points at this local object while the operations run and is reset to
        // null before the object goes away.
        TDados dados(db);
        Dados = &dados;
        Sessao->UsuarioAtual = kUsuario;
        Sessao->NomeUsuario = QStringLiteral("Ana Souza");

        out << "LogTrans: " << conta(db, QStringLiteral("SELECT COUNT(*) FROM LogTrans")) << ", UsuAge do usuário 1: "
            << conta(db, QStringLiteral("SELECT COUNT(*) FROM UsuAge WHERE SeqUsuario = 1")) << ", Correio: "
            << conta(db, QStringLiteral("SELECT COUNT(*) FROM Correio")) << ", " << db.info().displayUrl() << Qt::endl;
        const QList<Operation> ops = operacoes(db);
        // Times every operation and reports store and hand-written SQL side by side.
        tvx::bench::report(ops, tvx::bench::timeAll(ops));
        Dados = nullptr;
    } catch (const StoreError &e) {
        out << e.message() << Qt::endl << e.detail() << Qt::endl;
        return 1;
    }
    return 0;
}
