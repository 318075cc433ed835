#include "agenda/calculadora/fmcalcdt.h"

#include "agenda/feriados/feriados.h"
#include "data/mensagens.h"
#include "data/relogio.h"
#include "data/sessao.h"
#include "ui/ajudantes/dica.h"
#include "ui/dialogos.h"
#include "ui/formato.h"
#include "ui/icones.h"
#include "ui/ocupado.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSettings>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tvx {

using namespace Qt::StringLiterals;

namespace {

const QString kDicaUtilit =
    u"Informe qual a data inicial e o número de dias a ser somado ou subtraído. A seguir pressione o botão Somar ou "
    u"Subtrair. É possível pedir para não incluir sábados, domingos e feriados nos cálculos. Repita a operação para "
    u"outro cálculo ou pressione Voltar para encerrar."_s;
const QString kDicaAndamento =
    u"Informe qual a data inicial e o número de dias a ser somado ou subtraído. A seguir pressione o botão Somar ou "
    u"Subtrair. É possível pedir para não incluir sábados, domingos e feriados nos cálculos. Pressione OK para "
    u"aceitar o Prazo calculado, ou então, pressione Cancelar para ignorar o Prazo."_s;
const QString kDiasInvalido = u"Número de dias inválido."_s;

// The recess tick is this workstation's own choice, kept between runs.
const QString kChaveRecesso = u"calculadora/suspenderNoRecesso"_s;

QSettings configuracao()
{
    return QSettings(u"Tarvex"_s, u"Tarvex"_s);
}

QToolButton *botaoBarra(QWidget *pai, const QString &nome, const QString &dica, const QString &glifo)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolTip(dica);
    DefineGlifo(b, glifo);
    return b;
}

// 'dd "de" mmmm "de" yyyy'
QString PorExtenso(const QDate &data)
{
    return data.isValid() ? u"%1 de %2"_s.arg(data.day(), 2, 10, QLatin1Char('0')).arg(DataPorExtenso(data).section(u" de "_s, 1))
                          : QString();
}

} // namespace

