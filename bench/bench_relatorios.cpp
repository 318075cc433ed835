// Speed and memory of the long reports written to PDF on the synthetic
// office: the general process list (compact, every active process) and the
// list of the company clients (about 10 000 at scale 1.0), each laid out by
// the report engine straight into the file, next to raw QPainter drawing the
// same lines, from the same rows read by hand, into a QPdfWriter.
//
//     tarvex_bench_relatorios [banco.db | postgresql://...] [--benchmark_...]
//
// The database is the argument, else TARVEX_BENCH_DB, else
// /tmp/tarvex-bench.db (made by tarvex_gerador when missing). The bench adds,
// once, the Juridica row of each company client (telephone, contact,
// extension), which the generator does not write. After the times, each side
// of each report runs once more in a process of its own to read its peak
// memory (VmHWM), and the engine once more holding every page before writing
// the file, as a preview does: `tarvex_bench_relatorios --memoria N LADO banco`
// (LADO motor, guardando or cru).
#include "data/sessao.h"
#include "data/esquema.h"
#include "medida.h"
#include "reports/relatorios/rlclientes.h"
#include "reports/relatorios/rlprocessos.h"
#include "reports/engine/render.h"
#include "reports/relatorios/selecao.h"
#include "store/errors.h"
#include "store/values.h"
#include "ui/dialogos.h"
#include "ui/formato.h"

#include <QApplication>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

using namespace tvx;
using namespace tvx::store;
using tvx::bench::conta;
using tvx::bench::executa;
using tvx::bench::prepara;
using tvx::bench::Operation;

namespace {

void completaEscritorio(Database &db)
{
    if (conta(db, QStringLiteral("SELECT COUNT(*) FROM Juridica")) > 0)
        return;
    Transaction tx(db);
    db.exec(QStringLiteral("INSERT INTO Juridica (SeqPessoa, CGC, Fantasia, DDD, Fone1, Contato1, Ramal1) "
                           "SELECT SeqPessoa, '11.222.333/0001-81', Nome, '011', '3030-2020', 'Rui Lemos', "
                           "CASE WHEN SeqPessoa % 3 = 0 THEN '215' ELSE NULL END FROM Pessoa WHERE Juridica = ?"),
            {true});
    tx.commit();
}

// ---- the raw side -----------------------------------------------------------------------

// Pages drawn by hand in the report's geometry: A4, 10 mm margins, the
// office header on every page, the title on the first, the column headings,
// lines of fixed height and the footer with the page number.
class PaginasCruas {
public:
    PaginasCruas(const QString &arquivo, const QString &titulo, const QString &subtitulo,
                 const QList<QPair<QString, double>> &colunas, double alturaLinha)
        : m_writer(arquivo), m_titulo(titulo), m_subtitulo(subtitulo), m_colunas(colunas), m_altura(alturaLinha)
    {
        m_writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        m_painter.begin(&m_writer);
        m_ppmm = m_writer.resolution() / 25.4;
        cabecalho();
    }
    ~PaginasCruas()
    {
        rodape();
        m_painter.end();
    }

    // Room for one more line, on a new page when this one is full.
    double linha()
    {
        if (m_y + m_altura > kCorpoFim) {
            rodape();
            m_writer.newPage();
            cabecalho();
        }
        const double y = m_y;
        m_y += m_altura;
        return y;
    }
    void texto(double x, double y, double w, double h, const QString &t, const QFont &f, int flags = Qt::AlignLeft | Qt::AlignVCenter)
    {
        m_painter.setFont(f);
        m_painter.drawText(QRectF((kMargem + x) * m_ppmm, y * m_ppmm, w * m_ppmm, h * m_ppmm), flags, t);
    }
    void traco(double y)
    {
        m_painter.drawLine(QLineF(kMargem * m_ppmm, y * m_ppmm, (kMargem + kLargura) * m_ppmm, y * m_ppmm));
    }
    int paginas() const { return m_pagina; }

private:
    static constexpr double kMargem = 10, kLargura = 190, kCorpoFim = 287 - 15;

