// Speed of the CSV import: 10 000 clients and then 20 000 processes read from
// their files, checked line by line and written as the screens write them
// (identifiers from the data module, defaults, ProcAux with its copies, one
// audit row per record, in one transaction), next to hand-written SQL
// inserting the same rows (their sort keys included) in one transaction with
// prepared statements.
//
//     tarvex_bench_csv [--clientes N] [--processos N] [--vezes N] [--pg URL-do-servidor]
//
// Each run starts from a fresh SQLite database in a temporary folder, and
// with --pg (or TARVEX_BENCH_PG) also from a fresh database on that
// PostgreSQL server; the best of the runs counts (wall time, single thread).
#include "data/brancos.h"
#include "data/dados.h"
#include "data/esquema.h"
#include "data/relogio.h"
#include "data/sessao.h"
#include "exchange/importacao.h"
#include "medida.h"
#include "store/collation.h"
#include "store/database.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>
#include <cmath>
#include <functional>

using namespace tvx;
using namespace tvx::store;
using namespace Qt::StringLiterals;

namespace {

// Returns eleven digits: the nine rightmost digits of 100000000 + n, then two mod-11 check digits.
// Each check digit weights the digits so far from size+1 down to 2; a remainder below 2 gives 0,
// otherwise 11 minus the remainder. For n = 1 the base is "100000001", the first sum is 1·10 + 1·2
// = 12 (remainder 1, digit 0), the second is 11 + 3 = 14 (remainder 3, digit 8), giving
// "10000000108".
QString digitosCPF(int n)
{
    QString d = QString::number(100000000 + n).right(9);
    for (int k = 0; k < 2; ++k) {
        int soma = 0;
        for (int i = 0; i < d.size(); ++i)
            soma += (d.at(i).unicode() - '0') * (d.size() + 1 - i);
        const int r = soma % 11;
        d += QString::number(r < 2 ? 0 : 11 - r);
    }
    return d;
}

// The processes file names these natures and courts by text. The office gets the same lists in its
// catalogs, and sqlProcessos turns a name back into a catalog id by its position here, so the
// order matters to both sides.
const QStringList kNaturezas{u"Cível"_s, u"Trabalhista"_s, u"Família"_s, u"Tributária"_s, u"Consumidor"_s};
const QStringList kVaras{u"1ª Vara Cível"_s, u"2ª Vara Cível"_s, u"Vara do Trabalho"_s, u"Vara de Família"_s};
const QStringList kPrenomes{u"Ana"_s, u"João"_s, u"Maria"_s, u"José"_s, u"Luíza"_s, u"Antônio"_s, u"Cecília"_s};
const QStringList kSobrenomes{u"Souza"_s, u"Araújo"_s, u"Gonçalves"_s, u"Lima"_s, u"Conceição"_s, u"Brandão"_s};

// The two CSV files as UTF-8 bytes for the importer. Beside them are the same rows already split
// into fields, so the SQL side spends no time parsing.
struct Arquivos {
    QByteArray clientes, processos;
    QList<QStringList> linhasClientes, linhasProcessos; // parsed once for the SQL side
};

// Builds both files from the same loop variables. Process i names the CPF of client i % clientes +
// 1, and sqlProcessos relies on that when it links a process to a person. Fields are joined with
// ';' and no quoting, so no generated value may contain a semicolon.
Arquivos monta(int clientes, int processos)
{
    Arquivos a;
    QString c = u"Nome;CPF/CGC;Endereço;Cidade;UF;CEP;E-mail;Pasta\n"_s;
    for (int i = 0; i < clientes; ++i) {
        const QString nome = QStringLiteral("%1 %2 %3 %4")
                                 .arg(kPrenomes.at(i % kPrenomes.size()), kSobrenomes.at(i / 7 % kSobrenomes.size()),
                                      kSobrenomes.at(i / 42 % kSobrenomes.size()))
                                 .arg(i);
        const QString cpf = digitosCPF(i + 1);
        const QStringList linha{nome, cpf, QStringLiteral("Rua das Palmeiras, %1").arg(i % 900 + 1), u"São Paulo"_s,
                                u"SP"_s, u"01310-100"_s, QStringLiteral("cliente%1@exemplo.com.br").arg(i),
                                QStringLiteral("C-%1").arg(i)};
        c += linha.join(u";"_s) + u"\n"_s;
        a.linhasClientes << linha;
    }
    // Dates run from 2015-01-01 over a 3000-day cycle. The value is written with a decimal comma
    // and two digits, e.g. i = 7 gives "1007,07".
    QString p = u"Número;CPF/CGC do cliente;Natureza;Vara;Distribuída;Valor da causa;Pasta\n"_s;
    for (int i = 0; i < processos; ++i) {
        const QStringList linha{QStringLiteral("%1-12.2020.8.26.0100").arg(1000000 + i),
                                digitosCPF(i % clientes + 1),
                                kNaturezas.at(i % kNaturezas.size()),
                                kVaras.at(i % kVaras.size()),
                                QDate(2015, 1, 1).addDays(i % 3000).toString(u"dd/MM/yyyy"_s),
                                QStringLiteral("%1,%2").arg(1000 + i % 50000).arg(i % 100, 2, 10, QLatin1Char('0')),
                                QStringLiteral("P-%1").arg(i)};
        p += linha.join(u";"_s) + u"\n"_s;
        a.linhasProcessos << linha;
    }
    a.clientes = c.toUtf8();
    a.processos = p.toUtf8();
    return a;
}

// An empty database: a SQLite file in a temporary folder, or a database
// made afresh on the PostgreSQL server (and dropped afterwards).
struct Banco {
    // Only the SQLite case uses the folder. It lives as long as the Banco, so the database file is
    // removed with it.
    QTemporaryDir dir;
    QString servidor, nome, url;

