// Speed of the progress-entry page of the process screen on the synthetic
// office: turning to the page of a process with 200 entries, moving from one
// entry to the next, and saving a new entry with a diary annotation and a
// reminder — each through the page itself (offscreen) next to the
// hand-written SQL that reads or writes the same rows on the same connection.
//
//     tarvex_bench_andamentos [banco.db | postgresql://...] [--benchmark_...]
//
// The generator writes entries without their ProcAnd list rows (the program
// writes those when it saves an entry): the bench gives one process 200
// entries with their list rows, once, and measures on it.
#include "data/brancos.h"
#include "data/dados.h"
#include "data/esquema.h"
#include "data/sessao.h"
#include "medida.h"
#include "processes/andamentos/paginaandamentos.h"
#include "processes/procand/fmprocand.h"
#include "store/query.h"
#include "store/values.h"
#include "ui/dialogos.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableView>
#include <QTimeEdit>

using namespace tvx;
using namespace tvx::store;
using tvx::bench::consume;
using tvx::bench::conta;
using tvx::bench::executa;
using tvx::bench::leTudo;
using tvx::bench::prepara;
using tvx::bench::Operation;

namespace {

// The number of entries the measured process is topped up to.
constexpr int kEntradas = 200;

// Prepares the statement, binds the values in order, reads every row through leTudo and returns
// what it reports.
int le(Database &db, const QString &sql, const QVariantList &valores = {})
{
    QSqlQuery q = prepara(db, sql);
    for (const QVariant &v : valores)
        q.addBindValue(v);
    return leTudo(q);
}

// The process the bench works on: the first active one, with 200 entries
// and their list rows.
double preparaProcesso(Database &db)
{
    // The lowest active process number is used. If no process matches, MIN yields NULL and seq
    // becomes 0.
    QSqlQuery q = prepara(db, QStringLiteral("SELECT MIN(SeqProcesso) FROM Processo WHERE Morto = ?"));
    q.addBindValue(toStorage(db.engine(), ColType::Logical, false));
    executa(q);
    q.next();
    const double seq = q.value(0).toDouble();
    // Format 'f' with no decimals writes the double as a whole number, so 1500000 stays 1500000
    // instead of exponent form.
    const QString onde = QStringLiteral(" WHERE SeqProcesso = %1").arg(seq, 0, 'f', 0);
    Transaction tx(db);
    // Only the shortfall is added. A process with 37 entries gets i = 37 to 199, which is 163
    // rows, dated 2020-01-01 plus i days, so the last falls on 2020-07-18.
    const int existentes = conta(db, QStringLiteral("SELECT COUNT(*) FROM Agenda") + onde);
    for (int i = existentes; i < kEntradas; ++i)
        db.exec(QStringLiteral("INSERT INTO Agenda (SeqProcesso, SeqProcedi, DataAndam, HoraAndam, Descricao, Tipo, "
                               "AvisarAntes, ControlarExecucao, JaAvisouAntes, JaExecutou, JaAvisouExecucao) "
                               "VALUES (?, 0, ?, '10:00:00', ?, 3, ?, ?, ?, ?, ?)"),
                {seq, toStorage(db.engine(), ColType::Date, QDate(2020, 1, 1).addDays(i)),
                 QStringLiteral("Andamento %1 do processo").arg(i), false, false, false, false, false});
    // The list rows are derived for every Agenda row of the process, but only when the process has
    // none yet. Gerou is 'Sim' for types below 3.
    if (conta(db, QStringLiteral("SELECT COUNT(*) FROM ProcAnd") + onde) == 0)
        db.exec(QStringLiteral("INSERT INTO ProcAnd (SeqProcesso, SeqAge, Data, Gerou) SELECT SeqProcesso, SeqAgenda, "
                               "DataAndam, CASE WHEN Tipo < 3 THEN 'Sim' ELSE 'Não' END FROM Agenda")
                + onde);
    tx.commit();
    return seq;
}

QList<Operation> operacoes(Database &db, TFrmProcAnd &fm, double processo)
{
    // The page the operations drive belongs to the form passed in and lives as long as it does.
    TPaginaAndamentos &p = *fm.paginaAndamentos;
    QList<Operation> ops;
    // The list query orders by date, hour and SeqAge. Each read appends LIMIT 100.
    const QString lista = QStringLiteral(
        "SELECT p.SeqAge, p.Data, a.HoraAndam, pr.Descricao, p.Gerou FROM ProcAnd p LEFT JOIN Agenda a ON "
        "a.SeqAgenda = p.SeqAge LEFT JOIN Procedim pr ON pr.SeqProcedimento = a.SeqProcedi WHERE p.SeqProcesso = ? "
        "ORDER BY p.Data, a.HoraAndam, p.SeqAge");

    // Turning to the page: the look-ups, the entry list with its count, the first entry.
    ops << Operation{"entrar na página (200 andamentos)",
                     [&fm] { fm.pgcPrincipal->setCurrentWidget(fm.tbsAndamentos); },
                     [&db, processo, lista] {
                         // The look-ups the page fills first: procedures and users, both sorted by
                         // name.
                         le(db, QStringLiteral("SELECT SeqProcedimento, Descricao FROM Procedim ORDER BY Descricao"));
                         le(db, QStringLiteral("SELECT SeqUsuario, Nome FROM Usuario ORDER BY Nome"));
                         le(db, QStringLiteral("SELECT NroProcesso FROM Processo WHERE SeqProcesso = ?"), {processo});
                         le(db, lista + QStringLiteral(" LIMIT 100"), {processo});
                         le(db, QStringLiteral("SELECT COUNT(*) FROM ProcAnd WHERE SeqProcesso = ?"), {processo});
                         // The first entry of the list is the one with the lowest SeqAge.
                         le(db, QStringLiteral("SELECT * FROM Agenda WHERE SeqAgenda = (SELECT MIN(SeqAge) FROM ProcAnd "
                                               "WHERE SeqProcesso = ?)"),
                            {processo});
                     },
                     [&fm] { fm.pgcPrincipal->setCurrentWidget(fm.tbsProcessos); }};

    // Moving down the list, one entry at a time (back to the top at the end).
    auto linha = std::make_shared<int>(0);
    // The SeqAge values in list order are read once, before timing, so the SQL side only reads one
    // row per run.
    auto seqs = std::make_shared<QList<int>>();
    {
        QSqlQuery q = prepara(db, QStringLiteral("SELECT SeqAge FROM ProcAnd WHERE SeqProcesso = ? ORDER BY Data, SeqAge"));
        q.addBindValue(processo);
        executa(q);
        while (q.next())
            *seqs << q.value(0).toInt();
    }
    ops << Operation{"mover para o próximo andamento",
                     [&p, linha] {
                         auto *m = p.grdPautas->model();
                         *linha = (*linha + 1) % qMax(1, m->rowCount());
                         p.grdPautas->setCurrentIndex(m->index(*linha, 0));
                     },
                     [&db, linha, seqs] {
                         // Uses the row position the screen side last advanced. An index outside
                         // the list gives 0 through QList::value.
                         const int seq = seqs->value(*linha % qMax(1, int(seqs->size())));
                         le(db, QStringLiteral("SELECT * FROM Agenda WHERE SeqAgenda = ?"), {seq});
                     },
                     [&fm] {
                         // Keeps the entries page in front before each run, since the first
                         // operation leaves the processes tab open.
                         if (fm.pgcPrincipal->currentWidget() != fm.tbsAndamentos)
                             fm.pgcPrincipal->setCurrentWidget(fm.tbsAndamentos);
                     }};

    // A new entry with an annotation in a diary and a reminder two hours before.
    auto n = std::make_shared<int>(0);
    ops << Operation{"gravar andamento com anotação e aviso",
                     [&p, n] {
                         p.btn2NovoClick();
                         p.DBMemo1->setPlainText(QStringLiteral("Prazo %1").arg((*n)++));
                         p.chkPauta->setChecked(true);
                         // The click handlers are called right after setting the boxes, so the
                         // fields they govern are enabled before being filled.
                         p.chkPautaClick(true);
                         // User 2 is picked by its data value. main makes sure that user exists.
                         p.lucUsuario->setCurrentIndex(p.lucUsuario->findData(2));
                         p.rgpTipo->button(1)->setChecked(true);
                         p.dtmDataP->setDate(QDate(2030, 3, 12)); // a Tuesday
                         p.dtmHoraP->setTime(QTime(14, 0));
                         p.chkAviso->setChecked(true);
                         p.chkAvisoClick(true);
                         // A value of 2 sets the reminder two hours before 14:00, which the SQL
                         // side writes as 12:00.
                         p.spnAviso->setValue(2);
                         p.btn2SalvaClick();
                     },
                     [&db, processo, lista, n] {
                         const QVariant data = toStorage(db.engine(), ColType::Date, QDate(2030, 3, 12));
                         const QVariant f = toStorage(db.engine(), ColType::Logical, false);
                         const QVariant v = toStorage(db.engine(), ColType::Logical, true);
                         // The day check: not available, holiday.
                         le(db, QStringLiteral("SELECT 1 FROM Agenda WHERE SeqUsuario = 2 AND DataPautaPessoal = ? AND Tipo = 5"),
                            {data});
                         // Holidays are matched by day and month, here 12 March.
                         le(db, QStringLiteral("SELECT * FROM Feriado WHERE Dia = 12 AND Mes = 3"));
                         le(db, QStringLiteral("SELECT * FROM Processo WHERE SeqProcesso = ?"), {processo});
                         le(db, QStringLiteral("SELECT * FROM Usuario WHERE SeqUsuario = 2"));
                         Transaction tx(db);
                         QSqlQuery ins = prepara(
                             db, QStringLiteral("INSERT INTO Agenda (SeqProcesso, SeqProcedi, DataAndam, HoraAndam, Descricao, "
                                                "Tipo, SeqUsuario, DataPautaPessoal, HoraPautaPessoal, ObsPessoal, AvisarAntes, "
                                                "DataAviso, HoraAviso, ControlarExecucao, JaAvisouAntes, JaExecutou, "
                                                "JaAvisouExecucao) VALUES (?, 0, ?, '10:00:00', ?, 1, 2, ?, '14:00:00', ' ', ?, ?, "
                                                "'12:00:00', ?, ?, ?, ?)"));
                         // The ten values follow the placeholders in order: process, date, text,
                         // diary date, reminder flag, reminder date and four false flags.
                         for (const QVariant &x : {QVariant(processo), data, QVariant(QStringLiteral("Prazo %1").arg(*n)),
                                                   data, v, data, f, f, f, f})
                             ins.addBindValue(x);
                         executa(ins);
                         // The new row's number is taken as MAX(SeqAgenda) inside the same
                         // transaction.
                         const int seq = conta(db, QStringLiteral("SELECT MAX(SeqAgenda) FROM Agenda"));
                         db.exec(QStringLiteral("INSERT INTO LogTrans (Nome, Data, Hora, Transacao, TipoTrans) VALUES "
                                                "('Bench', ?, '10:00:00', 'Adicionou - Andamento - Processo', 1)"),
                                 {data});
                         db.exec(QStringLiteral("INSERT INTO UsuAge (SeqUsuario, SeqAge, Data, Hora) VALUES (2, ?, ?, "
                                                "'14:00:00')"),
                                 {seq, data});
                         // A mark for user 2 and one for user 0. ON CONFLICT DO NOTHING keeps the
                         // bench from failing when a mark for that day already exists.
                         for (int u : {2, 0})
                             db.exec(QStringLiteral("INSERT INTO DataAgenda (SeqUsuario, Data) VALUES (?, ?) ON CONFLICT "
                                                    "(SeqUsuario, Data) DO NOTHING"),
                                     {u, data});
                         db.exec(QStringLiteral("INSERT INTO ProcAnd (SeqProcesso, SeqAge, Data, Gerou) VALUES (?, ?, ?, "
                                                "'Sim')"),
                                 {processo, seq, data});
                         tx.commit();
                         // After the commit the list, its count and the new entry are read again,
                         // as the page does when it refreshes.
                         le(db, lista + QStringLiteral(" LIMIT 100"), {processo});
                         le(db, QStringLiteral("SELECT COUNT(*) FROM ProcAnd WHERE SeqProcesso = ?"), {processo});
                         le(db, QStringLiteral("SELECT * FROM Agenda WHERE SeqAgenda = ?"), {seq});
                     }};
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
            app.arguments().mid(1), QStringLiteral("tarvex_bench_andamentos [banco.db | postgresql://...] [--benchmark_...]"),
            true);
        if (banco.isEmpty())
            return 2;
        Database db(tarvexSchema());
        db.open(banco);
        // The save operation assigns the annotation to user 2, so the user is created when
        // missing.
        if (conta(db, QStringLiteral("SELECT COUNT(*) FROM Usuario WHERE SeqUsuario = 2")) == 0)
            db.exec(QStringLiteral("INSERT INTO Usuario (SeqUsuario, Nome) VALUES (2, 'Bruno Lima')"));
        const double processo = preparaProcesso(db);
        TtdmBrancos(db).ObtemTodos(*Sessao);
        TDados dados(db);
        Dados = &dados;
        // The session flags are set before the form activates, because the form reads the session
        // as it opens.
        Sessao->UsuarioAtual = 1;
        Sessao->NomeUsuario = QStringLiteral("Bench");
        Sessao->Supervisor = Sessao->Auditoria = true;
        Sessao->OutrosProcessos = Sessao->OutrasAreas = true;
        Sessao->TelaProcAnd = true;
        DialogosRoteiro dialogos; // every question answered Sim
        instalaDialogos(&dialogos);
        out << "Andamentos: " << conta(db, QStringLiteral("SELECT COUNT(*) FROM Agenda")) << ", processo " << processo
            << " com " << kEntradas << ", " << db.info().displayUrl() << Qt::endl;

