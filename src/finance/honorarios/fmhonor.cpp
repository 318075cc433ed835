/*
 * Edits one fee record in the Honora table for a user, tied to a process. A fee has one of three
 * kinds: a fixed amount, a percentage of the process's cause value, or an hourly span priced at
 * the user's rate. IncluiHonorario and AlteraHonorario load the user by name, put the record into
 * insert or edit, fill the controls and show the dialog modally. Only the task text is bound to a
 * field; valida checks the kind, amount, percentage, times, date and process and writes them into
 * the record. The percentage and hourly previews come from ValorHonorario as cents, shown through
 * EmReais and Moeda.
 */
#include "finance/honorarios/fmhonor.h"

#include "agenda/diario/componentes.h"
#include "ui/listanomes.h"
#include "data/relogio.h"
#include "finance/componentes.h"
#include "finance/honorarios/honorario.h"
#include "finance/listaprocessos.h"
#include "finance/referencia.h"
#include "store/errors.h"
#include "store/query.h"
#include "store/table.h"
#include "ui/ajudantes/ajudantes.h"
#include "ui/ajudantes/fmdetalhe.h"
#include "ui/dialogos.h"
#include "ui/formato.h"
#include "ui/icones.h"
#include "ui/vinculo.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace tvx {

using namespace Qt::StringLiterals;
using store::StoreError;

namespace {

// Default for both time edits when the fee is not hourly; since the two are equal, HorarioOk
// refuses them until the user changes one.
const QTime kOitoHoras(8, 0);

// Preview label whose minimum width fits the sample amount text, so the row does not resize as the
// preview changes.
QLabel *Previa(QWidget *pai, const QString &nome)
{
    auto *l = new QLabel(pai);
    l->setObjectName(nome);
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(u"R$ 9.999.999,99"_s));
    return l;
}

// A typed amount or percentage: empty is 0; unreadable or negative is refused.
bool LeNumero(const QString &texto, double &valor)
{
    if (texto.trimmed().isEmpty()) {
        valor = 0;
        return true;
    }
    bool ok = false;
    valor = LeValor(texto, &ok);
    return ok && valor >= 0;
}

} // namespace

// Record messages: the article, the noun and the audit prefix that textoLog puts before the user's
// name.
const MensagensRegistro MensagensHonorario{.artigo = u"O"_s,
                                           .substantivo = u"honorário"_s,
                                           .prefixoLog = u"Honorário - "_s,
                                           .duplicado = {},
                                           .emUso = {},
                                           .falhaGravar = {}};

