// Speed of the individual-client screen on the synthetic office (50 000
// clients at scale 1.0), each operation next to the hand-written SQL doing
// the same reads and writes on the same connection.
//
//     tarvex_bench_clientes [banco.db] [--benchmark_...]
//
// The database is the argument, else TARVEX_BENCH_DB, else
// /tmp/tarvex-bench.db (made by tarvex_gerador when missing). The office has
// Pessoa rows only; the bench adds, once, the Fisica and Juridica row of
// every client. Its audit rows (Nome "Bench") are removed at the end.
#include "clients/pfisica/pfisica.h"
#include "data/dados.h"
#include "data/esquema.h"
#include "data/sessao.h"
#include "medida.h"
#include "store/table.h"

#include <QApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace tvx;
using namespace tvx::store;
using tvx::bench::consume;
using tvx::bench::Operation;

namespace {

// The individual clients, as the screen's filter "not Juridica" selects them.
const QString kFisicas = QStringLiteral(" (Juridica IS NULL OR Juridica = ?) ");

// Lists every column of the table in schema order, so the SQL side reads the same columns the
// screen reads. The first column read from Pessoa is taken below as the client's number.
QString colunas(Database &db, const QString &tabela)
{
    QStringList nomes;
    for (const ColumnDef &c : db.tableDef(tabela).columns)
        nomes << c.name;
    return nomes.join(QStringLiteral(", "));
}

// The hand-written side: one statement, every value of every row read.
int le(Database &db, const QString &sql, const QVariantList &binds = {})
{
    // The query is forward only. Prepare and exec failures become a StoreError carrying the
    // driver's text, and every value of every row is consumed so that conversion is timed.
    QSqlQuery q(db.sql());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw StoreError(Condition::Other, QStringLiteral("SQL do benchmark falhou."), q.lastError().text());
    for (const QVariant &b : binds)
        q.addBindValue(b);
    if (!q.exec())
        throw StoreError(Condition::Other, QStringLiteral("SQL do benchmark falhou."), q.lastError().text());
    const int n = q.record().count();
    int linhas = 0;
    for (; q.next(); ++linhas)
        for (int i = 0; i < n; ++i)
            consume(q.value(i));
    return linhas;
}

// The office's clients get their detail rows once.
void completaEscritorio(Database &db)
{
    // Runs only once: if Fisica already has rows, nothing is added.
    QSqlQuery q = db.exec(QStringLiteral("SELECT COUNT(*) FROM Fisica"));
    if (q.next() && q.value(0).toInt() > 0)
        return;
    Transaction tx(db);
    // A Fisica row goes to every client the filter counts as individual. The ? of kFisicas is
    // bound to false.
    db.exec(QStringLiteral("INSERT INTO Fisica (SeqPessoa, RG, CIC, Nacionalidade, EstCivil, DDD, Fone1, Profissao) "
                           "SELECT SeqPessoa, '12.345.678-9', '123.456.789-09', 'Brasileira', 'Casado(a)', '011', "
                           "'3232-1010', 'Comerciante' FROM Pessoa WHERE") + kFisicas,
            {false});
    // Companies get a Juridica row carrying their own name as the trade name.
    db.exec(QStringLiteral("INSERT INTO Juridica (SeqPessoa, CGC, Fantasia, DDD, Fone1, Representante) "
                           "SELECT SeqPessoa, '11.222.333/0001-81', Nome, '011', '3030-2020', 'Rui Lemos' "
                           "FROM Pessoa WHERE Juridica = ?"),
            {true});
    tx.commit();
}

QList<Operation> operacoes(Database &db, TfrmPFisica &tela)
{
    const QString pessoa = QStringLiteral("SELECT ") + colunas(db, QStringLiteral("Pessoa"))
                           + QStringLiteral(" FROM Pessoa WHERE") + kFisicas;
    const QString fisica = QStringLiteral("SELECT ") + colunas(db, QStringLiteral("Fisica"))
                           + QStringLiteral(" FROM Fisica WHERE SeqPessoa = ?");
    // SeqPessoa follows the name or the folder, so clients with equal values still come in one
    // fixed order.
    const QString porNome = QStringLiteral(" ORDER BY ") + db.orderTerm(QStringLiteral("Nome"), false)
                            + QStringLiteral(", SeqPessoa");
    const QString porPasta = QStringLiteral(" ORDER BY ") + db.orderTerm(QStringLiteral("Pasta"), false)
                             + QStringLiteral(", SeqPessoa");
    // The first clients of the office, whose detail row the SQL side reads
    // where the screen shows a client.
    QSqlQuery q = db.exec(pessoa + porNome + QStringLiteral(" LIMIT 1"), {false});
    // With no individual client, 1 is used as the client number.
    const double primeiro = q.next() ? q.value(0).toDouble() : 1;
    const QStringList inicios = {QStringLiteral("Mar"), QStringLiteral("Jo"), QStringLiteral("Aur"),
                                 QStringLiteral("Sô"),  QStringLiteral("Edso"), QStringLiteral("Lu"),
                                 QStringLiteral("Cláu"), QStringLiteral("Vit"), QStringLiteral("Fáb"),
                                 QStringLiteral("Ân")};
    // Cycles through the ten prefixes. Each side captures its own copy with i at 0, so both search
    // the same prefixes in the same order.
    auto inicio = [inicios, i = 0]() mutable { return inicios.at(i++ % inicios.size()); };

    QList<Operation> ops;
    ops << Operation{
        "abrir a tela nos primeiros 40",
        [&db] {
            // A fresh screen each run, so opening is timed from construction.
            TfrmPFisica t(db);
            t.FormActivate();
            consume(t.textoPainel(1));
        },
        [&db, pessoa, fisica, porNome, primeiro] {
            // Forty-one rows, the detail of the client shown and the count. The UF list is read
            // twice.
            le(db, pessoa + porNome + QStringLiteral(" LIMIT 41"), {false});
            le(db, fisica, {primeiro});
            le(db, QStringLiteral("SELECT COUNT(*) FROM Pessoa WHERE") + kFisicas, {false});
            le(db, QStringLiteral("SELECT UF, Nome FROM UF ORDER BY UF"));
            le(db, QStringLiteral("SELECT UF, Nome FROM UF ORDER BY UF"));
        }};

    // The SQL side reads, like the screen, from the client shown on.
    QSqlQuery p = db.exec(QStringLiteral("SELECT Nome, Pasta FROM Pessoa WHERE SeqPessoa = ?"), {primeiro});
    p.next();
    // The name and folder of the first client are where the SQL side starts each ordered read.
    const QString nome = p.value(0).toString(), pasta = p.value(1).toString();
    // Reads from the shown client onward in (column, SeqPessoa) order. With Nome 'Abel' and client
    // 10, this means rows named after 'Abel', or named 'Abel' with SeqPessoa 10 or more.
    auto aPartir = [](const QString &coluna) {
        return QStringLiteral(" AND %1 >= ? AND (%1 > ? OR (%1 = ? AND SeqPessoa >= ?))").arg(coluna);
    };
    ops << Operation{"trocar a ordem nome/pasta", [&tela] { tela.btnMudaOrdemClick(); },
                     [&db, pessoa, fisica, porNome, porPasta, primeiro, nome, pasta, aPartir, emPasta = false]() mutable {
                         // The flag flips on every run, as each click flips the screen's order.
                         emPasta = !emPasta;
                         const QString v = emPasta ? pasta : nome;
                         le(db, pessoa + aPartir(emPasta ? QStringLiteral("Pasta") : QStringLiteral("Nome"))
                                    + (emPasta ? porPasta : porNome) + QStringLiteral(" LIMIT 16"),
                            {false, v, v, v, primeiro});
                         le(db, fisica, {primeiro});
                     },
                     [&tela] {
                         // Each run starts in name order on the first client.
                         if (!tela.ordemPorNome())
                             tela.btnMudaOrdemClick();
                         tela.SBPrimeiroClick();
                     }};

    ops << Operation{"busca pelas primeiras letras", [&tela, inicio]() mutable { consume(tela.ProcuraNome(inicio())); },
                     [&db, pessoa, fisica, porNome, inicio]() mutable {
                         QSqlQuery c(db.sql());
                         c.setForwardOnly(true);
                         c.prepare(pessoa + QStringLiteral(" AND Nome >= ?") + porNome + QStringLiteral(" LIMIT 16"));
                         c.addBindValue(false);
                         c.addBindValue(inicio());
                         c.exec();
                         // Only the first row's number is kept, to read its detail. With no match
                         // it stays 0.
                         double seq = 0;
                         while (c.next())
                             if (seq == 0)
                                 seq = c.value(0).toDouble();
                         le(db, fisica, {seq});
                     }};

    ops << Operation{"ir ao último", [&tela] { tela.SBUltimoClick(); },
                     [&db, pessoa, fisica] {
                         QSqlQuery c(db.sql());
                         // Reads in reverse order, so the first row is the last client in name
                         // order.
                         c.prepare(pessoa + QStringLiteral(" ORDER BY ") + db.orderTerm(QStringLiteral("Nome"), true)
                                   + QStringLiteral(", SeqPessoa DESC LIMIT 41"));
                         c.addBindValue(false);
                         c.exec();
                         double seq = 0;
                         for (; c.next();)
                             if (seq == 0)
                                 seq = c.value(0).toDouble();
                         le(db, fisica, {seq});
                     },
                     [&tela] { tela.SBPrimeiroClick(); }};

    // A client from the middle of the list (the first one pays for looking
    // back over the companies whose names come before it; see README).
    QSqlQuery m = db.exec(QStringLiteral("SELECT SeqPessoa FROM Pessoa WHERE") + kFisicas + QStringLiteral(" AND Nome >= ?")
                              + porNome + QStringLiteral(" LIMIT 1"),
                          {false, QStringLiteral("Mar")});
    const double meio = m.next() ? m.value(0).toDouble() : primeiro;
    ops << Operation{"gravar um cliente alterado",
                     [&tela, n = 0]() mutable {
                         tela.SBAlterarClick();
                         qobject_cast<QLineEdit *>(tela.campo(QStringLiteral("Fone1")))
                             ->setText(QStringLiteral("3232-%1").arg(++n % 10000, 4, 10, QLatin1Char('0')));
                         tela.SBGravarClick();
                     },
                     [&db, meio, n = 0]() mutable {
                         Transaction tx(db);
                         // Updating Nome to itself writes the Pessoa row without changing any
                         // value, so the SQL side writes both rows.
                         db.exec(QStringLiteral("UPDATE Pessoa SET Nome = Nome WHERE SeqPessoa = ?"), {meio});
                         db.exec(QStringLiteral("UPDATE Fisica SET Fone1 = ? WHERE SeqPessoa = ?"),
                                 {QStringLiteral("3232-%1").arg(++n % 10000, 4, 10, QLatin1Char('0')), meio});
                         db.exec(QStringLiteral("INSERT INTO LogTrans (Nome, Data, Hora, Transacao, TipoTrans) "
                                                "VALUES ('Bench', ?, ?, ?, 2)"),
                                 {QDate::currentDate(), QTime::currentTime(), QStringLiteral("Alterou - Pessoa Física - ")});
                         tx.commit();
                     },
                     [&tela, meio] { tela.vaiPara({meio}); }};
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
    QStringList args = app.arguments().mid(1);
    try {
        // Without TARVEX_BENCH_DB set, the file under /tmp is used.
        QString banco = qEnvironmentVariable("TARVEX_BENCH_DB", QStringLiteral("/tmp/tarvex-bench.db"));
        // More than one argument, or a single argument that begins with --, prints the usage and
        // ends with code 2.
        if (args.size() > 1 || (args.size() == 1 && args.first().startsWith(QLatin1String("--")))) {
            out << "Uso: tarvex_bench_clientes [banco.db] [--benchmark_...]" << Qt::endl;
            return 2;
        }
        if (!args.isEmpty())
            banco = args.first();
        tvx::bench::ensureDatabase(banco, 1.0);

        Database db(tarvexSchema());
        // The path is opened with the sqlite: prefix, so this bench always runs on SQLite.
        db.open(QStringLiteral("sqlite:") + banco);
        completaEscritorio(db);
        TDados dados(db);
        Dados = &dados;
        Sessao->UsuarioAtual = 1;
        Sessao->NomeUsuario = QStringLiteral("Bench");
        Sessao->Auditoria = true;
        Sessao->Supervisor = true;
        {
            QSqlQuery q = db.exec(QStringLiteral("SELECT COUNT(*) FROM Fisica"));
            out << "Pessoas físicas: " << (q.next() ? q.value(0).toInt() : 0) << ", " << banco << Qt::endl;
        }
        // The screen kept here is the one the operations drive. It is closed before the audit rows
        // are removed.
        TfrmPFisica tela(db);
        tela.FormActivate();
        const QList<Operation> ops = operacoes(db, tela);
        tvx::bench::report(ops, tvx::bench::timeAll(ops));
        tela.FormClose();
        db.exec(QStringLiteral("DELETE FROM LogTrans WHERE Nome = 'Bench'"));
        Dados = nullptr;
    } catch (const StoreError &e) {
        out << e.message() << Qt::endl << e.detail() << Qt::endl;
        return 1;
    }
    return 0;
}
