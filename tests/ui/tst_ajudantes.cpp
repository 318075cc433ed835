// Shared screen helpers: the status counter, the probes against another
// workstation, the edit with retries, uniqueness checks, tax-number check
// digits, shortcuts, the hint switch, key filter and text helpers, and the
// process detail window.
#include "ui/ajudantes/ajudantes.h"
#include "ui/ajudantes/atalhos.h"
#include "ui/ajudantes/dica.h"
#include "ui/ajudantes/documentos.h"
#include "ui/ajudantes/fmdetalhe.h"
#include "data/dados.h"
#include "ui/dialogos.h"
#include "data/relogio.h"
#include "data/sessao.h"
#include "store/query.h"
#include "store/table.h"
#include "testdb.h"
#include "ui/formato.h"

#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

using namespace tvx;
using namespace tvx::store;
using tvx::test::TestDatabase;

namespace {

// The day the clock is fixed to in init; the shortcut case expects a new shortcut's DataAtalho to
// equal it.
const QDate kHoje(2024, 5, 15);
// The text a probe or an edit shows when the row is held in edit by the other workstation; the
// probe and edit-with-retries rows expect it.
const QString kEmUso = QStringLiteral("Registro está sendo utilizado por outro usuário.");

// "NESRCI/PAXU": add, edit, save, remove, cancel, print / first, previous,
// next, last; '-' where disabled.
QString flags(const TStatus &s)
{
    // The order here must match the letters below, one entry per letter. For example, a row in
    // edit with only save and cancel on gives "--S-C-/----".
    const bool on[] = {s.PodeNovo,     s.PodeEditar,   s.PodeSalvar,  s.PodeRemover, s.PodeCancelar,
                       s.PodeImprimir, s.PodePrimeiro, s.PodeAnterior, s.PodeProximo, s.PodeUltimo};
    // P is first, A previous, X next and U last, so the navigation half reads "PAXU" when all four
    // are on.
    const char *letras = "NESRCIPAXU";
    QString out;
    for (int i = 0; i < 10; ++i) {
        // Index 6 is the first navigation entry, so the slash splits the six editing flags from
        // the four moves.
        if (i == 6)
            out += QLatin1Char('/');
        out += on[i] ? QLatin1Char(letras[i]) : QLatin1Char('-');
    }
    return out;
}

// Rights as letters: S supervisor, N add, E edit, R remove, I print.
void direitos(const QString &letras)
{
    // Each right is set from whether its letter is present, so a missing letter clears the right
    // and "" clears all of them; the letters can come in any order.
    Sessao->Supervisor = letras.contains(QLatin1Char('S'));
    Sessao->Adicionar = letras.contains(QLatin1Char('N'));
    Sessao->Editar = letras.contains(QLatin1Char('E'));
    Sessao->Apagar = letras.contains(QLatin1Char('R'));
    Sessao->Imprimir = letras.contains(QLatin1Char('I'));
}

} // namespace

// Each slot runs on a fresh database with two connections, the fixed clock and the scripted
// dialogs, all built in init and torn down in cleanup; main runs the whole suite once per engine.
class TstAjudantes : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void statusCounter_data();
    void statusCounter();
    void probesAgainstAnotherWorkstation_data();
    void probesAgainstAnotherWorkstation();
    void editWithRetries_data();
    void editWithRetries();
    void uniqueness_data();
    void uniqueness();
    void taxNumbers_data();
    void taxNumbers();
    void shortcuts();
    void hintSwitch();
    void numericKeyFilter_data();
    void numericKeyFilter();
    void textHelpers();
    void processDetail_data();
    void processDetail();

private:
    // Owns the database that both connections below open; it must outlive them.
    std::unique_ptr<TestDatabase> m_tdb;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<Database> m_outra; // another workstation of the office
    std::unique_ptr<TDados> m_dados;
    // The scripted dialog seam, installed in init, so messages and prompts are recorded and
    // answered instead of shown.
    DialogosRoteiro m_dialogos;

    // Inserts an Area row with the given description and returns the SeqArea the row holds after
    // post.
    int novaArea(const QString &descricao);
    // Each dialog shown so far as "type:text", in the order shown.
    QStringList mostrados() const;
};

