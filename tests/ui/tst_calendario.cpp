// The date picker and the calendar button of date fields.
#include "ui/calendario.h"
#include "ui/dialogos.h"
#include "data/relogio.h"
#include "testdb.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using namespace tvx;

// Tests the month picker dialog and the button that opens it. In each slot `init` installs
// scripted dialog answers and fixes the clock, and `cleanup` undoes both.
class TstCalendario : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test slot.
    void init();
    void cleanup();

    void navigation_data();
    void navigation();
    void hojeReturnsToTheOpeningDate();
    void okAndCancel();
    void buttonWritesTheChosenDate();
    void buttonLeavesLockedFieldsAlone();

private:
    // Records each dialog that code under test shows and answers it with the callback given to
    // `respondeTela`, instead of blocking on user input.
    DialogosRoteiro m_dialogos;
};

void TstCalendario::init()
{
    // Clears the answers and shown-dialog records left by the previous slot, so `mostrados()`
    // counts only this slot's dialogs.
    m_dialogos.limpa();
    instalaDialogos(&m_dialogos);
    // Freezes "today" at 31/01/2004, a month end in a leap year. The button tests expect the
    // picker to open on this date and one month on to clamp to 29/02/2004.
    Relogio::fixar(QDateTime(QDate(2004, 1, 31), QTime(10, 0)));
}

void TstCalendario::cleanup()
{
    // `Calendario()` returns the one picker that every button shares, as
    // `buttonWritesTheChosenDate` shows. Hiding it keeps one slot's visible state from reaching
    // the next.
    Calendario().hide();
    instalaDialogos(nullptr);
    Relogio::liberar();
}

void TstCalendario::navigation_data()
{
    // Each row gives the prepared date, one action, and the expected date and caption afterwards.
    // Moving to a shorter month clamps the day, so 31/01/2004 becomes 29/02/2004 and 31/01/2003
    // becomes 28/02/2003.
    QTest::addColumn<QDate>("inicio");
    QTest::addColumn<QString>("acao"); // "proximo", "anterior", or a year typed into spnAno
    QTest::addColumn<QDate>("data");
    QTest::addColumn<QString>("painel");

    QTest::newRow("fim de janeiro -> fevereiro bissexto")
        << QDate(2004, 1, 31) << "proximo" << QDate(2004, 2, 29) << "Fevereiro, 2004";
    QTest::newRow("fim de marco <- fevereiro bissexto")
        << QDate(2004, 3, 31) << "anterior" << QDate(2004, 2, 29) << "Fevereiro, 2004";
    QTest::newRow("fim de janeiro -> fevereiro comum")
        << QDate(2003, 1, 31) << "proximo" << QDate(2003, 2, 28) << "Fevereiro, 2003";
    QTest::newRow("dezembro -> ano seguinte")
        << QDate(2003, 12, 31) << "proximo" << QDate(2004, 1, 31) << "Janeiro, 2004";
    QTest::newRow("janeiro -> ano anterior")
        << QDate(2004, 1, 15) << "anterior" << QDate(2003, 12, 15) << "Dezembro, 2003";
    QTest::newRow("marco com acento")
        << QDate(2004, 2, 10) << "proximo" << QDate(2004, 3, 10) << "Março, 2004";
    // A year change also clamps: 29/02/2004 moved to 2005 becomes 28/02/2005, but moved to 2008 it
    // stays on the 29th.
    QTest::newRow("29 de fevereiro para ano comum")
        << QDate(2004, 2, 29) << "2005" << QDate(2005, 2, 28) << "Fevereiro, 2005";
    QTest::newRow("29 de fevereiro para ano bissexto")
        << QDate(2004, 2, 29) << "2008" << QDate(2008, 2, 29) << "Fevereiro, 2008";
    // A year the handler refuses leaves the date and the caption where they were.
    QTest::newRow("ano fora dos limites") << QDate(2004, 5, 10) << "3000" << QDate(2004, 5, 10) << "Maio, 2004";
    // The calendar's own page turn (mouse wheel) takes the day along.
    QTest::newRow("roda para frente")
        << QDate(2004, 1, 31) << "pagina+1" << QDate(2004, 2, 29) << "Fevereiro, 2004";
    QTest::newRow("roda para tras, virando o ano")
        << QDate(2004, 1, 15) << "pagina-1" << QDate(2003, 12, 15) << "Dezembro, 2003";
}

void TstCalendario::navigation()
{
    QFETCH(QDate, inicio);
    QFETCH(QString, acao);
    QFETCH(QDate, data);
    QFETCH(QString, painel);
    TfrmCalendario f;
    f.PreparaData(inicio);
    // `PreparaData` sets the spin box's year before any action is taken.
    QCOMPARE(f.spnAno->value(), inicio.year());
    if (acao == QLatin1String("proximo"))
        f.btnProximo->click();
    else if (acao == QLatin1String("anterior"))
        f.btnAnterior->click();
    else if (acao.startsWith(QLatin1String("pagina")))
        acao.endsWith(QLatin1String("+1")) ? f.Calendar1->showNextMonth() : f.Calendar1->showPreviousMonth();
    else
        f.spnAnoChange(acao.toInt()); // the handler itself: the spin box would clamp the value
    // The chosen date, the caption, the spin box and the calendar page must all agree, whichever
    // control moved.
    QCOMPARE(f.DataEscolhida(), data);
    QCOMPARE(f.Panel1->text(), painel);
    QCOMPARE(f.spnAno->value(), data.year());
    QCOMPARE(f.Calendar1->yearShown(), data.year());
    QCOMPARE(f.Calendar1->monthShown(), data.month());
}

