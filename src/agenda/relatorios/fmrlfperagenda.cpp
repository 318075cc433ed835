/*
 * Builds the period filter dialogs of the diary reports. The base class makes the two masked date
 * edits with their calendar buttons and the OK and Cancel buttons. Each subclass builds its own
 * body widget and hands it to montaCorpo, which lays out the whole dialog. On OK, checaPeriodo
 * fills the dates of a local SelecaoAgenda and the subclass's completaSelecao adds its keys. Only
 * when both succeed is the selection stored in m_selecao and the dialog accepted.
 */
#include "agenda/relatorios/fmrlfperagenda.h"

#include "agenda/diario/anotacao.h"
#include "agenda/diario/componentes.h"
#include "data/relogio.h"
#include "data/sessao.h"
#include "reports/frame/grupoopcoes.h"
#include "store/table.h"
#include "ui/calendario.h"
#include "ui/dialogos.h"
#include "ui/formato.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tvx {

namespace {

// The first entry of every user list, stored with data -1; the report's marks query adds its user
// condition only for keys of 0 and above.
const QString kTodos = QStringLiteral("(Todos os usuários)");

QLineEdit *campoData(QWidget *pai, const QString &nome)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setInputMask(QStringLiteral("99/99/9999"));
    // The width is measured on one character more than the mask's ten, plus 16, so a full date is
    // not cut.
    e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    return e;
}

} // namespace

