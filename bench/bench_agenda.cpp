// Speed of the diary on the synthetic office: the calendar screen opening on
// a month, changing month, finding the next month with annotations and
// selecting a day of the Pauta with 50 annotations, and the annotation dialog
// saving a note with its derived rows, each next to the hand-written SQL that
// reads or writes the same rows on the same connection.
//
//     tarvex_bench_agenda [banco.db | postgresql://...] [--benchmark_...]
//
// The database is the argument, else TARVEX_BENCH_DB, else
// /tmp/tarvex-bench.db (made by tarvex_gerador when missing). The bench adds
// what the office lacks for the diary, once: the users 1 to 8, the day marks
// of DataAgenda derived from Agenda, the national holidays, and 50 hearings
// of eight users on 10/03/2021. The notes it saves (on days of 2099) and
// their audit rows are removed at the end.
#include "agenda/diario/anotacao.h"
#include "agenda/diario/fmagenda.h"
#include "agenda/diario/fmedtagenda.h"
#include "agenda/feriados/feriados.h"
#include "data/dados.h"
#include "data/esquema.h"
#include "data/sessao.h"
#include "medida.h"
#include "store/table.h"
#include "ui/dialogos.h"

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTimeEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <memory>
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

// The day that gets the 50 hearings. The Pauta screen opens on the day after it and is put back
// there before each run, so every timed selection of this day really changes the day shown.
const QDate kDia50(2021, 3, 10);
// This is the user whose diary both sides read and who owns every saved note. completaEscritorio
// creates users 1 to 8, so this user exists.
constexpr int kUsuario = 1;

// Every date bound in this file goes through this function. The bound value then matches the
// storage form of the engine that is open.
QVariant data(Database &db, const QDate &d)
{
    return toStorage(db.engine(), ColType::Date, d);
}

// ---- what the office lacks ------------------------------------------------------