void TstAjudantes::init()
{
    // The database comes first, since both connections are opened from it.
    m_tdb = std::make_unique<TestDatabase>();
    m_db = m_tdb->workstation();
    m_outra = m_tdb->workstation();
    // Clearing the seam drops the messages and answers a previous case left behind.
    m_dialogos.limpa();
    instalaDialogos(&m_dialogos);
    Relogio::fixar(QDateTime(kHoje, QTime(10, 30)));
    // The user is cleared before Ana's fields are set, so no right or limit from an earlier case
    // stays on.
    Sessao->limpaUsuario();
    Sessao->UsuarioAtual = 1;
    Sessao->NomeUsuario = QStringLiteral("Ana");
    // Five is the shortcut limit the shortcuts case starts from.
    Sessao->LimiteAtalhos = 5;
    // TDados is built on the first connection and published as the global Dados used by the
    // helpers under test.
    m_dados = std::make_unique<TDados>(*m_db);
    Dados = m_dados.get();
}

void TstAjudantes::cleanup()
{
    // Tear-down runs in reverse: TDados goes before the connection it was built on, and both
    // connections go before the TestDatabase that owns their database.
    m_dados.reset();
    m_outra.reset();
    m_db.reset();
    m_tdb.reset();
    // Uninstalling the seam and freeing the clock keeps later suites from seeing this one's
    // scripted dialogs or fixed time.
    instalaDialogos(nullptr);
    Relogio::liberar();
    Sessao->limpaUsuario();
}

int TstAjudantes::novaArea(const QString &descricao)
{
    Table t(*m_db, QStringLiteral("Area"));
    t.open();
    t.insert();
    t.setValue(QStringLiteral("Descricao"), descricao);
    t.post();
    return t.asInteger(QStringLiteral("SeqArea"));
}

QStringList TstAjudantes::mostrados() const
{
    QStringList out;
    for (const DialogosRoteiro::Mostrado &m : m_dialogos.mostrados())
        out << m.tipo + QLatin1Char(':') + m.texto;
    return out;
}

// ---- status counter --------------------------------------------------------------

void TstAjudantes::statusCounter_data()
{
    // consulta picks a Query instead of a Table, linhas is how many January holidays exist,
    // movimentos lists the steps taken, and the last two columns are the expected flags and status
    // text.
    QTest::addColumn<bool>("consulta");
    QTest::addColumn<int>("linhas");
    QTest::addColumn<QString>("movimentos");
    QTest::addColumn<QString>("letrasDireitos");
    QTest::addColumn<QString>("esperado");
    QTest::addColumn<QString>("situacao");

    const QString consultando = QStringLiteral("Consultando ...");
    // An empty opening allows only adding.
    QTest::newRow("vazia") << false << 0 << "" << "NERI" << "N-----/----" << consultando;
    QTest::newRow("vazia sem Adicionar") << false << 0 << "" << "ERI" << "------/----" << consultando;
    // With one row the row is both first and last, so every move stays off.
    QTest::newRow("uma linha") << false << 1 << "" << "NERI" << "NE-R-I/----" << consultando;
    // At the first of three rows only next and last are on.
    QTest::newRow("primeira") << false << 3 << "" << "NERI" << "NE-R-I/--XU" << consultando;
    QTest::newRow("primeira voltando") << false << 3 << "proximo,anterior" << "NERI" << "NE-R-I/--XU" << consultando;
    // In the middle row all four moves are on.
    QTest::newRow("meio") << false << 3 << "proximo" << "NERI" << "NE-R-I/PAXU" << consultando;
    QTest::newRow("última avançando") << false << 3 << "proximo,proximo" << "NERI" << "NE-R-I/PA--" << consultando;
    QTest::newRow("última") << false << 3 << "ultima" << "NERI" << "NE-R-I/PA--" << consultando;
    QTest::newRow("última localizada") << false << 3 << "localiza" << "NERI" << "NE-R-I/PA--" << consultando;
    QTest::newRow("sem Imprimir") << false << 3 << "proximo" << "NER" << "NE-R--/PAXU" << consultando;
    QTest::newRow("sem direitos") << false << 3 << "proximo" << "" << "------/PAXU" << consultando;
    // A supervisor gets add, edit, remove and print even with none of those rights set.
    QTest::newRow("supervisor sem direitos") << false << 3 << "proximo" << "S" << "NE-R-I/PAXU" << consultando;
    // While editing only save and cancel are on, and every move is off.
    QTest::newRow("alterando") << false << 3 << "proximo,edita" << "NERI" << "--S-C-/----"
                               << QStringLiteral("Alterando ...");
    QTest::newRow("inserindo") << false << 3 << "proximo,insere" << "NERI" << "--S-C-/----"
                               << QStringLiteral("Inserindo ...");
    // Inserting into an empty opening behaves like inserting anywhere else.
    QTest::newRow("inserindo na vazia") << false << 0 << "insere" << "S" << "--S-C-/----"
                                        << QStringLiteral("Inserindo ...");
    // A closed opening (it failed to open): nothing to add, change or print.
    QTest::newRow("fechada") << false << 0 << "fecha" << "S" << "------/----" << consultando;
    // The query rows mirror the table rows, so counting treats both kinds of opening alike.
    QTest::newRow("consulta vazia") << true << 0 << "" << "NERI" << "N-----/----" << consultando;
    QTest::newRow("consulta uma linha") << true << 1 << "" << "NERI" << "NE-R-I/----" << consultando;
    QTest::newRow("consulta meio") << true << 3 << "proximo" << "NERI" << "NE-R-I/PAXU" << consultando;
    QTest::newRow("consulta última avançando") << true << 3 << "proximo,proximo" << "NERI" << "NE-R-I/PA--"
                                               << consultando;
}

