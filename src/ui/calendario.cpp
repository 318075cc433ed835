/*
 * Provides a modal month calendar dialog and the tool button that opens it beside a date field.
 * Every date change goes through mudaData, which sets the selected day and the shown page and then
 * has Calendar1Change rewrite the month panel and, with its signals blocked, the year box. The
 * navigation buttons, the year box and the calendar's own page turns all end in mudaData.
 * Calendario creates one dialog on its first call and reuses it; BotaoCalendario resets it to
 * today, opens it through the installed Dialogos and, when it is accepted, writes the day into its
 * field. m_ativacao keeps the date the dialog held when last shown, for the Hoje button.
 */
#include "ui/calendario.h"

#include "ui/dialogos.h"
#include "data/relogio.h"
#include "ui/formato.h"
#include "ui/icones.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tvx {

namespace {

// Gives the long Brazilian Portuguese month name with its first letter in upper case, so month 2
// gives Fevereiro; an empty name is returned as is.
QString nomeDoMes(int mes)
{
    QString nome = LocaleBr().standaloneMonthName(mes, QLocale::LongFormat);
    if (!nome.isEmpty())
        nome[0] = nome.at(0).toUpper();
    return nome;
}

} // namespace

TfrmCalendario::TfrmCalendario(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCalendario"));
    setWindowTitle(QStringLiteral("Calendário"));
    setModal(true);

    Panel1 = new QLabel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    QFont negrito = Panel1->font();
    negrito.setBold(true);
    Panel1->setFont(negrito);

    btnAnterior = new QPushButton(this);
    btnAnterior->setObjectName(QStringLiteral("btnAnterior"));
    btnAnterior->setToolTip(QStringLiteral("Mês anterior"));
    DefineGlifo(btnAnterior, QStringLiteral("ANTERIOR"));
    btnProximo = new QPushButton(this);
    btnProximo->setObjectName(QStringLiteral("btnProximo"));
    btnProximo->setToolTip(QStringLiteral("Próximo mês"));
    DefineGlifo(btnProximo, QStringLiteral("PROXIMO"));

    spnAno = new QSpinBox(this);
    spnAno->setObjectName(QStringLiteral("spnAno"));
    // spnAnoChange also ignores any year outside this range.
    spnAno->setRange(1900, 2100);

    Calendar1 = new QCalendarWidget(this);
    Calendar1->setObjectName(QStringLiteral("Calendar1"));
    Calendar1->setLocale(LocaleBr());
    Calendar1->setFirstDayOfWeek(Qt::Sunday);
    Calendar1->setNavigationBarVisible(false); // the month moves with the buttons above
    Calendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    Calendar1->setGridVisible(true);

    btnHoje = new QPushButton(this);
    btnHoje->setObjectName(QStringLiteral("btnHoje"));
    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    DefineGlifo(btnOk, QStringLiteral("OK"));
    btnCancela = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancela->setObjectName(QStringLiteral("btnCancela"));
    DefineGlifo(btnCancela, QStringLiteral("CANCELAR"));

    auto *topo = new QHBoxLayout;
    topo->addWidget(btnAnterior);
    topo->addWidget(Panel1, 1);
    topo->addWidget(btnProximo);
    topo->addWidget(spnAno);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnHoje);
    botoes->addStretch(1);
    botoes->addWidget(btnOk);
    botoes->addWidget(btnCancela);
    auto *tudo = new QVBoxLayout(this);
    tudo->addLayout(topo);
    tudo->addWidget(Calendar1, 1);
    tudo->addLayout(botoes);

    connect(Calendar1, &QCalendarWidget::selectionChanged, this, &TfrmCalendario::Calendar1Change);
    connect(Calendar1, &QCalendarWidget::activated, this, &TfrmCalendario::btnOkClick); // double click / Enter
    // A page turned by the calendar itself (mouse wheel, its own arrows or
    // keys) takes the chosen day along, so the date, the panel and the year
    // always show the same month.
    connect(Calendar1, &QCalendarWidget::currentPageChanged, this, [this](int ano, int mes) {
        const QDate d = DataEscolhida();
        // A page change that mudaData itself causes already matches the selected date, so it stops
        // here instead of calling mudaData again.
        if (d.year() == ano && d.month() == mes)
            return;
        // The day is clamped to the new month's length, so the 31st moved to a June page becomes
        // 30 June.
        mudaData(QDate(ano, mes, std::min(d.day(), QDate(ano, mes, 1).daysInMonth())));
    });
    connect(btnAnterior, &QPushButton::clicked, this, &TfrmCalendario::btnAnteriorClick);
    connect(btnProximo, &QPushButton::clicked, this, &TfrmCalendario::btnProximoClick);
    connect(spnAno, &QSpinBox::valueChanged, this, &TfrmCalendario::spnAnoChange);
    connect(btnHoje, &QPushButton::clicked, this, &TfrmCalendario::btnHojeClick);
    connect(btnOk, &QPushButton::clicked, this, &TfrmCalendario::btnOkClick);
    connect(btnCancela, &QPushButton::clicked, this, &TfrmCalendario::btnCancelaClick);

    // Starts on today and sets m_ativacao as well, so Hoje has a date even before the first show.
    PreparaData(Relogio::hoje());
    m_ativacao = DataEscolhida();
}