void TstCalendario::hojeReturnsToTheOpeningDate()
{
    TfrmCalendario f;
    f.PreparaData(QDate(2004, 1, 31));
    f.show(); // activation remembers the date
    QCOMPARE(f.btnHoje->text(), QStringLiteral("Hoje: 31/01/04"));
    // Thirteen months on from 31/01/2004 is February 2005, clamped to the 28th. Setting the year
    // to 2010 then keeps February 28.
    for (int i = 0; i < 13; ++i)
        f.btnProximo->click();
    f.spnAno->setValue(2010);
    QCOMPARE(f.DataEscolhida(), QDate(2010, 2, 28));
    // Picking a day inside the shown month leaves the caption unchanged.
    f.Calendar1->setSelectedDate(QDate(2010, 2, 3)); // a day clicked
    QCOMPARE(f.Panel1->text(), QStringLiteral("Fevereiro, 2010"));

    // The button returns to the date given to `PreparaData`, not to the last date chosen.
    f.btnHoje->click();
    QCOMPARE(f.DataEscolhida(), QDate(2004, 1, 31));
    QCOMPARE(f.spnAno->value(), 2004);
    QCOMPARE(f.Panel1->text(), QStringLiteral("Janeiro, 2004"));
    QCOMPARE(f.Calendar1->monthShown(), 1);

    // Shown again on another day, it remembers that one.
    f.hide();
    // The clock still says 2004, so the new caption proves that the button shows the prepared
    // date, not the clock's date.
    f.PreparaData(QDate(2024, 5, 15));
    f.show();
    QCOMPARE(f.btnHoje->text(), QStringLiteral("Hoje: 15/05/24"));
}

void TstCalendario::okAndCancel()
{
    TfrmCalendario f;
    f.PreparaData(QDate(2004, 1, 31));
    f.show();
    // OK accepts and hides the dialog. Cancel rejects it.
    f.btnOk->click();
    QCOMPARE(f.result(), int(QDialog::Accepted));
    QVERIFY(!f.isVisible());
    f.show();
    f.btnCancela->click();
    QCOMPARE(f.result(), int(QDialog::Rejected));
}

void TstCalendario::buttonWritesTheChosenDate()
{
    QWidget tela;
    auto *edtInicio = new QLineEdit(&tela);
    edtInicio->setInputMask(QStringLiteral("99/99/9999"));
    auto *btnInicio = new BotaoCalendario(edtInicio, &tela);
    // The button carries its icon name in the dynamic property `glyph`.
    QCOMPARE(btnInicio->property("glyph").toString(), QStringLiteral("CALENDARIO"));

    // Opened on today (31/01/2004); the user moves a month on and confirms.
    QDate aberta;
    m_dialogos.respondeTela([&](QDialog &d) {
        auto &f = static_cast<TfrmCalendario &>(d);
        aberta = f.DataEscolhida();
        f.btnProximo->click();
        f.btnOk->click();
        return f.result();
    });
    btnInicio->click();
    QCOMPARE(aberta, QDate(2004, 1, 31));
    // The line edit receives the chosen date as dd/MM/yyyy, matching its input mask.
    QCOMPARE(edtInicio->text(), QStringLiteral("29/02/2004"));
    QCOMPARE(m_dialogos.mostrados().size(), 1);
    // The record names the dialog by its class name.
    QCOMPARE(m_dialogos.mostrados().first().texto, QStringLiteral("tvx::TfrmCalendario"));

    // Cancel leaves the field as it was; the same picker serves every button.
    QDialog *primeira = nullptr;
    m_dialogos.respondeTela([&](QDialog &d) {
        primeira = &d;
        auto &f = static_cast<TfrmCalendario &>(d);
        aberta = f.DataEscolhida();
        f.btnProximo->click();
        f.btnCancela->click();
        return f.result();
    });
    // `escolhe` returns false on cancel and writes nothing to the field.
    QVERIFY(!btnInicio->escolhe());
    QCOMPARE(aberta, QDate(2004, 1, 31)); // prepared on today again, not on the last choice
    QCOMPARE(edtInicio->text(), QStringLiteral("29/02/2004"));
    QCOMPARE(primeira, static_cast<QDialog *>(&Calendario()));

    // The button also works on a `QDateEdit`, setting its date directly.
    QDateEdit dtpFim;
    BotaoCalendario btnFim(&dtpFim);
    m_dialogos.respondeTela([](QDialog &d) {
        auto &f = static_cast<TfrmCalendario &>(d);
        f.Calendar1->setSelectedDate(QDate(2004, 1, 5));
        f.btnOk->click();
        return f.result();
    });
    QVERIFY(btnFim.escolhe());
    QCOMPARE(dtpFim.date(), QDate(2004, 1, 5));
}

// A read-only field is left untouched, and `escolhe` returns false.
void TstCalendario::buttonLeavesLockedFieldsAlone()
{
    QLineEdit edtData;
    edtData.setText(QStringLiteral("10/10/2010"));
    edtData.setReadOnly(true);
    BotaoCalendario btn(&edtData);
    m_dialogos.respondeTela([](QDialog &d) {
        static_cast<TfrmCalendario &>(d).btnOk->click();
        return d.result();
    });
    QVERIFY(!btn.escolhe());
    QCOMPARE(edtData.text(), QStringLiteral("10/10/2010"));
    QVERIFY(m_dialogos.mostrados().isEmpty()); // the picker never opened
}

// The picker touches no database, so one run is enough.
int main(int argc, char **argv)
{
    // A `QApplication` must exist before any widget is built. `qExec` runs every private slot,
    // calling `init` before it and `cleanup` after it.
    QApplication app(argc, argv);
    TstCalendario suite;
    return QTest::qExec(&suite, argc, argv);
}

#include "tst_calendario.moc"