void TstAjudantes::statusCounter()
{
    QFETCH(bool, consulta);
    QFETCH(int, linhas);
    QFETCH(QString, movimentos);
    QFETCH(QString, letrasDireitos);
    QFETCH(QString, esperado);
    QFETCH(QString, situacao);

    // The opening shows January's holidays ordered by day; rows of another
    // month sort before and after them, and the days are stored in reverse,
    // so neither the filter nor the index order can be ignored.
    Table f(*m_db, QStringLiteral("Feriado"));
    // grava inserts one holiday whose description is "F<day>/<month>". With linhas 3 the rows go
    // in as 1/2, 13/1, 12/1, 11/1 and 31/2, so only the filter leaves the three January days and
    // only the index puts 11 before 13.
    f.open();
    auto grava = [&](int dia, int mes) {
        f.insert();
        f.setValue(QStringLiteral("Dia"), dia);
        f.setValue(QStringLiteral("Mes"), mes);
        f.setValue(QStringLiteral("Descricao"), QStringLiteral("F%1/%2").arg(dia).arg(mes));
        f.post();
    };
    grava(1, 2);
    for (int i = linhas; i >= 1; --i)
        grava(10 + i, 1);
    grava(31, 2);
    direitos(letrasDireitos);

    TStatus s;
    // SkipEmptyParts makes an empty movimentos mean no steps at all.
    const QStringList passos = movimentos.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (consulta) {
        Query q(*m_db, QStringLiteral("SELECT Dia FROM Feriado WHERE Mes = :mes ORDER BY Dia"));
        q.setParam(QStringLiteral("mes"), 1);
        q.open();
        for (const QString &p : passos)
            p == QLatin1String("proximo") ? q.next() : q.prior();
        // ContaRegistros fills the status from the opening's position and editing state.
        ContaRegistros(s, q);
    } else {
        Table t(*m_db, QStringLiteral("Feriado"));
        // The index and filter are set before open so the opening shows only January, ordered by
        // day.
        t.setIndexName(QStringLiteral("indDiaMes"));
        t.setFilter(QStringLiteral("Mes = 1"));
        t.open();
        for (const QString &p : passos) {
            if (p == QLatin1String("proximo"))
                t.next();
            else if (p == QLatin1String("anterior"))
                t.prior();
            else if (p == QLatin1String("ultima"))
                t.last();
            else if (p == QLatin1String("localiza"))
                QVERIFY(t.locate(QStringLiteral("Dia"), 10 + linhas));
            else if (p == QLatin1String("edita"))
                t.edit();
            else if (p == QLatin1String("insere"))
                t.insert();
            else if (p == QLatin1String("fecha"))
                t.close();
        }
        ContaRegistros(s, t);
        // Counting never moves the opening.
        if (!t.isEditing() && linhas > 0)
            QVERIFY(t.asInteger(QStringLiteral("Mes")) == 1);
    }
    QCOMPARE(flags(s), esperado);
    QCOMPARE(s.Situacao, situacao);
    // The count is the number of rows in the opening whatever the position, zero after the failed
    // open.
    QCOMPARE(s.Quantidade, linhas);
    QCOMPARE(s.Total, QStringLiteral("Total de itens : %1").arg(linhas));
}

// ---- probes --------------------------------------------------------------------

