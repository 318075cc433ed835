// The CSV reader, the import of clients and processes (checks, writing in
// one transaction, cancelling), the export of a list and its import back,
// and the import dialog, on both engines.
#include "data/brancos.h"
#include "escritorio.h"
#include "exchange/csv.h"
#include "exchange/fmimportacao.h"
#include "exchange/importacao.h"
#include "reports/engine/tabela.h"
#include "reports/frame/destino.h"
#include "reports/frame/grupoopcoes.h"
#include "reports/frame/relatorio.h"
#include "store/query.h"
#include "ui/exportacao.h"
#include "ui/gradetabela.h"
#include "ui/tela.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QComboBox>
#include <QLabel>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace tvx;
using namespace tvx::test;
using namespace Qt::StringLiterals;

// Tests run as one Qt Test suite, repeated on each database engine by runOnEngines in main, with
// csv::Codificacao registered so data rows can carry it through QFETCH. Each test gets a new
// EscritorioDeTeste from init and loses it in cleanup, so tests share no rows, while m_dialogos
// and m_dir live for the whole suite. Most tests follow the order carrega, valida,
// defineCriarCatalogos, grava that the importa helper wraps. Results are checked through the
// refusal list, gravados, resumo, row counts, audit rows and the text dumps made by linhas.
Q_DECLARE_METATYPE(tvx::csv::Codificacao)

namespace {

// Joins each refused line's number and reason as "number: reason", so one string can be matched
// against both at once.
QStringList recusas(const Importacao &imp)
{
    QStringList r;
    for (const LinhaRecusada &l : imp.recusadas())
        r << QStringLiteral("%1: %2").arg(l.linha).arg(l.motivo);
    return r;
}

// Every refusal holds its expected piece, in line order.
void confereRecusas(const Importacao &imp, const QStringList &esperadas)
{
    // The size check comes first, so a missing or extra refusal fails before any text is compared;
    // contains lets an expected entry be just the start of the reason, such as "(dígito
    // verificador".
    const QStringList r = recusas(imp);
    QCOMPARE(r.size(), esperadas.size());
    for (int i = 0; i < r.size(); ++i)
        QVERIFY2(r.at(i).contains(esperadas.at(i)), qPrintable(r.at(i) + u" <> "_s + esperadas.at(i)));
}

// Dumps each row of the query as its fields joined by '|'. Dates are written dd/MM/yyyy, so the
// expected text does not depend on how an engine returns a date. Every other value goes through
// QVariant::toString, so a null field shows as an empty cell and a boolean as "true" or "false".
QStringList linhas(Database &db, const QString &sql)
{
    store::Query q(db, sql);
    QStringList saida;
    for (q.open(); !q.eof(); q.next()) {
        QStringList celulas;
        for (int c = 0; c < q.fieldNames().size(); ++c) {
            const QVariant v = q.value(c);
            celulas << (v.typeId() == QMetaType::QDate ? v.toDate().toString(u"dd/MM/yyyy"_s) : v.toString());
        }
        saida << celulas.join(u"|"_s);
    }
    return saida;
}

// Three valid clients: a CPF with its mask, a CPF without it and with a lowercase UF, and a
// company with a CGC. Several tests load it first as the existing register; Ana Souza's CPF is the
// one "já cadastrado" collides with.
const QString kClientes = u"Nome;CPF/CGC;Cidade;UF\n"
                          "Ana Souza;123.456.789-09;Campinas;SP\n"
                          "Bruno Lima;52998224725;Santos;sp\n"
                          "Construtora Alfa Ltda;11.222.333/0001-81;Recife;PE\n"_s;

} // namespace

class TstImportacao : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void leitura_data();
    void leitura();
    void escrita();

    void clientes_data();
    void clientes();
    void clientesGravadosComoATela();
    void processos_data();
    void processos();
    void arquivoInteiroRecusado_data();
    void arquivoInteiroRecusado();
    void cancelarNaoGravaNada_data();
    void cancelarNaoGravaNada();
    void mapeamentoLembrado();
    void exportaEImportaDeVolta();
    void dialogo();
    void exportaGrade();
    void exportaRelatorio();

private:
    // Rebuilt by init for each test, so every test starts from an empty office; db() dereferences
    // it, so db() is only valid between init and cleanup.
    std::unique_ptr<EscritorioDeTeste> m_escritorio;
    // Scripted dialog answers given to every office; a test queues an answer with respondeValor or
    // respondeTela before the action that opens the dialog.
    DialogosRoteiro m_dialogos;
    // One temporary directory for the whole suite; tests that reuse a file name such as
    // clientes.csv overwrite it.
    QTemporaryDir m_dir;
    Database &db() { return m_escritorio->db(); }
    std::unique_ptr<Importacao> importa(TipoImportacao tipo, const QByteArray &bytes, bool criar = false);
};

// Removing the "importacao" settings group keeps a mapping remembered by one test out of the next.
// The office must exist before the last line, because TtdmBrancos reads through db(). Supervisor
// starts true here; dialogo sets it back to false only at its end.
void TstImportacao::init()
{
    QSettings().remove(u"importacao"_s);
    m_escritorio = std::make_unique<EscritorioDeTeste>(&m_dialogos);
    Sessao->Supervisor = true;
    TtdmBrancos(db()).ObtemTodos(*Sessao);
}