TFmCalcdt::TFmCalcdt(store::Database &db, QWidget *parent) : Tela(parent), m_db(db)
{
    setObjectName(u"TFmCalcdt"_s);
    setWindowTitle(u"Calculadora de Datas"_s);

    // ---- the bars of the two modes
    Notebook1 = new QStackedWidget(this);
    auto *utilit = new QWidget(Notebook1);
    SBDica = botaoBarra(utilit, u"SBDica"_s, msg::DicaAlternaDica, u"SBDicaOff"_s);
    SBVoltar = botaoBarra(utilit, u"SBVoltar"_s, msg::DicaVoltar, u"SBVOLTAR"_s);
    auto *barraUtilit = new QHBoxLayout(utilit);
    barraUtilit->setContentsMargins(0, 0, 0, 0);
    barraUtilit->addWidget(SBDica);
    barraUtilit->addStretch();
    barraUtilit->addWidget(SBVoltar);
    auto *andamento = new QWidget(Notebook1);
    SBDica2 = botaoBarra(andamento, u"SBDica2"_s, msg::DicaAlternaDica, u"SBDicaOff"_s);
    btnOk = new QPushButton(u"OK"_s, andamento);
    btnOk->setObjectName(u"btnOk"_s);
    DefineGlifo(btnOk, u"OK"_s);
    btnCancel = new QPushButton(u"Cancelar"_s, andamento);
    btnCancel->setObjectName(u"btnCancel"_s);
    DefineGlifo(btnCancel, u"CANCELAR"_s);
    auto *barraAndamento = new QHBoxLayout(andamento);
    barraAndamento->setContentsMargins(0, 0, 0, 0);
    barraAndamento->addWidget(SBDica2);
    barraAndamento->addStretch();
    barraAndamento->addWidget(btnOk);
    barraAndamento->addWidget(btnCancel);
    Notebook1->addWidget(utilit);
    Notebook1->addWidget(andamento);
    Notebook1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    // ---- the start date
    auto *grpInicio = new QGroupBox(u"Data inicial"_s, this);
    Panel6 = new QLabel(grpInicio);
    Panel6->setObjectName(u"Panel6"_s);
    Panel6->setAlignment(Qt::AlignCenter);
    Panel6->setFrameShape(QFrame::StyledPanel);
    Calendar2 = new QCalendarWidget(grpInicio);
    Calendar2->setObjectName(u"Calendar2"_s);
    Calendar2->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    Calendar2->setNavigationBarVisible(false);
    Calendar2->setDateRange(QDate(1900, 1, 1), QDate(2100, 12, 31));
    btnAnterior = new QPushButton(grpInicio);
    btnAnterior->setObjectName(u"btnAnterior"_s);
    btnAnterior->setToolTip(u"Mês anterior"_s);
    DefineGlifo(btnAnterior, u"ANTERIOR"_s);
    btnProximo = new QPushButton(grpInicio);
    btnProximo->setObjectName(u"btnProximo"_s);
    btnProximo->setToolTip(u"Próximo mês"_s);
    DefineGlifo(btnProximo, u"PROXIMO"_s);
    spnAno = new QSpinBox(grpInicio);
    spnAno->setObjectName(u"spnAno"_s);
    spnAno->setRange(1900, 2100);
    auto *navega = new QHBoxLayout;
    navega->addWidget(btnAnterior);
    navega->addStretch();
    navega->addWidget(spnAno);
    navega->addStretch();
    navega->addWidget(btnProximo);
    auto *inicio = new QVBoxLayout(grpInicio);
    inicio->addWidget(Panel6);
    inicio->addWidget(Calendar2, 1);
    inicio->addLayout(navega);

    // ---- the count
    auto *grpCalculo = new QGroupBox(u"Cálculo"_s, this);
    edtDias = new QLineEdit(u"0"_s, grpCalculo);
    edtDias->setObjectName(u"edtDias"_s);
    edtDias->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]{0,9}"_s), edtDias));
    edtDias->setAlignment(Qt::AlignRight);
    LarguraPorConteudo(edtDias, 6);
    auto *rotuloDias = new QLabel(u"Número de &dias:"_s, grpCalculo);
    rotuloDias->setBuddy(edtDias);
    btnSoma = new QPushButton(u"&Somar"_s, grpCalculo);
    btnSoma->setObjectName(u"btnSoma"_s);
    btnSubtrai = new QPushButton(u"S&ubtrair"_s, grpCalculo);
    btnSubtrai->setObjectName(u"btnSubtrai"_s);
    auto *grpPula = new QGroupBox(u"Não contar"_s, grpCalculo);
    chkSabado = new QCheckBox(u"Sábados"_s, grpPula);
    chkSabado->setObjectName(u"chkSabado"_s);
    chkDomingo = new QCheckBox(u"Domingos"_s, grpPula);
    chkDomingo->setObjectName(u"chkDomingo"_s);
    chkFeriado = new QCheckBox(u"Feriados"_s, grpPula);
    chkFeriado->setObjectName(u"chkFeriado"_s);
    chkRecesso = new QCheckBox(u"Suspender no recesso forense (20/12 a 20/01)"_s, grpPula);
    chkRecesso->setObjectName(u"chkRecesso"_s);
    chkRecesso->setChecked(configuracao().value(kChaveRecesso, false).toBool());
    auto *pula = new QVBoxLayout(grpPula);
    for (QCheckBox *c : {chkSabado, chkDomingo, chkFeriado, chkRecesso})
        pula->addWidget(c);
    auto *linhaDias = new QHBoxLayout;
    linhaDias->addWidget(rotuloDias);
    linhaDias->addWidget(edtDias);
    linhaDias->addStretch();
    auto *linhaBotoes = new QHBoxLayout;
    linhaBotoes->addWidget(btnSoma);
    linhaBotoes->addWidget(btnSubtrai);
    auto *calculo = new QVBoxLayout(grpCalculo);
    calculo->addLayout(linhaDias);
    calculo->addLayout(linhaBotoes);
    calculo->addWidget(grpPula);
    calculo->addStretch();

    // ---- the result
    auto *grpResultado = new QGroupBox(u"Data calculada"_s, this);
    pnlAux = new QStackedWidget(grpResultado);
    pnlAux->setObjectName(u"pnlAux"_s);
    auto *vazio = new QLabel(pnlAux);
    vazio->setFrameShape(QFrame::StyledPanel);
    auto *resultado = new QWidget(pnlAux);
    pnlDiaCalc = new QLabel(resultado);
    pnlDiaCalc->setObjectName(u"pnlDiaCalc"_s);
    pnlDiaCalc->setAlignment(Qt::AlignCenter);
    pnlDiaCalc->setFrameShape(QFrame::StyledPanel);
    QFont negrito = pnlDiaCalc->font();
    negrito.setBold(true);
    pnlDiaCalc->setFont(negrito);
    Calendar1 = new QCalendarWidget(resultado);
    Calendar1->setObjectName(u"Calendar1"_s);
    Calendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    Calendar1->setNavigationBarVisible(false);
    Calendar1->setFocusPolicy(Qt::NoFocus);
    auto *colunaResultado = new QVBoxLayout(resultado);
    colunaResultado->setContentsMargins(0, 0, 0, 0);
    colunaResultado->addWidget(pnlDiaCalc);
    colunaResultado->addWidget(Calendar1, 1);
    pnlAux->addWidget(vazio);
    pnlAux->addWidget(resultado);
    auto *colunaAux = new QVBoxLayout(grpResultado);
    colunaAux->addWidget(pnlAux);

    mmoDica = new PainelDica(this);
    mmoDica->setMaximumHeight(mmoDica->fontMetrics().lineSpacing() * 4);

    auto *corpo = new QHBoxLayout;
    corpo->addWidget(grpInicio, 1);
    corpo->addWidget(grpCalculo);
    corpo->addWidget(grpResultado, 1);
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(Notebook1);
    raiz->addLayout(corpo, 1);
    raiz->addWidget(mmoDica);

    connect(SBDica, &QToolButton::clicked, this, &TFmCalcdt::SBDicaClick);
    connect(SBDica2, &QToolButton::clicked, this, &TFmCalcdt::SBDicaClick);
    connect(SBVoltar, &QToolButton::clicked, this, &TFmCalcdt::SBVoltarClick);
    connect(btnOk, &QPushButton::clicked, this, &TFmCalcdt::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TFmCalcdt::btnCancelClick);
    connect(Calendar2, &QCalendarWidget::selectionChanged, this, &TFmCalcdt::Calendar2Change);
    connect(btnAnterior, &QPushButton::clicked, this, &TFmCalcdt::btnAnteriorClick);
    connect(btnProximo, &QPushButton::clicked, this, &TFmCalcdt::btnProximoClick);
    connect(spnAno, &QSpinBox::valueChanged, this, &TFmCalcdt::spnAnoChange);
    connect(edtDias, &QLineEdit::textEdited, this, &TFmCalcdt::edtDiasChange);
    connect(edtDias, &QLineEdit::editingFinished, this, &TFmCalcdt::edtDiasExit);
    connect(btnSoma, &QPushButton::clicked, this, &TFmCalcdt::btnSomaClick);
    connect(btnSubtrai, &QPushButton::clicked, this, &TFmCalcdt::btnSubtraiClick);
    for (QCheckBox *c : {chkSabado, chkDomingo, chkFeriado})
        connect(c, &QCheckBox::clicked, this, &TFmCalcdt::chkClick);
    connect(chkRecesso, &QCheckBox::clicked, this, &TFmCalcdt::chkRecessoClick);
    // The result calendar shows the result; a click elsewhere changes nothing.
    connect(Calendar1, &QCalendarWidget::selectionChanged, this, [this] {
        if (m_resultado.isValid() && Calendar1->selectedDate() != m_resultado)
            Calendar1->setSelectedDate(m_resultado);
    });

    Notebook1->setCurrentIndex(kPaginaUtilit);
    mmoDica->defineTexto(kDicaUtilit);
    AlternaDica(SBDica, Sessao->DicaVisivel, false);
    AlternaDica(SBDica2, Sessao->DicaVisivel, false);
    MudaDataInicial(Relogio::hoje());
    SemResultado();
    tamanhoInicial(0.6, 0.5);
}