    void cabecalho()
    {
        ++m_pagina;
        m_y = kMargem;
        texto(2, m_y, kLargura - 4, 7, QStringLiteral("Escritório"), QFont(QStringLiteral("Arial"), 14, QFont::Bold));
        traco(m_y + 22);
        m_y += 24;
        if (m_pagina == 1) {
            texto(0, m_y + 1, kLargura, 8, m_titulo, QFont(QStringLiteral("Arial"), 12, QFont::Bold), Qt::AlignCenter);
            if (m_subtitulo.isEmpty()) {
                m_y += 10;
            } else {
                texto(0, m_y + 8, kLargura, 4.5, m_subtitulo, kFonteValor);
                m_y += 12.5;
            }
        }
        for (qsizetype i = 0; i < m_colunas.size(); ++i) {
            const double fim = i + 1 < m_colunas.size() ? m_colunas.at(i + 1).second : kLargura;
            texto(m_colunas.at(i).second, m_y, fim - m_colunas.at(i).second - 1, 4.5, m_colunas.at(i).first, kFonteRotulo);
        }
        traco(m_y + 5.5);
        m_y += 6;
    }
    void rodape()
    {
        const double y = kCorpoFim;
        traco(y + 0.5);
        const QFont oito(QStringLiteral("Arial"), 8), sete(QStringLiteral("Arial"), 7);
        texto(0, y + 1.5, kLargura, 4.5, QStringLiteral(" -  -  - "), oito, Qt::AlignCenter);
        texto(0, y + 10.5, 50, 4, DataCurta(QDate::currentDate()), sete);
        texto(kLargura - 50, y + 10.5, 50, 4, QStringLiteral("Página %1").arg(m_pagina), sete,
              Qt::AlignRight | Qt::AlignVCenter);
    }