void TstImportacao::cleanup()
{
    // Destroys the office before the next init builds a new one, so two offices never live at once
    // outside exportaEImportaDeVolta.
    m_escritorio.reset();
}

// A validation error is only logged, so a test whose file has bad rows still reaches grava and can
// check what was refused. With criar left false, unknown catalog values are refused rather than
// created.
std::unique_ptr<Importacao> TstImportacao::importa(TipoImportacao tipo, const QByteArray &bytes, bool criar)
{
    auto imp = std::make_unique<Importacao>(db(), tipo);
    imp->carrega(bytes);
    const QString erro = imp->valida();
    if (!erro.isEmpty())
        qWarning() << erro;
    imp->defineCriarCatalogos(criar);
    imp->grava();
    return imp;
}

// ---- the reader -------------------------------------------------------------------------------

void TstImportacao::leitura_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<csv::Codificacao>("codificacao");
    QTest::addColumn<QString>("separador");
    QTest::addColumn<QStringList>("esperado"); // each record "line:field|field|..."

    QTest::newRow("ponto e vírgula, UTF-8")
        << "Nome;Cidade\nJoão;São Paulo\n"_ba << csv::Codificacao::Utf8 << u";"_s
        << QStringList{u"1:Nome|Cidade"_s, u"2:João|São Paulo"_s};
    // The BOM must not end up inside the first field, CRLF endings must split records like LF, and
    // the quoted "1.234,56" keeps its comma, which is not the separator here.
    QTest::newRow("vírgula, com BOM")
        << "\xEF\xBB\xBFNome,Valor\r\nJosé,\"1.234,56\"\r\n"_ba << csv::Codificacao::Utf8 << u","_s
        << QStringList{u"1:Nome|Valor"_s, u"2:José|1.234,56"_s};
    // Detection must answer Windows-1252 for these bytes, and decoding must give the accented
    // letters and the punctuation shown in the expected text.
    QTest::newRow("Windows-1252")
        << "Nome;Obs\nConcei\xE7\xE3o;custa \x80 5 \x96 pago\n"_ba << csv::Codificacao::Windows1252 << u";"_s
        << QStringList{u"1:Nome|Obs"_s, u"2:Conceição|custa € 5 – pago"_s};
    QTest::newRow("aspas com separador, quebra de linha e aspas dobradas")
        << "A;B\n\"x;y\";\"linha 1\nlinha 2\"\n\"diz \"\"oi\"\"\";z\n"_ba << csv::Codificacao::Utf8 << u";"_s
        << QStringList{u"1:A|B"_s, u"2:x;y|linha 1\nlinha 2"_s, u"4:diz \"oi\"|z"_s};
    QTest::newRow("linhas em branco e células vazias")
        << "A;B\n\n;\n  a ; b \n;c\n"_ba << csv::Codificacao::Utf8 << u";"_s
        << QStringList{u"1:A|B"_s, u"4:a|b"_s, u"5:|c"_s};
    // The data line has three commas inside quotes and one ';' outside them; separator detection
    // must count only the ';'.
    QTest::newRow("vírgulas dentro de aspas não contam")
        << "Nome;Endereço\n\"Silva, João\";\"Rua A, 10, apto 2\"\n"_ba << csv::Codificacao::Utf8 << u";"_s
        << QStringList{u"1:Nome|Endereço"_s, u"2:Silva, João|Rua A, 10, apto 2"_s};
    // With no bytes, detection still answers UTF-8 and ';', and the reader yields no records.
    QTest::newRow("vazio") << QByteArray() << csv::Codificacao::Utf8 << u";"_s << QStringList{};
}

// Each stage (encoding detection, decoding, separator detection, reading) is compared on its own,
// so a failure shows which stage broke.
void TstImportacao::leitura()
{
    QFETCH(QByteArray, bytes);
    QFETCH(csv::Codificacao, codificacao);
    QFETCH(QString, separador);
    QFETCH(QStringList, esperado);
    QCOMPARE(csv::DetectaCodificacao(bytes), codificacao);
    const QString texto = csv::Decodifica(bytes, codificacao);
    QCOMPARE(csv::DetectaSeparador(texto), separador.at(0));
    QStringList lidos;
    for (const csv::Registro &r : csv::Le(texto, separador.at(0)))
        lidos << QString::number(r.linha) + u":"_s + r.campos.join(u"|"_s);
    QCOMPARE(lidos, esperado);
}

// What the program writes reads back the same, and a spreadsheet sees UTF-8 and ';'.
void TstImportacao::escrita()
{
    const QList<QStringList> linhas{{u"Nome"_s, u"Obs"_s},
                                    {u"Ângela; Irmã"_s, u"diz \"sim\"\nà tarde"_s},
                                    {u" espaço "_s, QString()}};
    // The rows hold a separator inside a field, quotes, a line break, surrounding spaces and a
    // null cell. All of them must come back unchanged after writing and reading.
    const QByteArray arquivo = csv::Arquivo(linhas);
    QVERIFY(arquivo.startsWith("\xEF\xBB\xBF"));
    QVERIFY(arquivo.contains("\r\n"));
    QList<QStringList> lidas;
    // Reading goes through the same detection the import uses. The " espaço " cell checks that its
    // spaces survive, although leitura shows unquoted cells are trimmed on reading.
    for (const csv::Registro &r : csv::Le(csv::Decodifica(arquivo, csv::DetectaCodificacao(arquivo)), QLatin1Char(';')))
        lidas << r.campos;
    QCOMPARE(lidas, linhas);
}

