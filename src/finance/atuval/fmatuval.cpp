/*
 * A screen that corrects a typed amount between two dates by an index from the Indice table and
 * shows the result without storing it. The index combo carries each index's SeqIndice and daily
 * flag as item data, which SBAtualizarClick hands to AtualizaValor. The amount field keeps its
 * value in m_valor, with m_lido saying whether the text has been read: focus-in shows the plain
 * number selected, typing zeroes the value, and leaving parses it once and shows it as currency.
 * Any change to the dates, the index or the typed text clears the shown result, so it always
 * matches the current inputs.
 */
#include "finance/atuval/fmatuval.h"

#include "data/mensagens.h"
#include "data/relogio.h"
#include "data/sessao.h"
#include "finance/atuval/atualiza.h"
#include "finance/componentes.h"
#include "store/errors.h"
#include "store/query.h"
#include "ui/ajudantes/dica.h"
#include "ui/dialogos.h"
#include "ui/formato.h"
#include "ui/icones.h"
#include "ui/ocupado.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace tvx {

using namespace Qt::StringLiterals;

namespace {

const QString kDica =
    u"Informe o período em que deseja a correção (de uma data inicial, até uma data final), escolha um dos índices "
    u"financeiros disponíveis, informe também o valor desejado e a seguir acione o botão Atualizar para realizar a "
    u"operação."_s;

// Item-data roles for the combo, starting at Qt::UserRole so they stay clear of the display text;
// PapelDiario is UserRole + 1.
enum Papel { PapelSeq = Qt::UserRole, PapelDiario };

QDateEdit *campoData(QWidget *pai, const QString &nome)
{
    // Both dates start at today, and equal dates give back the amount itself until one of them is
    // changed.
    auto *d = new QDateEdit(Relogio::hoje(), pai);
    d->setObjectName(nome);
    d->setDisplayFormat(u"dd/MM/yyyy"_s);
    d->setCalendarPopup(true);
    return d;
}

} // namespace

TFmAtuVal::TFmAtuVal(store::Database &db, QWidget *parent) : Tela(parent), m_db(db)
{
    setObjectName(u"TFmAtuVal"_s);
    setWindowTitle(u"Atualizador de Valores"_s);

    SBAtualizar = BotaoBarra(this, u"SBAtualizar"_s, u"Atualizar valor"_s, u"CALCDATA"_s);
    SBDica = BotaoBarra(this, u"SBDica"_s, msg::DicaAlternaDica, u"SBDicaOff"_s);
    SBVoltar = BotaoBarra(this, u"SBVoltar"_s, msg::DicaVoltar, u"SBVOLTAR"_s);
    auto *barra = new QHBoxLayout;
    barra->setSpacing(0);
    barra->addWidget(SBAtualizar);
    barra->addWidget(SBDica);
    barra->addStretch();
    barra->addWidget(SBVoltar);

    tmrDiaIni = campoData(this, u"tmrDiaIni"_s);
    tmrDiaFim = campoData(this, u"tmrDiaFim"_s);
    cmbIndice = new QComboBox(this);
    cmbIndice->setObjectName(u"cmbIndice"_s);
    cmbIndice->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    edtValor = new QLineEdit(u"0"_s, this);
    edtValor->setObjectName(u"edtValor"_s);
    edtValor->setAlignment(Qt::AlignRight);
    // Digits and the comma pass; anything else is refused as it is typed.
    edtValor->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9,]*"_s), edtValor));
    LarguraPorConteudo(edtValor, 18);
    // QLineEdit has no focus-in signal, so focus-in is caught in eventFilter and sent to
    // edtValorEnter.
    edtValor->installEventFilter(this);
    pnlValorAtu = new QLabel(this);
    pnlValorAtu->setObjectName(u"pnlValorAtu"_s);
    pnlValorAtu->setFrameShape(QFrame::StyledPanel);
    pnlValorAtu->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pnlValorAtu->setMinimumWidth(edtValor->minimumWidth());
    QFont negrito = pnlValorAtu->font();
    negrito.setBold(true);
    pnlValorAtu->setFont(negrito);

    auto *periodo = new QHBoxLayout;
    periodo->addWidget(tmrDiaIni);
    periodo->addWidget(new QLabel(u"até"_s, this));
    periodo->addWidget(tmrDiaFim);
    periodo->addStretch();
    auto *form = new QFormLayout;
    form->addRow(u"Período:"_s, periodo);
    form->addRow(u"Í&ndice:"_s, cmbIndice);
    form->addRow(u"&Valor:"_s, edtValor);
    form->addRow(u"Valor atualizado:"_s, pnlValorAtu);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);

    mmoDica = new PainelDica(kDica, this);
    mmoDica->setMaximumHeight(mmoDica->fontMetrics().lineSpacing() * 4);
    auto *raiz = new QVBoxLayout(this);
    raiz->addLayout(barra);
    raiz->addLayout(form);
    raiz->addStretch();
    raiz->addWidget(mmoDica);

    AlternaDica(SBDica, Sessao->DicaVisivel, false);
    abreIndices();

    connect(SBAtualizar, &QToolButton::clicked, this, &TFmAtuVal::SBAtualizarClick);
    connect(SBDica, &QToolButton::clicked, this, &TFmAtuVal::SBDicaClick);
    connect(SBVoltar, &QToolButton::clicked, this, &TFmAtuVal::SBVoltarClick);
    connect(edtValor, &QLineEdit::textEdited, this, &TFmAtuVal::edtValorChange);
    connect(edtValor, &QLineEdit::editingFinished, this, &TFmAtuVal::edtValorExit);
    // Clearing on each of these changes keeps the result from standing for inputs it was not
    // computed from.
    connect(cmbIndice, &QComboBox::currentIndexChanged, this, &TFmAtuVal::Limpa);
    connect(tmrDiaIni, &QDateEdit::dateChanged, this, &TFmAtuVal::Limpa);
    connect(tmrDiaFim, &QDateEdit::dateChanged, this, &TFmAtuVal::Limpa);
    tamanhoInicial(0.45, 0.35);
}