void TstAjudantes::probesAgainstAnotherWorkstation_data()
{
    // situacao is what the other workstation does to the row, artigo and nome are put into the
    // messages, the three booleans are the probes' results, and mensagens are the shown texts,
    // each prefixed with the probe that showed it.
    QTest::addColumn<QString>("situacao");
    QTest::addColumn<QString>("artigo");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<bool>("alteracao");
    QTest::addColumn<bool>("remocao");
    QTest::addColumn<bool>("referencia");
    QTest::addColumn<QStringList>("mensagens");

    // A free row passes all three probes silently.
    QTest::newRow("livre") << "livre" << "A" << "área" << true << true << true << QStringList();
    // With the opening closed all three probes fail without showing anything.
    QTest::newRow("fechada") << "fechada" << "A" << "área" << false << false << false << QStringList();
    // A row locked elsewhere cannot be changed or removed, but it still exists, so the reference
    // probe passes.
    QTest::newRow("travada") << "travada" << "A" << "área" << false << false << true
                             << QStringList{"alteracao erro:" + kEmUso, "remocao erro:" + kEmUso};
    // A removed row can be "removed" again, while change and reference fail with texts built from
    // artigo and nome; the feminine and masculine rows differ only in those words.
    QTest::newRow("removida, feminino")
        << "removida" << "A" << "área" << false << true << false
        << QStringList{QStringLiteral("alteracao erro:A área não poderá ser alterada porque foi \rremovida por outro "
                                      "usuário do sistema. "),
                       QStringLiteral("referencia erro:A área provavelmente foi removida por outro usuário do sistema. "
                                      "Informe nova área para poder gravar as informações.")};
    QTest::newRow("removido, masculino")
        << "removida" << "O" << "processo" << false << true << false
        << QStringList{QStringLiteral("alteracao erro:O processo não poderá ser alterado porque foi \rremovido por "
                                      "outro usuário do sistema. "),
                       QStringLiteral("referencia erro:O processo provavelmente foi removido por outro usuário do "
                                      "sistema. Informe novo processo para poder gravar as informações.")};
}

void TstAjudantes::probesAgainstAnotherWorkstation()
{
    QFETCH(QString, situacao);
    QFETCH(QString, artigo);
    QFETCH(QString, nome);
    QFETCH(bool, alteracao);
    QFETCH(bool, remocao);
    QFETCH(bool, referencia);
    QFETCH(QStringList, mensagens);

    // Both tables are positioned on the same row through different connections.
    const int seq = novaArea(QStringLiteral("Cível"));
    Table t(*m_db, QStringLiteral("Area"));
    t.open();
    QVERIFY(t.findKey({seq}));
    Table outra(*m_outra, QStringLiteral("Area"));
    outra.open();
    QVERIFY(outra.findKey({seq}));
    if (situacao == QLatin1String("travada"))
        outra.edit();
    else if (situacao == QLatin1String("removida"))
        outra.remove();
    else if (situacao == QLatin1String("fechada"))
        t.close();

    QStringList vistos;
    bool deixouEditando = false; // a probe never leaves the row in edit
    // Collects the messages of one probe, clears the seam so the next probe starts from none, and
    // records whether any probe left the row in edit.
    auto sonda = [&](const QString &qual, bool resultado) {
        for (const QString &m : mostrados())
            vistos << qual + QLatin1Char(' ') + m;
        m_dialogos.limpa();
        deixouEditando = deixouEditando || t.isEditing();
        return resultado;
    };
    // The probes run in this order so the collected messages line up with the expected list.
    QCOMPARE(sonda(QStringLiteral("alteracao"), ChecaAlteracao(t, artigo, nome)), alteracao);
    QCOMPARE(sonda(QStringLiteral("remocao"), ChecaRemocao(t, artigo, nome)), remocao);
    QCOMPARE(sonda(QStringLiteral("referencia"), ChecaReferencia(t, artigo, nome)), referencia);
    QCOMPARE(vistos, mensagens);
    QVERIFY(!deixouEditando);

    // The probes held the lock for an instant only.
    if (situacao == QLatin1String("livre")) {
        // If the probe had kept the row in edit, this edit from the other workstation would run
        // into it.
        outra.edit();
        outra.cancel();
    }
}

// ---- edit with retries ---------------------------------------------------------

void TstAjudantes::editWithRetries_data()
{
    // tentativas is how many times beforeEdit runs, one call per attempt.
    QTest::addColumn<QString>("situacao");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<bool>("editando");
    QTest::addColumn<int>("tentativas");
    QTest::addColumn<QStringList>("mostrado");

    // A free row is edited at the first attempt.
    QTest::newRow("livre") << "livre" << "" << true << 1 << QStringList();
    // A row held elsewhere fails all three attempts and shows a single message once they are
    // spent.
    QTest::newRow("travada nas três") << "travada" << "" << false << 3 << QStringList{"informacao:" + kEmUso};
    // A message given by the caller replaces the default text.
    QTest::newRow("travada, mensagem própria") << "travada" << "Índice em uso." << false << 3
                                               << QStringList{QStringLiteral("informacao:Índice em uso.")};
    // The row is held at first and let go during the second attempt, which then succeeds.
    QTest::newRow("liberada na segunda") << "liberada" << "" << true << 2 << QStringList();
    // A removed row ends the attempts at once with an error.
    QTest::newRow("removida") << "removida" << "" << false << 1
                              << QStringList{QStringLiteral("erro:O registro foi removido por outro usuário!")};
}

