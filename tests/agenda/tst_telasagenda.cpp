// The holiday list and its edit dialog, and the date calculator, driven
// through their handlers: the year's list and its counts, rights, removal
// and its audit, the dialog's field messages, the national holidays, and the
// calculator's counts, its deadline mode and its recess tick.
#include "agenda/calculadora/fmcalcdt.h"
#include "agenda/feriados/feriados.h"
#include "agenda/feriados/fmedtfer.h"
#include "agenda/feriados/fmferiado.h"
#include "agenda/menu.h"
#include "escritorio.h"
#include "fixtures.h"
#include "ui/abretela.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace tvx;
using namespace tvx::store;
using namespace tvx::test;

namespace {

// What the user would type in the dialog, then OK.
struct Digitado {
    // dia and ano stay text so that invalid entries can be typed; mes is 1 for January.
    bool fixo;
    QString dia;
    int mes;
    QString ano;
    QString descricao;
};

// Returns a dialog script that fills TFmEdtFer as a user would, presses OK and gives the dialog's
// result. x is copied into the closure, so a temporary Digitado can be passed.
std::function<int(QDialog &)> preenche(const Digitado &x)
{
    return [x](QDialog &d) {
        auto &f = static_cast<TFmEdtFer &>(d);
        f.FormActivate();
        (x.fixo ? f.rdbFixo : f.rdbMovel)->click();
        f.edtDia->setText(x.dia);
        // The month combo is 0-based: mes 1 selects index 0.
        f.cmbMesesAno->setCurrentIndex(x.mes - 1);
        // The year is typed only for a movable holiday; for a fixed one the field is disabled, as
        // incluiPeloDialogo checks.
        if (!x.fixo)
            f.edtAno->setText(x.ano);
        f.edtDescr->setText(x.descricao);
        // The change mark is set by hand, because the tests call handlers directly rather than
        // through signals.
        f.Modificou();
        // BitBtn1 is OK.
        f.BitBtn1Click();
        return f.result();
    };
}

} // namespace

class TstTelasAgenda : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void listaDoAno();
    void direitosEContagem_data();
    void direitosEContagem();
    void removeComAuditoria();
    void remocaoFalhaDizQueNaoRemoveu();
    void feriadosNacionais();

    void incluiPeloDialogo();
    void mensagensDoDialogo_data();
    void mensagensDoDialogo();
    void alteraPeloDialogo();
    void fecharSemMudarNadaNaoPergunta();

    void calculadora_data();
    void calculadora();
    void modoPrazo();
    void numeroDeDiasInvalido_data();
    void numeroDeDiasInvalido();
    void recessoLembradoNaEstacao();
    void menuERegistro();

private:
    // m_dialogos scripts the answers and records every message and screen shown; each office gets
    // a pointer to it, and it outlives them all.
    DialogosRoteiro m_dialogos;
    std::unique_ptr<EscritorioDeTeste> m_escritorio;
    // Points into m_escritorio, valid from init until cleanup resets the office.
    Database *m_db = nullptr;
    // Temporary folder that holds the settings for the whole run.
    QTemporaryDir m_config;
};

void TstTelasAgenda::initTestCase()
{
    // The recess tick is remembered in the settings: keep the user's own apart.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_config.path());
    // Both formats are redirected, whichever one the calculator uses.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_config.path());
}

void TstTelasAgenda::init()
{
    // A fresh office for each test, so the holidays and audit rows of one test never reach the
    // next.
    m_escritorio = std::make_unique<EscritorioDeTeste>(&m_dialogos);
    m_db = &m_escritorio->db();
}

void TstTelasAgenda::cleanup()
{
    m_escritorio.reset();
}

// ---- the holiday list ----------------------------------------------------------------