// ---- clients -----------------------------------------------------------------------------------

void TstImportacao::clientes_data()
{
    QTest::addColumn<QByteArray>("arquivo");
    QTest::addColumn<int>("importados");
    QTest::addColumn<QStringList>("recusadas");

    // All three clients of kClientes are accepted, the lowercase "sp" included.
    QTest::newRow("CPF com e sem máscara, CGC") << kClientes.toUtf8() << 3 << QStringList{};
    // The accented letters are swapped for single bytes, so the file is read as Windows-1252, with
    // ',' as its separator.
    QTest::newRow("vírgula e Windows-1252")
        << "Nome,CPF\nJoão Araújo,123.456.789-09\n"_ba.replace("ã", "\xE3").replace("ú", "\xFA") << 1
        << QStringList{};
    QTest::newRow("CPF inválido e tipo trocado")
        << "Nome;CPF;Tipo\nAna;123.456.789-00;F\nBia;11.222.333/0001-81;F\nCia;12345;\nDan;529.982.247-25;X\n"_ba
        << 0
        << QStringList{u"2: CPF \"123.456.789-00\" inválido (dígito verificador"_s,
                       u"3: CGC \"11.222.333/0001-81\" informado para pessoa física."_s,
                       u"4: CPF/CGC \"12345\" inválido."_s, u"5: Tipo de pessoa \"X\" inválido"_s};
    QTest::newRow("repetidos no arquivo")
        << "Nome;CPF;Aniversário\nAna;123.456.789-09;\nOutra Ana;12345678909;\nCarla;;05/03/1980\nCARLA;;05/03\n"_ba
        << 2
        << QStringList{u"3: CPF/CGC repetido no arquivo (linha 2)."_s,
                       u"5: Cliente com o mesmo nome e aniversário na linha 4."_s};
    // clientes() loads kClientes first for this row only, so the refusal can name the registered
    // client holding that CPF.
    QTest::newRow("já cadastrado") << "Nome;CPF\nAna Nova;123.456.789-09\n"_ba << 0
                                   << QStringList{u"2: CPF/CGC já cadastrado (cliente Ana Souza)."_s};
    QTest::newRow("nome em branco, UF, data e largura")
        << ("Nome;UF;Aniversário;CEP\n;SP;;\nEva;XX;;\nIvo;SP;31/02/1990;\nLia;SP;;" + QByteArray(40, '9') + "\n")
        << 0
        << QStringList{u"2: Nome do cliente não informado."_s, u"3: UF \"XX\" desconhecida."_s,
                       u"4: Aniversário \"31/02/1990\" inválido"_s, u"5: CEP com mais de"_s};
}

void TstImportacao::clientes()
{
    QFETCH(QByteArray, arquivo);
    QFETCH(int, importados);
    QFETCH(QStringList, recusadas);
    // Only this row needs an existing register; the other rows start from an empty office.
    if (QString::fromUtf8(QTest::currentDataTag()) == u"já cadastrado")
        importa(TipoImportacao::Clientes, kClientes.toUtf8());
    const int antes = Conta(db(), u"SELECT COUNT(*) FROM Pessoa"_s);
    // Counted before the import, so the check below allows exactly one audit row per imported
    // client and none for a refused line.
    const int auditoriaAntes = Conta(db(), u"SELECT COUNT(*) FROM LogTrans"_s);

    auto imp = importa(TipoImportacao::Clientes, arquivo);
    confereRecusas(*imp, recusadas);
    QCOMPARE(imp->gravados(), importados);
    QCOMPARE(Conta(db(), u"SELECT COUNT(*) FROM Pessoa"_s), antes + importados);
    // Each client has its kind's row and one audit row.
    QCOMPARE(Conta(db(), u"SELECT COUNT(*) FROM Pessoa WHERE SeqPessoa NOT IN (SELECT SeqPessoa FROM Fisica) "
                         "AND SeqPessoa NOT IN (SELECT SeqPessoa FROM Juridica)"_s),
             0);
    QCOMPARE(Conta(db(), u"SELECT COUNT(*) FROM LogTrans"_s), auditoriaAntes + importados);
    // Plural forms follow the counts: 1 and 1 give "1 cliente importado, 1 linha recusada", while
    // 0 imported and 4 refused give "0 clientes importados, 4 linhas recusadas", since only
    // exactly 1 takes the singular.
    QCOMPARE(imp->resumo(), QStringLiteral("%1 %2, %3 %4")
                                .arg(importados)
                                .arg(importados == 1 ? u"cliente importado"_s : u"clientes importados"_s)
                                .arg(recusadas.size())
                                .arg(recusadas.size() == 1 ? u"linha recusada"_s : u"linhas recusadas"_s));
}