void TstAjudantes::editWithRetries()
{
    QFETCH(QString, situacao);
    QFETCH(QString, mensagem);
    QFETCH(bool, editando);
    QFETCH(int, tentativas);
    QFETCH(QStringList, mostrado);

    const int seq = novaArea(QStringLiteral("Cível"));
    Table t(*m_db, QStringLiteral("Area"));
    t.open();
    QVERIFY(t.findKey({seq}));
    Table outra(*m_outra, QStringLiteral("Area"));
    outra.open();
    QVERIFY(outra.findKey({seq}));
    // Both "travada" and "liberada" start with the other workstation holding the row in edit.
    if (situacao == QLatin1String("removida"))
        outra.remove();
    else if (situacao != QLatin1String("livre"))
        outra.edit();

    int feitas = 0;
    // beforeEdit runs at the start of each attempt, so cancelling on the second call frees the row
    // just before that attempt locks it.
    t.beforeEdit = [&](Table &) {
        // The other workstation lets go right after the first attempt failed.
        if (++feitas == 2 && situacao == QLatin1String("liberada"))
            outra.cancel();
    };
    // At most three attempts.
    QCOMPARE(EditaRegistro(t, mensagem, 3), editando);
    QCOMPARE(t.isEditing(), editando);
    QCOMPARE(feitas, tentativas);
    QCOMPARE(mostrados(), mostrado);
    // Cancelling lets go of any lock before the tables are destroyed.
    t.cancel();
}

// ---- uniqueness ----------------------------------------------------------------

void TstAjudantes::uniqueness_data()
{
    // chave picks ChaveUnica over ValorUnico; linha says which row the value belongs to; mensagem
    // is the text expected in the dialog, "duplicado" or "vazio".
    QTest::addColumn<bool>("chave");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("linha"); // "nova", "propria" or "outra"
    QTest::addColumn<bool>("unico");
    QTest::addColumn<QString>("mensagem");

    // The value is trimmed before comparing, so "  Cível  " clashes with the stored "Cível".
    QTest::newRow("valor: espaços em volta") << false << "  Cível  " << "nova" << false << "duplicado";
    // A different case does not clash, so the comparison is case-sensitive.
    QTest::newRow("valor: outra caixa") << false << "cível" << "nova" << true << "";
    // A value matching only the row being edited is not a duplicate.
    QTest::newRow("valor: a própria linha") << false << "Cível" << "propria" << true << "";
    QTest::newRow("valor: de outra linha") << false << "Cível" << "outra" << false << "duplicado";
    // A value of blanks only is treated as empty, not as unique.
    QTest::newRow("valor: só brancos") << false << "   " << "nova" << false << "vazio";
    QTest::newRow("valor: novo") << false << "Penal" << "nova" << true << "";
    QTest::newRow("chave: espaços em volta") << true << " Cível " << "nova" << false << "duplicado";
    QTest::newRow("chave: outra caixa") << true << "cível" << "nova" << true << "";
    QTest::newRow("chave: a própria linha") << true << "Cível" << "propria" << true << "";
    QTest::newRow("chave: de outra linha") << true << "Cível" << "outra" << false << "duplicado";
    QTest::newRow("chave: vazia") << true << "" << "nova" << false << "vazio";
}