void TstTelasAgenda::listaDoAno()
{
    // Natal and Bissexto are fixed and show in every year listed; each Carnaval is movable and
    // shows only in its own year.
    GravaFeriado(*m_db, 25, 12, 2003, true, QStringLiteral("Natal"));
    GravaFeriado(*m_db, 29, 2, 2000, true, QStringLiteral("Bissexto"));
    GravaFeriado(*m_db, 13, 2, 2024, false, QStringLiteral("Carnaval"));
    GravaFeriado(*m_db, 4, 3, 2025, false, QStringLiteral("Carnaval 2025"));

    TFmFeriado tela(*m_db);
    tela.FormActivate();
    // The list opens on the current year, 2024 in these tests.
    QCOMPARE(tela.Label1->text(), QStringLiteral("2024"));
    // Month then day; a fixed 29 February has its weekday in a leap year.
    QCOMPARE(LinhasDaGrade(tela.DBGrid1), (QStringList{QStringLiteral("Fevereiro|13|Terça-Feira|Carnaval|Não"),
                                        QStringLiteral("Fevereiro|29|Quinta-Feira|Bissexto|Sim"),
                                        QStringLiteral("Dezembro|25|Quarta-Feira|Natal|Sim")}));
    // Panel 1 counts the rows listed; panel 0 shows the mode.
    QCOMPARE(tela.textoPainel(1), QStringLiteral("Total de registros : 3"));
    QCOMPARE(tela.textoPainel(0), QStringLiteral("Consultando ..."));

    // Next moves one year on, and the list is read again.
    tela.SBProximoClick();
    QCOMPARE(tela.Label1->text(), QStringLiteral("2025"));
    // ... and none in a common year.
    QCOMPARE(LinhasDaGrade(tela.DBGrid1), (QStringList{QStringLiteral("Fevereiro|29||Bissexto|Sim"),
                                        QStringLiteral("Março|4|Terça-Feira|Carnaval 2025|Não"),
                                        QStringLiteral("Dezembro|25|Quinta-Feira|Natal|Sim")}));
    // Two steps back from 2025 give 2023, where only the two fixed holidays are listed.
    tela.SBAnteriorClick();
    tela.SBAnteriorClick();
    QCOMPARE(tela.Label1->text(), QStringLiteral("2023"));
    QCOMPARE(tela.textoPainel(1), QStringLiteral("Total de registros : 2"));
}

void TstTelasAgenda::direitosEContagem_data()
{
    QTest::addColumn<bool>("supervisor");
    QTest::addColumn<bool>("comFeriado");
    QTest::addColumn<QString>("semDireito"); // "", "Adicionar", "Editar", "Apagar"
    QTest::addColumn<bool>("novo");
    QTest::addColumn<bool>("alterar");
    QTest::addColumn<bool>("excluir");

    // A supervisor gets every button, whatever the rights.
    QTest::newRow("supervisor com feriados") << true << true << "" << true << true << true;
    QTest::newRow("supervisor sem direitos") << true << true << "todos" << true << true << true;
    // With no holiday listed, editing and removal are off even with every right; new and national
    // stay on.
    QTest::newRow("ano sem feriados") << false << false << "" << true << false << false;
    QTest::newRow("sem Apagar") << false << true << "Apagar" << true << true << false;
    QTest::newRow("sem Editar") << false << true << "Editar" << true << false << true;
    // Both Novo and Nacionais follow Adicionar.
    QTest::newRow("sem Adicionar") << false << true << "Adicionar" << false << true << true;
}

void TstTelasAgenda::direitosEContagem()
{
    QFETCH(bool, supervisor);
    QFETCH(bool, comFeriado);
    QFETCH(QString, semDireito);
    QFETCH(bool, novo);
    QFETCH(bool, alterar);
    QFETCH(bool, excluir);

    // The holiday is fixed, so it is listed in 2024 and makes the count 1.
    if (comFeriado)
        GravaFeriado(*m_db, 7, 9, 2001, true, QStringLiteral("Independência"));
    Sessao->Supervisor = supervisor;
    if (semDireito == QLatin1String("todos"))
        Sessao->Editar = Sessao->Adicionar = Sessao->Apagar = false;
    else if (semDireito == QLatin1String("Apagar"))
        Sessao->Apagar = false;
    else if (semDireito == QLatin1String("Editar"))
        Sessao->Editar = false;
    else if (semDireito == QLatin1String("Adicionar"))
        Sessao->Adicionar = false;

    TFmFeriado tela(*m_db);
    tela.FormActivate();
    QCOMPARE(tela.SBNovo->isEnabled(), novo);
    QCOMPARE(tela.btnNacionais->isEnabled(), novo);
    QCOMPARE(tela.SBAlterar->isEnabled(), alterar);
    QCOMPARE(tela.SBExcluir->isEnabled(), excluir);
    // Year navigation stays on, whatever the rights.
    QVERIFY(tela.SBAnterior->isEnabled());
    QVERIFY(tela.SBProximo->isEnabled());
    QCOMPARE(tela.textoPainel(1), QStringLiteral("Total de registros : %1").arg(comFeriado ? 1 : 0));
}

