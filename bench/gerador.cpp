// Fills an empty database with a synthetic office for the benchmarks:
// clients (Pessoa), processes (Processo) with their clients (ProcAux),
// progress entries and diary annotations (Agenda), about ten per process,
// and the finance rows: indices with their figures, lawyers, account entries
// (Lancamen) and fees (Honora).
//
//     tarvex_gerador sqlite:/tmp/office.db [--escala 1.0]
//
// At scale 1.0: 100 000 processes, 1 000 000 Agenda rows, 50 000 clients,
// 200 000 account entries and 100 000 fees.
// Rows go in through prepared statements in large transactions; the openings
// would take hours for a million rows. The random sequence is fixed, so two
// runs at the same scale give the same office (dates follow today's date).
#include "data/esquema.h"
#include "store/collation.h"
#include "store/database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <cmath>
#include <random>
#include <vector>

using namespace tvx::store;
using tvx::tarvexSchema;

namespace {

QTextStream out(stdout);

const QStringList kNomesM = {
    "José", "João", "Antônio", "Francisco", "Carlos", "Paulo", "Pedro", "Lucas", "Luís", "Marcos",
    "Fábio", "Sérgio", "Aurélio", "Rogério", "Otávio", "Hélio", "Álvaro", "Vinícius", "Caio", "Édson",
    "Joaquim", "Inácio",
};
const QStringList kNomesF = {
    "Ana", "Maria", "Luíza", "Márcia", "Letícia", "Júlia", "Cláudia", "Vitória", "Inês", "Débora",
    "Fátima", "Mônica", "Célia", "Ângela", "Beatriz", "Raquel", "Tânia", "Irene", "Sônia", "Conceição",
};
const QStringList kSobrenomes = {
    "Silva", "Santos", "Oliveira", "Souza", "Araújo", "Conceição", "Gonçalves", "Pereira", "Lima",
    "Ferreira", "Rodrigues", "Almeida", "Nascimento", "Carvalho", "Gomes", "Martins", "Ribeiro",
    "Simões", "Magalhães", "Brandão", "Falcão", "Patrício", "Assunção", "Guimarães", "Lemos",
    "Peçanha", "Mendonça", "Cardoso", "Damião", "Estêvão", "Romão", "Sampaio", "Teixeira", "Vieira",
};
const QStringList kEmpresas = {
    "Comércio de Alimentos %1 Ltda", "Construtora %1 S.A.", "Transportes %1 e Filhos Ltda",
    "Indústria Metalúrgica %1", "Advocacia %1 e Associados", "Padaria %1 Ltda",
    "Auto Peças %1 Eireli", "Clínica Médica %1",
};
const QList<QPair<QString, QString>> kCidades = {
    {"São Paulo", "SP"}, {"Campinas", "SP"}, {"Ribeirão Preto", "SP"}, {"Rio de Janeiro", "RJ"},
    {"Belo Horizonte", "MG"}, {"Curitiba", "PR"}, {"Porto Alegre", "RS"}, {"Salvador", "BA"},
    {"Recife", "PE"}, {"Fortaleza", "CE"}, {"Goiânia", "GO"}, {"Florianópolis", "SC"},
    {"Vitória", "ES"}, {"Brasília", "DF"}, {"Belém", "PA"}, {"São Luís", "MA"}, {"João Pessoa", "PB"},
};
const QStringList kRuas = {"Rua das Acácias", "Avenida Paulista", "Rua São Bento", "Praça da Sé",
                           "Rua Barão de Itapetininga", "Avenida Brasil", "Rua Conselheiro Crispiniano"};
const QStringList kAndamentos = {
    "Juntada de petição", "Publicação de despacho", "Conclusos para decisão", "Sentença publicada",
    "Recurso de apelação interposto", "Citação do réu", "Intimação das partes", "Cálculo de liquidação",
    "Expedição de alvará", "Perícia agendada", "Audiência de conciliação", "Prazo para contestação",
};
const QStringList kPessoais = {"Ligar para o cliente", "Reunião no escritório", "Dia indisponível",
                               "Lembrete: renovar procuração", "Pagar custas", "Levar documentos ao cartório"};

const QStringList kLancamentos = {"Honorários contratuais", "Custas iniciais", "Depósito recursal", "Perícia",
                                  "Cópias e autenticações", "Diligência do oficial", "Adiantamento do cliente",
                                  "Acordo recebido", "Alvará levantado", "Taxa judiciária"};
const QStringList kTarefas = {"Petição inicial", "Audiência de conciliação", "Contestação", "Recurso de apelação",
                              "Reunião com o cliente", "Memoriais", "Cálculos de liquidação", "Sustentação oral"};
const QStringList kAdvogados = {"Ana Beatriz Lemos", "Bruno Falcão", "Cláudia Simões", "Édson Magalhães",
                                "Fátima Guimarães", "Júlio Peçanha", "Márcia Brandão", "Otávio Assunção"};
constexpr int kIpca = 1, kCdi = 2;

std::mt19937 rng(20240611);

int sorteio(int lo, int hi) // inclusive
{
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}

bool chance(double p)
{
    return std::uniform_real_distribution<double>(0, 1)(rng) < p;
}

const QString &umDe(const QStringList &list)
{
    return list.at(sorteio(0, int(list.size()) - 1));
}

// One prepared INSERT; each value is converted for the engine by its column's
// type, and the store's sort key goes with each text that has one.
class Insercao {
public:
    Insercao(Database &db, const QString &table, const QStringList &columns) : m_db(db)
    {
        const TableDef &def = db.tableDef(table);
        QStringList names = columns, marks;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const ColumnDef &c = *def.column(columns.at(i));
            m_types << c.type;
            if (def.hasSortKey(c)) {
                m_keyed << int(i);
                names << sortKeyColumn(c.name);
            }
        }
        for (qsizetype i = 0; i < names.size(); ++i)
            marks << QStringLiteral("?");
        m_query = db.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
    }