void TstAjudantes::uniqueness()
{
    QFETCH(bool, chave);
    QFETCH(QString, valor);
    QFETCH(QString, linha);
    QFETCH(bool, unico);
    QFETCH(QString, mensagem);

    const int civel = novaArea(QStringLiteral("Cível"));
    const int trabalhista = novaArea(QStringLiteral("Trabalhista"));
    Table areas(*m_db, QStringLiteral("Area"));
    areas.open();
    // For "propria" and "outra" the id is that row's SeqArea; a new row is 0 for ValorUnico and -1
    // for ChaveUnica, the two helpers' ways of saying the row is not stored yet.
    double id = linha == QLatin1String("propria") ? civel : linha == QLatin1String("outra") ? trabalhista : 0;
    if (chave && linha == QLatin1String("nova"))
        id = -1;
    const QString dup = QStringLiteral("duplicado"), vazio = QStringLiteral("vazio");
    // The two helpers take their arguments in different orders: the key field list, duplicate
    // text, id, value and empty text for ChaveUnica, and the field, value, both texts, id and key
    // field for ValorUnico.
    const bool r = chave ? ChaveUnica(areas, {QStringLiteral("Descricao")}, dup, id, valor, vazio)
                         : ValorUnico(areas, QStringLiteral("Descricao"), valor, dup, vazio, id,
                                      QStringLiteral("SeqArea"));
    QCOMPARE(r, unico);
    // Exactly one dialog is expected when the value is rejected and none when it is accepted.
    QCOMPARE(m_dialogos.textos(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
}

// ---- CPF / CGC -----------------------------------------------------------------

void TstAjudantes::taxNumbers_data()
{
    // cgc picks ValidaCGC over ValidaCPF; texto is the masked input.
    QTest::addColumn<bool>("cgc");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("valido");

    QTest::newRow("CPF válido") << false << "123.456.789-09" << true;
    QTest::newRow("CPF dígito trocado") << false << "123.456.789-00" << false;
    QTest::newRow("CPF primeiro dígito trocado") << false << "123.456.789-19" << false;
    // Empty input and a mask with only blanks count as valid, and so do repeated equal digits.
    QTest::newRow("CPF vazio") << false << "" << true;
    QTest::newRow("CPF máscara vazia") << false << "   .   .   -  " << true;
    QTest::newRow("CPF dígitos iguais") << false << "111.111.111-11" << true;
    // A letter in place of a digit, or a missing digit, makes the number invalid.
    QTest::newRow("CPF com letra") << false << "123.4S6.789-09" << false;
    QTest::newRow("CPF incompleto") << false << "123.456.789-0 " << false;
    QTest::newRow("CGC válido") << true << "11.222.333/0001-81" << true;
    QTest::newRow("CGC último dígito trocado") << true << "11.222.333/0001-82" << false;
    QTest::newRow("CGC máscara vazia") << true << "  .   .   /    -  " << true;
    QTest::newRow("CGC dígitos iguais") << true << "00.000.000/0000-00" << true;
    QTest::newRow("CGC com letras") << true << "11.222.333/OOO1-81" << false;
}

void TstAjudantes::taxNumbers()
{
    QFETCH(bool, cgc);
    QFETCH(QString, texto);
    QFETCH(bool, valido);
    // A rejected number shows exactly one error dialog; a valid one shows nothing.
    QCOMPARE(cgc ? ValidaCGC(texto) : ValidaCPF(texto), valido);
    const QString msg = cgc ? QStringLiteral("erro:C.G.C. Inválido !") : QStringLiteral("erro:CPF Inválido !");
    QCOMPARE(mostrados(), valido ? QStringList() : QStringList{msg});
}

// ---- shortcuts -----------------------------------------------------------------

void TstAjudantes::shortcuts()
{
    Table atalhos(*m_db, QStringLiteral("Atalho"));
    atalhos.open();
    auto grava = [&](int usuario, const QString &descricao) {
        atalhos.insert();
        atalhos.setValue(QStringLiteral("SeqUsuario"), usuario);
        atalhos.setValue(QStringLiteral("Descricao"), descricao);
        atalhos.setValue(QStringLiteral("TipoAtalho"), 1);
        atalhos.setValue(QStringLiteral("IDRegistro"), 1);
        atalhos.post();
    };
    // The other user's row is the oldest of all, so trimming must pick the oldest of the current
    // user only.
    grava(2, QStringLiteral("De outro usuário")); // the oldest of all, and not ours
    // Five rows for user 1 reach the limit of five set in init.
    for (int i = 1; i <= 5; ++i)
        grava(1, QStringLiteral("A%1").arg(i));
    // Ordering by SeqAtalho lists user 1's shortcuts oldest first.
    auto descricoes = [&] {
        Query q(*m_db, QStringLiteral("SELECT Descricao FROM Atalho WHERE SeqUsuario = 1 ORDER BY SeqAtalho"));
        QStringList out;
        for (q.open(); !q.eof(); q.next())
            out << q.asString(QStringLiteral("Descricao"));
        return out;
    };
    const QStringList antes = descricoes();
    const QString prompt = QStringLiteral("entrada:Entre com uma descrição para o Atalho :");

    // Shortcuts switched off: not even asked.
    Sessao->LimiteAtalhos = 0;
    // With the limit at 0 no prompt is shown and nothing is written.
    IncluiAtalho(atalhos, 3, 42);
    QCOMPARE(mostrados(), QStringList());
    QCOMPARE(descricoes(), antes);
    Sessao->LimiteAtalhos = 5;

    // Cancelled prompt.
    m_dialogos.respondeValor(QVariant());
    IncluiAtalho(atalhos, 3, 42);
    QCOMPARE(mostrados(), QStringList{prompt});
    QCOMPARE(descricoes(), antes);
    m_dialogos.limpa();

    // The same description again.
    m_dialogos.respondeValor(QStringLiteral("A3"));
    // A description that already exists is refused after the prompt, and the rows stay as they
    // were.
    IncluiAtalho(atalhos, 3, 42);
    QCOMPARE(mostrados(), (QStringList{prompt, QStringLiteral("informacao:Já existe um atalho com esta descrição.")}));
    QCOMPARE(descricoes(), antes);
    m_dialogos.limpa();

    // At the limit the oldest of the user's goes; the new row is complete.
    m_dialogos.respondeValor(QStringLiteral("  Processo 7  "));
    IncluiAtalho(atalhos, 3, 42);
    QCOMPARE(mostrados(), QStringList{prompt});
    QCOMPARE(descricoes(), (QStringList{"A2", "A3", "A4", "A5", "Processo 7"}));
    // The new row takes its user from the session, its type and record from the two arguments, and
    // its date from the fixed clock.
    Query novo(*m_db, QStringLiteral("SELECT * FROM Atalho WHERE Descricao = 'Processo 7'"));
    novo.open();
    QCOMPARE(novo.asInteger(QStringLiteral("SeqUsuario")), 1);
    QCOMPARE(novo.asInteger(QStringLiteral("TipoAtalho")), 3);
    QCOMPARE(novo.asFloat(QStringLiteral("IDRegistro")), 42.0);
    QCOMPARE(novo.asDate(QStringLiteral("DataAtalho")), kHoje);

    // A lowered limit trims down to make room for one.
    Sessao->LimiteAtalhos = 3;
    m_dialogos.respondeValor(QStringLiteral("Cliente"));
    IncluiAtalho(atalhos, 1, 9);
    QCOMPARE(descricoes(), (QStringList{"A5", "Processo 7", "Cliente"}));
    // Trimming never touched the other user's shortcut.
    Query deOutro(*m_db, QStringLiteral("SELECT COUNT(*) AS n FROM Atalho WHERE SeqUsuario = 2"));
    deOutro.open();
    QCOMPARE(deOutro.asInteger(QStringLiteral("n")), 1);
}

// ---- hint switch, key filter, texts -------------------------------------------

void TstAjudantes::hintSwitch()
{
    // With false the state is kept and only the glyph follows it; with true the state is flipped.
    // Each call returns the resulting visibility and sets the glyph property to the matching name.
    QToolButton botao;
    bool visivel = true;
    QVERIFY(AlternaDica(&botao, visivel, false));
    QVERIFY(visivel);
    QCOMPARE(botao.property("glyph").toString(), QStringLiteral("SBDicaOn"));
    QVERIFY(!AlternaDica(&botao, visivel, true));
    QVERIFY(!visivel);
    QCOMPARE(botao.property("glyph").toString(), QStringLiteral("SBDicaOff"));
}

// Digits, backspace and one decimal comma are accepted; a second comma, a point, letters and a
// minus sign are refused.
void TstAjudantes::numericKeyFilter_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QChar>("tecla");
    QTest::addColumn<bool>("aceita");

    QTest::newRow("dígito") << "12" << QChar(u'7') << true;
    QTest::newRow("retrocesso") << "12" << QChar(0x08) << true;
    QTest::newRow("primeira vírgula") << "12" << QChar(u',') << true;
    QTest::newRow("segunda vírgula") << "12,5" << QChar(u',') << false;
    QTest::newRow("letra") << "12" << QChar(u'a') << false;
    QTest::newRow("ponto") << "12" << QChar(u'.') << false;
    QTest::newRow("sinal") << "" << QChar(u'-') << false;
}

void TstAjudantes::numericKeyFilter()
{
    QFETCH(QString, texto);
    QFETCH(QChar, tecla);
    QFETCH(bool, aceita);
    QChar k = tecla;
    // A refused key is replaced in place by a null QChar; an accepted one is left as it was.
    QCOMPARE(FiltraTeclaNumero(texto, k), aceita);
    QCOMPARE(k, aceita ? tecla : QChar());
}

void TstAjudantes::textHelpers()
{
    // Each line "linha N\t\r\n" has ten characters, so thirty lines make 300.
    QString memo;
    for (int i = 0; i < 30; ++i)
        memo += QStringLiteral("linha %1\t\r\n").arg(i % 10);
    QCOMPARE(memo.size(), 300);
    const QString resumo = ResumoDescricao(memo);
    // The summary keeps the first 240 characters and turns each tab, CR and LF into one space
    // without merging them, so the length stays 240.
    QCOMPARE(resumo.size(), 240);
    QCOMPARE(resumo, QString(memo.left(240)).replace(QRegularExpression(QStringLiteral("[\t\r\n]")), QStringLiteral(" ")));
    QCOMPARE(ResumoDescricao(QStringLiteral("a\nb")), QStringLiteral("a b"));

    // A null string counts as only blanks.
    QVERIFY(SoBrancos(QString()));
    QVERIFY(SoBrancos(QStringLiteral("   ")));
    QVERIFY(!SoBrancos(QStringLiteral("  x ")));
}

// ---- process detail window -----------------------------------------------------

void TstAjudantes::processDetail_data()
{
    // morto is the archived flag, clientes the process's clients, rotulo the expected head-client
    // label and arquivado the expected archived text.
    QTest::addColumn<bool>("morto");
    QTest::addColumn<QStringList>("clientes"); // "*" marks the head client
    QTest::addColumn<QString>("rotulo");
    QTest::addColumn<QString>("arquivado");

    // With several clients the label names the marked head client followed by "e Outros".
    QTest::newRow("arquivado, vários clientes") << true << QStringList{"Ana", "*Bruno"} << "Bruno e Outros" << "Sim";
    QTest::newRow("ativo, um cliente") << false << QStringList{"Ana"} << "Ana" << "Não";
    // With no clients the label is empty.
    QTest::newRow("sem clientes") << true << QStringList() << "" << "Sim";
}

void TstAjudantes::processDetail()
{
    QFETCH(bool, morto);
    QFETCH(QStringList, clientes);
    QFETCH(QString, rotulo);
    QFETCH(QString, arquivado);

    const int area = novaArea(QStringLiteral("Cível"));
    // The process key is set explicitly so ProcAux rows and the detail call can use it.
    const double seq = 7;
    {
        Table p(*m_db, QStringLiteral("Processo"));
        p.open();
        p.insert();
        p.setValue(QStringLiteral("SeqProcesso"), seq);
        p.setValue(QStringLiteral("NroProcesso"), QStringLiteral("0001/24"));
        p.setValue(QStringLiteral("Morto"), morto);
        p.setValue(QStringLiteral("SeqArea"), area);
        p.setValue(QStringLiteral("ValorCausa"), 1500.0);
        p.post();
        Table pessoa(*m_db, QStringLiteral("Pessoa"));
        pessoa.open();
        Table aux(*m_db, QStringLiteral("ProcAux"));
        aux.open();
        for (int i = 0; i < clientes.size(); ++i) {
            QString nome = clientes.at(i);
            // A leading "*" marks the head client; it is stripped before the name is stored.
            const bool cabeca = nome.startsWith(QLatin1Char('*'));
            nome.remove(QLatin1Char('*'));
            pessoa.insert();
            // Person keys are set explicitly so each ProcAux row can point at its person.
            pessoa.setValue(QStringLiteral("SeqPessoa"), i + 1);
            pessoa.setValue(QStringLiteral("Nome"), nome);
            pessoa.post();
            aux.insert();
            aux.setValue(QStringLiteral("SeqProcesso"), seq);
            aux.setValue(QStringLiteral("SeqPessoa"), i + 1);
            if (cabeca)
                aux.setValue(QStringLiteral("Cabeca"), QStringLiteral("ü"));
            aux.post();
        }
    }

    QStringList lido;
    // The scripted answer reads the five labels while the window is open, in the order compared
    // below, then accepts it.
    m_dialogos.respondeTela([&](QDialog &tela) {
        for (const char *nome : {"Panel2", "Label12", "DBText1", "DBText4", "lblValorCausa"})
            lido << tela.findChild<QLabel *>(QLatin1String(nome))->text();
        return int(QDialog::Accepted);
    });
    // No parent widget is given.
    MostraDetalheProcesso(nullptr, seq);
    // The seam records a shown window by its class name.
    QCOMPARE(m_dialogos.textos(), QStringList{QStringLiteral("tvx::TFmDetalhe")});
    QCOMPARE(lido, (QStringList{rotulo, arquivado, QStringLiteral("0001/24"), QStringLiteral("Cível"),
                                Moeda(1500.0)}));
}

// A QApplication, not the QCoreApplication of TARVEX_TEST_MAIN, is needed because the cases build
// widgets and dialogs.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TstAjudantes suite;
    return tvx::test::runOnEngines(&suite, argc, argv);
}

#include "tst_ajudantes.moc"