void TstTelasAgenda::removeComAuditoria()
{
    GravaFeriado(*m_db, 25, 12, 2003, true, QStringLiteral("Natal"));
    GravaFeriado(*m_db, 7, 9, 2003, true, QStringLiteral("Independência"));
    TFmFeriado tela(*m_db);
    tela.FormActivate();
    // Puts the list on Natal, the row the removal acts on.
    QVERIFY(tela.tblFeriado.locate(QStringLiteral("Descricao"), QStringLiteral("Natal")));

    // Answering Não to the confirmation leaves both rows.
    m_dialogos.responde(Resposta::Nao);
    tela.SBExcluirClick();
    QCOMPARE(LinhasDaGrade(tela.DBGrid1).size(), 2);

    m_dialogos.responde(Resposta::Sim);
    tela.SBExcluirClick();
    QCOMPARE(m_dialogos.textos().last(), QStringLiteral("Confirma remoção do registro ?"));
    // 07/09/2024 is a Saturday. The audit has one entry, for the removal that went through.
    QCOMPARE(LinhasDaGrade(tela.DBGrid1), QStringList{QStringLiteral("Setembro|7|Sábado|Independência|Sim")});
    QCOMPARE(tela.textoPainel(1), QStringLiteral("Total de registros : 1"));
    QCOMPARE(Auditoria(*m_db), QStringList{QStringLiteral("Removeu - Feriado - Natal")});
}

// Removed by another workstation after the list was read.
void TstTelasAgenda::remocaoFalhaDizQueNaoRemoveu()
{
    // GravaFeriado returns the row key, used to delete the same row from the other station.
    const int seq = GravaFeriado(*m_db, 25, 12, 2003, true, QStringLiteral("Natal"));
    TFmFeriado tela(*m_db);
    tela.FormActivate();
    auto outra = m_escritorio->outraEstacao();
    outra->exec(QStringLiteral("DELETE FROM Feriado WHERE SeqFeriado = %1").arg(seq));

    m_dialogos.responde(Resposta::Sim);
    tela.SBExcluirClick();
    // The failed removal is reported, and the list is read again, now empty.
    QVERIFY(m_dialogos.textos().contains(QStringLiteral("O Feriado não foi removido. Tente novamente.")));
    QCOMPARE(tela.textoPainel(1), QStringLiteral("Total de registros : 0"));
}

void TstTelasAgenda::feriadosNacionais()
{
    GravaFeriado(*m_db, 25, 12, 2003, true, QStringLiteral("Natal"));
    TFmFeriado tela(*m_db);
    tela.FormActivate();

    // Não to the question adds nothing.
    m_dialogos.responde(Resposta::Nao);
    tela.btnNacionaisClick();
    QCOMPARE(tela.textoPainel(1), QStringLiteral("Total de registros : 1"));

    m_dialogos.responde(Resposta::Sim);
    // Sim adds the shown year's national holidays that are missing. Natal is already there, so the
    // count is 1 + 12 = 13.
    tela.btnNacionaisClick();
    QCOMPARE(tela.textoPainel(1), QStringLiteral("Total de registros : 13"));
    const QString resumo = m_dialogos.textos().last();
    // The summary gives the count and the year, then one "date - name" line per holiday, with the
    // lines split by CR.
    QVERIFY2(resumo.startsWith(QStringLiteral("Foram incluídos 12 feriados nacionais de 2024:\r01/01 - "
                                              "Confraternização Universal\r12/02 - Carnaval (segunda-feira)")),
             qPrintable(resumo));
    QVERIFY(!resumo.contains(QStringLiteral("Natal")));
    // One audit entry per holiday added.
    QCOMPARE(Auditoria(*m_db).size(), 12);

    // A second run finds nothing to add and says so.
    m_dialogos.responde(Resposta::Sim);
    tela.btnNacionaisClick();
    QCOMPARE(m_dialogos.textos().last(), QStringLiteral("Os feriados nacionais de 2024 já estavam todos na relação."));
}