TfrmRlFPeriodoAgenda::TfrmRlFPeriodoAgenda(store::Database &db, const QString &titulo, QWidget *parent)
    : QDialog(parent), m_db(db)
{
    setWindowTitle(titulo);
    edtDataIni = campoData(this, QStringLiteral("edtDataIni"));
    edtDataFim = campoData(this, QStringLiteral("edtDataFim"));
    btnDataIni = new BotaoCalendario(edtDataIni, this);
    btnDataIni->setObjectName(QStringLiteral("btnDataIni"));
    btnDataFim = new BotaoCalendario(edtDataFim, this);
    btnDataFim->setObjectName(QStringLiteral("btnDataFim"));
    btnOk = BotaoOk(this);
    btnCancela = BotaoCancela(this);
    connect(btnOk, &QPushButton::clicked, this, &TfrmRlFPeriodoAgenda::btnOkClick);
    connect(btnCancela, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmRlFPeriodoAgenda::~TfrmRlFPeriodoAgenda() = default;

// Call it once, from the subclass constructor after its body is built: it gives this dialog its
// top layout, and a second call would find a layout already set. A null corpo leaves only the
// period and the buttons.
void TfrmRlFPeriodoAgenda::montaCorpo(QWidget *corpo)
{
    auto *datas = new QHBoxLayout;
    datas->addWidget(new QLabel(QStringLiteral("De:"), this));
    datas->addWidget(edtDataIni);
    datas->addWidget(btnDataIni);
    datas->addSpacing(12);
    datas->addWidget(new QLabel(QStringLiteral("Até:"), this));
    datas->addWidget(edtDataFim);
    datas->addWidget(btnDataFim);
    datas->addStretch();
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(new QLabel(QStringLiteral("Período:"), this));
    raiz->addLayout(datas);
    if (corpo)
        raiz->addWidget(corpo);
    raiz->addStretch();
    raiz->addLayout(LinhaBotoes({btnOk, btnCancela}));
}

QComboBox *TfrmRlFPeriodoAgenda::listaUsuarios(QWidget *pai)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(QStringLiteral("lucUsuario"));
    c->addItem(kTodos, -1);
    store::Table usuarios(m_db, QStringLiteral("Usuario"));
    usuarios.setIndexName(QStringLiteral("indNomeUsu"));
    // Users with an empty name never reach the list; the rest come in indNomeUsu order.
    usuarios.setFilter(QStringLiteral("Nome <> ''"));
    usuarios.open();
    for (usuarios.first(); !usuarios.eof(); usuarios.next())
        c->addItem(usuarios.asString(QStringLiteral("Nome")), usuarios.asInteger(QStringLiteral("SeqUsuario")));
    return c;
}

// The dates are kept as well as shown, because FormActivate rewrites the edits from the kept
// values.
void TfrmRlFPeriodoAgenda::definePeriodo(const QDate &inicio, const QDate &fim)
{
    m_presetIni = inicio;
    m_presetFim = fim;
    edtDataIni->setText(DataCurta(inicio));
    edtDataFim->setText(DataCurta(fim));
}

// Each call resets both edits to the preset period, dropping anything typed before, and puts the
// focus on the start date.
void TfrmRlFPeriodoAgenda::FormActivate()
{
    edtDataIni->setText(DataCurta(m_presetIni));
    edtDataFim->setText(DataCurta(m_presetFim));
    edtDataIni->setFocus();
}

bool TfrmRlFPeriodoAgenda::checaPeriodo(SelecaoAgenda &s)
{
    // Four cases by which edits are blank. Only the end given is an error. Both blank means no
    // period. Only the start given takes today as the end, so a start later than today then fails
    // as "Período Inválido". Both given must be valid and in order.
    const bool semInicio = DataEmBranco(edtDataIni->text()), semFim = DataEmBranco(edtDataFim->text());
    if (semInicio && !semFim) {
        dialogos().erro(QStringLiteral("Digite a data inicial do período"));
        edtDataIni->setFocus();
        return false;
    }
    if (semInicio && semFim) {
        // Null dates in both ends stand for a selection with no period.
        s.dataI = s.dataF = QDate();
        return true;
    }
    if (semFim)
        edtDataFim->setText(DataCurta(Relogio::hoje()));
    const QDate inicio = LeData(edtDataIni->text()), fim = LeData(edtDataFim->text());
    if (!inicio.isValid() || !fim.isValid()) {
        dialogos().erro(QStringLiteral("Data Inválida"));
        edtDataIni->setFocus();
        return false;
    }
    // Start equal to end, a one-day period, passes.
    if (inicio > fim) {
        dialogos().erro(QStringLiteral("Período Inválido"));
        edtDataIni->setFocus();
        return false;
    }
    s.dataI = inicio;
    s.dataF = fim;
    return true;
}

void TfrmRlFPeriodoAgenda::btnOkClick()
{
    // A local selection, so a failed check or a false completaSelecao leaves the earlier m_selecao
    // as it was.
    SelecaoAgenda s;
    if (!checaPeriodo(s) || !completaSelecao(s))
        return;
    m_selecao = s;
    accept();
}

// ---- personal diary ------------------------------------------------------------------

TfrmRlFPerUsu::TfrmRlFPerUsu(store::Database &db, QWidget *parent)
    : TfrmRlFPeriodoAgenda(db, QStringLiteral("Agenda Pessoal"), parent)
{
    auto *corpo = new QWidget(this);
    auto *form = new QFormLayout(corpo);
    form->setContentsMargins(0, 0, 0, 0);
    lucUsuario = listaUsuarios(corpo);
    form->addRow(QStringLiteral("Usuário:"), lucUsuario);
    montaCorpo(corpo);
    // Another user's diary only for who may see it.
    const int proprio = lucUsuario->findData(Sessao->UsuarioAtual);
    lucUsuario->setCurrentIndex(proprio >= 0 ? proprio : 0);
    lucUsuario->setEnabled(Sessao->pode(Sessao->OutrasAgendas));
}

TfrmRlFPerUsu::~TfrmRlFPerUsu() = default;

bool TfrmRlFPerUsu::completaSelecao(SelecaoAgenda &s)
{
    // A disabled list always yields the session's user, whatever index the combo fell back to
    // above.
    s.usuario = lucUsuario->isEnabled() ? lucUsuario->currentData().toInt() : Sessao->UsuarioAtual;
    return true;
}

// ---- Pauta ------------------------------------------------------------------------------

TfrmRlFPerAgenda::TfrmRlFPerAgenda(store::Database &db, QWidget *parent)
    : TfrmRlFPeriodoAgenda(db, QStringLiteral("Pauta"), parent)
{
    auto *corpo = new QWidget(this);
    auto *col = new QVBoxLayout(corpo);
    col->setContentsMargins(0, 0, 0, 0);
    rgpTipoAge = new GrupoOpcoes(QStringLiteral("Tipo"),
                                 {TipoCalc(TipoAudiencia), TipoCalc(TipoPrazo), TipoCalc(TipoCompromisso),
                                  QStringLiteral("Todos")},
                                 corpo);
    rgpTipoAge->setObjectName(QStringLiteral("rgpTipoAge"));
    rgpTipoAge->setItemIndex(3);
    col->addWidget(rgpTipoAge);
    pnlUsuario = new QWidget(corpo);
    pnlUsuario->setObjectName(QStringLiteral("pnlUsuario"));
    auto *form = new QFormLayout(pnlUsuario);
    form->setContentsMargins(0, 0, 0, 0);
    lucUsuario = listaUsuarios(pnlUsuario);
    form->addRow(QStringLiteral("Usuário:"), lucUsuario);
    col->addWidget(pnlUsuario);
    montaCorpo(corpo);
}

TfrmRlFPerAgenda::~TfrmRlFPerAgenda() = default;

bool TfrmRlFPerAgenda::completaSelecao(SelecaoAgenda &s)
{
    const int tipo = rgpTipoAge->itemIndex();
    s.tipo = tipo >= 0 && tipo <= 2 ? tipo : -1;
    // isHidden reflects an explicit hide by the caller, not whether the dialog is shown yet.
    // Hidden, the selection gets SeqProcesso and s.usuario is not set here; otherwise it gets the
    // chosen user and no process.
    if (pnlUsuario->isHidden())
        s.processo = SeqProcesso;
    else
        s.usuario = lucUsuario->currentData().toInt();
    return true;
}

} // namespace tvx