    QPdfWriter m_writer;
    QPainter m_painter;
    QString m_titulo, m_subtitulo;
    QList<QPair<QString, double>> m_colunas;
    double m_altura, m_ppmm = 1, m_y = 0;
    int m_pagina = 0;
};

QString texto(const QSqlQuery &q, int coluna)
{
    return q.value(coluna).toString();
}

int processosCrus(Database &db, const QString &arquivo)
{
    QSqlQuery q = prepara(db, SqlProcessos(FiltroProcessos()));
    q.bindValue(QStringLiteral(":MarcaCabeca"), QStringLiteral("ü"));
    q.bindValue(QStringLiteral(":Morto"), false);
    executa(q);
    const QSqlRecord r = q.record();
    const int nro = r.indexOf(QStringLiteral("NroProcesso")), pasta = r.indexOf(QStringLiteral("Pasta")),
              cliente = r.indexOf(QStringLiteral("NomeCliente")), nclientes = r.indexOf(QStringLiteral("NClientes")),
              contraria = r.indexOf(QStringLiteral("NomeContraria")), distrib = r.indexOf(QStringLiteral("Distribuida")),
              autor = r.indexOf(QStringLiteral("Autor")), morto = r.indexOf(QStringLiteral("Morto"));
    PaginasCruas p(arquivo, QStringLiteral("Relação Geral de Processos - Resumida"), QStringLiteral("Processos ativos"),
                   {{"Processo", 0}, {"Pasta", 38}, {"Cliente", 58}, {"Parte contrária", 106}, {"Distrib.", 148},
                    {"Parte", 166}, {"Arq.", 178}},
                   kLinha);
    int linhas = 0;
    while (q.next()) {
        const double y = p.linha();
        p.texto(0, y, 37, kLinha, texto(q, nro), kFonteValor);
        p.texto(38, y, 19, kLinha, texto(q, pasta), kFonteValor);
        p.texto(58, y, 47, kLinha, LegendaCliente(texto(q, cliente), q.value(nclientes).toInt()), kFonteValor);
        p.texto(106, y, 41, kLinha, texto(q, contraria), kFonteValor);
        p.texto(148, y, 17, kLinha, DataCurta(fromStorage(ColType::Date, q.value(distrib)).toDate()),
                kFonteValor);
        p.texto(166, y, 11, kLinha, AutorReu(q.value(autor).toBool()), kFonteValor);
        p.texto(178, y, 12, kLinha, SimNao(q.value(morto).toBool()), kFonteValor);
        ++linhas;
    }
    p.texto(0, p.linha() + 2, 80, kLinha, QStringLiteral("Total de processos: %1").arg(linhas), kFonteRotulo);
    return p.paginas();
}

int clientesCrus(Database &db, const QString &arquivo)
{
    FiltroClientes c;
    c.juridica = 1;
    QSqlQuery q = prepara(db, SqlClientes(c));
    q.bindValue(QStringLiteral(":Juridica"), true);
    executa(q);
    const QSqlRecord r = q.record();
    auto col = [&r](const char *nome) { return r.indexOf(QLatin1String(nome)); };
    const int nome = col("Nome"), pasta = col("PastaCliente"), ender = col("Endereco"), cidade = col("Cidade"),
              uf = col("UF"), cep = col("CEP"), pais = col("Pais"), ddd = col("DDDJuridica"), fone = col("Fone1Juridica"),
              contato = col("Contato1"), ramal = col("Ramal1");
    PaginasCruas p(arquivo, QStringLiteral("Relação de Clientes - Pessoas Jurídicas"), {},
                   {{"Nome", 0}, {"Pasta", 90}, {"Endereço", 110}}, 3 * kLinha + 1);
    const QString dois = QStringLiteral("  ");
    int linhas = 0;
    while (q.next()) {
        const double y = p.linha();
        p.texto(0, y, 89, kLinha, texto(q, nome), kFonteRotulo);
        p.texto(90, y, 19, kLinha, texto(q, pasta), kFonteValor);
        p.texto(110, y, 80, kLinha, texto(q, ender), kFonteValor);
        p.texto(110, y + kLinha, 80, kLinha,
                texto(q, cidade) + dois + texto(q, uf) + dois + texto(q, cep) + dois + texto(q, pais), kFonteValor);
        p.texto(0, y + kLinha, 11, kLinha, QStringLiteral("Fones:"), kFonteRotulo);
        p.texto(11, y + kLinha, 60, kLinha, texto(q, ddd) + dois + texto(q, fone), kFonteValor);
        p.texto(0, y + 2 * kLinha, 14, kLinha, QStringLiteral("Contato:"), kFonteRotulo);
        p.texto(14, y + 2 * kLinha, 50, kLinha, texto(q, contato), kFonteValor);
        if (!texto(q, ramal).isEmpty())
            p.texto(66, y + 2 * kLinha, 11, kLinha, QStringLiteral("Ramal:"), kFonteRotulo);
        p.texto(77, y + 2 * kLinha, 20, kLinha, texto(q, ramal), kFonteValor);
        p.traco(y + 3 * kLinha + 0.5);
        ++linhas;
    }
    p.texto(0, p.linha() + 2, 80, kLinha, QStringLiteral("Total de clientes: %1").arg(linhas), kFonteRotulo);
    return p.paginas();
}

// ---- the engine's side ------------------------------------------------------------------

DialogosRoteiro g_dialogos; // "Relatório salvo em ..." answered, nothing opened

struct Relatorio {
    QString nome;
    std::function<std::unique_ptr<TFRlBase>(Database &)> cria; // runs the selection
    std::function<int(Database &, const QString &)> cru;
};

const QList<Relatorio> &relatorios()
{
    static const QList<Relatorio> r{
        {QStringLiteral("processos ativos em PDF"),
         [](Database &db) { return std::make_unique<TFRlProc6>(db, FiltroProcessos()); }, processosCrus},
        {QStringLiteral("clientes PJ em PDF"), [](Database &db) { return std::make_unique<TFRlCli2>(db, 1); },
         clientesCrus},
    };
    return r;
}

// The program's way: the report laid out page by page into the file.
void emPdf(Database &db, const Relatorio &r, const QString &arquivo)
{
    auto rel = r.cria(db);
    g_dialogos.limpa();
    g_dialogos.responde(Resposta::Nao);
    rel->SalvaPdf(arquivo);
}

qint64 statusKb(const char *campo)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QString s = QString::fromLatin1(f.readAll());
    const auto m = QRegularExpression(QLatin1String(campo) + QStringLiteral(R"(:\s*(\d+) kB)")).match(s);
    return m.hasMatch() ? m.captured(1).toLongLong() : -1;
}