// ---- the edit dialog ---------------------------------------------------------------

void TstTelasAgenda::incluiPeloDialogo()
{
    TFmFeriado tela(*m_db);
    tela.FormActivate();
    QString situacao;
    // The script runs while the dialog is open, so it reads the status panel in insert mode.
    // Returning -1 on an unexpected default makes the checks after it fail.
    m_dialogos.respondeTela([&](QDialog &d) {
        situacao = tela.textoPainel(0);
        auto &f = static_cast<TFmEdtFer &>(d);
        f.FormActivate();
        // A new holiday starts fixed on 1 January of this year.
        if (!f.rdbFixo->isChecked() || f.edtDia->text() != QLatin1String("1") || f.cmbMesesAno->currentIndex() != 0
            || f.edtAno->text() != QLatin1String("2024") || f.edtAno->isEnabled() || f.BitBtn1->isEnabled())
            return -1;
        // A movable 20 January typed with year "24", read as 2024, and a description with spaces
        // around it, saved trimmed.
        return preenche({false, QStringLiteral("20"), 1, QStringLiteral("24"), QStringLiteral("  São Sebastião ")})(d);
    });
    tela.SBNovoClick();
    // While the dialog is open the panel says Inserindo; after it returns, Consultando again.
    QCOMPARE(situacao, QStringLiteral("Inserindo ..."));
    QCOMPARE(tela.textoPainel(0), QStringLiteral("Consultando ..."));
    // 20/01/2024 is a Saturday.
    QCOMPARE(LinhasDaGrade(tela.DBGrid1), QStringList{QStringLiteral("Janeiro|20|Sábado|São Sebastião|Não")});
    QCOMPARE(Auditoria(*m_db), QStringList{QStringLiteral("Adicionou - Feriado - São Sebastião")});
    QString nome;
    // EhFeriado also hands back the holiday's name through its pointer.
    QVERIFY(EhFeriado(*m_db, d(20, 1, 2024), &nome));
    QCOMPARE(nome, QStringLiteral("São Sebastião"));
}

void TstTelasAgenda::mensagensDoDialogo_data()
{
    QTest::addColumn<bool>("fixo");
    QTest::addColumn<QString>("dia");
    QTest::addColumn<int>("mes");
    QTest::addColumn<QString>("ano");
    QTest::addColumn<QString>("erro");
    QTest::addColumn<QDate>("gravado");

    // The day is checked against month and year: 31 April never exists, and 29 February exists
    // only in leap years.
    const QString incorreto = QStringLiteral("O dia informado está incorreto para o mês e ano escolhidos!");
    QTest::newRow("31/04") << false << "31" << 4 << "2024" << incorreto << QDate();
    QTest::newRow("29/02/2003") << false << "29" << 2 << "2003" << incorreto << QDate();
    QTest::newRow("29/02/2004") << false << "29" << 2 << "2004" << QString() << d(29, 2, 2004);
    // A one-digit year 5 is read as 2005.
    QTest::newRow("ano curto 5") << false << "10" << 6 << "5" << QString() << d(10, 6, 2005);
    // Day 0 and a year with a letter each get a message naming the field.
    QTest::newRow("dia zero") << false << "0" << 6 << "2024" << QStringLiteral("Informe o dia do feriado.") << QDate();
    QTest::newRow("ano com letras") << false << "1" << 6 << "2o24" << QStringLiteral("Informe o ano do feriado.")
                                    << QDate();
    // A fixed 29/02 needs no year and is saved; it is found on 29/02/2024, a leap year.
    QTest::newRow("fixo 29/02 em ano bissexto") << true << "29" << 2 << "" << QString() << d(29, 2, 2024);
}