// The rows of an imported client are those the client screens write.
void TstImportacao::clientesGravadosComoATela()
{
    // A new office may have no Config row, and the UPDATE below would then change nothing.
    if (Conta(db(), u"SELECT COUNT(*) FROM Config"_s) == 0)
        db().exec(u"INSERT INTO Config (CidadeDefault) VALUES ('x')"_s);
    // These defaults fill what the file leaves out: João has no city, so he gets Campinas and SP.
    // Alfa gives Recife but no UF, so its UF is still the default SP, and both clients get DDD
    // 019.
    db().exec(u"UPDATE Config SET CidadeDefault = 'Campinas', UFDefault = 'SP', DDDDefault = '019'"_s);
    auto imp = importa(TipoImportacao::Clientes,
                       "Nome;CPF/CGC;Cidade;Aniversário\nJoão Araújo;52998224725;;29/02\n"
                       "Alfa Ltda;11222333000181;Recife;\n"_ba);
    QCOMPARE(imp->gravados(), 2);
    // For a person, the row must match what the client screen writes: country and nationality
    // filled in, CorrespResid true, the CPF stored with its mask, and the year-less birthday 29/02
    // stored with a leap year so the day stays valid.
    QCOMPARE(linhas(db(), u"SELECT Pessoa.SeqPessoa, Nome, Juridica, Cidade, UF, Pais, DataEntrada, CorrespResid, "
                          "CIC, Aniv, DDD, Nacionalidade FROM Pessoa, Fisica WHERE Pessoa.SeqPessoa = Fisica.SeqPessoa"_s),
             QStringList{u"1|João Araújo|false|Campinas|SP|Brasil|15/05/2024|true|529.982.247-25|29/02/1992|019|Brasileira"_s});
    QCOMPARE(linhas(db(), u"SELECT Pessoa.SeqPessoa, Juridica, Cidade, UF, CGC, DDD FROM Pessoa, Juridica "
                          "WHERE Pessoa.SeqPessoa = Juridica.SeqPessoa"_s),
             QStringList{u"2|true|Recife|SP|11.222.333/0001-81|019"_s});
    // Both kinds take their code from the same Pessoa counter, which ends at 2, the last code
    // given out.
    QCOMPARE(Conta(db(), u"SELECT NextID FROM IDPessoa"_s), 2);
    // One audit text per client, naming its kind, in the order of the file.
    QCOMPARE(Auditoria(db()), (QStringList{u"Adicionou - Pessoa Física - João Araújo"_s,
                                           u"Adicionou - Pessoa Jurídica - Alfa Ltda"_s}));
}

// ---- processes -----------------------------------------------------------------------------------

void TstImportacao::processos_data()
{
    QTest::addColumn<QByteArray>("arquivo");
    QTest::addColumn<bool>("criar");
    QTest::addColumn<int>("importados");
    QTest::addColumn<QStringList>("recusadas");
    QTest::addColumn<QStringList>("gravados"); // "number|client|nature|value|filed"

    // Heading shared by every row; the cells of each data line follow it in this order.
    const QByteArray cab = "Número;Cliente;CPF/CGC do cliente;Natureza;Valor da causa;Distribuída\n";
    // "ana souza" finds the client by name regardless of case, and the second line finds its
    // client by CGC alone. "1.234,56" is stored as 1234.56. A blank nature or value still gives a
    // row, with an empty description and a value of 0.
    QTest::newRow("pelo nome e pelo CPF")
        << cab + "0001/24;ana souza;;Cível;1.234,56;10/01/2024\n0002/24;;11.222.333/0001-81;;;\n" << false << 2
        << QStringList{}
        << QStringList{u"0001/24|Ana Souza|Cível|1234.56|10/01/2024"_s, u"0002/24|Construtora Alfa Ltda||0|15/05/2024"_s};
    // "Ana Souza 2" is registered twice with no document, so a name alone cannot choose between
    // them.
    QTest::newRow("cliente desconhecido, ambíguo ou ausente")
        << cab + "1;Zé Ninguém;;;;\n2;;999.999.999-99;;;\n3;Ana Souza 2;;;;\n4;;;;;\n" << false << 0
        << QStringList{u"2: Cliente \"Zé Ninguém\" não cadastrado."_s,
                       u"3: Nenhum cliente cadastrado com o CPF/CGC 999.999.999-99."_s,
                       u"4: Há 2 clientes com o nome \"Ana Souza 2\"; informe o CPF/CGC."_s,
                       u"5: Cliente não informado."_s}
        << QStringList{};
    QTest::newRow("número repetido no arquivo e no banco")
        << cab + "A-1;Ana Souza;;;;\na-1;Ana Souza;;;;\nEXISTE-1;Ana Souza;;;;\n;Ana Souza;;;;\n" << false << 1
        << QStringList{u"3: Número de processo repetido no arquivo (linha 2)."_s,
                       u"4: Número de processo já cadastrado."_s, u"5: Número do processo não informado."_s}
        << QStringList{u"A-1|Ana Souza||0|15/05/2024"_s};
    // A value that is not a number, a negative value and a day that does not exist each refuse
    // their line.
    QTest::newRow("data e valor inválidos")
        << cab + "1;Ana Souza;;;abc;\n2;Ana Souza;;;-10,00;\n3;Ana Souza;;;;32/01/2024\n" << false << 0
        << QStringList{u"2: Valor da causa \"abc\" inválido"_s, u"3: Valor da causa \"-10,00\" negativo."_s,
                       u"4: Data de distribuição \"32/01/2024\" inválida"_s}
        << QStringList{};
    // With criar false, an unknown nature refuses its line, while "cível" still finds the
    // registered "Cível" regardless of case.
    QTest::newRow("catálogo desconhecido recusado")
        << cab + "1;Ana Souza;;Alimentos;;\n2;Ana Souza;;cível;;\n" << false << 1
        << QStringList{u"2: Natureza \"Alimentos\" não cadastrada."_s} << QStringList{u"2|Ana Souza|Cível|0|15/05/2024"_s};
    // With criar true, "Alimentos" is created once, and "ALIMENTOS" on the next line reuses it, so
    // exactly one catalog row is added.
    QTest::newRow("catálogo desconhecido criado")
        << cab + "1;Ana Souza;;Alimentos;;\n2;Ana Souza;;ALIMENTOS;;\n" << true << 2 << QStringList{}
        << QStringList{u"1|Ana Souza|Alimentos|0|15/05/2024"_s, u"2|Ana Souza|Alimentos|0|15/05/2024"_s};
}