    explicit Banco(const QString &pg) : servidor(pg)
    {
        if (servidor.isEmpty()) {
            url = u"sqlite:"_s + dir.filePath(u"bench.db"_s);
            return;
        }
        // The fixed name is dropped first, so a database left over from an earlier run does not
        // stop the CREATE.
        nome = u"tarvex_bench_csv"_s;
        admin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(nome));
        admin(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(nome));
        // The server URL is kept as is, except that its path now names the new database.
        QUrl u(servidor);
        u.setPath(u"/"_s + nome);
        url = u.toString();
    }
    ~Banco()
    {
        if (!nome.isEmpty())
            admin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(nome));
    }
    // Each statement opens a fresh connection to the server URL itself, so nothing stays open on
    // the database that is about to be dropped.
    void admin(const QString &sql) const
    {
        Database db(tarvexSchema());
        db.open(servidor);
        db.exec(sql);
    }
};

// A fresh office: schema, blank rows, the catalogs the processes name, a
// supervisor logged in with the audit on.
struct Escritorio {
    Banco banco;
    std::unique_ptr<Database> db;
    std::unique_ptr<TDados> dados;

    explicit Escritorio(const QString &pg) : banco(pg)
    {
        // The Database is heap-held so the destructor can release it in a chosen order.
        db = std::make_unique<Database>(tarvexSchema());
        db->open(banco.url);
        db->createOrUpgrade();
        dados = std::make_unique<TDados>(*db);
        // Dados and Sessao are globals that the import code reads. The office publishes its data
        // module and session before any import runs.
        Dados = dados.get();
        Sessao->limpaUsuario();
        Sessao->UsuarioAtual = 1;
        Sessao->NomeUsuario = u"Bench"_s;
        Sessao->Auditoria = true;
        Sessao->Supervisor = true;
        // Fills the session's blank-row ids. sqlProcessos copies those same Sessao fields into
        // each Processo row.
        TtdmBrancos(*db).ObtemTodos(*Sessao);
        for (const QString &n : kNaturezas)
            db->exec(u"INSERT INTO Natureza (Descricao) VALUES (?)"_s, {n});
        for (const QString &v : kVaras)
            db->exec(u"INSERT INTO Vara (Descricao) VALUES (?)"_s, {v});
    }
    ~Escritorio()
    {
        // The global is cleared before the object it points to is destroyed, so it never points at
        // freed memory.
        Dados = nullptr;
        dados.reset();
        db.reset(); // before its database is dropped
    }
};

double mede(const std::function<void()> &f)
{
    QElapsedTimer t;
    t.start();
    f();
    // Nanoseconds divided by 1e6 gives milliseconds as a double.
    return t.nsecsElapsed() / 1e6;
}

// Loads, validates and writes one file through the screen path. The bench throws if validation
// reports an error, if any line is refused, or if the written count differs from the number of
// rows generated, so a timing is only kept for a complete import.
void importa(Database &db, TipoImportacao tipo, const QByteArray &arquivo, int esperado)
{
    Importacao imp(db, tipo);
    imp.carrega(arquivo);
    const QString erro = imp.valida();
    if (!erro.isEmpty() || !imp.recusadas().isEmpty())
        throw StoreError(Condition::Other, u"Arquivo do bench recusado: "_s + erro);
    imp.grava();
    if (imp.gravados() != esperado)
        throw StoreError(Condition::Other, u"Importação do bench incompleta."_s);
}