void completaEscritorio(Database &db)
{
    // All additions commit together. Each block is guarded by its own count, so running the bench
    // again adds nothing a second time.
    Transaction tx(db);
    // The eight users are inserted only when none of the numbers 1 to 8 exists yet.
    if (conta(db, QStringLiteral("SELECT COUNT(*) FROM Usuario WHERE SeqUsuario BETWEEN 1 AND 8")) == 0) {
        const QStringList nomes{"Ana Souza", "Bruno Magalhães", "Célia Ribeiro", "Davi Simões",
                                "Édson Falcão", "Fátima Lemos", "Gustavo Peçanha", "Helena Brandão"};
        // u - 1 indexes the name list, so user 1 gets the first name and user 8 the last.
        for (int u = 1; u <= 8; ++u)
            db.exec(QStringLiteral("INSERT INTO Usuario (SeqUsuario, Nome) VALUES (?, ?)"), {u, nomes.at(u - 1)});
    }
    // The marks are derived only when the table is empty. The first statement gives each user one
    // mark per day on which that user has rows of types below 3 or of type 4. The second gives
    // user 0 one mark per day that has rows of types below 3.
    if (conta(db, QStringLiteral("SELECT COUNT(*) FROM DataAgenda")) == 0) {
        db.exec(QStringLiteral("INSERT INTO DataAgenda (SeqUsuario, Data) SELECT DISTINCT SeqUsuario, DataPautaPessoal "
                               "FROM Agenda WHERE (Tipo < 3 OR Tipo = 4) AND SeqUsuario IS NOT NULL AND "
                               "DataPautaPessoal IS NOT NULL"));
        db.exec(QStringLiteral("INSERT INTO DataAgenda (SeqUsuario, Data) SELECT DISTINCT 0, DataPautaPessoal FROM Agenda "
                               "WHERE Tipo < 3 AND DataPautaPessoal IS NOT NULL"));
    }
    // A fixed holiday is written once, with the year 2010. A movable one is written for each year
    // from 2010 to 2030, which gives 21 rows.
    if (conta(db, QStringLiteral("SELECT COUNT(*) FROM Feriado")) == 0) {
        for (int ano = 2010; ano <= 2030; ++ano)
            for (const FeriadoNacional &f : FeriadosNacionais(ano))
                if (!f.fixo || ano == 2010)
                    db.exec(QStringLiteral("INSERT INTO Feriado (Dia, Mes, Ano, Fixo, Descricao) VALUES (?, ?, ?, ?, ?)"),
                            {f.data.day(), f.data.month(), f.data.year(), f.fixo, f.descricao});
    }
    // The description doubles as the marker that makes this block run only once.
    if (conta(db, QStringLiteral("SELECT COUNT(*) FROM Agenda WHERE Descricao = 'Bench: audiência do dia cheio'")) == 0) {
        // The process number is i * 997 % 90000 + 1, so i = 1 gives 998 and i = 49 gives 48854.
        // The owner cycles through users 1 to 8, and i = 8 is user 1 again. The hour is 08:00 plus
        // ten minutes per row, so i = 49 falls at 16:10.
        for (int i = 0; i < 50; ++i)
            db.exec(QStringLiteral("INSERT INTO Agenda (SeqProcesso, Tipo, SeqUsuario, DataAndam, DataPautaPessoal, "
                                   "HoraPautaPessoal, Descricao, AvisarAntes, ControlarExecucao, JaAvisouAntes, "
                                   "JaExecutou, JaAvisouExecucao) VALUES (?, 0, ?, ?, ?, ?, "
                                   "'Bench: audiência do dia cheio', ?, ?, ?, ?, ?)"),
                    {double(i * 997 % 90000 + 1), i % 8 + 1, data(db, kDia50), data(db, kDia50),
                     toStorage(db.engine(), ColType::Time, QTime(8, 0).addSecs(i * 600)), false, false, false, false,
                     false});
        // Users 0 to 8 get a mark on the full day only where none exists. The date is compared as
        // an ISO string, for example '2021-03-10'.
        for (int u = 0; u <= 8; ++u)
            if (conta(db, QStringLiteral("SELECT COUNT(*) FROM DataAgenda WHERE SeqUsuario = %1 AND Data = '%2'")
                              .arg(u)
                              .arg(kDia50.toString(Qt::ISODate)))
                == 0)
                db.exec(QStringLiteral("INSERT INTO DataAgenda (SeqUsuario, Data) VALUES (?, ?)"), {u, data(db, kDia50)});
    }
    tx.commit();
}

// Removes what the saves left behind. The UsuAge rows go first because their subquery finds the
// saved notes in Agenda; after the Agenda delete it would match nothing.
void limpa(Database &db)
{
    Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM UsuAge WHERE SeqAge IN (SELECT SeqAgenda FROM Agenda WHERE ObsPessoal = "
                           "'Bench: nota gravada')"));
    db.exec(QStringLiteral("DELETE FROM Agenda WHERE ObsPessoal = 'Bench: nota gravada'"));
    // Every day diasDeGravar hands out lies in 2099 or later, so this removes exactly the marks
    // those saves added.
    db.exec(QStringLiteral("DELETE FROM DataAgenda WHERE Data >= ?"), {data(db, QDate(2099, 1, 1))});
    // The hand-written save writes its audit rows under this name, and main gives the session the
    // same user name.
    db.exec(QStringLiteral("DELETE FROM LogTrans WHERE Nome = 'Bench'"));
    tx.commit();
}

// ---- the hand-written reads of the screen --------------------------------------------

const QString kColunasAgenda = QStringLiteral(
    "Agenda.SeqAgenda, Agenda.SeqProcesso, Agenda.SeqProcedi, Agenda.DataAndam, Agenda.HoraAndam, Agenda.Descricao, "
    "Agenda.Tipo, Agenda.SeqUsuario, Agenda.DataPautaPessoal, Agenda.HoraPautaPessoal, Agenda.ObsPessoal, "
    "Agenda.AvisarAntes, Agenda.DataAviso, Agenda.HoraAviso, Agenda.ControlarExecucao, Agenda.JaAvisouAntes, "
    "Agenda.JaExecutou, Agenda.JaAvisouExecucao");

