/*
 * Edits one annotation row of tblAgenda in a dialog. IncluiAnotacao starts a new personal row and
 * AlteraAnotacao opens an existing one; both fill the widgets and return what exibe returns.
 * BitBtn1Click checks the form, copies the date, time, reminder and execution choices into the
 * row, and calls grava, whose post runs tblAgendaAfterPost. The opening call sets m_modo,
 * m_usuario, m_dataAntes and m_horaAntes, and the save reads them, so a save must follow the
 * opening call that set them.
 */
#include "agenda/diario/fmedtagenda.h"

#include "agenda/diario/componentes.h"
#include "agenda/diario/mesagenda.h"
#include "data/dados.h"
#include "store/errors.h"
#include "ui/ajudantes/ajudantes.h"
#include "ui/dialogos.h"
#include "ui/formato.h"
#include "ui/vinculo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace tvx {

using store::Table;

// Builds the form and binds DBMemo1 to the row's ObsPessoal field through m_vinculo. The date and
// time row, the button row and StatusBar1 come from the DialogoAnotacao base.
TFmEdtAgenda::TFmEdtAgenda(store::Database &db, QWidget *parent) : DialogoAnotacao(db, QStringLiteral("Agenda"), parent)
{
    setWindowTitle(QStringLiteral("Anotação da Agenda"));
    Panel3 = PainelTexto(this, QStringLiteral("Panel3"));
    QFont negrito = Panel3->font();
    negrito.setBold(true);
    Panel3->setFont(negrito);
    lblNome = PainelTexto(this, QStringLiteral("lblNome"));

    DBMemo1 = new QPlainTextEdit(this);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setTabChangesFocus(true);
    m_vinculo = new Vinculo(tblAgenda, this);
    m_vinculo->liga(DBMemo1, QStringLiteral("ObsPessoal"));

    chkAviso = new QCheckBox(QStringLiteral("Avisar com antecedência de"), this);
    chkAviso->setObjectName(QStringLiteral("chkAviso"));
    spnAviso = new QSpinBox(this);
    spnAviso->setObjectName(QStringLiteral("spnAviso"));
    spnAviso->setMinimum(0);
    cmbTempoAviso = new QComboBox(this);
    cmbTempoAviso->setObjectName(QStringLiteral("cmbTempoAviso"));
    // The item order must match the order of the UnidadeAviso values, because unidadeAviso casts
    // the current index straight to the enum.
    cmbTempoAviso->addItems({QStringLiteral("Horas"), QStringLiteral("Minutos"), QStringLiteral("Dias")});

    chkExecucao = new QCheckBox(QStringLiteral("Perguntar depois se a tarefa foi executada"), this);
    chkExecucao->setObjectName(QStringLiteral("chkExecucao"));
    grpExecucao = new QGroupBox(QStringLiteral("Tarefa já executada?"), this);
    grpExecucao->setObjectName(QStringLiteral("grpExecucao"));
    rdbNao = new QRadioButton(QStringLiteral("Não"), grpExecucao);
    rdbNao->setObjectName(QStringLiteral("rdbNao"));
    rdbSim = new QRadioButton(QStringLiteral("Sim"), grpExecucao);
    rdbSim->setObjectName(QStringLiteral("rdbSim"));
    auto *linhaExec = new QHBoxLayout(grpExecucao);
    linhaExec->addWidget(rdbNao);
    linhaExec->addWidget(rdbSim);
    linhaExec->addStretch();

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Tipo:"), Panel3);
    form->addRow(QStringLiteral("Usuário:"), lblNome);
    form->addRow(QStringLiteral("Data:"), linhaDataHora());
    form->addRow(QStringLiteral("Descrição:"), DBMemo1);

    auto *grpAviso = new QGroupBox(QStringLiteral("Aviso e execução"), this);
    auto *avisos = new QVBoxLayout(grpAviso);
    auto *linhaAviso = new QHBoxLayout;
    linhaAviso->addWidget(chkAviso);
    linhaAviso->addWidget(spnAviso);
    linhaAviso->addWidget(cmbTempoAviso);
    linhaAviso->addStretch();
    avisos->addLayout(linhaAviso);
    avisos->addWidget(chkExecucao);
    avisos->addWidget(grpExecucao);

    auto *raiz = new QVBoxLayout(this);
    raiz->addLayout(form, 1);
    raiz->addWidget(grpAviso);
    raiz->addLayout(linhaBotoes());
    raiz->addWidget(StatusBar1);

    connect(cmbTempoAviso, &QComboBox::currentIndexChanged, this, &TFmEdtAgenda::cmbTempoAvisoChange);
    // Any change of the count, typed or set by code, marks the reminder as changed, so a save
    // makes it due again.
    connect(spnAviso, &QSpinBox::valueChanged, this, [this] { m_avisoMudou = true; });
    connect(chkAviso, &QCheckBox::clicked, this, &TFmEdtAgenda::chkAvisoClick);
    connect(chkExecucao, &QCheckBox::clicked, this, &TFmEdtAgenda::chkExecucaoClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TFmEdtAgenda::BitBtn1Click);

    // A new row starts with the reminder, execution control and all three done-flags off.
    // IncluiAnotacao and BitBtn1Click fill in the rest.
    tblAgenda.onNewRecord = [](Table &t) {
        for (const char *campo : {"AvisarAntes", "ControlarExecucao", "JaAvisouAntes", "JaAvisouExecucao", "JaExecutou"})
            t.setValue(QString::fromLatin1(campo), false);
    };
    tblAgenda.afterPost = [this](Table &t) { tblAgendaAfterPost(t); };

    tamanhoInicial(0.38, 0.55);
}