void TstTelasAgenda::mensagensDoDialogo()
{
    QFETCH(bool, fixo);
    QFETCH(QString, dia);
    QFETCH(int, mes);
    QFETCH(QString, ano);
    QFETCH(QString, erro);
    QFETCH(QDate, gravado);

    TFmEdtFer dialogo(*m_db);
    bool aberto = false;
    // aberto is read after OK: when a holiday is refused, the row is still being edited.
    m_dialogos.respondeTela([&](QDialog &d) {
        const int r = preenche({fixo, dia, mes, ano, QStringLiteral("Feriado")})(d);
        aberto = static_cast<TFmEdtFer &>(d).tblFeriado.isEditing();
        return r;
    });
    // Novo opens the dialog, which the script then fills.
    dialogo.Novo();
    QStringList erros;
    // Only error messages are compared; any other message shown is ignored.
    for (const auto &m : m_dialogos.mostrados())
        if (m.tipo == QLatin1String("erro"))
            erros << m.texto;
    QCOMPARE(erros, erro.isEmpty() ? QStringList() : QStringList{erro});
    // A refused holiday keeps the dialog open with the row unsaved.
    QCOMPARE(aberto, !erro.isEmpty());
    if (gravado.isValid())
        QVERIFY(EhFeriado(*m_db, gravado));
    // A refused holiday saves nothing; an accepted one saves exactly one row.
    QCOMPARE(Conta(*m_db, QStringLiteral("SELECT COUNT(*) FROM Feriado")), gravado.isValid() ? 1 : 0);
}

void TstTelasAgenda::alteraPeloDialogo()
{
    // A movable holiday of 2021. The clock is set to May 2021, so the list opens on 2021 and shows
    // it.
    GravaFeriado(*m_db, 2, 4, 2021, false, QStringLiteral("Sexta-feira Santa"));
    Relogio::fixar(QDateTime(QDate(2021, 5, 15), QTime(10, 30)));
    TFmFeriado tela(*m_db);
    tela.FormActivate();
    QString situacao;
    // The script checks that the dialog opened on the selected holiday: movable, 2 April 2021,
    // with the year editable.
    m_dialogos.respondeTela([&](QDialog &d) {
        situacao = tela.textoPainel(0);
        auto &f = static_cast<TFmEdtFer &>(d);
        f.FormActivate();
        if (!f.rdbMovel->isChecked() || f.edtDia->text() != QLatin1String("2") || f.cmbMesesAno->currentIndex() != 3
            || f.edtAno->text() != QLatin1String("2021") || !f.edtAno->isEnabled())
            return -1;
        f.edtDescr->setText(QStringLiteral("Paixão de Cristo"));
        f.Modificou();
        f.BitBtn1Click();
        return f.result();
    });
    m_dialogos.responde(Resposta::Sim);
    // A double click on the row opens the edit, in Alterando mode.
    tela.DBGrid1DblClick();
    QCOMPARE(situacao, QStringLiteral("Alterando ..."));
    QCOMPARE(LinhasDaGrade(tela.DBGrid1), QStringList{QStringLiteral("Abril|2|Sexta-Feira|Paixão de Cristo|Não")});
    QCOMPARE(Auditoria(*m_db), QStringList{QStringLiteral("Alterou - Feriado - Paixão de Cristo")});

    // Cancel leaves the holiday as it was.
    m_dialogos.respondeTela([](QDialog &d) {
        auto &f = static_cast<TFmEdtFer &>(d);
        f.FormActivate();
        f.edtDescr->setText(QStringLiteral("Outro nome"));
        f.Modificou();
        // BitBtn2 is Cancel; the changed description is thrown away.
        f.BitBtn2Click();
        return f.result();
    });
    tela.SBAlterarClick();
    QCOMPARE(LinhasDaGrade(tela.DBGrid1), QStringList{QStringLiteral("Abril|2|Sexta-Feira|Paixão de Cristo|Não")});
    // The cancel adds no audit entry.
    QCOMPARE(Auditoria(*m_db).size(), 1);
}