TFmHonor::TFmHonor(store::Database &db, QWidget *parent)
    : TelaRegistro(db, u"Honora"_s, MensagensHonorario, parent), tblHonora(tabela()), m_db(db)
{
    setObjectName(u"TFmHonor"_s);
    setWindowTitle(u"Honorário"_s);
    auto *corpo = new QWidget(this);

    Label8 = RotuloNegrito(corpo, u"Label8"_s);    tmrData = CampoData(corpo, u"tmrData"_s);

    // The process list reports the chosen SeqProcesso through the callback to EscolheProcesso, and
    // the dialog keeps that choice in m_processo rather than in the list.
    cmbProcesso = ListaProcessos(corpo, db, u"cmbProcesso"_s, [this](double seq) { EscolheProcesso(seq); });
    SBDetalhe = BotaoDetalhe(corpo);
    auto *linhaProcesso = new QHBoxLayout;
    linhaProcesso->addWidget(cmbProcesso, 1);
    linhaProcesso->addWidget(SBDetalhe);

    edtTarefa = new QLineEdit(corpo);
    edtTarefa->setObjectName(u"edtTarefa"_s);
    // The task text is the only control bound to a record field; valida writes all the others.
    vinculo().liga(edtTarefa, u"Historico"_s);

    // ---- the three kinds, one group each
    rdbValor = new QRadioButton(u"Valor &fixo"_s, corpo);
    rdbValor->setObjectName(u"rdbValor"_s);
    rdbPerc = new QRadioButton(u"P&ercentual da causa"_s, corpo);
    rdbPerc->setObjectName(u"rdbPerc"_s);
    rdbHora = new QRadioButton(u"Por &hora"_s, corpo);
    rdbHora->setObjectName(u"rdbHora"_s);
    // Button ids are the kind constants, so checkedId is the value stored in Tipo and the id
    // passed to grpTipo->button.
    grpTipo = new QButtonGroup(this);
    grpTipo->addButton(rdbValor, HonorarioFixo);
    grpTipo->addButton(rdbPerc, HonorarioPercentual);
    grpTipo->addButton(rdbHora, HonorarioPorHora);
    // Clicking a kind switches which group is active and refreshes both previews.
    connect(grpTipo, &QButtonGroup::idClicked, this, &TFmHonor::TipoClick);

    grpValor = new QGroupBox(corpo);
    DBEdit1 = new QLineEdit(grpValor);
    DBEdit1->setObjectName(u"DBEdit1"_s);
    auto *lv = new QHBoxLayout(grpValor);
    lv->addWidget(new QLabel(u"Valor:"_s, grpValor));
    lv->addWidget(DBEdit1);
    lv->addStretch();

    grpPerc = new QGroupBox(corpo);
    edtPerc = new QLineEdit(grpPerc);
    edtPerc->setObjectName(u"edtPerc"_s);
    lblValorCausa = Previa(grpPerc, u"lblValorCausa"_s);
    lblPercCalc = Previa(grpPerc, u"lblPercCalc"_s);
    auto *lp = new QHBoxLayout(grpPerc);
    lp->addWidget(new QLabel(u"%:"_s, grpPerc));
    lp->addWidget(edtPerc);
    lp->addWidget(new QLabel(u"da causa de"_s, grpPerc));
    lp->addWidget(lblValorCausa);
    lp->addWidget(new QLabel(u"="_s, grpPerc));
    lp->addWidget(lblPercCalc);
    lp->addStretch();

    grpHora = new QGroupBox(corpo);
    tmrHoraInic = new QTimeEdit(grpHora);
    tmrHoraInic->setObjectName(u"tmrHoraInic"_s);
    tmrHoraFim = new QTimeEdit(grpHora);
    tmrHoraFim->setObjectName(u"tmrHoraFim"_s);
    for (QTimeEdit *t : {tmrHoraInic, tmrHoraFim}) {
        t->setDisplayFormat(u"HH:mm"_s);
        // Each time change recomputes the hourly preview.
        connect(t, &QTimeEdit::timeChanged, this, &TFmHonor::MostraHoras);
    }
    lblDuracao = Previa(grpHora, u"lblDuracao"_s);
    lblHoraCalc = Previa(grpHora, u"lblHoraCalc"_s);
    auto *lh = new QHBoxLayout(grpHora);
    lh->addWidget(new QLabel(u"Das"_s, grpHora));
    lh->addWidget(tmrHoraInic);
    lh->addWidget(new QLabel(u"às"_s, grpHora));
    lh->addWidget(tmrHoraFim);
    lh->addWidget(new QLabel(u"Duração:"_s, grpHora));
    lh->addWidget(lblDuracao);
    lh->addWidget(lblHoraCalc);
    lh->addStretch();

    // Both numeric edits share the key filter in eventFilter.
    for (QLineEdit *e : {DBEdit1, edtPerc}) {
        e->setAlignment(Qt::AlignRight);
        e->installEventFilter(this);
        LarguraPorConteudo(e, 12);
    }
    // Typing a percentage updates the computed amount shown beside the cause value.
    connect(edtPerc, &QLineEdit::textChanged, this, &TFmHonor::MostraPercentual);

    // Each kind's radio button sits in column 0 beside its group in column 1, which takes the
    // extra width.
    auto *tipos = new QGridLayout;
    tipos->addWidget(rdbValor, 0, 0);
    tipos->addWidget(grpValor, 0, 1);
    tipos->addWidget(rdbPerc, 1, 0);
    tipos->addWidget(grpPerc, 1, 1);
    tipos->addWidget(rdbHora, 2, 0);
    tipos->addWidget(grpHora, 2, 1);
    tipos->setColumnStretch(1, 1);

    btnOk = BotaoOk(corpo, u"btnOk"_s);
    btnCancelar = BotaoCancela(corpo, u"btnCancelar"_s);
    auto *botoes = LinhaBotoes({btnOk, btnCancelar});

    auto *form = new QFormLayout;
    form->addRow(u"Advogado:"_s, Label8);
    form->addRow(u"D&ata:"_s, tmrData);
    auto *rotuloProcesso = new QLabel(u"&Processo:"_s, corpo);
    rotuloProcesso->setBuddy(cmbProcesso);
    form->addRow(rotuloProcesso, linhaProcesso);
    form->addRow(u"&Tarefa:"_s, edtTarefa);
    auto *coluna = new QVBoxLayout(corpo);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->addLayout(form);
    coluna->addLayout(tipos);
    coluna->addStretch();
    coluna->addLayout(botoes);

    montaMoldura(corpo, 0, {}, {});
    delete mmoDica;
    // The dialog has no hint area, and the member is nulled after the delete.
    mmoDica = nullptr;

    connect(btnOk, &QPushButton::clicked, this, &TFmHonor::btnOkClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TFmHonor::btnCancelarClick);
    connect(SBDetalhe, &QToolButton::clicked, this, &TFmHonor::SBDetalheClick);
    tamanhoInicial(0.45, 0.4);
}