TFmEdtAgenda::~TFmEdtAgenda() = default;

// Clamps the index into 0..2, so an empty combo (index -1) reads as the first unit, Horas.
UnidadeAviso TFmEdtAgenda::unidadeAviso() const
{
    return UnidadeAviso(qBound(0, cmbTempoAviso->currentIndex(), 2));
}

// m_modo 1 makes the post log an addition. The day and the default 08:00 become m_dataAntes and
// m_horaAntes, so BitBtn1Click treats the row as moved only if the user changes them.
bool TFmEdtAgenda::IncluiAnotacao(int usuario, const QString &nome, const QDate &data)
{
    m_modo = 1;
    Panel3->setText(TipoCalc(TipoPessoal));
    m_usuario = usuario;
    m_nome = nome;
    m_dataAntes = data;
    m_horaAntes = QTime(8, 0);
    if (!comecaInclusao())
        return false;
    tblAgenda.setValue(QStringLiteral("SeqUsuario"), usuario);
    tblAgenda.setValue(QStringLiteral("Tipo"), int(TipoPessoal));
    m_vinculo->carrega();
    lblNome->setText(nome);
    mostraDataHora(data, m_horaAntes);
    tmrData->setEnabled(true);
    tmrHora->setEnabled(true);
    defineSituacao(QStringLiteral("Inserindo ..."));
    mostraAviso(false, {});
    mostraExecucao(false, false);
    return exibe();
}