void TstImportacao::processos()
{
    QFETCH(QByteArray, arquivo);
    QFETCH(bool, criar);
    QFETCH(int, importados);
    QFETCH(QStringList, recusadas);
    QFETCH(QStringList, gravados);
    // The two extra lines, which differ only in case, make "Ana Souza 2" ambiguous for the name
    // lookup.
    importa(TipoImportacao::Clientes, (kClientes + u"Ana Souza 2;;;\nana souza 2;;;\n"_s).toUtf8());
    db().exec(u"INSERT INTO Natureza (Descricao) VALUES ('Cível')"_s);
    // Stores "existe-1" so the repeated-number row meets a process already in the database. The
    // dump below leaves it out, and the final count adds 1 for it.
    importa(TipoImportacao::Processos, "Número;Cliente\nexiste-1;Bruno Lima\n"_ba);
    // Both counts are taken after the setup imports, so only the import under test is measured.
    const int auditoriaAntes = Conta(db(), u"SELECT COUNT(*) FROM LogTrans"_s);
    const int naturezasAntes = Conta(db(), u"SELECT COUNT(*) FROM Natureza"_s);

    auto imp = importa(TipoImportacao::Processos, arquivo, criar);
    confereRecusas(*imp, recusadas);
    QCOMPARE(imp->gravados(), importados);
    // ProcAux links each process to its client; ordering by SeqProcesso keeps the order of the
    // file.
    QCOMPARE(linhas(db(), u"SELECT Processo.NroProcesso, Pessoa.Nome, Natureza.Descricao, Processo.ValorCausa, "
                          "Processo.Distribuida FROM Processo, ProcAux, Pessoa, Natureza "
                          "WHERE ProcAux.SeqProcesso = Processo.SeqProcesso AND Pessoa.SeqPessoa = ProcAux.SeqPessoa "
                          "AND Natureza.SeqNatureza = Processo.SeqNatureza AND Processo.NroProcesso <> 'existe-1' "
                          "ORDER BY Processo.SeqProcesso"_s),
             gravados);
    // The created rows are found from the change in the row count, without relying on the name of
    // what was created.
    const int criados = Conta(db(), u"SELECT COUNT(*) FROM Natureza"_s) - naturezasAntes;
    QCOMPARE(criados, criar ? 1 : 0);
    // One audit row per process, and per catalog row created.
    QCOMPARE(Conta(db(), u"SELECT COUNT(*) FROM LogTrans"_s), auditoriaAntes + importados + criados);
    if (criar)
        QVERIFY(Auditoria(db()).contains(u"Adicionou - Natureza - Alimentos"_s));
    // Each imported process: its client as head client with the copies, the
    // blank rows and the new-process defaults.
    QCOMPARE(Conta(db(), u"SELECT COUNT(*) FROM Processo, ProcAux WHERE ProcAux.SeqProcesso = Processo.SeqProcesso "
                         "AND ProcAux.NroProcesso = Processo.NroProcesso AND ProcAux.Cabeca = 'ü' "
                         "AND ProcAux.Morto = Processo.Morto AND Processo.Autor = "_s
                         + (db().engine() == store::Engine::SQLite ? u"1"_s : u"true"_s)
                         + QStringLiteral(" AND Processo.SeqUsuario = 1 AND Processo.SeqVara = %1")
                               .arg(Sessao->BrancoVara)),
             importados + 1);
}

void TstImportacao::arquivoInteiroRecusado_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QByteArray>("arquivo");
    QTest::addColumn<QString>("erro");
    // A file with only a BOM counts as empty.
    QTest::newRow("vazio") << int(TipoImportacao::Clientes) << QByteArray("\xEF\xBB\xBF") << u"O arquivo está vazio."_s;
    QTest::newRow("só títulos") << int(TipoImportacao::Clientes) << "Nome;CPF\n"_ba
                                << u"O arquivo só tem a linha de títulos; não há linhas para importar."_s;
    // "Fulano" matches no name for the Nome field, so no column feeds it and the whole file is
    // refused.
    QTest::newRow("sem a coluna do nome") << int(TipoImportacao::Clientes) << "Fulano;CPF\nAna;\n"_ba
                                          << u"Escolha a coluna do campo Nome."_s;
    // A process needs its client from at least one of the two columns; having neither refuses the
    // whole file.
    QTest::newRow("processos sem cliente") << int(TipoImportacao::Processos) << "Número;Natureza\n1;Cível\n"_ba
                                           << u"Escolha a coluna do Cliente ou a do CPF/CGC do cliente."_s;
}