QDate TFmCalcdt::DataInicial() const
{
    return Calendar2->selectedDate();
}

void TFmCalcdt::showEvent(QShowEvent *e)
{
    Tela::showEvent(e);
    FormActivate();
}

void TFmCalcdt::FormActivate()
{
    // Opened by name with a date to start from: the deadline mode.
    if (const QVariant prazo = property("DataPrazo"); prazo.isValid() && Notebook1->currentIndex() != kPaginaAndamento)
        PreparaPrazo(prazo.toDate());
    {
        const QSignalBlocker b(edtDias);
        edtDias->setText(u"0"_s);
    }
    m_dias = 0;
    m_diasLidos = true;
    SemResultado();
    edtDias->setFocus();
    edtDias->selectAll();
}

void TFmCalcdt::PreparaPrazo(const QDate &data)
{
    Notebook1->setCurrentIndex(kPaginaAndamento);
    mmoDica->defineTexto(kDicaAndamento);
    if (data.isValid())
        MudaDataInicial(data);
}

bool TFmCalcdt::CalculaPrazo(QDate &data)
{
    PreparaPrazo(data);
    if (dialogos().abreTela(*this) != QDialog::Accepted || !m_resultado.isValid())
        return false;
    data = m_resultado;
    return true;
}

void TFmCalcdt::SemResultado()
{
    m_resultado = QDate();
    pnlDiaCalc->clear();
    pnlAux->setCurrentIndex(0);
    btnOk->setEnabled(false);
}