int paginasDoPdf(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return int(QString::fromLatin1(f.readAll()).count(QRegularExpression(QStringLiteral(R"(/Type\s*/Page[^s])"))));
}

// One side of one report, once, in this process: prints the resident
// memory before, the peak after, and the pages written.
int medeMemoria(Database &db, int qual, const QString &lado)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("m.pdf"));
    const qint64 antes = statusKb("VmRSS");
    const Relatorio &r = relatorios().at(qual);
    if (lado == QLatin1String("motor"))
        emPdf(db, r, arquivo);
    else if (lado == QLatin1String("guardando")) // every page held before the file is written, as a preview does
        report::writePdf(r.cria(db)->GeraPaginas(), arquivo);
    else
        r.cru(db, arquivo);
    tvx::bench::saida() << "antes " << antes << " pico " << statusKb("VmHWM") << " paginas " << paginasDoPdf(arquivo)
                        << " bytes " << QFile(arquivo).size() << Qt::endl;
    return 0;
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
    instalaDialogos(&g_dialogos);
    Sessao->Supervisor = true;
    Sessao->OutrasAreas = true;
    try {
        if (args.value(0) == QLatin1String("--memoria") && args.size() == 4) {
            Database db(tarvexSchema());
            db.open(args.at(3));
            return medeMemoria(db, args.at(1).toInt(), args.at(2));
        }
        const QString banco = tvx::bench::bancoDoBench(
            args, QStringLiteral("tarvex_bench_relatorios [banco.db | postgresql://...] [--benchmark_...]"), true);
        if (banco.isEmpty())
            return 2;
        Database db(tarvexSchema());
        db.open(banco);
        completaEscritorio(db);
        out << "Processos ativos: "
            << conta(db, QStringLiteral("SELECT COUNT(*) FROM Processo WHERE Morto IS NULL OR NOT Morto")) << " de "
            << conta(db, QStringLiteral("SELECT COUNT(*) FROM Processo")) << ", clientes PJ: "
            << conta(db, QStringLiteral("SELECT COUNT(*) FROM Pessoa WHERE Juridica")) << ", "
            << db.info().displayUrl() << Qt::endl;

        QTemporaryDir pasta;
        QList<Operation> ops;
        for (const Relatorio &r : relatorios()) {
            const QString motor = pasta.filePath(r.nome + QStringLiteral(" motor.pdf")),
                          cru = pasta.filePath(r.nome + QStringLiteral(" cru.pdf"));
            ops.append({r.nome, [&db, &r, motor] { emPdf(db, r, motor); }, [&db, &r, cru] { r.cru(db, cru); }});
        }
        tvx::bench::report(ops, tvx::bench::timeAll(ops), 2, 1e9);

        // Memory, each side of each report in a process of its own.
        out << Qt::endl << "Memória (kB; VmRSS antes, VmHWM no fim, páginas do PDF):" << Qt::endl;
        for (int i = 0; i < relatorios().size(); ++i)
            for (const QString lado : {QStringLiteral("motor"), QStringLiteral("guardando"), QStringLiteral("cru")}) {
                QProcess p;
                p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--memoria"), QString::number(i), lado, banco});
                p.waitForFinished(-1);
                out << QStringLiteral("%1 %2 ").arg(relatorios().at(i).nome, -28).arg(lado, -9)
                    << QString::fromUtf8(p.readAllStandardOutput()).trimmed() << Qt::endl;
            }
    } catch (const StoreError &e) {
        out << e.message() << Qt::endl << e.detail() << Qt::endl;
        return 1;
    }
    return 0;
}