// The file is refused as a whole: valida returns the message, and not one line is accepted.
void TstImportacao::arquivoInteiroRecusado()
{
    QFETCH(int, tipo);
    QFETCH(QByteArray, arquivo);
    QFETCH(QString, erro);
    Importacao imp(db(), TipoImportacao(tipo));
    imp.carrega(arquivo);
    QCOMPARE(imp.valida(), erro);
    QCOMPARE(imp.aceitas(), 0);
}

// ---- cancelling -------------------------------------------------------------------------------------

void TstImportacao::cancelarNaoGravaNada_data()
{
    QTest::addColumn<int>("tipo");
    QTest::newRow("clientes") << int(TipoImportacao::Clientes);
    QTest::newRow("processos") << int(TipoImportacao::Processos);
}

void TstImportacao::cancelarNaoGravaNada()
{
    QFETCH(int, tipo);
    // Loads the clients so the process lines can find "Ana Souza".
    importa(TipoImportacao::Clientes, kClientes.toUtf8());
    QString texto = tipo == int(TipoImportacao::Clientes) ? u"Nome\n"_s : u"Número;Cliente;Vara\n"_s;
    // Thirty lines. Process lines cycle through "Vara 0" to "Vara 2", which do not exist, so with
    // criar true the import also writes catalog rows.
    for (int i = 1; i <= 30; ++i)
        texto += tipo == int(TipoImportacao::Clientes) ? QStringLiteral("Cliente %1\n").arg(i)
                                                       : QStringLiteral("P-%1;Ana Souza;Vara %2\n").arg(i).arg(i % 3);
    // Sums the rows of every table the import can touch, Vara and LogTrans included. Together with
    // both id counters, this makes one snapshot to compare after the cancelled run.
    const QString tabelas = u"SELECT (SELECT COUNT(*) FROM Pessoa) + (SELECT COUNT(*) FROM Fisica) + "
                            "(SELECT COUNT(*) FROM Processo) + (SELECT COUNT(*) FROM ProcAux) + "
                            "(SELECT COUNT(*) FROM Vara) + (SELECT COUNT(*) FROM LogTrans)"_s;
    const QStringList antes = linhas(db(), tabelas) + linhas(db(), u"SELECT NextID FROM IDPessoa"_s)
                              + linhas(db(), u"SELECT NextID FROM IDProcesso"_s);

    Importacao imp(db(), TipoImportacao(tipo));
    imp.carrega(texto.toUtf8());
    QCOMPARE(imp.valida(), QString());
    imp.defineCriarCatalogos(true);
    QCOMPARE(imp.aceitas(), 30);
    int chamadas = 0;
    // The progress callback returns false to stop. It returns true while feitos is below 12, so
    // writing stops once 12 records are reported done. The import must then report failure, count
    // 0 written, and leave the tables and counters exactly as they were.
    QVERIFY(!imp.grava([&](int feitos, int) {
        ++chamadas;
        return feitos < 12;
    }));
    // At least 13 calls shows writing went past its 12th record before it stopped, so the
    // unchanged snapshot proves that records already written were undone too.
    QVERIFY(chamadas >= 13);
    QCOMPARE(imp.gravados(), 0);
    QCOMPARE(linhas(db(), tabelas) + linhas(db(), u"SELECT NextID FROM IDPessoa"_s)
                 + linhas(db(), u"SELECT NextID FROM IDProcesso"_s),
             antes);
    // The same import runs whole afterwards.
    QVERIFY(imp.grava());
    // gravados is 30, not 42, so the count restarts with each call to grava.
    QCOMPARE(imp.gravados(), 30);
}

// ---- the mapping, export and the dialog ---------------------------------------------------------------

void TstImportacao::mapeamentoLembrado()
{
    // "Cliente" and "Documento" must map by aliases, while "Código" matches no field until it is
    // set by hand.
    const QByteArray arquivo = "Cliente;Documento;Código\nAna;123.456.789-09;A1\n"_ba;
    {
        Importacao imp(db(), TipoImportacao::Clientes);
        imp.carrega(arquivo);
        QCOMPARE(imp.coluna(u"Nome"_s), 0); // by its aliases
        QCOMPARE(imp.coluna(u"CPFCGC"_s), 1);
        QCOMPARE(imp.coluna(u"Pasta"_s), -1);
        // Setting Pasta and unmapping CPFCGC both belong to the mapping that is remembered next.
        imp.defineColuna(u"Pasta"_s, 2);
        imp.defineColuna(u"CPFCGC"_s, -1);
        // The block then ends, destroying imp, so what outra gets below can only come from what
        // was remembered.
        imp.lembraMapeamento();
    }
    Importacao outra(db(), TipoImportacao::Clientes);
    outra.carrega(arquivo);
    QCOMPARE(outra.coluna(u"Nome"_s), 0);
    // The remembered unmapping wins over the alias "Documento", which would otherwise map again.
    QCOMPARE(outra.coluna(u"CPFCGC"_s), -1);
    QCOMPARE(outra.coluna(u"Pasta"_s), 2);
    // One column feeds one field.
    outra.defineColuna(u"Cidade"_s, 2);
    // Giving column 2 to Cidade removes it from Pasta.
    QCOMPARE(outra.coluna(u"Pasta"_s), -1);
}

