/*
 * Builds the two filter group boxes shared by the current-account and fees screens, and reads the
 * chosen period. MontaGrupoPeriodo and MontaGrupoProcessos return plain structs of child widgets
 * owned by their group box. The screen keeps the struct, hears of changes through mudou, and calls
 * GrupoPeriodo::periodo to get the Periodo built by MontaPeriodo.
 */
#include "finance/periodo.h"

#include "finance/componentes.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

namespace tvx {

using namespace Qt::StringLiterals;

namespace {
const QStringList kMeses = {u"Janeiro"_s, u"Fevereiro"_s, u"Março"_s,    u"Abril"_s,   u"Maio"_s,     u"Junho"_s,
                            u"Julho"_s,   u"Agosto"_s,    u"Setembro"_s, u"Outubro"_s, u"Novembro"_s, u"Dezembro"_s};
}

TipoPeriodo GrupoPeriodo::tipo() const
{
    // The month choice is checked first, then the range; with neither checked the kind is all
    // dates.
    return chkMes->isChecked() ? TipoPeriodo::Mes : chkDeAte->isChecked() ? TipoPeriodo::DeAte : TipoPeriodo::Todos;
}

Periodo GrupoPeriodo::periodo(int ano) const
{
    const TipoPeriodo t = tipo();
    // Although const, reading the period also enables only the controls of the chosen kind.
    // Calling it after each change therefore keeps the widgets in step with the choice.
    cmbMeses->setEnabled(t == TipoPeriodo::Mes);
    tmrInicio->setEnabled(t == TipoPeriodo::DeAte);
    tmrFim->setEnabled(t == TipoPeriodo::DeAte);
    // The combo's index is 0-based, so Março at index 2 is passed as month 3.
    return MontaPeriodo(t, tmrInicio->date(), tmrFim->date(), cmbMeses->currentIndex() + 1, ano);
}

GrupoPeriodo MontaGrupoPeriodo(QWidget *pai, const QDate &hoje, const std::function<void()> &mudou)
{
    GrupoPeriodo g;
    g.grupo = new QGroupBox(u"Período"_s, pai);
    g.chkTodos = new QRadioButton(u"&Todos"_s, g.grupo);
    g.chkTodos->setObjectName(u"chkTodos"_s);
    g.chkDeAte = new QRadioButton(u"&De"_s, g.grupo);
    g.chkDeAte->setObjectName(u"chkDeAte"_s);
    g.chkMes = new QRadioButton(u"&Mês de"_s, g.grupo);
    g.chkMes->setObjectName(u"chkMes"_s);
    g.tmrInicio = CampoData(g.grupo, u"tmrInicio"_s);
    g.tmrFim = CampoData(g.grupo, u"tmrFim"_s);
    g.cmbMeses = new QComboBox(g.grupo);
    g.cmbMeses->setObjectName(u"cmbMeses"_s);
    g.cmbMeses->addItems(kMeses);
    // The month, the dates and the radio choice are all set before any signal is connected, so
    // building the group never runs mudou.
    g.cmbMeses->setCurrentIndex(hoje.month() - 1);
    g.chkMes->setChecked(true);

    auto *l = new QGridLayout(g.grupo);
    l->addWidget(g.chkTodos, 0, 0);
    l->addWidget(g.chkDeAte, 1, 0);
    l->addWidget(g.tmrInicio, 1, 1);
    l->addWidget(new QLabel(u"até"_s, g.grupo), 1, 2);
    l->addWidget(g.tmrFim, 1, 3);
    l->addWidget(g.chkMes, 2, 0);
    l->addWidget(g.cmbMeses, 2, 1);
    l->setColumnStretch(4, 1);

    for (QDateEdit *e : {g.tmrInicio, g.tmrFim}) {
        e->setDate(hoje);
        QObject::connect(e, &QDateEdit::dateChanged, g.grupo, [mudou] { mudou(); });
    }
    QObject::connect(g.cmbMeses, &QComboBox::currentIndexChanged, g.grupo, [mudou] { mudou(); });
    for (QRadioButton *r : {g.chkTodos, g.chkDeAte, g.chkMes})
        QObject::connect(r, &QRadioButton::toggled, g.grupo, [mudou](bool ligado) {
            if (ligado)
                mudou();
        });
    return g;
}

GrupoProcessos MontaGrupoProcessos(QWidget *pai, const QString &todos, QWidget *escolha,
                                   const std::function<void()> &mudou)
{
    GrupoProcessos g;
    g.grupo = new QGroupBox(u"Processos"_s, pai);
    g.chkTodosProcessos = new QRadioButton(todos, g.grupo);
    g.chkTodosProcessos->setObjectName(u"chkTodosProcessos"_s);
    g.chkProcesso = new QRadioButton(u"&Processo:"_s, g.grupo);
    g.chkProcesso->setObjectName(u"chkProcesso"_s);
    g.escolha = escolha;
    escolha->setParent(g.grupo);
    g.pnlProcessos = new QLabel(g.grupo);
    g.pnlProcessos->setObjectName(u"pnlProcessos"_s);
    g.pnlProcessos->setFrameShape(QFrame::StyledPanel);
    g.SBDetalhe = BotaoDetalhe(g.grupo);
    auto *l = new QGridLayout(g.grupo);
    l->addWidget(g.chkTodosProcessos, 0, 0, 1, 3);
    l->addWidget(g.chkProcesso, 1, 0);
    // The chooser and the panel share cell (1,1). The chooser starts hidden, so the panel shows
    // while all processes are chosen.
    l->addWidget(escolha, 1, 1);
    l->addWidget(g.pnlProcessos, 1, 1);
    l->addWidget(g.SBDetalhe, 1, 2);
    l->setColumnStretch(1, 1);
    l->setRowStretch(2, 1);
    g.chkTodosProcessos->setChecked(true);
    escolha->hide();
    for (QRadioButton *r : {g.chkTodosProcessos, g.chkProcesso})
        QObject::connect(r, &QRadioButton::toggled, g.grupo, [mudou](bool ligado) {
            if (ligado)
                mudou();
        });
    return g;
}

} // namespace tvx