// m_modo 2 makes the post log a change. The kind is checked before comecaEdicao, so a rejected row
// never enters editing.
bool TFmEdtAgenda::AlteraAnotacao(int usuario, const QString &nome, int seqAgenda)
{
    m_modo = 2;
    if (!localiza(seqAgenda))
        return false;
    const int tipo = tblAgenda.asInteger(QStringLiteral("Tipo"));
    if (tblAgenda.isNull(QStringLiteral("Tipo")) || tipo < TipoAudiencia || tipo > TipoPessoal)
        return false; // not-available marks and memos have no dialog
    if (!comecaEdicao())
        return false;
    Panel3->setText(TipoCalc(tipo));
    // The stored date and time are the baseline for spotting a move at save time. They are also
    // the old day whose marks tblAgendaAfterPost updates.
    m_dataAntes = tblAgenda.asDate(QStringLiteral("DataPautaPessoal"));
    m_horaAntes = tblAgenda.asTime(QStringLiteral("HoraPautaPessoal"));
    mostraDataHora(m_dataAntes, m_horaAntes);
    tmrData->setEnabled(true);
    tmrHora->setEnabled(true);
    m_vinculo->carrega();
    lblNome->setText(nome);
    m_usuario = usuario;
    m_nome = nome;
    defineSituacao(QStringLiteral("Alterando ..."));
    const bool avisar = tblAgenda.asBoolean(QStringLiteral("AvisarAntes"));
    // With the reminder on, the stored reminder moment is turned back into a count and a unit
    // relative to the annotation's moment. With it off, the widgets get a default Antecedencia.
    mostraAviso(avisar, avisar ? AntecedenciaDoAviso(m_dataAntes, m_horaAntes, tblAgenda.asDate(QStringLiteral("DataAviso")),
                                                     tblAgenda.asTime(QStringLiteral("HoraAviso")))
                               : Antecedencia{});
    mostraExecucao(tblAgenda.asBoolean(QStringLiteral("ControlarExecucao")), tblAgenda.asBoolean(QStringLiteral("JaExecutou")));
    return exibe();
}

// The unit is set and cmbTempoAvisoChange run before the value, so the spin box already has that
// unit's maximum and does not clamp the count to the previous unit's limit. The explicit call also
// covers an unchanged index, which emits no signal. These changes by code set m_avisoMudou, which
// FormActivate clears.
void TFmEdtAgenda::mostraAviso(bool ligado, const Antecedencia &antecedencia)
{
    chkAviso->setChecked(ligado);
    cmbTempoAviso->setCurrentIndex(int(antecedencia.unidade));
    cmbTempoAvisoChange();
    spnAviso->setValue(antecedencia.valor);
    spnAviso->setEnabled(ligado);
    cmbTempoAviso->setEnabled(ligado);
}

// The Sim/Não group is shown and enabled only while execution is controlled; executou decides
// which of the two radios is checked.
void TFmEdtAgenda::mostraExecucao(bool ligada, bool executou)
{
    chkExecucao->setChecked(ligada);
    grpExecucao->setVisible(ligada);
    rdbNao->setEnabled(ligada);
    rdbSim->setEnabled(ligada);
    rdbSim->setChecked(executou);
    rdbNao->setChecked(!executou);
}

// The limits are worked out again and both change flags cleared, so the changes made while the
// dialog was being filled do not count as user edits at save time.
void TFmEdtAgenda::FormActivate()
{
    if (tmrData->isEnabled())
        tmrData->setFocus();
    cmbTempoAvisoChange();
    m_avisoMudou = m_execucaoMudou = false;
}

void TFmEdtAgenda::cmbTempoAvisoChange()
{
    const UnidadeAviso unidade = unidadeAviso();
    // The spin box clamps a value above the new largest one.
    spnAviso->setMaximum(MaximoAviso(unidade));
    spnAviso->setSingleStep(PassoAviso(unidade));
    m_avisoMudou = true;
}

void TFmEdtAgenda::chkAvisoClick()
{
    spnAviso->setEnabled(chkAviso->isChecked());
    cmbTempoAviso->setEnabled(chkAviso->isChecked());
    m_avisoMudou = true;
}

void TFmEdtAgenda::chkExecucaoClick()
{
    const bool ligada = chkExecucao->isChecked();
    grpExecucao->setVisible(ligada);
    rdbNao->setEnabled(ligada);
    rdbSim->setEnabled(ligada);
    m_execucaoMudou = true;
}