void TstTelasAgenda::fecharSemMudarNadaNaoPergunta()
{
    {
        // Closing a new holiday with no change asks nothing and leaves the table closed. The scope
        // ends this dialog before the second case starts.
        TFmEdtFer dialogo(*m_db);
        m_dialogos.respondeTela([](QDialog &d) {
            auto &f = static_cast<TFmEdtFer &>(d);
            f.FormActivate();
            f.reject();
            return f.result();
        });
        dialogo.Novo();
        QVERIFY(!dialogo.tblFeriado.isActive());
    }
    // No save question was recorded for the close without changes.
    QVERIFY(m_dialogos.textos().filter(QStringLiteral("Deseja salvar")).isEmpty());

    // With a change the question comes; "Não" discards it.
    TFmEdtFer dialogo(*m_db);
    // The change makes closing ask whether to save; the Não queued below answers it.
    m_dialogos.respondeTela([](QDialog &d) {
        auto &f = static_cast<TFmEdtFer &>(d);
        f.FormActivate();
        f.edtDescr->setText(QStringLiteral("Esquecido"));
        f.Modificou();
        f.reject();
        return f.result();
    });
    m_dialogos.responde(Resposta::Nao);
    dialogo.Novo();
    QCOMPARE(m_dialogos.textos().last(), QStringLiteral("Deseja salvar as alterações antes de voltar ?"));
    // Não throws the new holiday away, and nothing is saved.
    QCOMPARE(Conta(*m_db, QStringLiteral("SELECT COUNT(*) FROM Feriado")), 0);
}

// ---- the calculator -------------------------------------------------------------------

void TstTelasAgenda::calculadora_data()
{
    QTest::addColumn<QDate>("inicio");
    QTest::addColumn<QString>("dias");
    QTest::addColumn<bool>("soma");
    QTest::addColumn<QString>("pula");
    QTest::addColumn<QDate>("esperado");
    QTest::addColumn<QString>("extenso");

    // The same cases as the deadline counts, typed into the calculator, with the result also
    // written out with a two-digit day.
    QTest::newRow("sexta + 1, sem pular") << d(3, 9, 2004) << "1" << true << "" << d(4, 9, 2004)
                                          << "04 de setembro de 2004";
    QTest::newRow("sexta + 1, sem fim de semana") << d(3, 9, 2004) << "1" << true << "SD" << d(6, 9, 2004)
                                                  << "06 de setembro de 2004";
    QTest::newRow("segunda + 1, sem feriados") << d(6, 9, 2004) << "1" << true << "F" << d(8, 9, 2004)
                                               << "08 de setembro de 2004";
    QTest::newRow("segunda - 1, sem fim de semana") << d(6, 9, 2004) << "1" << false << "SD" << d(3, 9, 2004)
                                                    << "03 de setembro de 2004";
    QTest::newRow("zero dias") << d(3, 9, 2004) << "0" << true << "SDF" << d(3, 9, 2004) << "03 de setembro de 2004";
    // An empty number of days counts as zero, so the start comes back in either direction.
    QTest::newRow("vazio é zero") << d(3, 9, 2004) << "" << false << "" << d(3, 9, 2004) << "03 de setembro de 2004";
    // 19/12 counts, the recess from 20/12 to 20/01 is skipped, and 21/01/2025 is the second day.
    QTest::newRow("recesso") << d(18, 12, 2024) << "2" << true << "R" << d(21, 1, 2025) << "21 de janeiro de 2025";
}

void TstTelasAgenda::calculadora()
{
    QFETCH(QDate, inicio);
    QFETCH(QString, dias);
    QFETCH(bool, soma);
    QFETCH(QString, pula);
    QFETCH(QDate, esperado);
    QFETCH(QString, extenso);

    // The fixed 7 September that the holiday row needs.
    GravaFeriado(*m_db, 7, 9, 2001, true, QStringLiteral("Independência"));
    TFmCalcdt tela(*m_db);
    tela.FormActivate();
    // Before any count there is no result and pnlAux shows page 0.
    QVERIFY(!tela.Resultado().isValid());
    QCOMPARE(tela.pnlAux->currentIndex(), 0);
    tela.Calendar2->setSelectedDate(inicio);
    QCOMPARE(tela.Panel6->text().isEmpty(), false);
    tela.chkSabado->setChecked(pula.contains(QLatin1Char('S')));
    tela.chkDomingo->setChecked(pula.contains(QLatin1Char('D')));
    tela.chkFeriado->setChecked(pula.contains(QLatin1Char('F')));
    tela.chkRecesso->setChecked(pula.contains(QLatin1Char('R')));
    tela.edtDias->setText(dias);
    // The change handler is called right after setText, since each test drives the handlers
    // itself.
    tela.edtDiasChange();
    soma ? tela.btnSomaClick() : tela.btnSubtraiClick();

    QCOMPARE(tela.Resultado(), esperado);
    QCOMPARE(tela.pnlDiaCalc->text(), extenso);
    // The result is also selected on Calendar1, and pnlAux switches to page 1.
    QCOMPARE(tela.Calendar1->selectedDate(), esperado);
    QCOMPARE(tela.pnlAux->currentIndex(), 1);
    // A valid count shows no message.
    QVERIFY(m_dialogos.mostrados().isEmpty());

    // A change of the start date takes the result away.
    tela.Calendar2->setSelectedDate(inicio.addDays(1));
    // pnlAux goes back to page 0 as well.
    QVERIFY(!tela.Resultado().isValid());
    QCOMPARE(tela.pnlAux->currentIndex(), 0);
}

