/*
 * The list of one year's holidays: every fixed one plus that year's movable ones. The arrows move
 * between years, and adding or changing goes through TFmEdtFer. Two tables over Feriado share the
 * same year filter and the same Mes/Dia order. tblFeriado, from the base class, is the one that is
 * moved through and edited. qryFeriado feeds the grid and adds the month name, weekday and Sim/Não
 * columns. The year shown exists only as Label1's text. Every change of year, closed dialog,
 * removal or national-holiday import ends in MostraFeriado, which filters both tables again and
 * reloads the model.
 */
#include "agenda/feriados/fmferiado.h"

#include "agenda/feriados/feriados.h"
#include "agenda/feriados/fmedtfer.h"
#include "data/dados.h"
#include "data/relogio.h"
#include "store/errors.h"
#include "ui/dialogos.h"
#include "ui/formato.h"
#include "ui/gradetabela.h"
#include "ui/ocupado.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace tvx {

using namespace Qt::StringLiterals;
using store::StoreError;
using store::Table;

namespace {

const QString kDica = u"Relação de feriados no ano. Os feriados podem ser fixos (7 de Setembro, 15 de Novembro, "
                      u"Natal, etc.), ou então, móveis (Cinzas, Páscoa, Corpus Christi). Complete a tabela com "
                      u"feriados como aniversário de sua cidade, feriados municipais, estaduais, móveis, etc. "_s;

// The holidays that fall in the year: all fixed ones and that year's movable ones.
QString filtroDoAno(int ano)
{
    // For example, 2024 gives "Fixo or (Ano = 2024)".
    return u"Fixo or (Ano = %1)"_s.arg(ano);
}

} // namespace

TFmFeriado::TFmFeriado(store::Database &db, QWidget *parent)
    : TelaRegistro(db, u"Feriado"_s, MensagensFeriado(), parent),
      tblFeriado(tabela()), qryFeriado(db, u"Feriado"_s), m_db(db)
{
    setObjectName(u"TFmFeriado"_s);
    // Both tables list the holidays in calendar order, month first and then day.
    for (Table *t : {&tblFeriado, &qryFeriado})
        t->setIndexFields({u"Mes"_s, u"Dia"_s});
    qryFeriado.addCalculatedField(u"NomeMes"_s, store::ColType::Text);
    qryFeriado.addCalculatedField(u"DiaDaSemana"_s, store::ColType::Text);
    qryFeriado.addCalculatedField(u"FixoSN"_s, store::ColType::Text);
    qryFeriado.onCalcFields = [this](Table &t) {
        const int mes = t.asInteger(u"Mes"_s);
        t.setValue(u"NomeMes"_s, mes >= 1 && mes <= 12 ? NomesDosMeses[mes] : QString());
        // A fixed 29 February has no weekday in a common year.
        t.setValue(u"DiaDaSemana"_s, NomesDosDias[NumeroDiaSemana(QDate(AnoMostrado(), mes, t.asInteger(u"Dia"_s)))]);
        t.setValue(u"FixoSN"_s, t.asBoolean(u"Fixo"_s) ? u"Sim"_s : u"Não"_s);
    };

    auto *corpo = new QWidget(this);
    // The screen opens on today's year; this label text is the only place the displayed year is
    // kept.
    Label1 = new QLabel(QString::number(Relogio::hoje().year()), corpo);
    Label1->setObjectName(u"Label1"_s);
    Label1->setAlignment(Qt::AlignCenter);
    QFont f = Label1->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    Label1->setFont(f);

    DBGrid1 = new QTableView(corpo);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 8);
    DBGrid1->horizontalHeader()->setMinimumSectionSize(8);
    DBGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_modelo = new ModeloTabela(qryFeriado, this);
    m_modelo->adicionaColuna(u"NomeMes"_s, u"Mês"_s);
    m_modelo->adicionaColuna(u"Dia"_s, u"Dia"_s, FormatoColuna::Numero);
    m_modelo->adicionaColuna(u"DiaDaSemana"_s, u"Dia da Semana"_s);
    m_modelo->adicionaColuna(u"Descricao"_s, u"Descrição"_s);
    m_modelo->adicionaColuna(u"FixoSN"_s, u"Fixo"_s);
    DBGrid1->setModel(m_modelo);
    LigaGrade(DBGrid1, m_modelo, tblFeriado);
    // The viewport's resizes reach eventFilter, which shares the column widths out again.
    DBGrid1->viewport()->installEventFilter(this);
    connect(DBGrid1, &QTableView::doubleClicked, this, &TFmFeriado::DBGrid1DblClick);
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        VerificaTabela();
        CorrigirLarguraGrid();
    });

    auto *coluna = new QVBoxLayout(corpo);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->addWidget(Label1);
    coluna->addWidget(DBGrid1, 1);

    montaMoldura(corpo, BotaoAnterior | BotaoProximo | BotaoNovo | BotaoExcluir | BotaoAlterar | BotaoDica | BotaoVoltar,
                 u"Feriados"_s, kDica);
    mmoDica->setMaximumHeight(mmoDica->fontMetrics().lineSpacing() * 4);
    btnNacionais = adicionaBotao(u"btnNacionais"_s, u"Incluir os feriados nacionais do ano"_s, u"CALENDARIO"_s);
    btnNacionais->setText(u"Feriados nacionais…"_s);
    btnNacionais->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(btnNacionais, &QToolButton::clicked, this, &TFmFeriado::btnNacionaisClick);
    // The arrows move through the years; adding and changing go through the dialog.
    reconecta(SBAnterior, &TFmFeriado::SBAnteriorClick);
    reconecta(SBProximo, &TFmFeriado::SBProximoClick);
    reconecta(SBNovo, &TFmFeriado::SBNovoClick);
    reconecta(SBAlterar, &TFmFeriado::SBAlterarClick);
    reconecta(SBExcluir, &TFmFeriado::SBExcluirClick);
    tamanhoInicial(0.5, 0.7);
}