// Does nothing unless the row is being edited. A failed check returns with the row still in
// editing so the user can correct it. The one exception is a removed owner, which rejects the
// dialog.
void TFmEdtAgenda::BitBtn1Click()
{
    if (!tblAgenda.isEditing())
        return;
    if (!donoExiste(m_usuario)) {
        dialogos().erro(QStringLiteral("Usuário removido do sistema. \rEste registro não será salvo."));
        reject();
        return;
    }
    const int tipo = tblAgenda.asInteger(QStringLiteral("Tipo"));
    if (EhDaPauta(tipo) && !DiaOk(m_db, dataEscolhida(), m_usuario, m_nome))
        return;
    if (SoBrancos(DBMemo1->toPlainText())) {
        dialogos().erro(QStringLiteral("O campo descrição não foi preenchido."));
        DBMemo1->setFocus();
        return;
    }
    // A spin box can be left empty while the user types in it.
    bool numero = false;
    spnAviso->cleanText().trimmed().toInt(&numero);
    if (chkAviso->isChecked() && !numero) {
        dialogos().erro(QStringLiteral("Informe a antecedência do aviso com um número de horas, minutos ou dias."));
        spnAviso->setFocus();
        return;
    }
    m_vinculo->grava();

    const QDate data = dataEscolhida();
    const QTime hora = horaEscolhida();
    // Moving the annotation makes its notices due again at the new moment.
    const bool moveu = data != m_dataAntes || hora != m_horaAntes;
    tblAgenda.setValue(QStringLiteral("DataPautaPessoal"), data);
    tblAgenda.setValue(QStringLiteral("HoraPautaPessoal"), hora);
    tblAgenda.setValue(QStringLiteral("AvisarAntes"), chkAviso->isChecked());
    tblAgenda.setValue(QStringLiteral("ControlarExecucao"), chkExecucao->isChecked());
    // JaAvisouAntes is cleared when the moment moved or the reminder was switched, recounted or
    // given a new unit. JaAvisouExecucao is cleared when the moment moved, execution control was
    // toggled, or a task marked done is set back to Não, so the execution question is asked again.
    if (moveu || m_avisoMudou)
        tblAgenda.setValue(QStringLiteral("JaAvisouAntes"), false);
    if (moveu || m_execucaoMudou)
        tblAgenda.setValue(QStringLiteral("JaAvisouExecucao"), false);
    if (tblAgenda.asBoolean(QStringLiteral("JaExecutou")) && rdbNao->isChecked())
        tblAgenda.setValue(QStringLiteral("JaAvisouExecucao"), false);
    tblAgenda.setValue(QStringLiteral("JaExecutou"), rdbSim->isChecked());
    // DataAviso and HoraAviso are worked out again only while the reminder is on. With it off, the
    // old values stay in the row and AvisarAntes false is what turns them off.
    if (chkAviso->isChecked()) {
        const MomentoAviso aviso = MomentoDoAviso(data, hora, unidadeAviso(), spnAviso->value());
        tblAgenda.setValue(QStringLiteral("DataAviso"), aviso.data);
        tblAgenda.setValue(QStringLiteral("HoraAviso"), aviso.hora);
    }
    grava();
}

// Runs inside the post's transaction: the audit row, the reminder index and
// the day marks commit with the annotation, or none of them does.
void TFmEdtAgenda::tblAgendaAfterPost(Table &t)
{
    if (!Dados)
        return;
    const QDate nova = t.asDate(QStringLiteral("DataPautaPessoal"));
    const int tipo = t.asInteger(QStringLiteral("Tipo"));
    const int dono = t.isNull(QStringLiteral("SeqUsuario")) ? m_usuario : t.asInteger(QStringLiteral("SeqUsuario"));
    const bool alterando = m_modo == 2;
    // The log code is m_modo: 1 for an addition, 2 for a change.
    Dados->GravaLog(m_modo, QStringLiteral("Agenda - ") + DataCurta(nova));
    Dados->AtualizaUsuAge(t);
    // For a new row, m_dataAntes is the day the dialog was opened on, which is also the old-day
    // argument here.
    Dados->AtualizaDataAgenda(tipo, alterando, m_dataAntes, nova, dono);
    // Office-schedule kinds also update the office's row (kUsuarioPauta).
    if (EhDaPauta(tipo))
        Dados->AtualizaDataAgenda(tipo, alterando, m_dataAntes, nova, kUsuarioPauta);
    else if (alterando && nova != m_dataAntes)
        // The office's mark of the old day may have stayed only for this note.
        Dados->LimpaDataAgenda(m_dataAntes, kUsuarioPauta);
}

} // namespace tvx