// Looks the user up by name and shows the name whatever the result. m_usuario and m_taxa are set
// only when a row exists; m_taxa is the Honorarios column, the rate the hourly preview uses. With
// no row, false is returned and both keep their values.
bool TFmHonor::carregaUsuario(const QString &nome)
{
    store::Query q(m_db, u"SELECT SeqUsuario, Honorarios FROM Usuario WHERE Nome = :Nome"_s);
    q.setParam(u"Nome"_s, nome);
    q.open();
    m_nome = nome;
    Label8->setText(nome);
    if (q.eof())
        return false;
    m_usuario = q.asInteger(u"SeqUsuario"_s);
    m_taxa = q.asFloat(u"Honorarios"_s);
    return true;
}

void TFmHonor::EscolheProcesso(double seqProcesso)
{
    // Stores the choice and resets the cause value first, so a zero, negative or unknown process
    // shows no number and a cause of 0 in the percentage preview.
    m_processo = seqProcesso;
    m_valorCausa = 0;
    QString numero;
    if (seqProcesso > 0) {
        store::Query q(m_db, u"SELECT NroProcesso, ValorCausa FROM Processo WHERE SeqProcesso = :SeqProcesso"_s);
        q.setParam(u"SeqProcesso"_s, seqProcesso);
        q.open();
        if (!q.eof()) {
            numero = q.asString(u"NroProcesso"_s);
            m_valorCausa = q.asFloat(u"ValorCausa"_s);
        }
    }
    cmbProcesso->mostraNome(numero);
    SBDetalhe->setEnabled(m_processo > 0);
    // The cause value may have changed, so the percentage preview is recomputed.
    MostraPercentual();
}

int TFmHonor::IncluiHonorario(int seqUsuario, const QString &nome, double seqProcesso)
{
    try {
        if (!tblHonora.isActive())
            tblHonora.open();
        carregaUsuario(nome);
        // The caller's id overrides the one carregaUsuario found by name; the name is still used
        // for the label and for textoLog.
        m_usuario = seqUsuario;
        store::Query processos(m_db, u"SELECT COUNT(*) FROM Processo"_s);
        processos.open();
        // Refused only when the Processo table is empty; a process of any client can be chosen.
        if (processos.value(0).toInt() == 0) {
            dialogos().erro(u"Inclusão em Honorários ignorada.\rNão há processo cadastrado."_s);
            return QDialog::Rejected;
        }
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
        return QDialog::Rejected;
    }
    // Insert defaults: the user, a zero amount and percentage, and the fixed kind; valida later
    // overwrites them from the controls.
    SBNovoClick();
    tblHonora.setValue(u"SeqUsuario"_s, seqUsuario);
    tblHonora.setValue(u"Valor"_s, 0.0);
    tblHonora.setValue(u"Percentual"_s, 0.0);
    tblHonora.setValue(u"Tipo"_s, int(HonorarioFixo));
    // Without a process chosen beforehand the user picks it; the save asks for it.
    EscolheProcesso(seqProcesso);
    // The unbound controls are reset so nothing from an earlier use of the dialog shows. That
    // means today's date, 08:00 for both times, empty edits and the fixed kind, whose group
    // TipoClick then shows alone.
    tmrData->setDate(Relogio::hoje());
    tmrHoraInic->setTime(kOitoHoras);
    tmrHoraFim->setTime(kOitoHoras);
    DBEdit1->clear();
    edtPerc->clear();
    grpTipo->button(HonorarioFixo)->setChecked(true);
    TipoClick();
    atualiza();
    return dialogos().abreTela(*this);
}