    void operator()(const QVariantList &values)
    {
        for (qsizetype i = 0; i < values.size(); ++i)
            m_query.bindValue(int(i), toStorage(m_db.engine(), m_types.at(i), values.at(i)));
        for (qsizetype j = 0; j < m_keyed.size(); ++j) {
            const QString key = orderKey(values.at(m_keyed.at(j)).toString());
            m_query.bindValue(int(values.size() + j), toStorage(m_db.engine(), ColType::Text,
                                                                key.isEmpty() ? QVariant() : QVariant(key)));
        }
        m_db.execPrepared(m_query);
    }

private:
    Database &m_db;
    QSqlQuery m_query;
    QList<ColType> m_types;
    QList<int> m_keyed; // values whose sort key is written too
};

// Runs makeRow(i) for i in [0, count), committing every few thousand rows
// and printing progress at each tenth of the big tables.
template <typename Fn> void emLotes(Database &db, const QString &what, qint64 count, Fn makeRow)
{
    constexpr qint64 kLote = 20000;
    QElapsedTimer clock;
    clock.start();
    const qint64 step = count >= 100000 ? count / 10 : count;
    qint64 nextReport = step;
    db.begin();
    for (qint64 i = 0; i < count; ++i) {
        makeRow(i);
        if ((i + 1) % kLote == 0) {
            db.commit();
            db.begin();
        }
        if (i + 1 == nextReport && i + 1 < count) {
            out << QStringLiteral("  %1: %2 de %3 (%4 s)").arg(what).arg(i + 1).arg(count).arg(clock.elapsed() / 1000.0, 0, 'f', 1)
                << Qt::endl;
            nextReport += step;
        }
    }
    db.commit();
    out << QStringLiteral("%1: %2 registros em %3 s").arg(what).arg(count).arg(clock.elapsed() / 1000.0, 0, 'f', 1)
        << Qt::endl;
}

QString nomePessoa(bool juridica)
{
    if (juridica)
        return umDe(kEmpresas).arg(umDe(kSobrenomes));
    const QStringList &nomes = chance(0.5) ? kNomesM : kNomesF;
    QString nome = umDe(nomes);
    if (chance(0.4))
        nome += QLatin1Char(' ') + umDe(nomes);
    nome += QLatin1Char(' ') + umDe(kSobrenomes);
    if (chance(0.7))
        nome += QLatin1Char(' ') + umDe(kSobrenomes);
    return nome;
}

// A number in the national format NNNNNNN-DD.AAAA.J.TR.OOOO.
QString nroProcesso(int seq, QDate distribuida)
{
    return QStringLiteral("%1-%2.%3.8.26.%4")
        .arg(seq, 7, 10, QLatin1Char('0'))
        .arg(sorteio(0, 99), 2, 10, QLatin1Char('0'))
        .arg(distribuida.year())
        .arg(sorteio(1, 999), 4, 10, QLatin1Char('0'));
}