QSqlQuery preparaLog(Database &db)
{
    return bench::prepara(db, u"INSERT INTO LogTrans (Nome, Data, Hora, Transacao, TipoTrans) VALUES (?, ?, ?, ?, ?)"_s);
}

void gravaLog(QSqlQuery &log, const QString &texto)
{
    // The audit row's date and time come from the fixed clock set in main, as the import's would.
    for (const QVariant &v : QVariantList{u"Bench"_s, Relogio::hoje(), Relogio::agora(), texto, 1})
        log.addBindValue(v);
    bench::executa(log);
}

// The same rows by hand: the counter, the record, its detail row and its audit row.
void sqlClientes(Database &db, const QList<QStringList> &linhas)
{
    // Everything runs in one transaction, like the import, so per-row commits do not skew the
    // comparison.
    Transaction tx(db);
    QSqlQuery id = bench::prepara(db, u"UPDATE IDPessoa SET NextID = ?"_s);
    QSqlQuery pessoa = bench::prepara(
        db, u"INSERT INTO Pessoa (SeqPessoa, Nome, Nome_ord, Juridica, Pasta, Pasta_ord, DataEntrada, Endereco, Cidade, "
            "UF, CEP, Pais, EMail, CorrespResid) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
    QSqlQuery fisica = bench::prepara(db, u"INSERT INTO Fisica (SeqPessoa, CIC, Nacionalidade) VALUES (?, ?, ?)"_s);
    QSqlQuery log = preparaLog(db);
    // The ids are doubles and count from 1 in file order. That order is what lets sqlProcessos
    // find client k at SeqPessoa k.
    double seq = 0;
    for (const QStringList &l : linhas) {
        ++seq;
        // The counter is written once per row, the same work the generated ids cost.
        id.addBindValue(seq);
        bench::executa(id);
        for (const QVariant &v : QVariantList{seq, l.at(0), orderKey(l.at(0)), false, l.at(7), orderKey(l.at(7)),
                                              Relogio::hoje(), l.at(2), l.at(3), l.at(4), l.at(5), u"Brasil"_s, l.at(6), true})
            pessoa.addBindValue(v);
        bench::executa(pessoa);
        // The eleven CPF digits are punctuated for storage, e.g. "10000000108" becomes
        // "100.000.001-08".
        const QString &d = l.at(1);
        for (const QVariant &v : QVariantList{seq, QStringLiteral("%1.%2.%3-%4").arg(d.mid(0, 3), d.mid(3, 3), d.mid(6, 3), d.mid(9, 2)),
                                              u"Brasileira"_s})
            fisica.addBindValue(v);
        bench::executa(fisica);
        gravaLog(log, u"Adicionou - Pessoa Física - "_s + l.at(0));
    }
    tx.commit();
}

void sqlProcessos(Database &db, const QList<QStringList> &linhas, int clientes)
{
    Transaction tx(db);
    QSqlQuery id = bench::prepara(db, u"UPDATE IDProcesso SET NextID = ?"_s);
    QSqlQuery proc = bench::prepara(
        db, u"INSERT INTO Processo (SeqProcesso, NroProcesso, NroProcesso_ord, Pasta, Distribuida, Autor, Morto, "
            "ValorCausa, SeqIndice, SeqUsuario, SeqArea, SeqNatureza, SeqAssunto, SeqRito, SeqForum, SeqVara, "
            "SeqContraria, SeqAdvContraria) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
    QSqlQuery aux = bench::prepara(db, u"INSERT INTO ProcAux (SeqProcesso, SeqPessoa, Cabeca, NroProcesso, "
                                       "NroProcesso_ord, Morto) VALUES (?, ?, ?, ?, ?, ?)"_s);
    QSqlQuery log = preparaLog(db);
    double seq = 0;
    for (const QStringList &l : linhas) {
        ++seq;
        id.addBindValue(seq);
        bench::executa(id);
        // Catalog id = position in the list + 2, e.g. "Trabalhista" at index 1 becomes 3. indexOf
        // returning -1 for an unknown name would give 1.
        const int natureza = int(kNaturezas.indexOf(l.at(2))) + 2, vara = int(kVaras.indexOf(l.at(3))) + 2;
        const QString nroOrd = orderKey(l.at(0));
        for (const QVariant &v :
             QVariantList{seq, l.at(0), nroOrd, l.at(6), QDate::fromString(l.at(4), u"dd/MM/yyyy"_s), true, false,
                          QString(l.at(5)).replace(u","_s, u"."_s).toDouble(), Sessao->IndiceDefault, 1,
                          Sessao->BrancoArea, natureza, Sessao->BrancoAssunto, Sessao->BrancoRito, Sessao->BrancoForum,
                          vara, Sessao->BrancoContraria, Sessao->BrancoAdvContraria})
            proc.addBindValue(v);
        bench::executa(proc);
        // Row seq links to client (seq − 1) % clientes + 1, the same person whose CPF monta wrote
        // for process seq − 1.
        for (const QVariant &v : QVariantList{seq, double(int(seq - 1) % clientes + 1), u"ü"_s, l.at(0), nroOrd, false})
            aux.addBindValue(v);
        bench::executa(aux);
        gravaLog(log, u"Adicionou - Processo - "_s + l.at(0));
    }
    tx.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    // An offscreen default lets the QApplication start with no display. A platform set by the
    // caller is left alone.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream &out = bench::saida();
    int clientes = 10000, processos = 20000, vezes = 3;
    QString pg = qEnvironmentVariable("TARVEX_BENCH_PG");
    const QStringList args = app.arguments().mid(1);
    // Options are read in name/value pairs. An unknown name is skipped with its value, and an odd
    // count is refused below.
    for (int i = 0; i + 1 < args.size(); i += 2) {
        if (args.at(i) == u"--pg")
            pg = args.at(i + 1);
        else if (args.at(i) == u"--clientes")
            clientes = args.at(i + 1).toInt();
        else if (args.at(i) == u"--processos")
            processos = args.at(i + 1).toInt();
        else if (args.at(i) == u"--vezes")
            vezes = args.at(i + 1).toInt();
    }
    if (args.size() % 2 || clientes <= 0 || processos <= 0 || vezes <= 0) {
        out << "Uso: tarvex_bench_csv [--clientes N] [--processos N] [--vezes N] [--pg URL-do-servidor]" << Qt::endl;
        return 2;
    }
    // Fixing the clock makes every run write the same dates and times into records and audit rows.
    Relogio::fixar(QDateTime(QDate(2024, 5, 15), QTime(10, 30)));
    try {
        const Arquivos a = monta(clientes, processos);
        // An empty server string means SQLite, which is always measured. The PostgreSQL server is
        // added only when given.
        QStringList motores{QString()};
        if (!pg.isEmpty())
            motores << pg;
        for (const QString &servidor : motores) {
            // Each figure keeps the minimum over the runs, so the huge starting value is replaced
            // on the first run.
            double impC = 1e300, impP = 1e300, sqlC = 1e300, sqlP = 1e300;
            for (int v = 0; v < vezes; ++v) {
                {
                    // The import and the hand-written SQL each get their own fresh office.
                    // Otherwise the second side would meet the first side's rows and counters.
                    Escritorio e(servidor);
                    impC = std::min(impC, mede([&] { importa(*e.db, TipoImportacao::Clientes, a.clientes, clientes); }));
                    impP = std::min(impP, mede([&] { importa(*e.db, TipoImportacao::Processos, a.processos, processos); }));
                }
                {
                    Escritorio e(servidor);
                    sqlC = std::min(sqlC, mede([&] { sqlClientes(*e.db, a.linhasClientes); }));
                    sqlP = std::min(sqlP, mede([&] { sqlProcessos(*e.db, a.linhasProcessos, clientes); }));
                }
            }
            out << Qt::endl << "== " << (servidor.isEmpty() ? u"SQLite"_s : u"PostgreSQL"_s) << Qt::endl;
            auto linha = [&](const QString &oque, double imp, double sql) {
                // Milliseconds are printed with no decimals. The ratio is import over SQL with
                // two, e.g. 1500 and 600 give 2.50.
                out << QStringLiteral("| %1 | %2 | %3 | %4 |")
                           .arg(oque)
                           .arg(imp, 0, 'f', 0)
                           .arg(sql, 0, 'f', 0)
                           .arg(imp / sql, 0, 'f', 2)
                    << Qt::endl;
            };
            out << "| operação | importação (ms) | SQL direto (ms) | razão |" << Qt::endl << "|---|---:|---:|---:|" << Qt::endl;
            linha(QStringLiteral("%1 clientes").arg(clientes), impC, sqlC);
            linha(QStringLiteral("%1 processos").arg(processos), impP, sqlP);
            linha(u"os dois"_s, impC + impP, sqlC + sqlP);
        }
    } catch (const StoreError &e) {
        out << e.message() << Qt::endl << e.detail() << Qt::endl;
        return 1;
    }
    return 0;
}
