// Speed of the main window's start page on the synthetic office: building
// the page (the week's Pauta items, the followed tasks left undone, the mail
// waiting and the backup reminder, and the list filled) for a user with 30
// items in the next seven days, next to the hand-written SQL that reads the
// same rows on the same connection.
//
//     tarvex_bench_inicio [banco.db | postgresql://...] [--benchmark_...]
//
// The database is the argument, else TARVEX_BENCH_DB, else
// /tmp/tarvex-bench.db (made by tarvex_gerador when missing). The clock is set
// to the day chosen below; the rows the bench adds are marked "Bench: início".
#include "app/paginainicial.h"
#include "data/dados.h"
#include "data/esquema.h"
#include "data/relogio.h"
#include "data/sessao.h"
#include "medida.h"
#include "store/values.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTreeWidget>

using namespace tvx;
using namespace tvx::store;
using tvx::bench::consume;
using tvx::bench::conta;
using tvx::bench::executa;
using tvx::bench::leTudo;
using tvx::bench::prepara;
using tvx::bench::Operation;

namespace {

constexpr int kItens = 30;
constexpr int kUsuario = 1;

QVariant data(Database &db, const QDate &d)
{
    return toStorage(db.engine(), ColType::Date, d);
}

int itensDaSemana(Database &db, int usuario, const QDate &hoje)
{
    QSqlQuery q = prepara(db, QStringLiteral("SELECT COUNT(*) FROM Agenda WHERE SeqUsuario = ? AND Tipo < 3 "
                                             "AND DataPautaPessoal BETWEEN ? AND ?"));
    q.addBindValue(usuario);
    q.addBindValue(data(db, hoje));
    q.addBindValue(data(db, hoje.addDays(7)));
    executa(q);
    return q.next() ? q.value(0).toInt() : 0;
}

// The synthetic office grows denser towards today (each user has hundreds
// of items this week), so the page is measured on the latest day, going
// back week by week, on which user 1 has at most 30 items in the next seven
// days; his week is topped up to 30.
QDate preparaDia(Database &db, const QDate &hoje)
{
    QDate dia = hoje;
    int itens = itensDaSemana(db, kUsuario, dia);
    while (itens > kItens && dia.year() > 1990) {
        dia = dia.addDays(-7);
        itens = itensDaSemana(db, kUsuario, dia);
    }
    Transaction tx(db);
    for (int i = itens; i < kItens; ++i)
        db.exec(QStringLiteral("INSERT INTO Agenda (SeqProcesso, Tipo, SeqUsuario, DataPautaPessoal, HoraPautaPessoal, "
                               "ObsPessoal, ControlarExecucao, JaExecutou) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {double(i * 977 % 90000 + 1), i % 3, kUsuario, data(db, dia.addDays(i % 8)),
                 toStorage(db.engine(), ColType::Time, QTime(9 + i % 9, 0)), QStringLiteral("Bench: início"), true,
                 false});
    tx.commit();
    return dia;
}

const QString kCampos = QStringLiteral(
    "SELECT A.SeqAgenda, A.SeqProcesso, A.SeqUsuario, A.Tipo, A.DataPautaPessoal, A.HoraPautaPessoal, A.ObsPessoal, "
    "A.Descricao, A.ControlarExecucao, A.JaExecutou, P.NroProcesso, U.Nome FROM Agenda A "
    "LEFT JOIN Processo P ON P.SeqProcesso = A.SeqProcesso LEFT JOIN Usuario U ON U.SeqUsuario = A.SeqUsuario ");

// The same rows read by hand: the week, the undone tasks, the mail waiting.
void paginaDireta(Database &db, int usuario, const QDate &hoje)
{
    QSqlQuery semana = prepara(db, kCampos + QStringLiteral("WHERE A.SeqUsuario = ? AND A.Tipo < 3 AND "
                                                            "A.DataPautaPessoal BETWEEN ? AND ? ORDER BY "
                                                            "A.DataPautaPessoal, A.HoraPautaPessoal, A.SeqAgenda"));
    semana.addBindValue(usuario);
    semana.addBindValue(data(db, hoje));
    semana.addBindValue(data(db, hoje.addDays(7)));
    consume(leTudo(semana));
    QSqlQuery vencidos = prepara(
        db, kCampos + QStringLiteral("WHERE A.SeqUsuario = ? AND A.DataPautaPessoal BETWEEN ? AND ? AND "
                                     "A.ControlarExecucao = ? AND (A.JaExecutou = ? OR A.JaExecutou IS NULL) AND "
                                     "(A.Tipo < 3 OR A.Tipo = 4) ORDER BY A.DataPautaPessoal, A.HoraPautaPessoal, "
                                     "A.SeqAgenda"));
    vencidos.addBindValue(usuario);
    vencidos.addBindValue(data(db, hoje.addDays(-kDiasVencidos)));
    vencidos.addBindValue(data(db, hoje.addDays(-1)));
    vencidos.addBindValue(true);
    vencidos.addBindValue(false);
    consume(leTudo(vencidos));
    QSqlQuery correio = prepara(db, QStringLiteral("SELECT COUNT(*) FROM Correio WHERE SeqDestino = ? AND "
                                                   "DataEnvio <= ? AND DataReceb IS NULL AND "
                                                   "(DelDestino = ? OR DelDestino IS NULL)"));
    correio.addBindValue(usuario);
    correio.addBindValue(data(db, hoje));
    correio.addBindValue(false);
    consume(leTudo(correio));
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
        const QString banco = tvx::bench::bancoDoBench(
            args, QStringLiteral("tarvex_bench_inicio [banco.db | postgresql://...] [--benchmark_...]"), true);
        if (banco.isEmpty())
            return 2;
        Database db(tarvexSchema());
        db.open(banco);
        const QDate hoje = preparaDia(db, QDate::currentDate());
        const int usuario = kUsuario;
        Relogio::fixar(QDateTime(hoje, QTime(10, 30)));
        TDados dados(db);
        Dados = &dados;
        Sessao->UsuarioAtual = usuario;
        Sessao->NomeUsuario = QStringLiteral("Bench");

        TPaginaInicial pagina(db);
        pagina.resize(1000, 600);
        pagina.Atualiza();
        out << "Agenda: " << conta(db, QStringLiteral("SELECT COUNT(*) FROM Agenda")) << ", usuário " << usuario
            << ": " << pagina.dados().hoje.size() + pagina.dados().proximos.size() << " itens em 7 dias, "
            << pagina.dados().vencidos.size() << " tarefas vencidas, dia " << hoje.toString(Qt::ISODate) << ", "
            << db.info().displayUrl() << Qt::endl;

        const QList<Operation> ops{
            {"página inicial", [&pagina] { pagina.Atualiza(); }, [&db, usuario, hoje] { paginaDireta(db, usuario, hoje); }},
            {"página inicial: só as leituras",
             [&db] { consume(LeInicio(db, Relogio::agoraCompleto(), false).vencidos.size()); },
             [&db, usuario, hoje] { paginaDireta(db, usuario, hoje); }},
        };
        tvx::bench::report(ops, tvx::bench::timeAll(ops));
        Dados = nullptr;
    } catch (const StoreError &e) {
        out << e.message() << Qt::endl << e.detail() << Qt::endl;
        return 1;
    }
    return 0;
}
