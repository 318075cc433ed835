/*
 * Runs the diary reports from one option dialog. OK picks the personal-diary or Pauta filter by
 * rgpAgenda and shows it. It then builds the chosen report from the filter's selection under a
 * busy cursor and sends it to the chosen destination with the copies asked. Presets arrive as
 * dynamic properties, which event copies into the widgets, so they can be set any time after
 * construction. Store errors from the filter or the report are shown and leave the dialog open.
 */
#include "agenda/relatorios/fmrloptagenda.h"

#include "agenda/diario/componentes.h"
#include "agenda/relatorios/fmrlfperagenda.h"
#include "agenda/relatorios/rlagenda.h"
#include "reports/frame/destino.h"
#include "reports/frame/grupoopcoes.h"
#include "store/errors.h"
#include "ui/dialogos.h"
#include "ui/ocupado.h"

#include "data/relogio.h"

#include <QDynamicPropertyChangeEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tvx {

TFrmRlOptAgenda::TFrmRlOptAgenda(store::Database &db, QWidget *parent) : QDialog(parent), m_db(db)
{
    setWindowTitle(QStringLiteral("Relatórios da Agenda"));
    rgpAgenda = new GrupoOpcoes(QStringLiteral("Relatório"), {QStringLiteral("Agenda Pessoal"), QStringLiteral("Pauta")}, this);
    rgpAgenda->setObjectName(QStringLiteral("rgpAgenda"));
    rgpAgenda->setItemIndex(0);
    speCopias = new QSpinBox(this);
    speCopias->setObjectName(QStringLiteral("speCopias"));
    // The copy count the report is given as its Copias.
    speCopias->setRange(1, 99);
    rgpDestino = GrupoDestino(this);
    btnOk = BotaoOk(this);
    btnCancela = BotaoCancela(this);
    connect(btnOk, &QPushButton::clicked, this, &TFrmRlOptAgenda::btnOkClick);
    connect(btnCancela, &QPushButton::clicked, this, &QDialog::reject);

    speCopias->setMaximumWidth(speCopias->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 40);
    auto *copias = new QHBoxLayout;
    copias->addWidget(new QLabel(QStringLiteral("Cópias:"), this));
    copias->addWidget(speCopias);
    copias->addStretch();
    auto *opcoes = new QHBoxLayout;
    opcoes->addWidget(rgpAgenda);
    opcoes->addWidget(rgpDestino);
    auto *raiz = new QVBoxLayout(this);
    raiz->addLayout(opcoes);
    raiz->addLayout(copias);
    raiz->addLayout(LinhaBotoes({btnOk, btnCancela}));
}

TFrmRlOptAgenda::~TFrmRlOptAgenda() = default;

// Qt delivers this event when setProperty stores a property the class does not declare. Each known
// name is copied to its widget and other names are ignored.
bool TFrmRlOptAgenda::event(QEvent *e)
{
    if (e->type() == QEvent::DynamicPropertyChange) {
        const QByteArray nome = static_cast<QDynamicPropertyChangeEvent *>(e)->propertyName();
        // The event carries only the name; the value is read back from the property, and a removed
        // property reads as 0 or false.
        const QVariant valor = property(nome.constData());
        if (nome == "relatorio")
            rgpAgenda->setItemIndex(valor.toInt() == 1 ? 1 : 0);
        else if (nome == "copias")
            speCopias->setValue(valor.toInt());
        else if (nome == "destino")
            rgpDestino->setItemIndex(valor.toInt());
        else if (nome == "periodoHoje")
            PeriodoHoje = valor.toBool();
    }
    return QDialog::event(e);
}

template <typename Relatorio> bool TFrmRlOptAgenda::produz(const SelecaoAgenda &s, const QString &semLinhas)
{
    std::unique_ptr<Relatorio> rel;
    {
        // The cursor is busy only while the report's queries are read. It is restored before the
        // possible message and before Executa runs.
        CursorOcupado ocupado;
        rel = std::make_unique<Relatorio>(m_db, s);
    }
    // An empty selection shows semLinhas and prints nothing; btnOkClick does not look at the
    // result and accepts either way.
    if (rel->vazio()) {
        dialogos().informacao(semLinhas);
        return false;
    }
    rel->Copias = speCopias->value();
    rel->Executa(rgpDestino->itemIndex());
    return true;
}

void TFrmRlOptAgenda::btnOkClick()
{
    ImpressaoOcupada ocupada;
    try {
        if (rgpAgenda->itemIndex() == 1) {
            CodigoRelatorio = kCodigoRelPauta;
            TfrmRlFPerAgenda filtro(m_db, this);
            // Without PeriodoHoje, the filter keeps its default-constructed, null preset dates.
            if (PeriodoHoje)
                filtro.definePeriodo(Relogio::hoje(), Relogio::hoje());
            // Copies the preset into the edits before the filter opens.
            filtro.FormActivate();
            // Cancelling the filter returns without accept, so this dialog stays open for another
            // choice.
            if (dialogos().abreTela(filtro) != QDialog::Accepted)
                return;
            produz<TFRlPauta>(filtro.selecao(), QStringLiteral("Não há Pautas dentro das condições especificadas."));
        } else {
            CodigoRelatorio = kCodigoRelPessoal;
            TfrmRlFPerUsu filtro(m_db, this);
            if (PeriodoHoje)
                filtro.definePeriodo(Relogio::hoje(), Relogio::hoje());
            filtro.FormActivate();
            if (dialogos().abreTela(filtro) != QDialog::Accepted)
                return;
            produz<TFRlPessoal>(filtro.selecao(),
                                QStringLiteral("Não há anotações na Agenda Pessoal dentro das condições especificadas."));
        }
    } catch (const store::StoreError &e) {
        dialogos().erro(e.message());
        return;
    }
    // Reached also when the report came out empty.
    accept();
}

} // namespace tvx