// The indices by description. The blank index (no description) corrects
// nothing and is left out.
void TFmAtuVal::abreIndices()
{
    try {
        store::Query q(m_db, u"SELECT SeqIndice, Descricao, Diario FROM Indice ORDER BY Descricao_ord"_s);
        for (q.open(); !q.eof(); q.next()) {
            if (q.asString(u"Descricao"_s).isEmpty())
                continue;
            cmbIndice->addItem(q.asString(u"Descricao"_s));
            cmbIndice->setItemData(cmbIndice->count() - 1, q.asFloat(u"SeqIndice"_s), PapelSeq);
            // Only "S" marks a daily index; any other value is treated as monthly.
            cmbIndice->setItemData(cmbIndice->count() - 1, q.asString(u"Diario"_s) == u"S"_s, PapelDiario);
        }
    } catch (const store::StoreError &e) {
        dialogos().erro(e.message());
    }
    // With no indices, nothing is selected and SBAtualizarClick stops at the negative index.
    if (cmbIndice->count() > 0)
        cmbIndice->setCurrentIndex(0);
}

bool TFmAtuVal::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == edtValor && evento->type() == QEvent::FocusIn)
        edtValorEnter();
    // The event is passed on and never consumed, so the field still receives its focus.
    return Tela::eventFilter(objeto, evento);
}

// Typing starts from the stored amount as a plain number ("1234,5", "0"),
// all of it selected so that what is typed replaces it.
void TFmAtuVal::edtValorEnter()
{
    // For 100.00, "100,00" loses its zeros and then the bare comma, giving "100"; zeros are
    // chopped only while a comma remains, so the zeros of the integer part stay.
    QString texto = DuasCasas(m_valor).remove(LocaleBr().groupSeparator());
    while (texto.endsWith(QLatin1Char('0')) && texto.contains(LocaleBr().decimalPoint()))
        texto.chop(1);
    if (texto.endsWith(LocaleBr().decimalPoint()))
        texto.chop(1);
    {
        const QSignalBlocker b(edtValor);
        edtValor->setText(texto);
    }
    // Queued so that it runs after the focus event is handled; selecting at once could be undone
    // by the click that gave the focus.
    QMetaObject::invokeMethod(edtValor, &QLineEdit::selectAll, Qt::QueuedConnection);
}

void TFmAtuVal::edtValorChange()
{
    // Any keystroke drops the stored amount, and clearing m_lido makes the next edtValorExit parse
    // the text again.
    m_valor = 0;
    m_lido = false;
    Limpa();
}

void TFmAtuVal::edtValorExit()
{
    // Both editingFinished and SBAtualizarClick call this, so m_lido stops a second parse; it
    // starts true, so leaving the field without typing keeps the stored value.
    if (m_lido)
        return;
    m_lido = true;
    const QString texto = edtValor->text().trimmed();
    bool ok = true;
    m_valor = texto.isEmpty() ? 0 : LeValor(texto, &ok);
    const QSignalBlocker b(edtValor);
    // A text that does not parse becomes 0, with one error message; m_lido stays true, so the
    // message is not shown again.
    if (!ok) {
        m_valor = 0;
        edtValor->setText(u"0"_s);
        dialogos().erro(u"Valor inválido."_s);
        return;
    }
    edtValor->setText(m_valor == 0 ? u"0"_s : Moeda(m_valor));
}

void TFmAtuVal::Limpa()
{
    pnlValorAtu->clear();
}

void TFmAtuVal::SBAtualizarClick()
{
    // The amount being typed is read as on leaving the field.
    if (edtValor->hasFocus())
        cmbIndice->setFocus();
    edtValorExit();
    // A zero amount sends the user back to the field without a message.
    if (m_valor == 0) {
        edtValor->setFocus();
        return;
    }
    const int i = cmbIndice->currentIndex();
    if (i < 0)
        return;
    QString erro;
    std::optional<double> resultado;
    try {
        CursorOcupado ocupado;
        resultado = AtualizaValor(m_db, tmrDiaIni->date(), tmrDiaFim->date(), m_valor,
                                  cmbIndice->itemData(i, PapelSeq).toDouble(), cmbIndice->itemData(i, PapelDiario).toBool(),
                                  &erro);
    } catch (const store::StoreError &e) {
        // A store failure ends up in the same error dialog as an invalid date range.
        erro = e.message();
    }
    if (!resultado) {
        dialogos().erro(erro);
        return;
    }
    pnlValorAtu->setText(Moeda(*resultado));
}

void TFmAtuVal::SBDicaClick()
{
    AlternaDica(SBDica, Sessao->DicaVisivel, true);
    // The session setting is applied to every hint panel, not only to this screen's own.
    PainelDica::aplicaSessaoEmTodos();
}

void TFmAtuVal::SBVoltarClick()
{
    close();
}

} // namespace tvx