// The month: its holidays and the state of each day of the user's diary.
void leMes(Database &db, int usuario, const QDate &d)
{
    // The filter is on the month only, so the holidays of every year in that month are read, fixed
    // and movable alike.
    QSqlQuery feriados = prepara(db, QStringLiteral("SELECT SeqFeriado, Dia, Mes, Ano, Fixo, Descricao FROM Feriado "
                                                    "WHERE Mes = ? ORDER BY SeqFeriado"));
    feriados.addBindValue(d.month());
    leTudo(feriados);
    // Returns one row per day of the month on which the user has rows. The MAX of the CASE is 1
    // when any row that day has type 5, otherwise 0.
    QSqlQuery estados = prepara(db, QStringLiteral("SELECT DataPautaPessoal, MAX(CASE WHEN Tipo = 5 THEN 1 ELSE 0 END) "
                                                   "FROM Agenda WHERE SeqUsuario = ? AND DataPautaPessoal >= ? AND "
                                                   "DataPautaPessoal <= ? GROUP BY DataPautaPessoal"));
    estados.addBindValue(usuario);
    // The first and the last day of d's month bound the range; February 2021, for example, runs
    // from 01 to 28.
    estados.addBindValue(data(db, QDate(d.year(), d.month(), 1)));
    estados.addBindValue(data(db, QDate(d.year(), d.month(), d.daysInMonth())));
    leTudo(estados);
}

// The day: its marks, both lists (the Pauta with process number and owner)
// and the memo and not-available rows.
void leDia(Database &db, int usuario, const QDate &d)
{
    QSqlQuery marca = prepara(db, QStringLiteral("SELECT SeqUsuario, Data FROM DataAgenda WHERE SeqUsuario = ? AND Data = ?"));
    // The same prepared statement is run twice, first with the user's mark and then with user 0's,
    // on the same day.
    for (int u : {usuario, 0}) {
        marca.addBindValue(u);
        marca.addBindValue(data(db, d));
        leTudo(marca);
    }
    // The user's own list for the day. SeqAgenda breaks ties between rows at the same hour, so the
    // order is stable.
    QSqlQuery pessoal = prepara(db, QStringLiteral("SELECT %1 FROM Agenda WHERE SeqUsuario = ? AND DataPautaPessoal = ? "
                                                   "AND (Tipo < 3 OR Tipo = 4) ORDER BY HoraPautaPessoal, SeqAgenda")
                                        .arg(kColunasAgenda));
    pessoal.addBindValue(usuario);
    pessoal.addBindValue(data(db, d));
    leTudo(pessoal);
    // The Pauta takes every user's rows for the day. The LEFT JOINs keep a row even when its
    // process or its user has no match, leaving those columns null.
    QSqlQuery pauta = prepara(db, QStringLiteral("SELECT %1, Processo.NroProcesso, Usuario.Nome FROM Agenda LEFT JOIN "
                                                 "Processo ON Processo.SeqProcesso = Agenda.SeqProcesso LEFT JOIN Usuario "
                                                 "ON Usuario.SeqUsuario = Agenda.SeqUsuario WHERE DataPautaPessoal = ? AND "
                                                 "Tipo < 3 ORDER BY HoraPautaPessoal, SeqAgenda")
                                      .arg(kColunasAgenda));
    pauta.addBindValue(data(db, d));
    leTudo(pauta);
    QSqlQuery especiais = prepara(db, QStringLiteral("SELECT %1 FROM Agenda WHERE SeqUsuario = ? AND DataPautaPessoal = ? "
                                                     "AND Tipo = ?")
                                          .arg(kColunasAgenda));
    // One read for type 5 and one for type 6, each bound anew with the user and the day.
    for (int tipo : {5, 6}) {
        especiais.addBindValue(usuario);
        especiais.addBindValue(data(db, d));
        especiais.addBindValue(tipo);
        leTudo(especiais);
    }
}