void TfrmCalendario::PreparaData(const QDate &data)
{
    // An invalid date, such as one read from a blank field, falls back to today.
    mudaData(data.isValid() ? data : Relogio::hoje());
}

QDate TfrmCalendario::DataEscolhida() const
{
    return Calendar1->selectedDate();
}

// Every change of the calendar's date goes through here, so the shown page,
// the month panel and the year stay together.
void TfrmCalendario::mudaData(const QDate &data)
{
    // The selection is set before the page, so the currentPageChanged handler finds the date
    // already in the new month and returns.
    Calendar1->setSelectedDate(data);
    Calendar1->setCurrentPage(data.year(), data.month());
    // Refreshes the panel and the year box for the new date; when selectionChanged also fires,
    // this runs twice with the same result.
    Calendar1Change();
}

// Connected to selectionChanged, so a day clicked in the grid also updates the header. The year
// box is set with its signals blocked, so spnAnoChange does not run in reply.
void TfrmCalendario::Calendar1Change()
{
    const QDate d = DataEscolhida();
    Panel1->setText(QStringLiteral("%1, %2").arg(nomeDoMes(d.month())).arg(d.year()));
    if (d.year() != spnAno->value()) {
        const QSignalBlocker quieto(spnAno);
        spnAno->setValue(d.year());
    }
}

// Runs on every show: the date the dialog holds at that moment becomes Hoje's target and label,
// for example 31/01/04 for 31 January 2004. BotaoCalendario sets today with PreparaData before it
// opens the dialog.
void TfrmCalendario::FormActivate()
{
    m_ativacao = DataEscolhida();
    btnHoje->setText(QStringLiteral("Hoje: ") + m_ativacao.toString(QStringLiteral("dd/MM/yy")));
}

void TfrmCalendario::showEvent(QShowEvent *e)
{
    // Calls the base showEvent first, then FormActivate, so Hoje reflects the date set before the
    // dialog opened.
    QDialog::showEvent(e);
    FormActivate();
}

void TfrmCalendario::btnAnteriorClick()
{
    mudaData(DataEscolhida().addMonths(-1)); // the day is clamped to the month's last
}

void TfrmCalendario::btnProximoClick()
{
    mudaData(DataEscolhida().addMonths(1));
}

void TfrmCalendario::spnAnoChange(int ano)
{
    // A year outside the box's range, or the year already selected, changes nothing.
    if (ano < spnAno->minimum() || ano > spnAno->maximum())
        return;
    const QDate d = DataEscolhida();
    if (ano == d.year())
        return;
    // 29 February of a common year becomes the 28th.
    const int dias = QDate(ano, d.month(), 1).daysInMonth();
    mudaData(QDate(ano, d.month(), std::min(d.day(), dias)));
}

void TfrmCalendario::btnHojeClick()
{
    // Goes back to the date held when the dialog was shown, not to a new reading of the clock.
    mudaData(m_ativacao);
}

void TfrmCalendario::btnOkClick()
{
    accept();
}

void TfrmCalendario::btnCancelaClick()
{
    reject();
}

TfrmCalendario &Calendario()
{
    // Created without a parent on the first call. The post routine deletes it during application
    // teardown and clears unico, so no deleted pointer is returned.
    static TfrmCalendario *unico = nullptr;
    if (!unico) {
        unico = new TfrmCalendario;
        // Widgets must go before the application object does.
        qAddPostRoutine([] {
            delete unico;
            unico = nullptr;
        });
    }
    return *unico;
}

BotaoCalendario::BotaoCalendario(QLineEdit *campo, QWidget *parent) : QToolButton(parent), m_linha(campo)
{
    prepara();
}

BotaoCalendario::BotaoCalendario(QDateEdit *campo, QWidget *parent) : QToolButton(parent), m_data(campo)
{
    prepara();
}

void BotaoCalendario::prepara()
{
    DefineGlifo(this, QStringLiteral("CALENDARIO"));
    setToolTip(QStringLiteral("Calendário"));
    // NoFocus keeps the button out of the tab order and leaves focus in the field after a click.
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QToolButton::clicked, this, &BotaoCalendario::escolhe);
}

// Returns false when the field is locked or gone, or when the dialog is not accepted. Only after
// OK is the field written, as dd/MM/yyyy text for a line edit or as a QDate for a date edit, and
// only then is dataEscolhida emitted.
bool BotaoCalendario::escolhe()
{
    // Browsing never changes a field: a locked edit keeps its date.
    if (m_linha && (m_linha->isReadOnly() || !m_linha->isEnabled()))
        return false;
    if (m_data && (m_data->isReadOnly() || !m_data->isEnabled()))
        return false;
    if (!m_linha && !m_data)
        return false;
    TfrmCalendario &f = Calendario();
    // Always opens on today, not on the date already in the field.
    f.PreparaData(Relogio::hoje());
    if (dialogos().abreTela(f) != QDialog::Accepted)
        return false;
    const QDate d = f.DataEscolhida();
    if (m_linha) {
        m_linha->setText(DataCurta(d));
    } else {
        m_data->setDate(d);
    }
    emit dataEscolhida(d);
    return true;
}

} // namespace tvx