TFmFeriado::~TFmFeriado() = default;

void TFmFeriado::reconecta(QToolButton *botao, void (TFmFeriado::*acao)())
{
    disconnect(botao, &QToolButton::clicked, this, nullptr);
    connect(botao, &QToolButton::clicked, this, acao);
}

int TFmFeriado::AnoMostrado() const
{
    return Label1->text().toInt();
}

void TFmFeriado::abreTabelas()
{
    MostraFeriado();
}

void TFmFeriado::fechaTabelas()
{
    qryFeriado.close();
    TelaRegistro::fechaTabelas();
}

// Reads the displayed year's holidays again, keeping the row shown when it
// is still there. A failure leaves the list empty and says nothing.
void TFmFeriado::MostraFeriado()
{
    // The key is captured before refiltering, because the new filter may leave the row out, for
    // example after a change of year.
    const QVariantList chave = tblFeriado.isActive() && !tblFeriado.isEmpty() ? tblFeriado.keyValues() : QVariantList();
    try {
        for (Table *t : {&tblFeriado, &qryFeriado}) {
            t->setFilter(filtroDoAno(AnoMostrado()));
            if (!t->isActive())
                t->open();
        }
        // When the row is gone, the list moves to its first holiday.
        if (!chave.isEmpty() && !tblFeriado.gotoKey(chave))
            tblFeriado.first();
    } catch (const StoreError &) {
        qryFeriado.close();
        tblFeriado.close();
    }
    m_modelo->recarrega();
    recontar();
    atualiza();
}

void TFmFeriado::SBAnteriorClick()
{
    Label1->setText(QString::number(AnoMostrado() - 1));
    MostraFeriado();
}

void TFmFeriado::SBProximoClick()
{
    Label1->setText(QString::number(AnoMostrado() + 1));
    MostraFeriado();
}

void TFmFeriado::SBNovoClick()
{
    // Double-click and other callers may reach this while adding is not allowed; the check keeps
    // it from doing anything then.
    if (!SBNovo->isEnabled())
        return;
    m_situacao = u"Inserindo ..."_s;
    VerificaTabela();
    {
        // The dialog is scoped so that it is destroyed before MostraFeriado reads the list again.
        TFmEdtFer dialogo(m_db, this);
        dialogo.Novo();
    }
    m_situacao.clear();
    MostraFeriado();
}

void TFmFeriado::SBAlterarClick()
{
    if (!SBAlterar->isEnabled() || tblFeriado.isEmpty())
        return;
    m_sondando = true;
    // If the probe refuses, the status is refreshed and no dialog opens; the dialog probes again
    // when it activates.
    const bool pode = ChecaAlteracao(tblFeriado, mensagens().artigo, mensagens().substantivo);
    m_sondando = false;
    if (!pode) {
        VerificaTabela();
        return;
    }
    m_situacao = u"Alterando ..."_s;
    VerificaTabela();
    {
        TFmEdtFer dialogo(m_db, this);
        // The dialog finds the record again by SeqFeriado.
        dialogo.Altera(tblFeriado.asInteger(u"SeqFeriado"_s));
    }
    m_situacao.clear();
    MostraFeriado();
}