int TFmHonor::AlteraHonorario(const QString &nome, double seqHonorario)
{
    try {
        if (!tblHonora.isActive())
            tblHonora.open();
        carregaUsuario(nome);
        // The fee is found by key; a missing one ends with Rejected before any editing starts.
        if (!tblHonora.gotoKey({seqHonorario})) {
            dialogos().erro(u"Registro não encontrado."_s);
            return QDialog::Rejected;
        }
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
        return QDialog::Rejected;
    }
    SBAlterarClick();
    // When the table did not enter editing, the dialog is not shown.
    if (!tblHonora.isEditing())
        return QDialog::Rejected;
    // Only the stored kind's own values are put back. That is the times when hourly (08:00
    // otherwise), the amount with two decimals when fixed, or the percentage formatted by LocaleBr
    // when a percentage; the other edits stay empty.
    const int tipo = tblHonora.asInteger(u"Tipo"_s);
    EscolheProcesso(tblHonora.asFloat(u"SeqProcesso"_s));
    tmrData->setDate(tblHonora.asDate(u"Data"_s));
    const bool porHora = tipo == HonorarioPorHora;
    tmrHoraInic->setTime(porHora ? tblHonora.asTime(u"HoraInic"_s) : kOitoHoras);
    tmrHoraFim->setTime(porHora ? tblHonora.asTime(u"HoraFim"_s) : kOitoHoras);
    DBEdit1->setText(tipo == HonorarioFixo ? DuasCasas(tblHonora.asFloat(u"Valor"_s)) : QString());
    edtPerc->setText(tipo == HonorarioPercentual ? LocaleBr().toString(tblHonora.asFloat(u"Percentual"_s)) : QString());
    // A Tipo with no matching button leaves the checked button as it was.
    if (auto *b = grpTipo->button(tipo))
        b->setChecked(true);
    TipoClick();
    return dialogos().abreTela(*this);
}

QWidget *TFmHonor::campoEdicao() const
{
    return tmrData;
}

void TFmHonor::ajustaEstado(TStatus &s)
{
    s.Total.clear();
}

// Only the chosen kind's group is enabled, and only its edits shown.
void TFmHonor::TipoClick()
{
    // The other groups are disabled and their children hidden, so only the chosen kind's fields
    // are seen.
    const int tipo = grpTipo->checkedId();
    const std::pair<QGroupBox *, int> grupos[] = {
        {grpValor, HonorarioFixo}, {grpPerc, HonorarioPercentual}, {grpHora, HonorarioPorHora}};
    for (const auto &[grupo, qual] : grupos) {
        grupo->setEnabled(qual == tipo);
        for (QWidget *w : grupo->findChildren<QWidget *>())
            w->setVisible(qual == tipo);
    }
    // Both previews are refreshed so the one shown matches the current inputs.
    MostraPercentual();
    MostraHoras();
}

void TFmHonor::MostraPercentual()
{
    // An unreadable or negative percentage previews as 0; the amount is ValorHonorario's result in
    // cents for the cause value, converted with EmReais.
    double p = 0;
    if (!LeNumero(edtPerc->text(), p))
        p = 0;
    lblValorCausa->setText(Moeda(m_valorCausa));
    lblPercCalc->setText(Moeda(EmReais(ValorHonorario(HonorarioPercentual, 0, p, {}, {}, m_valorCausa, 0))));
}

void TFmHonor::MostraHoras()
{
    const QTime inicio = tmrHoraInic->time(), fim = tmrHoraFim->time();
    // An end before the start clears the duration and the amount instead of showing a negative
    // span.
    if (fim < inicio) {
        lblDuracao->clear();
        lblHoraCalc->clear();
        return;
    }
    const int minutos = MinutosTrabalhados(inicio, fim);
    // Minutes become hh:mm with two digits each: 135 minutes gives 2 and 15, shown as 02:15.
    lblDuracao->setText(u"%1:%2"_s.arg(minutos / 60, 2, 10, QLatin1Char('0')).arg(minutos % 60, 2, 10, QLatin1Char('0')));
    // Priced with the user's rate m_taxa; the amount, percentage and cause arguments are 0 for
    // this kind.
    lblHoraCalc->setText(Moeda(EmReais(ValorHonorario(HonorarioPorHora, 0, 0, inicio, fim, 0, m_taxa))));
}

bool TFmHonor::eventFilter(QObject *objeto, QEvent *evento)
{
    // Each key is tested against the text of the edit it came from, so each edit is checked on its
    // own content; a refused key beeps and is consumed.
    if ((objeto == DBEdit1 || objeto == edtPerc) && evento->type() == QEvent::KeyPress) {
        auto *edit = static_cast<QLineEdit *>(objeto);
        const QString texto = static_cast<QKeyEvent *>(evento)->text();
        if (texto.size() == 1 && texto.at(0).isPrint()) {
            QChar c = texto.at(0);
            if (!FiltraTeclaNumero(edit->text(), c)) {
                QApplication::beep();
                return true;
            }
        }
    }
    return TelaRegistro::eventFilter(objeto, evento);
}