// Returns the earliest date after the end of d's month that appears in the user's DataAgenda marks
// or the user's Agenda rows, or an invalid QDate if there is none. Example: d = 2015-06-10 gives
// fim = 2015-06-30; with a mark on 2015-08-02 and a row on 2015-07-15, the result is 2015-07-15.
QDate proximoMesDireto(Database &db, int usuario, const QDate &d)
{
    const QDate fim(d.year(), d.month(), d.daysInMonth());
    QDate alvo;
    for (const auto &[tabela, coluna] : {std::pair{"DataAgenda", "Data"}, std::pair{"Agenda", "DataPautaPessoal"}}) {
        QSqlQuery q = prepara(db, QStringLiteral("SELECT MIN(%1) FROM %2 WHERE SeqUsuario = ? AND %1 > ?")
                                      .arg(QLatin1String(coluna), QLatin1String(tabela)));
        q.addBindValue(usuario);
        q.addBindValue(data(db, fim));
        executa(q);
        if (q.next()) {
            // MIN over no rows is NULL, which converts to an invalid date and is skipped, so one
            // empty table does not hide the other's answer.
            const QDate achado = fromStorage(ColType::Date, q.value(0)).toDate();
            if (achado.isValid() && (!alvo.isValid() || achado < alvo))
                alvo = achado;
        }
    }
    return alvo;
}

// What saving a note with a reminder writes: the owner checked, the row, its
// audit row, its reminder row and its day mark, in one transaction.
void gravaDireto(Database &db, const QDate &d)
{
    // The order is: check the owner, insert the row, learn its number, then write the audit row,
    // the reminder row and the day mark, all in one commit.
    Transaction tx(db);
    QSqlQuery dono = prepara(db, QStringLiteral("SELECT SeqUsuario FROM Usuario WHERE SeqUsuario = ?"));
    dono.addBindValue(kUsuario);
    leTudo(dono);
    QSqlQuery ins = prepara(db, QStringLiteral("INSERT INTO Agenda (Tipo, SeqUsuario, DataPautaPessoal, HoraPautaPessoal, "
                                               "ObsPessoal, AvisarAntes, DataAviso, HoraAviso, ControlarExecucao, "
                                               "JaAvisouAntes, JaExecutou, JaAvisouExecucao) VALUES (4, ?, ?, ?, "
                                               "'Bench: nota gravada', ?, ?, ?, ?, ?, ?, ?)"));
    for (const QVariant &v : {QVariant(kUsuario), data(db, d), toStorage(db.engine(), ColType::Time, QTime(14, 30)),
                              QVariant(true), data(db, d), toStorage(db.engine(), ColType::Time, QTime(12, 30)),
                              QVariant(false), QVariant(false), QVariant(false), QVariant(false)})
        ins.addBindValue(v);
    executa(ins);
    // On SQLite the driver reports the new key. Other engines take MAX(SeqAgenda) inside the same
    // transaction instead.
    QVariant seq = ins.lastInsertId();
    if (db.engine() != Engine::SQLite) {
        QSqlQuery ultimo = db.exec(QStringLiteral("SELECT MAX(SeqAgenda) FROM Agenda"));
        seq = ultimo.next() ? ultimo.value(0) : QVariant();
    }
    // The audit row has a fixed hour and text, and its Nome 'Bench' is what limpa deletes by.
    db.exec(QStringLiteral("INSERT INTO LogTrans (Nome, Data, Hora, Transacao, TipoTrans) VALUES ('Bench', ?, ?, ?, 1)"),
            {data(db, QDate::currentDate()), QStringLiteral("10:00:00"), QStringLiteral("Adicionou - Agenda - x")});
    QSqlQuery aviso = prepara(db, QStringLiteral("SELECT Seq FROM UsuAge WHERE SeqAge = ?"));
    // The reminder row is written only when the new note has none. It is keyed by the number just
    // obtained.
    aviso.addBindValue(seq);
    if (leTudo(aviso) == 0)
        db.exec(QStringLiteral("INSERT INTO UsuAge (SeqUsuario, SeqAge, Data, Hora) VALUES (?, ?, ?, ?)"),
                {kUsuario, seq, data(db, d), QStringLiteral("14:30:00")});
    QSqlQuery marca = prepara(db, QStringLiteral("SELECT SeqUsuario FROM DataAgenda WHERE SeqUsuario = ? AND Data = ?"));
    marca.addBindValue(kUsuario);
    marca.addBindValue(data(db, d));
    // The mark is inserted only when it is missing. The first 3000 saves fall on distinct days of
    // 2099 and always find it missing.
    if (leTudo(marca) == 0)
        db.exec(QStringLiteral("INSERT INTO DataAgenda (SeqUsuario, Data) VALUES (?, ?)"), {kUsuario, data(db, d)});
    tx.commit();
}