void TstTelasAgenda::modoPrazo()
{
    // OK hands the calculated date back; with no day counted, the start.
    QDate prazo = d(3, 9, 2004);
    // CalculaPrazo opens the calculator in deadline mode on the date given. The script checks the
    // page and the start, then shows that OK is refused before any count.
    m_dialogos.respondeTela([](QDialog &d) {
        auto &f = static_cast<TFmCalcdt &>(d);
        f.FormActivate();
        if (f.Notebook1->currentIndex() != TFmCalcdt::kPaginaAndamento || f.DataInicial() != QDate(2004, 9, 3))
            return -1;
        f.btnOkClick(); // nothing to accept yet
        if (f.result() == QDialog::Accepted)
            return -1;
        f.chkSabado->setChecked(true);
        f.chkDomingo->setChecked(true);
        f.edtDias->setText(QStringLiteral("1"));
        f.edtDiasChange();
        f.btnSomaClick();
        f.btnOkClick();
        return f.result();
    });
    // Returns true and replaces the date: Friday 03/09 plus one day with the weekend skipped is
    // 06/09.
    QVERIFY(CalculaPrazo(*m_db, prazo));
    QCOMPARE(prazo, d(6, 9, 2004));

    m_dialogos.respondeTela([](QDialog &d) {
        auto &f = static_cast<TFmCalcdt &>(d);
        f.FormActivate();
        // No days typed: the sum counts zero and OK hands back the start, which is already 06/09.
        f.btnSomaClick();
        f.btnOkClick();
        return f.result();
    });
    QVERIFY(CalculaPrazo(*m_db, prazo));
    QCOMPARE(prazo, d(6, 9, 2004));

    // Cancel, or closing the window, leaves the date as it was.
    for (bool cancela : {true, false}) {
        m_dialogos.respondeTela([cancela](QDialog &d) {
            auto &f = static_cast<TFmCalcdt &>(d);
            f.FormActivate();
            f.edtDias->setText(QStringLiteral("10"));
            f.edtDiasChange();
            f.btnSomaClick();
            // Both btnCancelClick and a plain reject make CalculaPrazo return false and leave the
            // date as it was.
            cancela ? f.btnCancelClick() : f.reject();
            return f.result();
        });
        QVERIFY(!CalculaPrazo(*m_db, prazo));
        QCOMPARE(prazo, d(6, 9, 2004));
    }

    // Opened by its registered name with a date: the deadline mode too.
    RegistraTelasAgenda();
    // Script for the screen opened by name below: 2 days, no skips ticked.
    m_dialogos.respondeTela([](QDialog &d) {
        auto &f = static_cast<TFmCalcdt &>(d);
        f.FormActivate();
        f.edtDias->setText(QStringLiteral("2"));
        f.edtDiasChange();
        f.btnSomaClick();
        f.btnOkClick();
        return f.result();
    });
    QDate porNome = d(3, 9, 2004);
    // The date goes in and out through the DataPrazo property: set before the dialog is handled,
    // and read on accept while the dialog still exists.
    const int r = AbreTela(QStringLiteral("TFmCalcdt"), nullptr, [&porNome](QDialog &tela) {
        tela.setProperty("DataPrazo", porNome);
        QObject::connect(&tela, &QDialog::accepted, [&porNome, &tela] { porNome = tela.property("DataPrazo").toDate(); });
    });
    QCOMPARE(r, int(QDialog::Accepted));
    // 03/09 plus two days with nothing skipped is 05/09.
    QCOMPARE(porNome, d(5, 9, 2004));
}