// A list exported as CSV and imported into another office gives the same clients.
void TstImportacao::exportaEImportaDeVolta()
{
    importa(TipoImportacao::Clientes,
            (kClientes + u"\"Dias, Érica\";;\"Rio de\nJaneiro\";RJ\nÍtalo;;;\n"_s).toUtf8());
    const QString lista = u"SELECT Pessoa.Nome, Fisica.CIC, Juridica.CGC, Pessoa.Cidade, Pessoa.UF FROM Pessoa "
                          "LEFT JOIN Fisica ON Fisica.SeqPessoa = Pessoa.SeqPessoa "
                          "LEFT JOIN Juridica ON Juridica.SeqPessoa = Pessoa.SeqPessoa ORDER BY Pessoa.SeqPessoa"_s;
    const QStringList original = linhas(db(), lista);
    QCOMPARE(original.size(), 5);

    // One document column, since each client has either a CIC or a CGC; the import must put each
    // value back by its kind.
    store::Query consulta(db(), u"SELECT Pessoa.SeqPessoa, Pessoa.Nome, COALESCE(Fisica.CIC, Juridica.CGC) AS Doc, "
                                "Pessoa.Cidade, Pessoa.UF FROM Pessoa "
                                "LEFT JOIN Fisica ON Fisica.SeqPessoa = Pessoa.SeqPessoa "
                                "LEFT JOIN Juridica ON Juridica.SeqPessoa = Pessoa.SeqPessoa "
                                "ORDER BY Pessoa.SeqPessoa"_s);
    ModeloTabela modelo(consulta, {u"SeqPessoa"_s});
    modelo.defineLote(2); // read as a grid reads, a few rows at a time
    modelo.adicionaColuna(u"Nome"_s, u"Nome"_s);
    modelo.adicionaColuna(u"Doc"_s, u"CPF/CGC"_s);
    modelo.adicionaColuna(u"Cidade"_s, u"Cidade"_s);
    modelo.adicionaColuna(u"UF"_s, u"UF"_s);
    modelo.recarrega();
    const QString caminho = m_dir.filePath(u"clientes.csv"_s);
    // With batches of 2 rows, the export must read every batch to write all five clients.
    QVERIFY(csv::Grava(caminho, csv::LinhasDoModelo(modelo)));

    // A second, empty office using the same dialogs; the file is imported into it.
    EscritorioDeTeste outro(&m_dialogos);
    Importacao imp(outro.db(), TipoImportacao::Clientes);
    QVERIFY(imp.carregaArquivo(caminho, nullptr));
    QCOMPARE(imp.valida(), QString());
    QVERIFY(imp.recusadas().isEmpty());
    QVERIFY(imp.grava());
    // lista keeps CIC and CGC apart, so equality shows each document went back to the right kind,
    // and the comma and line break came back intact.
    QCOMPARE(linhas(outro.db(), lista), original);
}

void TstImportacao::dialogo()
{
    const QString caminho = m_dir.filePath(u"clientes.csv"_s);
    {
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write((kClientes + u"Zeca;123.456.789-00;;\n"_s).toUtf8());
    }
    TFmImportacao tela(db(), TipoImportacao::Clientes);
    // The file dialog answer is queued before the click that opens the dialog.
    m_dialogos.respondeValor(caminho);
    tela.btnArquivoClick();
    // The preview shows the four data lines, without the heading line.
    QCOMPARE(tela.grdPrevia->rowCount(), 4);
    QCOMPARE(tela.grdPrevia->item(3, 1)->text(), u"Zeca"_s);
    QCOMPARE(tela.cmbCampos.at(0)->currentText(), u"Nome"_s);
    QCOMPARE(tela.cmbCampos.at(2)->currentText(), u"CPF/CGC"_s);

    QVERIFY(tela.btnVerificarClick());
    QCOMPARE(tela.grdRecusadas->rowCount(), 1);
    QCOMPARE(tela.grdRecusadas->item(0, 0)->text(), u"5"_s);
    const QString recusadas = m_dir.filePath(u"recusadas.csv"_s);
    m_dialogos.respondeValor(recusadas);
    tela.btnExportarRecusadasClick();
    QFile f(recusadas);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString texto = csv::Decodifica(f.readAll(), csv::Codificacao::Utf8);
    QVERIFY(texto.startsWith(u"Linha;Motivo;Nome;CPF/CGC;Cidade;UF\r\n5;"_s));

    // Clears the recorded dialog texts, so last() is the message shown by the import.
    m_dialogos.limpa();
    QVERIFY(tela.btnImportarClick());
    // Same wording as resumo: three written and Zeca refused.
    QCOMPARE(m_dialogos.textos().last(), u"3 clientes importados, 1 linha recusada"_s);
    QCOMPARE(Conta(db(), u"SELECT COUNT(*) FROM Pessoa"_s), 3);

    // Only a supervisor gets the menu items.
    const QList<ItemImportacao> itens = ItensImportacao();
    QCOMPARE(itens.size(), 2);
    QVERIFY(itens.at(0).direito());
    Sessao->Supervisor = false;
    // direito is read when it is called, so changing Supervisor after ItensImportacao already
    // returned still changes the answer.
    QVERIFY(!itens.at(1).direito());
}