// Both sides of an operation draw the same days, in the generated decade.
std::function<QDate()> diasSorteados()
{
    // Each side holds its own copy seeded with 7, so both draw the same sequence of days. Days
    // range from 0 to 3285 (9 * 365) after the date ten years before today.
    return [rng = std::mt19937(7), pick = std::uniform_int_distribution<int>(0, 9 * 365)]() mutable {
        return QDate::currentDate().addYears(-10).addDays(pick(rng));
    };
}

// A day of 2099 for each save, so each finds its day unmarked.
std::function<QDate()> diasDeGravar()
{
    // Cycles through 3000 consecutive days from 2099-01-01: save 0 is on 01/01, and save 3000 is
    // back on 01/01.
    return [n = 0]() mutable { return QDate(2099, 1, 1).addDays(n++ % 3000); };
}

// Holds the screens that outlive single runs. The diary opens on its personal page five years
// back, and the Pauta screen opens on the day after kDia50, away from the day it measures.
struct Telas {
    explicit Telas(Database &db) : agenda(db), pauta(db), edt(db)
    {
        agenda.defineAbertura(TFmAgenda::PaginaPessoal, QDate::currentDate().addYears(-5), kUsuario);
        agenda.FormActivate();
        pauta.defineAbertura(TFmAgenda::PaginaPauta, kDia50.addDays(1), kUsuario);
        pauta.FormActivate();
    }
    TFmAgenda agenda, pauta;
    TFmEdtAgenda edt;
};

