/*
 * Builds a statistics dialog whose labels sit in five group boxes arranged in two columns, with a
 * Close button underneath. MostraEstatistica fills the labels from COUNT queries and from the
 * Config row. event calls it each time the window becomes active. Timer1 calls it once when
 * started, stopping itself first. A StoreError raised while reading is shown as an error message,
 * and the dialog stays open.
 */
#include "reports/relatorios/fmestati.h"

#include "store/errors.h"
#include "store/query.h"
#include "ui/dialogos.h"
#include "ui/formato.h"
#include "ui/ocupado.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tvx {

namespace {

// Reads column 0 of the query's first row as an int; callers pass only COUNT(*) statements, which
// give exactly one row.
int conta(store::Database &db, const QString &sql)
{
    store::Query q(db, sql);
    q.open();
    return q.value(0).toInt();
}

// Right-aligned, with a minimum width of ten digits, so a growing count does not resize the
// column.
QLabel *valor(QWidget *pai, const QString &nome)
{
    auto *l = new QLabel(pai);
    l->setObjectName(nome);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
    return l;
}

// Each label is reparented to the box and laid out in a form row as caption: value; the boxes are
// returned unplaced, and the constructor lays them out.
QGroupBox *grupo(QWidget *pai, const QString &nome, const QString &titulo,
                 const QList<QPair<QString, QLabel *>> &linhas)
{
    auto *g = new QGroupBox(titulo, pai);
    g->setObjectName(nome);
    auto *f = new QFormLayout(g);
    for (const auto &[rotulo, l] : linhas) {
        l->setParent(g);
        f->addRow(rotulo, l);
    }
    return g;
}

} // namespace

TFmEstati::TFmEstati(store::Database &db, QWidget *parent) : QDialog(parent), m_db(db)
{
    setWindowTitle(QStringLiteral("Estatísticas"));
    // The labels must exist before grupo is called, because grupo places them into their boxes.
    lblPFisica = valor(this, QStringLiteral("lblPFisica"));
    lblPJuridica = valor(this, QStringLiteral("lblPJuridica"));
    lblProcAtivo = valor(this, QStringLiteral("lblProcAtivo"));
    lblProcMorto = valor(this, QStringLiteral("lblProcMorto"));
    lblAndam = valor(this, QStringLiteral("lblAndam"));
    lblUsuario = valor(this, QStringLiteral("lblUsuario"));
    lblBackup = valor(this, QStringLiteral("lblBackup"));
    lblInstal = valor(this, QStringLiteral("lblInstal"));
    GroupBox1 = grupo(this, QStringLiteral("GroupBox1"), QStringLiteral("Clientes"),
                      {{QStringLiteral("Pessoas físicas:"), lblPFisica}, {QStringLiteral("Pessoas jurídicas:"), lblPJuridica}});
    GroupBox2 = grupo(this, QStringLiteral("GroupBox2"), QStringLiteral("Processos"),
                      {{QStringLiteral("Ativos:"), lblProcAtivo}, {QStringLiteral("Arquivados:"), lblProcMorto}});
    GroupBox3 = grupo(this, QStringLiteral("GroupBox3"), QStringLiteral("Andamentos"),
                      {{QStringLiteral("Andamentos:"), lblAndam}});
    GroupBox4 = grupo(this, QStringLiteral("GroupBox4"), QStringLiteral("Usuários"),
                      {{QStringLiteral("Usuários:"), lblUsuario}});
    GroupBox5 = grupo(this, QStringLiteral("GroupBox5"), QStringLiteral("Datas"),
                      {{QStringLiteral("Último backup:"), lblBackup}, {QStringLiteral("Instalação:"), lblInstal}});
    // With a zero interval and the timer stopped, nothing happens until start() is called; then it
    // fires once the event loop is idle, and Timer1Timer stops it so it fires only once.
    Timer1 = new QTimer(this);
    Timer1->setInterval(0);
    Timer1->stop();
    connect(Timer1, &QTimer::timeout, this, &TFmEstati::Timer1Timer);
    BitBtn1 = new QPushButton(QStringLiteral("Fechar"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    auto *colunas = new QHBoxLayout;
    auto *esq = new QVBoxLayout;
    esq->addWidget(GroupBox1);
    esq->addWidget(GroupBox2);
    auto *dir = new QVBoxLayout;
    dir->addWidget(GroupBox3);
    dir->addWidget(GroupBox4);
    dir->addWidget(GroupBox5);
    colunas->addLayout(esq);
    colunas->addLayout(dir);
    auto *raiz = new QVBoxLayout(this);
    raiz->addLayout(colunas);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BitBtn1);
    raiz->addLayout(botoes);
}

bool TFmEstati::event(QEvent *e)
{
    // Runs on every activation, not only the first, so switching back to the dialog shows fresh
    // figures.
    if (e->type() == QEvent::WindowActivate)
        MostraEstatistica();
    return QDialog::event(e);
}

void TFmEstati::Timer1Timer()
{
    Timer1->stop();
    MostraEstatistica();
}

void TFmEstati::MostraEstatistica()
{
    // Scoped busy cursor, reset when the function returns or throws.
    CursorOcupado ocupado;
    try {
        const int clientes = conta(m_db, QStringLiteral("SELECT COUNT(*) FROM Pessoa"));
        // Individuals are the rows whose Juridica is null or false; companies are the rest, so 120
        // clients with 95 individuals show 25.
        store::Query pf(m_db, QStringLiteral("SELECT COUNT(*) FROM Pessoa WHERE Juridica IS NULL OR Juridica = :Falso"));
        pf.setParam(QStringLiteral("Falso"), false);
        pf.open();
        const int individuos = pf.value(0).toInt();
        lblPFisica->setText(QString::number(individuos));
        lblPJuridica->setText(QString::number(clientes - individuos));

        const int processos = conta(m_db, QStringLiteral("SELECT COUNT(*) FROM Processo"));
        // Archived is total minus active; for example, 340 processes with 310 active show 30
        // archived.
        store::Query ativos(m_db, QStringLiteral("SELECT COUNT(*) FROM Processo WHERE Morto IS NULL OR Morto = :Falso"));
        ativos.setParam(QStringLiteral("Falso"), false);
        ativos.open();
        lblProcAtivo->setText(QString::number(ativos.value(0).toInt()));
        lblProcMorto->setText(QString::number(processos - ativos.value(0).toInt()));

        lblAndam->setText(QString::number(conta(m_db, QStringLiteral("SELECT COUNT(*) FROM ProcAnd"))));
        // The named users: the blank row (key 0, no name) is nobody.
        lblUsuario->setText(QString::number(
            conta(m_db, QStringLiteral("SELECT COUNT(*) FROM Usuario WHERE Nome IS NOT NULL AND Nome <> ''"))));

        // Only the current (first) row of Config is read for both dates.
        store::Query config(m_db, QStringLiteral("SELECT UltimoBackup, DataInstal FROM Config"));
        config.open();
        lblBackup->setText(DataCurta(config.asDate(QStringLiteral("UltimoBackup"))));
        lblInstal->setText(DataCurta(config.asDate(QStringLiteral("DataInstal"))));
    } catch (const store::StoreError &e) {
        dialogos().erro(e.message());
    }
}

} // namespace tvx