// Whatever became of the removal, the list shows the table as it is now.
void TFmFeriado::SBExcluirClick()
{
    TelaRegistro::SBExcluirClick();
    MostraFeriado();
}

void TFmFeriado::DBGrid1DblClick()
{
    if (SBAlterar->isEnabled())
        SBAlterarClick();
}

void TFmFeriado::btnNacionaisClick()
{
    if (!btnNacionais->isEnabled())
        return;
    const int ano = AnoMostrado();
    if (!dialogos().confirma(u"Incluir os feriados nacionais de %1 que ainda não estão na relação?"_s.arg(ano)))
        return;
    QList<FeriadoNacional> incluidos;
    try {
        CursorOcupado ocupado;
        incluidos = IncluiFeriadosNacionais(m_db, ano);
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
        // The audit row is still written on failure, but only when Dados exists.
        try {
            if (Dados)
                Dados->GravaLog(6, u"Feriado - Feriados nacionais de %1"_s.arg(ano));
        } catch (const StoreError &) {
            // The failure has been shown; a failed audit row adds nothing.
        }
        // The list is refreshed on failure too, so it shows the table as it stands.
        MostraFeriado();
        return;
    }
    MostraFeriado();
    if (incluidos.isEmpty()) {
        dialogos().informacao(u"Os feriados nacionais de %1 já estavam todos na relação."_s.arg(ano));
        return;
    }
    QStringList linhas;
    for (const FeriadoNacional &f : incluidos)
        linhas << u"%1 - %2"_s.arg(f.data.toString(u"dd/MM"_s), f.descricao);
    dialogos().informacao((incluidos.size() == 1 ? u"Foi incluído 1 feriado nacional de %2:\r%3"_s
                                                 : u"Foram incluídos %1 feriados nacionais de %2:\r%3"_s)
                              .arg(incluidos.size())
                              .arg(ano)
                              .arg(linhas.join(u"\r"_s)));
}

void TFmFeriado::ajustaEstado(TStatus &s)
{
    if (!m_situacao.isEmpty())
        s.Situacao = m_situacao;
    s.Total = u"Total de registros : %1"_s.arg(s.Quantidade);
    // The arrows change the year, whatever the list holds.
    s.PodeAnterior = s.PodeProximo = true;
    // National holidays can be imported exactly when a new holiday could be added.
    btnNacionais->setEnabled(s.PodeNovo);
}

QWidget *TFmFeriado::campoEdicao() const
{
    return DBGrid1;
}

void TFmFeriado::mostraRegistro()
{
    if (tblFeriado.isActive() && !tblFeriado.isEditing())
        AcompanhaAbertura(DBGrid1, m_modelo, tblFeriado);
    CorrigirLarguraGrid();
}

QString TFmFeriado::textoLog() const
{
    return mensagens().prefixoLog + tblFeriado.asString(u"Descricao"_s);
}

QString TFmFeriado::mensagemFalha(Operacao operacao, const StoreError &erro) const
{
    // Only a removal gets this screen's own message; other failures keep the base class text.
    if (operacao == Operacao::Remover)
        return u"O Feriado não foi removido. Tente novamente."_s;
    return TelaRegistro::mensagemFalha(operacao, erro);
}

// Month, day, weekday and name take fixed shares of the grid; "Fixo" the rest.
void TFmFeriado::CorrigirLarguraGrid()
{
    const int w = DBGrid1->viewport()->width();
    // The first four columns take the truncated shares and the Fixo column gets what is left. For
    // w=600 that is 102+36+132+288=558, which leaves 599-558=41. In a very narrow viewport, for
    // example w=0, the remainder is -1 and qMax turns it into 0.
    int resto = w - 1;
    const double partes[] = {0.17, 0.06, 0.22, 0.48};
    for (int i = 0; i < 4; ++i) {
        const int largura = int(w * partes[i]);
        DBGrid1->setColumnWidth(i, largura);
        resto -= largura;
    }
    DBGrid1->setColumnWidth(4, qMax(resto, 0));
}

bool TFmFeriado::eventFilter(QObject *objeto, QEvent *evento)
{
    // Only resizes of the grid's viewport recompute the widths; every event still goes on to the
    // base filter.
    if (objeto == DBGrid1->viewport() && evento->type() == QEvent::Resize)
        CorrigirLarguraGrid();
    return TelaRegistro::eventFilter(objeto, evento);
}

} // namespace tvx