// Each Operation gives a name, the screen side, the SQL side and, where present, a third function
// that prepares each run.
QList<Operation> operacoes(Database &db, Telas &t, DialogosRoteiro &roteiro)
{
    QList<Operation> ops;
    ops << Operation{"abrir o calendário num mês",
                     [&db, dia = diasSorteados()]() mutable {
                         // A fresh screen is built each run, so construction and opening are timed
                         // too. Consuming the state of day 1 keeps the result in use.
                         TFmAgenda fm(db);
                         fm.defineAbertura(TFmAgenda::PaginaPessoal, dia(), kUsuario);
                         fm.FormActivate();
                         consume(fm.estadoDoDia(1));
                     },
                     [&db, dia = diasSorteados()]() mutable {
                         const QDate d = dia();
                         // The SQL side also reads the user list that the screen's owner selector
                         // needs.
                         QSqlQuery usuarios = prepara(db, QStringLiteral("SELECT SeqUsuario, Nome FROM Usuario WHERE Nome "
                                                                         "<> '' ORDER BY Nome"));
                         leTudo(usuarios);
                         leMes(db, kUsuario, d);
                         leDia(db, kUsuario, d);
                     }};

    ops << Operation{"trocar de mês", [&t, dia = diasSorteados()]() mutable { t.agenda.selecionaData(dia()); },
                     [&db, dia = diasSorteados()]() mutable {
                         const QDate d = dia();
                         leMes(db, kUsuario, d);
                         leDia(db, kUsuario, d);
                     }};

    // The search starts from a day drawn before each run (untimed), the same
    // for both sides.
    auto partida = std::make_shared<QDate>();
    // Both sides search from the shared day in partida. The preparing function draws that day and
    // moves the kept screen there first.
    ops << Operation{"próximo mês com anotações", [&t] { t.agenda.btnProxAnotacaoClick(); },
                     [&db, partida] {
                         const QDate alvo = proximoMesDireto(db, kUsuario, *partida);
                         leMes(db, kUsuario, alvo);
                         leDia(db, kUsuario, alvo);
                     },
                     [&t, partida, dia = diasSorteados()]() mutable {
                         *partida = dia();
                         t.agenda.selecionaData(*partida);
                     }};

    // After each run the Pauta screen goes back to the next day, so the next selection of kDia50
    // is a change of day again.
    ops << Operation{"dia da Pauta com 50 anotações", [&t] { t.pauta.selecionaData(kDia50); },
                     [&db] { leDia(db, kUsuario, kDia50); }, [&t] { t.pauta.selecionaData(kDia50.addDays(1)); }};

    ops << Operation{"gravar anotação e linhas derivadas",
                     [&t, dia = diasDeGravar()]() mutable {
                         consume(t.edt.IncluiAnotacao(kUsuario, QStringLiteral("Ana Souza"), dia()));
                     },
                     [&db, dia = diasDeGravar()]() mutable { gravaDireto(db, dia()); },
                     [&roteiro] {
                         // Clears earlier scripted answers before setting the one for this run.
                         roteiro.limpa();
                         roteiro.respondeTela([](QDialog &d) {
                             // A reference dynamic_cast throws std::bad_cast if the dialog that
                             // opened is of another type.
                             auto &dlg = dynamic_cast<TFmEdtAgenda &>(d);
                             dlg.DBMemo1->setPlainText(QStringLiteral("Bench: nota gravada"));
                             dlg.tmrHora->setTime(QTime(14, 30));
                             dlg.chkAviso->setChecked(true);
                             dlg.spnAviso->setValue(2);
                             dlg.BitBtn1Click();
                             // The dialog's own result becomes the answer to the call that opened
                             // it.
                             return dlg.result();
                         });
                     }};
    return ops;
}

} // namespace

int main(int argc, char *argv[])
{
    tvx::bench::initialize(argc, argv);
    // Without a platform already set, the offscreen one lets the screens be built with no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream &out = tvx::bench::saida();
    QStringList args = app.arguments().mid(1);
    try {
        // An empty name ends the program with code 2.
        const QString banco = tvx::bench::bancoDoBench(
            args, QStringLiteral("tarvex_bench_agenda [banco.db | postgresql://...] [--benchmark_...]"), true);
        if (banco.isEmpty())
            return 2;
        Database db(tarvexSchema());
        db.open(banco);
        // The office must be completed before the screens open, because they read the users, marks
        // and holidays added here.
        completaEscritorio(db);
        TDados dados(db);
        // Dados points at a local object, so it is reset to null before that object goes out of
        // scope.
        Dados = &dados;
        Sessao->UsuarioAtual = kUsuario;
        Sessao->NomeUsuario = QStringLiteral("Bench");
        Sessao->Auditoria = true;
        Sessao->Supervisor = true;
        DialogosRoteiro roteiro;
        // With the script installed, the dialogs opened during the runs are answered by roteiro.
        instalaDialogos(&roteiro);

        out << "Agenda: " << conta(db, QStringLiteral("SELECT COUNT(*) FROM Agenda")) << ", DataAgenda: "
            << conta(db, QStringLiteral("SELECT COUNT(*) FROM DataAgenda")) << ", " << db.info().displayUrl() << Qt::endl;
        {
            // The screens live in this block and are destroyed before limpa deletes the rows they
            // showed.
            Telas telas(db);
            const QList<Operation> ops = operacoes(db, telas, roteiro);
            tvx::bench::report(ops, tvx::bench::timeAll(ops));
        }
        limpa(db);
        instalaDialogos(nullptr);
        Dados = nullptr;
    } catch (const StoreError &e) {
        out << e.message() << Qt::endl << e.detail() << Qt::endl;
        return 1;
    }
    return 0;
}