int escalado(double escala, int base)
{
    return std::max(1, int(std::lround(base * escala)));
}

// The finance rows: two indices with their figures, eight lawyers with an
// hourly rate, account entries and fees. One client gets a long account (the
// statement the benches print) and another a screenful of entries (the
// account the benches open); the rest spread over every client.
void gerarFinanceiro(Database &db, double escala, int nPessoas, int nProcessos,
                     const std::vector<std::vector<int>> &processosDoCliente)
{
    const int nLanc = escalado(escala, 200000);
    const int nHonora = escalado(escala, 100000);
    const QDate hoje = QDate::currentDate();
    const QDate inicioMensal = hoje.addYears(-10), inicioDiario = hoje.addYears(-2);

    Insercao indice(db, "Indice", {"SeqIndice", "Descricao", "Diario", "Percentual"});
    Insercao mensal(db, "IndiceM", {"SeqIndice", "Ano", "Mes", "Correcao"});
    Insercao diaria(db, "IndiceD", {"SeqIndice", "Data", "Correcao"});
    emLotes(db, "Indice, IndiceM e IndiceD", 1, [&](qint64) {
        indice({kIpca, "IPCA", "N", "S"});
        indice({kCdi, "CDI", "S", "S"});
        for (QDate m(inicioMensal.year(), inicioMensal.month(), 1); m <= hoje; m = m.addMonths(1))
            mensal({kIpca, m.year(), m.month(), sorteio(-10, 120) / 100.0});
        for (QDate d = inicioDiario; d <= hoje; d = d.addDays(1))
            diaria({kCdi, d, sorteio(30, 50) / 1000.0});
    });

    // Lawyers 1 to 8, the users the processes and diaries already name.
    Insercao usuario(db, "Usuario", {"SeqUsuario", "Nome", "Honorarios"});
    emLotes(db, "Usuario", kAdvogados.size(), [&](qint64 i) {
        usuario({int(i + 1), kAdvogados.at(i), double(sorteio(8, 40) * 10)});
    });

    // Clients 1 and 2 hold the long account and the screenful.
    const int nExtrato = std::min(10000, nLanc / 2), nConta = std::min(500, nLanc / 4);
    const int cincoAnos = int(hoje.addYears(-5).daysTo(hoje));
    Insercao lancamento(db, "Lancamen", {"SeqPessoa", "SeqProcesso", "SeqIndice", "Data", "Discriminacao", "Valor",
                                          "Lancamento"});
    emLotes(db, "Lancamen", nLanc, [&](qint64 i) {
        const int cliente = i < nExtrato ? 1 : i < nExtrato + nConta ? 2 : sorteio(1, nPessoas);
        const std::vector<int> &seus = processosDoCliente[cliente - 1];
        const int processo = seus.empty() ? sorteio(1, nProcessos) : seus[sorteio(0, int(seus.size()) - 1)];
        const QDate data = hoje.addDays(-sorteio(0, cincoAnos));
        // Most entries are not corrected; a quarter follow the monthly index
        // and a few recent ones the daily one.
        const int r = sorteio(1, 100);
        const int seqIndice = r <= 70 ? 0 : r <= 95 || data < inicioDiario ? kIpca : kCdi;
        lancamento({double(cliente), double(processo), double(seqIndice), data, umDe(kLancamentos),
                    sorteio(1000, 500000) / 100.0, chance(0.5)});
    });

    Insercao honorario(db, "Honora", {"SeqUsuario", "SeqProcesso", "Data", "Tipo", "Valor", "Percentual", "HoraInic",
                                      "HoraFim", "Historico"});
    emLotes(db, "Honora", nHonora, [&](qint64) {
        const int tipo = sorteio(0, 2);
        const QTime inicio = tipo == 2 ? QTime(sorteio(8, 15), sorteio(0, 3) * 15) : QTime(0, 0);
        const QTime fim = tipo == 2 ? inicio.addSecs(sorteio(1, 12) * 15 * 60) : QTime(0, 0);
        honorario({sorteio(1, int(kAdvogados.size())), double(sorteio(1, nProcessos)), hoje.addDays(-sorteio(0, cincoAnos)),
                   tipo, tipo == 0 ? sorteio(100, 5000) * 1.0 : 0.0, tipo == 1 ? sorteio(5, 200) / 10.0 : 0.0, inicio,
                   fim, umDe(kTarefas)});
    });
}