void TFmCalcdt::MudaDataInicial(const QDate &data)
{
    {
        const QSignalBlocker a(Calendar2), b(spnAno);
        Calendar2->setSelectedDate(data);
        Calendar2->setCurrentPage(data.year(), data.month());
        spnAno->setValue(data.year());
    }
    Calendar2Change();
}

void TFmCalcdt::Calendar2Change()
{
    const QDate d = DataInicial();
    Calendar2->setCurrentPage(d.year(), d.month());
    {
        const QSignalBlocker b(spnAno);
        spnAno->setValue(d.year());
    }
    Panel6->setText(PorExtenso(d));
    SemResultado();
}

void TFmCalcdt::btnAnteriorClick()
{
    MudaDataInicial(DataInicial().addMonths(-1));
}

void TFmCalcdt::btnProximoClick()
{
    MudaDataInicial(DataInicial().addMonths(1));
}

// 29 February moved to a common year becomes the 28th.
void TFmCalcdt::spnAnoChange(int ano)
{
    if (ano < spnAno->minimum() || ano > spnAno->maximum())
        return;
    const QDate d = DataInicial();
    MudaDataInicial(QDate(ano, d.month(), qMin(d.day(), DiasNoMes(d.month(), ano))));
}

void TFmCalcdt::edtDiasChange()
{
    m_diasLidos = false;
    SemResultado();
}

bool TFmCalcdt::edtDiasExit()
{
    if (m_diasLidos)
        return true;
    m_diasLidos = true;
    const int n = LeNumeroDias(edtDias->text());
    const QSignalBlocker b(edtDias);
    if (n < 0) {
        m_dias = 0;
        edtDias->setText(u"0"_s);
        dialogos().erro(kDiasInvalido);
        return false;
    }
    m_dias = n;
    if (edtDias->text().isEmpty())
        edtDias->setText(u"0"_s);
    return true;
}

void TFmCalcdt::btnSomaClick()
{
    Calcula(true);
}

void TFmCalcdt::btnSubtraiClick()
{
    Calcula(false);
}

void TFmCalcdt::chkClick()
{
    if (m_resultado.isValid())
        Calcula(m_avancar);
}

void TFmCalcdt::chkRecessoClick()
{
    configuracao().setValue(kChaveRecesso, chkRecesso->isChecked());
    chkClick();
}

void TFmCalcdt::Calcula(bool avancar)
{
    // A number refused on the way out of the field is not counted.
    if (!edtDiasExit())
        return;
    m_avancar = avancar;
    OpcoesPrazo opcoes;
    opcoes.sabado = chkSabado->isChecked();
    opcoes.domingo = chkDomingo->isChecked();
    opcoes.feriado = chkFeriado->isChecked();
    opcoes.recesso = chkRecesso->isChecked();
    QDate resultado;
    {
        CursorOcupado ocupado;
        resultado = m_dias >= 1 ? CalculaNovaData(m_db, m_dias, DataInicial(), avancar, opcoes) : DataInicial();
    }
    if (!resultado.isValid()) {
        SemResultado();
        dialogos().erro(u"Não há dias a contar: todos os dias de um ano inteiro foram excluídos do cálculo."_s);
        return;
    }
    m_resultado = resultado;
    pnlDiaCalc->setText(PorExtenso(resultado));
    {
        const QSignalBlocker b(Calendar1);
        Calendar1->setSelectedDate(resultado);
        Calendar1->setCurrentPage(resultado.year(), resultado.month());
    }
    pnlAux->setCurrentIndex(1);
    btnOk->setEnabled(true);
}

void TFmCalcdt::btnOkClick()
{
    if (!m_resultado.isValid())
        return;
    setProperty("DataPrazo", m_resultado);
    accept();
}

void TFmCalcdt::btnCancelClick()
{
    reject();
}

void TFmCalcdt::SBVoltarClick()
{
    close();
}

void TFmCalcdt::SBDicaClick()
{
    QToolButton *b = Notebook1->currentIndex() == kPaginaAndamento ? SBDica2 : SBDica;
    AlternaDica(b, Sessao->DicaVisivel, true);
    AlternaDica(b == SBDica ? SBDica2 : SBDica, Sessao->DicaVisivel, false);
    PainelDica::aplicaSessaoEmTodos();
}

bool CalculaPrazo(store::Database &db, QDate &data, QWidget *dono)
{
    TFmCalcdt tela(db, dono);
    return tela.CalculaPrazo(data);
}

} // namespace tvx