// Refuses an end before the start and equal times, each with its own message; in both cases the
// focus goes to the end time and false is returned.
bool TFmHonor::HorarioOk()
{
    const QTime inicio = tmrHoraInic->time(), fim = tmrHoraFim->time();
    if (fim < inicio)
        dialogos().erro(u"Foi informado um período de trabalho inválido. \rO horário inicial não pode ser posterior ao "
                        u"\rhorário final."_s);
    else if (fim == inicio)
        dialogos().erro(u"Foi informado um período de trabalho inválido. \rO horário inicial é igual ao horário final."_s);
    else
        return true;
    tmrHoraFim->setFocus();
    return false;
}

bool TFmHonor::valida()
{
    // Checks in order: a chosen process, that the process and the user still exist, then only the
    // chosen kind's input.
    if (m_processo <= 0) {
        dialogos().erro(u"Escolha o processo do honorário."_s);
        cmbProcesso->setFocus();
        return false;
    }
    if (!ExisteReferencia(m_db, u"Processo"_s, u"SeqProcesso"_s, m_processo, u"O"_s, u"processo"_s)
        || !ExisteReferencia(m_db, u"Usuario"_s, u"SeqUsuario"_s, m_usuario, u"O"_s, u"usuário"_s))
        return false;
    const int tipo = grpTipo->checkedId();
    double valor = 0, percentual = 0;
    switch (tipo) {
    case HonorarioFixo:
        // An empty amount reads as 0 and is refused, like a negative or unreadable one.
        if (!LeNumero(DBEdit1->text(), valor) || valor == 0) {
            dialogos().erro(u"Valor não permitido."_s);
            DBEdit1->setFocus();
            return false;
        }
        break;
    case HonorarioPercentual:
        // The percentage must be above 0 and at most 100: "100" passes, while "0" and "150" are
        // refused.
        if (!LeNumero(edtPerc->text(), percentual) || percentual == 0 || percentual > 100) {
            dialogos().erro(u"Percentual não permitido."_s);
            edtPerc->setFocus();
            return false;
        }
        break;
    // Hourly, and any other id, falls here and needs a valid time span.
    default:
        if (!HorarioOk())
            return false;
    }
    // Values of the kinds not chosen are saved as 0 and the times as 00:00, so a record keeps only
    // its own kind's data. For example, a fixed fee stores Percentual 0 and both times 00:00.
    const QTime zero(0, 0);
    tblHonora.setValue(u"Data"_s, tmrData->date());
    tblHonora.setValue(u"SeqProcesso"_s, m_processo);
    tblHonora.setValue(u"Tipo"_s, tipo);
    tblHonora.setValue(u"Valor"_s, valor);
    tblHonora.setValue(u"Percentual"_s, percentual);
    tblHonora.setValue(u"HoraInic"_s, tipo == HonorarioPorHora ? tmrHoraInic->time() : zero);
    tblHonora.setValue(u"HoraFim"_s, tipo == HonorarioPorHora ? tmrHoraFim->time() : zero);
    return true;
}

QString TFmHonor::textoLog() const
{
    // Audit text: the prefix "Honorário - " followed by the name given to carregaUsuario.
    return mensagens().prefixoLog + m_nome;
}

bool TFmHonor::usuarioExiste()
{
    // Counts the Usuario rows with m_usuario; true when at least one exists.
    store::Query q(m_db, u"SELECT COUNT(*) FROM Usuario WHERE SeqUsuario = :SeqUsuario"_s);
    q.setParam(u"SeqUsuario"_s, m_usuario);
    q.open();
    return q.value(0).toInt() > 0;
}

void TFmHonor::btnOkClick()
{
    // While editing, a user id no longer in Usuario makes the dialog discard the record and close
    // with Rejected instead of saving.
    if (tblHonora.isEditing() && !usuarioExiste()) {
        dialogos().erro(u"Usuário removido do sistema. \rEste registro não será salvo."_s);
        SBIgnorarClick();
        reject();
        return;
    }
    // Closes with Accepted only when the save succeeds; otherwise the dialog stays open.
    if (SBGravarClick())
        accept();
}

void TFmHonor::btnCancelarClick()
{
    // Discards the pending insert or change, then closes with Rejected.
    SBIgnorarClick();
    reject();
}

void TFmHonor::SBDetalheClick()
{
    // Opens the process detail only when a process is chosen.
    if (m_processo > 0)
        MostraDetalheProcesso(this, m_processo);
}

} // namespace tvx