// A grid exports what it shows: its columns as the user arranged them,
// hidden ones left out, every row of its list; every screen offers it.
void TstImportacao::exportaGrade()
{
    importa(TipoImportacao::Clientes, kClientes.toUtf8());
    Tela tela;
    auto *grade = new QTableView(&tela);
    store::Query consulta(db(), u"SELECT SeqPessoa, Nome, Cidade, UF, CorrespResid FROM Pessoa "
                                "WHERE UF = :UF ORDER BY Nome DESC"_s);
    consulta.setParam(u"UF"_s, u"SP"_s);
    auto *modelo = new ModeloTabela(consulta, {u"SeqPessoa"_s}, &tela);
    // Batches of one row, so the export must fetch past the first row to include every row of the
    // list.
    modelo->defineLote(1);
    modelo->adicionaColuna(u"SeqPessoa"_s, u"Código"_s);
    modelo->adicionaColuna(u"Nome"_s, u"Nome"_s);
    modelo->adicionaColuna(u"Cidade"_s, u"Cidade"_s);
    // The boolean column is formatted as a logical value, which the export writes as "Sim".
    modelo->adicionaColuna(u"CorrespResid"_s, u"Correspondência"_s, FormatoColuna::Logico);
    grade->setModel(modelo);
    modelo->recarrega();
    grade->setColumnHidden(0, true);
    grade->horizontalHeader()->moveSection(2, 1); // Cidade before Nome

    // The screen adds the export action to its grid only when shown; before that, the grid has no
    // actions.
    QVERIFY(grade->actions().isEmpty());
    tela.show();
    QCOMPARE(grade->actions().size(), 1);
    QCOMPARE(grade->actions().first()->text(), u"Exportar para CSV…"_s);
    QCOMPARE(grade->contextMenuPolicy(), Qt::ActionsContextMenu);

    const QString caminho = m_dir.filePath(u"grade.csv"_s);
    m_dialogos.respondeValor(caminho);
    grade->actions().first()->trigger();
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    // The hidden Código column is left out, and Cidade comes before Nome as the header was moved;
    // the rows keep the model's order.
    QCOMPARE(QString::fromUtf8(bytes.mid(3)),
             u"Cidade;Nome;Correspondência\r\nSantos;Bruno Lima;Sim\r\nCampinas;Ana Souza;Sim\r\n"_s);
    tela.hide();
}

// A report's CSV: the detail lines under the column headings, page after page.
void TstImportacao::exportaRelatorio()
{
    {
        // The scope ends the destination dialog before the report is built. The scripted answer
        // picks the CSV option and accepts, and EscolheDestino must return that choice.
        TFrmRlDestino destino;
        m_dialogos.respondeTela([](QDialog &d) {
            static_cast<TFrmRlDestino &>(d).rgpDestino->setItemIndex(DestinoCsv);
            return int(QDialog::Accepted);
        });
        QCOMPARE(EscolheDestino(destino), int(DestinoCsv));
    }
    QList<QVariantMap> linhas;
    // 120 lines, enough to fill more than one page. The even ones have a city containing ';', so
    // it must be quoted to read back as one field.
    for (int i = 1; i <= 120; ++i)
        linhas << QVariantMap{{u"Nome"_s, QStringLiteral("Cliente %1").arg(i)},
                              {u"Cidade"_s, i % 2 ? u"São Paulo"_s : u"Recife; PE"_s}};
    TFRlBase rel(db(), u"Relação de Clientes"_s);
    rel.qrbPHeaderD->addText(u"Nome"_s, {0, 0, 80, 6});
    rel.qrbPHeaderD->addText(u"Cidade"_s, {95, 0, 40, 6}); // centred over its column
    report::Band &detalhe = rel.QuickReport1.addBand(report::BandKind::Detail, 5);
    detalhe.addField(u"Nome"_s, {0, 0, 80, 5});
    detalhe.addField(u"Cidade"_s, {100, 0, 60, 5});
    rel.QuickReport1.setDataSource(std::make_unique<report::ListSource>(linhas));
    // Given without an extension; the report writes the file with ".csv" added, which is the name
    // opened below.
    const QString caminho = m_dir.filePath(u"relatorio"_s);
    m_dialogos.respondeValor(caminho);
    QVERIFY(rel.Executa(DestinoCsv));
    QFile f(caminho + u".csv"_s);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QList<QStringList> lidas;
    for (const csv::Registro &r : csv::Le(csv::Decodifica(f.readAll(), csv::Codificacao::Utf8), QLatin1Char(';')))
        lidas << r.campos;
    // One heading line and 120 detail lines: the headings are not repeated for each page, and
    // nothing from the page bands is mixed into the data.
    QCOMPARE(lidas.size(), 121);
    QCOMPARE(lidas.at(0), (QStringList{u"Nome"_s, u"Cidade"_s}));
    QCOMPARE(lidas.at(1), (QStringList{u"Cliente 1"_s, u"São Paulo"_s}));
    QCOMPARE(lidas.at(120), (QStringList{u"Cliente 120"_s, u"Recife; PE"_s}));
}

// A QApplication is needed because several tests build widgets; runOnEngines runs the whole suite
// once for each database engine.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TstImportacao suite;
    return tvx::test::runOnEngines(&suite, argc, argv);
}

#include "tst_importacao.moc"
