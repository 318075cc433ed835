/*
 * Lets the user move one existing office-schedule annotation. AlteraPauta loads the row and shows
 * the dialog with the kind and description read-only, so only the date and time can change.
 * BitBtn1Click checks the day and calls grava. tblAgendaBeforePost then writes the new moment into
 * the row, and tblAgendaAfterPost updates the audit row, the reminder index and the day marks.
 */
#include "agenda/diario/fmedtpauta.h"

#include "agenda/diario/componentes.h"
#include "agenda/diario/mesagenda.h"
#include "data/dados.h"
#include "reports/frame/grupoopcoes.h"
#include "ui/ajudantes/ajudantes.h"
#include "ui/formato.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace tvx {

using store::Table;

TFmEdtPauta::TFmEdtPauta(store::Database &db, QWidget *parent) : DialogoAnotacao(db, QStringLiteral("Pauta"), parent)
{
    setWindowTitle(QStringLiteral("Pauta"));
    Panel1 = PainelTexto(this, QStringLiteral("Panel1"));
    Panel3 = PainelTexto(this, QStringLiteral("Panel3"));
    // Each kind value is used directly as an item index, so the three items follow the kinds'
    // order.
    DBRadioGroup1 = new GrupoOpcoes(QStringLiteral("Tipo"), {TipoCalc(TipoAudiencia), TipoCalc(TipoPrazo), TipoCalc(TipoCompromisso)}, this);
    DBRadioGroup1->setObjectName(QStringLiteral("DBRadioGroup1"));
    DBRadioGroup1->setEnabled(false);
    DBMemo1 = new QPlainTextEdit(this);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setReadOnly(true);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Processo:"), Panel1);
    form->addRow(QStringLiteral("Usuário:"), Panel3);
    form->addRow(QStringLiteral("Data:"), linhaDataHora());

    auto *meio = new QHBoxLayout;
    meio->addWidget(DBRadioGroup1, 0, Qt::AlignTop);
    meio->addWidget(DBMemo1, 1);

    auto *raiz = new QVBoxLayout(this);
    raiz->addLayout(form);
    raiz->addLayout(meio, 1);
    raiz->addLayout(linhaBotoes());
    raiz->addWidget(StatusBar1);

    connect(BitBtn1, &QPushButton::clicked, this, &TFmEdtPauta::BitBtn1Click);
    tblAgenda.beforePost = [this](Table &t) { tblAgendaBeforePost(t); };
    tblAgenda.afterPost = [this](Table &t) { tblAgendaAfterPost(t); };

    tamanhoInicial(0.38, 0.45);
}

TFmEdtPauta::~TFmEdtPauta() = default;

bool TFmEdtPauta::AlteraPauta(const QString &nome, const QString &nroProcesso, int seqAgenda)
{
    Panel1->setText(nroProcesso);
    Panel3->setText(nome);
    m_nome = nome;
    // Reset before the lookup, so a failed opening or a row without a reminder carries no distance
    // left over from an earlier use.
    m_distancia = {};
    if (!localiza(seqAgenda) || !comecaEdicao())
        return false;
    m_dataAntes = tblAgenda.asDate(QStringLiteral("DataPautaPessoal"));
    m_horaAntes = tblAgenda.asTime(QStringLiteral("HoraPautaPessoal"));
    mostraDataHora(m_dataAntes, m_horaAntes);
    // The reminder's distance from the old moment is kept so the before-post hook can place the
    // reminder at the same distance from the new moment.
    if (tblAgenda.asBoolean(QStringLiteral("AvisarAntes")))
        m_distancia = DistanciaDoAviso(m_dataAntes, m_horaAntes, tblAgenda.asDate(QStringLiteral("DataAviso")),
                                       tblAgenda.asTime(QStringLiteral("HoraAviso")));
    const int tipo = tblAgenda.asInteger(QStringLiteral("Tipo"));
    // Kinds outside the office schedule select no item (-1).
    DBRadioGroup1->setItemIndex(EhDaPauta(tipo) ? tipo : -1);
    DBMemo1->setPlainText(tblAgenda.asString(QStringLiteral("Descricao")));
    return exibe();
}

void TFmEdtPauta::FormActivate()
{
    TStatus s;
    ContaRegistros(s, tblAgenda);
    defineSituacao(s.Situacao);
    tmrData->setFocus();
}

void TFmEdtPauta::BitBtn1Click()
{
    if (!tblAgenda.isEditing())
        return;
    const int tipo = tblAgenda.asInteger(QStringLiteral("Tipo"));
    // The chosen day is checked against the row's own SeqUsuario.
    if (EhDaPauta(tipo)
        && !DiaOk(m_db, dataEscolhida(), tblAgenda.asInteger(QStringLiteral("SeqUsuario")), m_nome))
        return;
    grava();
}

// The date and time widgets are copied here, inside the post, rather than in BitBtn1Click.
void TFmEdtPauta::tblAgendaBeforePost(Table &t)
{
    const QDate data = dataEscolhida();
    const QTime hora = horaEscolhida();
    t.setValue(QStringLiteral("DataPautaPessoal"), data);
    t.setValue(QStringLiteral("HoraPautaPessoal"), hora);
    if (t.asBoolean(QStringLiteral("AvisarAntes"))) {
        const MomentoAviso aviso = AvisoNaMesmaDistancia(m_distancia, data, hora);
        t.setValue(QStringLiteral("DataAviso"), aviso.data);
        t.setValue(QStringLiteral("HoraAviso"), aviso.hora);
    }
    // A reminder or an execution question already given for the old moment
    // is due again at the new one, as in the annotation dialog.
    if (data != m_dataAntes || hora != m_horaAntes) {
        t.setValue(QStringLiteral("JaAvisouAntes"), false);
        t.setValue(QStringLiteral("JaAvisouExecucao"), false);
    }
}

// Always logs code 2, since this dialog only changes rows. It updates the marks for the owner and
// for the office's row (kUsuarioPauta), passing the old and the new day.
void TFmEdtPauta::tblAgendaAfterPost(Table &t)
{
    if (!Dados)
        return;
    const QDate nova = t.asDate(QStringLiteral("DataPautaPessoal"));
    const int tipo = t.asInteger(QStringLiteral("Tipo"));
    Dados->GravaLog(2, QStringLiteral("Pauta - ") + DataCurta(nova));
    Dados->AtualizaUsuAge(t);
    Dados->AtualizaDataAgenda(tipo, true, m_dataAntes, nova, t.asInteger(QStringLiteral("SeqUsuario")));
    Dados->AtualizaDataAgenda(tipo, true, m_dataAntes, nova, kUsuarioPauta);
}

} // namespace tvx