        // The entries the bench saves go at the end, so that each run
        // measures the same page.
        const int ultimaAntes = conta(db, QStringLiteral("SELECT MAX(SeqAgenda) FROM Agenda"));
        TFrmProcAnd fm(db);
        // The process must be current before FormActivate, which opens the form on it.
        Sessao->ProcessoAtual = processo;
        fm.FormActivate();
        const QList<Operation> ops = operacoes(db, fm, processo);
        tvx::bench::report(ops, tvx::bench::timeAll(ops));
        // A save left in progress is cancelled before the rows are deleted.
        if (fm.paginaAndamentos->Editando())
            fm.paginaAndamentos->btn2CancelaClick();
        // What the bench added stays out of the next run.
        db.exec(QStringLiteral("DELETE FROM LogTrans WHERE Nome = 'Bench'"));
        // UsuAge and ProcAnd rows are deleted by SeqAge before the Agenda rows they refer to.
        for (const char *tabela : {"UsuAge", "ProcAnd"})
            db.exec(QStringLiteral("DELETE FROM %1 WHERE SeqAge > ?").arg(QLatin1String(tabela)), {ultimaAntes});
        db.exec(QStringLiteral("DELETE FROM Agenda WHERE SeqAgenda > ?"), {ultimaAntes});
        instalaDialogos(nullptr);
        Dados = nullptr;
    } catch (const StoreError &e) {
        out << e.message() << Qt::endl << e.detail() << Qt::endl;
        return 1;
    }
    return 0;
}