void gerar(Database &db, double escala)
{
    db.setKeepsSortKeysOfPlainWrites(false); // Insercao writes them
    const int nPessoas = escalado(escala, 50000);
    const int nProcessos = escalado(escala, 100000);
    const int nAgenda = escalado(escala, 1000000);
    const int nContras = escalado(escala, 100000);
    const QDate hoje = QDate::currentDate();
    const int dezAnos = int(hoje.addYears(-10).daysTo(hoje));

    Insercao procedim(db, "Procedim", {"SeqProcedimento", "Descricao"});
    emLotes(db, "Procedim", kAndamentos.size(), [&](qint64 i) { procedim({int(i + 1), kAndamentos.at(i)}); });

    QStringList nomes; // by SeqPessoa - 1, for the processes' party names
    Insercao pessoa(db, "Pessoa", {"SeqPessoa", "Nome", "Juridica", "Pasta", "DataEntrada", "Endereco", "Cidade",
                                   "UF", "CEP", "Pais", "EMail", "CorrespResid"});
    emLotes(db, "Pessoa", nPessoas, [&](qint64 i) {
        const bool juridica = chance(0.2);
        const auto &cidade = kCidades.at(sorteio(0, int(kCidades.size()) - 1));
        nomes << nomePessoa(juridica);
        pessoa({double(i + 1), nomes.last(), juridica, QStringLiteral("C%1").arg(i + 1, 6, 10, QLatin1Char('0')),
                hoje.addDays(-sorteio(0, dezAnos)),
                QStringLiteral("%1, %2").arg(umDe(kRuas)).arg(sorteio(1, 3000)), cidade.first, cidade.second,
                QStringLiteral("%1-%2").arg(sorteio(1000, 99999), 5, 10, QLatin1Char('0')).arg(sorteio(0, 999), 3, 10, QLatin1Char('0')),
                "Brasil", chance(0.6) ? QVariant(QStringLiteral("cliente%1@exemplo.com.br").arg(i + 1)) : QVariant(),
                chance(0.8)});
    });

    std::vector<QDate> distribuidas(nProcessos);
    std::vector<std::vector<int>> processosDoCliente(nPessoas);
    Insercao processo(db, "Processo", {"SeqProcesso", "NroProcesso", "Pasta", "Distribuida", "Autor", "AutorReu",
                                       "Contato", "Morto", "ValorCausa", "SeqUsuario", "SeqArea", "SeqNatureza"});
    Insercao procAux(db, "ProcAux", {"SeqProcesso", "SeqPessoa", "Cabeca", "NroProcesso", "Morto"});
    emLotes(db, "Processo e ProcAux", nProcessos, [&](qint64 i) {
        const QDate distribuida = hoje.addDays(-sorteio(0, dezAnos));
        distribuidas[i] = distribuida;
        const QString nro = nroProcesso(int(i + 1), distribuida);
        const bool morto = chance(0.15);
        const int cliente = sorteio(1, nPessoas);
        processo({double(i + 1), nro, QStringLiteral("P%1").arg(i + 1, 6, 10, QLatin1Char('0')), distribuida,
                  chance(0.6), nomePessoa(chance(0.3)), nomes.at(cliente - 1), morto,
                  std::round(std::uniform_real_distribution<double>(500, 500000)(rng)), sorteio(1, 8), sorteio(1, 6),
                  sorteio(1, 12)});
        procAux({double(i + 1), double(cliente), "S", nro, morto});
        processosDoCliente[cliente - 1].push_back(int(i + 1));
        if (nPessoas > 1 && chance(0.25)) // a second client on some processes
            procAux({double(i + 1), double(cliente % nPessoas + 1), "N", nro, morto});
    });

    // Entries of process p come in a run of 4 to 15 rows; whatever the runs
    // leave of the total goes to personal annotations without a process.
    Insercao agenda(db, "Agenda", {"SeqProcesso", "SeqProcedi", "DataAndam", "HoraAndam", "Descricao", "Tipo",
                                   "SeqUsuario", "DataPautaPessoal", "HoraPautaPessoal", "AvisarAntes",
                                   "ControlarExecucao", "JaExecutou"});
    int proc = 0, restantes = 0;
    emLotes(db, "Agenda", nAgenda, [&](qint64) {
        if (restantes == 0 && proc < nProcessos) {
            ++proc;
            restantes = sorteio(4, 15);
        }
        const QTime hora(sorteio(8, 18), sorteio(0, 11) * 5);
        if (restantes > 0) {
            --restantes;
            const QDate distribuida = distribuidas[proc - 1];
            const QDate data = distribuida.addDays(sorteio(0, int(distribuida.daysTo(hoje))));
            // 0 hearing, 1 deadline, 2 appointment go to a diary; 3 is a plain progress entry.
            const int r = sorteio(1, 100);
            const int tipo = r <= 8 ? 0 : r <= 23 ? 1 : r <= 30 ? 2 : 3;
            const bool pauta = tipo < 3;
            const int procedi = sorteio(1, int(kAndamentos.size()));
            agenda({double(proc), procedi, data, hora, kAndamentos.at(procedi - 1), tipo, sorteio(1, 8),
                    pauta ? QVariant(data.addDays(sorteio(0, 30))) : QVariant(), pauta ? QVariant(hora) : QVariant(),
                    pauta && chance(0.5), pauta, pauta && chance(0.7)});
        } else {
            // 4 personal annotation, 5 day not available, 6 free note.
            const int r = sorteio(1, 10);
            const int tipo = r <= 6 ? 4 : r <= 7 ? 5 : 6;
            const QDate data = hoje.addDays(sorteio(-dezAnos, 60));
            agenda({QVariant(), QVariant(), data, hora, umDe(kPessoais), tipo, sorteio(1, 8), data, hora, false, false,
                    chance(0.5)});
        }
    });

    // Opposing parties, a catalog as large as an old office's, whose blank
    // row came last: start-up must find it through the name's index.
    db.exec(QStringLiteral("DELETE FROM contra"));
    Insercao contra(db, "contra", {"Nome", "Cidade", "UF"});
    emLotes(db, "contra", nContras, [&](qint64) {
        const auto &cidade = kCidades.at(sorteio(0, int(kCidades.size()) - 1));
        contra({nomePessoa(chance(0.4)), cidade.first, cidade.second});
    });
    contra({QVariant(), QVariant(), QVariant()});

    gerarFinanceiro(db, escala, nPessoas, nProcessos, processosDoCliente);

    // The counters hold the last identifier issued.
    db.exec(QStringLiteral("UPDATE IDPessoa SET NextID = ?"), {double(nPessoas)});
    db.exec(QStringLiteral("UPDATE IDProcesso SET NextID = ?"), {double(nProcessos)});
    db.exec(QStringLiteral("UPDATE ProxIndice SET ProxInd = ?"), {double(kCdi)});
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    double escala = 1.0;
    const qsizetype e = args.indexOf(QStringLiteral("--escala"));
    if (e >= 0 && e + 1 < args.size()) {
        bool ok = false;
        escala = args.at(e + 1).toDouble(&ok);
        if (!ok || escala <= 0) {
            out << "Escala inválida: " << args.at(e + 1) << Qt::endl;
            return 2;
        }
        args.remove(e, 2);
    }
    if (args.size() != 1) {
        out << "Uso: tarvex_gerador sqlite:/caminho/escritorio.db [--escala 1.0]" << Qt::endl;
        return 2;
    }

    QElapsedTimer clock;
    clock.start();
    try {
        Database db(tarvexSchema());
        db.open(args.first());
        db.createOrUpgrade();
        if (db.exec(QStringLiteral("SELECT 1 FROM Processo LIMIT 1")).next()) {
            out << "O banco " << db.info().displayUrl() << " já tem processos; use um banco vazio." << Qt::endl;
            return 1;
        }
        if (db.engine() == Engine::SQLite) // a big page cache keeps the index inserts off the disk
            db.exec(QStringLiteral("PRAGMA cache_size = -262144"));
        out << "Gerando escritório na escala " << escala << " em " << db.info().displayUrl() << Qt::endl;
        gerar(db, escala);
        if (db.engine() == Engine::SQLite) // leave one self-contained file
            db.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        else // the planner's statistics and the visibility map, as a server keeps them
            db.exec(QStringLiteral("VACUUM ANALYZE"));
    } catch (const StoreError &error) {
        out << error.message() << Qt::endl << error.detail() << Qt::endl;
        return 1;
    }
    out << QStringLiteral("Pronto em %1 s.").arg(clock.elapsed() / 1000.0, 0, 'f', 1) << Qt::endl;
    return 0;
}