void TstTelasAgenda::numeroDeDiasInvalido_data()
{
    QTest::addColumn<QString>("texto");
    QTest::newRow("acima de 36 500") << "36501";
    QTest::newRow("enorme") << "999999999";
}

// The number is refused with its message and nothing is counted.
void TstTelasAgenda::numeroDeDiasInvalido()
{
    // Both 36501 and a number too big for an int are refused.
    QFETCH(QString, texto);
    TFmCalcdt tela(*m_db);
    tela.FormActivate();
    tela.chkSabado->setChecked(true);
    tela.chkDomingo->setChecked(true);
    tela.chkFeriado->setChecked(true);
    tela.edtDias->setText(texto);
    tela.edtDiasChange();
    tela.btnSomaClick();
    // One message, no result, and the field reset to 0.
    QCOMPARE(m_dialogos.textos(), QStringList{QStringLiteral("Número de dias inválido.")});
    QVERIFY(!tela.Resultado().isValid());
    QCOMPARE(tela.edtDias->text(), QStringLiteral("0"));
    // 36500, the limit, is accepted with no further message and gives a result.
    tela.edtDias->setText(QStringLiteral("36500"));
    tela.edtDiasChange();
    tela.btnSomaClick();
    QCOMPARE(m_dialogos.textos().size(), 1);
    QVERIFY(tela.Resultado().isValid());
}

void TstTelasAgenda::recessoLembradoNaEstacao()
{
    {
        // The recess tick starts off and a click turns it on; the settings folder set in
        // initTestCase keeps it after this screen is gone.
        TFmCalcdt tela(*m_db);
        QVERIFY(!tela.chkRecesso->isChecked()); // off at first
        tela.chkRecesso->click();
        QVERIFY(tela.chkRecesso->isChecked());
    }
    {
        TFmCalcdt tela(*m_db);
        // A new screen comes up with the tick the previous one left.
        QVERIFY(tela.chkRecesso->isChecked());
        // A result shown is calculated again when a tick changes.
        tela.FormActivate();
        tela.Calendar2->setSelectedDate(d(18, 12, 2024));
        tela.edtDias->setText(QStringLiteral("2"));
        tela.edtDiasChange();
        tela.btnSomaClick();
        // 18/12 plus 2 with the recess: 19/12, then 21/01/2025.
        QCOMPARE(tela.Resultado(), d(21, 1, 2025));
        tela.chkRecesso->click();
        // Unticking counts again at once: 19/12 and 20/12 count, giving 20/12/2024.
        QCOMPARE(tela.Resultado(), d(20, 12, 2024));
    }
    TFmCalcdt tela(*m_db);
    // The untick is remembered as well.
    QVERIFY(!tela.chkRecesso->isChecked());
}

void TstTelasAgenda::menuERegistro()
{
    RegistraTelasAgenda();
    // Registering makes both screens known by name.
    QVERIFY(TelaRegistrada(QStringLiteral("TFmFeriado")));
    QVERIFY(TelaRegistrada(QStringLiteral("TFmCalcdt")));
    // The menu lists the holidays first and the calculator second.
    const QList<ItemAgenda> itens = ItensAgenda();
    QCOMPARE(itens.size(), 2);
    QCOMPARE(itens.at(0).texto, QStringLiteral("Feriados"));
    QCOMPARE(itens.at(1).texto, QStringLiteral("Calculadora de Datas"));
    // Each item's right holds while a user is in the session and fails after limpaUsuario.
    for (const ItemAgenda &i : itens)
        QVERIFY(i.direito());
    Sessao->limpaUsuario();
    for (const ItemAgenda &i : itens)
        QVERIFY(!i.direito());
    // abre still opens the list when called directly, and the screen is recorded by its class
    // name.
    itens.at(0).abre(nullptr);
    QCOMPARE(m_dialogos.mostrados().last().texto, QStringLiteral("tvx::TFmFeriado"));
}

int main(int argc, char **argv)
{
    // The screens the tests build need a QApplication to exist first.
    QApplication app(argc, argv);
    TstTelasAgenda suite;
    return tvx::test::runOnEngines(&suite, argc, argv);
}

#include "tst_telasagenda.moc"
