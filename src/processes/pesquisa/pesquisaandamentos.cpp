/*
 * Runs a word search over the texts of progress entries and shows the hits in a dialog.
 * PesquisaAndamentos builds one SQL statement from the engine's full-text condition and the
 * session's process and area limits. It asks for one row more than the limit and turns each row
 * into an AchadoAndamento with a shortened first line. The search button, or Enter in the word
 * box, fills m_achados and then the grid in the same order, so a grid row number indexes m_achados
 * directly. Opening a hit either accepts the dialog with the chosen SeqAgenda or opens the process
 * screen through the kind-4 shortcut.
 */
#include "processes/pesquisa/pesquisaandamentos.h"

#include "data/sessao.h"
#include "store/database.h"
#include "store/errors.h"
#include "store/textsearch.h"
#include "store/values.h"
#include "ui/abretela.h"
#include "ui/dialogos.h"
#include "ui/formato.h"
#include "ui/ocupado.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tvx {

using namespace Qt::StringLiterals;
using store::ColType;
using store::StoreError;

namespace {

// The list shows this much of a first line; the rest is on the entry itself.
constexpr int kLarguraLinha = 160;

// The full-text index of Agenda.Descricao, declared with the schema (data/esquema.cpp).
const store::TextSearchDef &indice(const store::Database &db)
{
    return store::textSearch(db.schema(), u"AndamentoBusca"_s);
}

} // namespace

PedidoPesquisa PedidoDaSessao(const QString &texto)
{
    PedidoPesquisa p;
    p.texto = texto;
    // Each limit follows the session's permissions: a user without OutrosProcessos gets
    // outrosProcessos false, and PesquisaAndamentos then adds the SeqUsuario filter.
    p.outrosProcessos = Sessao->pode(Sessao->OutrosProcessos);
    p.usuario = Sessao->UsuarioAtual;
    p.outrasAreas = Sessao->pode(Sessao->OutrasAreas);
    p.area = Sessao->AreaUsuario;
    return p;
}

QString PrimeiraLinha(const QString &texto)
{
    QString linha;
    // Keeps the first line that is not blank after trimming; if every line is blank, the loop ends
    // on the trimmed last line, which is empty. For example, "\n  Audiência marcada  \nresto"
    // gives "Audiência marcada".
    for (const QString &l : texto.split(u'\n')) {
        linha = l.trimmed();
        if (!linha.isEmpty())
            break;
    }
    // A longer line keeps its first 159 characters, loses trailing spaces and gets one ellipsis
    // character, so the result never exceeds 160 characters.
    if (linha.size() > kLarguraLinha)
        linha = linha.left(kLarguraLinha - 1).trimmed() + QChar(0x2026);
    return linha;
}

QList<AchadoAndamento> PesquisaAndamentos(store::Database &db, const PedidoPesquisa &pedido)
{
    // An empty condition means searchWords found no usable word, and the function returns no hits
    // without running any query.
    const store::TextMatch m =
        store::textSearchMatch(db.engine(), indice(db), u"a"_s, store::searchWords(pedido.texto));
    if (m.condition.isEmpty())
        return {};
    // The condition enters as SQL text while its values stay in m.binds; the limits below append
    // positional placeholders after it, so their values must be appended in the same order as
    // their ? marks.
    QString sql = u"SELECT a.SeqAgenda, a.SeqProcesso, a.DataAndam, a.HoraAndam, a.Descricao, p.NroProcesso "
                  "FROM Agenda a JOIN Processo p ON p.SeqProcesso = a.SeqProcesso WHERE "_s
                  + m.condition;
    QVariantList binds = m.binds;
    if (!pedido.outrosProcessos) {
        sql += u" AND p.SeqUsuario = ?"_s;
        binds << pedido.usuario;
    }
    if (!pedido.outrasAreas) {
        sql += u" AND p.SeqArea = ?"_s;
        binds << pedido.area;
    }
    // Fetches limite + 1 rows, and at least 2 when limite is 0 or less. With limite 50 it fetches
    // up to 51, and btnPesquisarClick drops the 51st to learn there are more. SeqAgenda breaks
    // ties on date and time, so the order is stable.
    sql += u" ORDER BY a.DataAndam DESC, a.HoraAndam DESC, a.SeqAgenda DESC LIMIT %1"_s.arg(qMax(1, pedido.limite) + 1);
    QSqlQuery q = db.exec(sql, binds);
    QList<AchadoAndamento> achados;
    while (q.next()) {
        AchadoAndamento a;
        a.seqAgenda = q.value(0).toInt();
        a.seqProcesso = q.value(1).toDouble();
        // Date and time are converted from their storage form by column type before toDate and
        // toTime.
        a.data = store::fromStorage(ColType::Date, q.value(2)).toDate();
        a.hora = store::fromStorage(ColType::Time, q.value(3)).toTime();
        a.linha = PrimeiraLinha(q.value(4).toString());
        a.nroProcesso = q.value(5).toString().trimmed();
        achados << a;
    }
    return achados;
}

// ---- the window ------------------------------------------------------------------------

TFrmPesquisaAndamentos::TFrmPesquisaAndamentos(store::Database &db, bool devolve, QWidget *parent)
    : QDialog(parent), m_db(db), m_devolve(devolve)
{
    setObjectName(kTelaPesquisaAndamentos);
    setWindowTitle(u"Pesquisar andamentos"_s);
    auto *layout = new QVBoxLayout(this);

    auto *linha = new QHBoxLayout;
    auto *rotulo = new QLabel(u"&Palavras:"_s, this);
    edtPesquisa = new QLineEdit(this);
    edtPesquisa->setObjectName(u"edtPesquisa"_s);
    edtPesquisa->setPlaceholderText(u"palavras do texto, em qualquer ordem"_s);
    edtPesquisa->setClearButtonEnabled(true);
    rotulo->setBuddy(edtPesquisa);
    btnPesquisar = new QPushButton(u"Pesq&uisar"_s, this);
    btnPesquisar->setObjectName(u"btnPesquisar"_s);
    btnPesquisar->setDefault(true);
    linha->addWidget(rotulo);
    linha->addWidget(edtPesquisa, 1);
    linha->addWidget(btnPesquisar);
    layout->addLayout(linha);

    // The three columns are filled by btnPesquisarClick in this order: date, process number, first
    // line.
    grdAchados = new QTableWidget(0, 3, this);
    grdAchados->setObjectName(u"grdAchados"_s);
    grdAchados->setHorizontalHeaderLabels({u"Data"_s, u"Processo"_s, u"Andamento"_s});
    grdAchados->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdAchados->setSelectionMode(QAbstractItemView::SingleSelection);
    grdAchados->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdAchados->verticalHeader()->hide();
    // One text line plus 6 pixels per row, with word wrap off below, keeps every hit to a single
    // line.
    grdAchados->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6); // one line a hit
    grdAchados->setWordWrap(false);
    grdAchados->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    grdAchados->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    grdAchados->horizontalHeader()->setStretchLastSection(true);
    grdAchados->viewport()->setCursor(Qt::PointingHandCursor);
    layout->addWidget(grdAchados, 1);

    auto *rodape = new QHBoxLayout;
    lblResultado = new QLabel(this);
    lblResultado->setObjectName(u"lblResultado"_s);
    btnAbrir = new QPushButton(u"&Abrir andamento"_s, this);
    btnAbrir->setObjectName(u"btnAbrir"_s);
    // Stays disabled until the selection handler below sees a current, selected row.
    btnAbrir->setEnabled(false);
    // With autoDefault off on Abrir and Fechar, Enter keeps going to btnPesquisar, the default
    // button, even when one of them has focus.
    btnAbrir->setAutoDefault(false);
    btnFechar = new QPushButton(u"&Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    btnFechar->setAutoDefault(false);
    rodape->addWidget(lblResultado, 1);
    rodape->addWidget(btnAbrir);
    rodape->addWidget(btnFechar);
    layout->addLayout(rodape);

    connect(btnPesquisar, &QPushButton::clicked, this, &TFrmPesquisaAndamentos::btnPesquisarClick);
    connect(edtPesquisa, &QLineEdit::returnPressed, this, &TFrmPesquisaAndamentos::btnPesquisarClick);
    connect(btnAbrir, &QPushButton::clicked, this, &TFrmPesquisaAndamentos::btnAbrirClick);
    connect(grdAchados, &QTableWidget::cellDoubleClicked, this, &TFrmPesquisaAndamentos::btnAbrirClick);
    connect(grdAchados, &QTableWidget::itemSelectionChanged, this,
            [this] { btnAbrir->setEnabled(grdAchados->currentRow() >= 0 && !grdAchados->selectedItems().isEmpty()); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    // Enter on a hit opens it, as a double click does.
    grdAchados->installEventFilter(this);
    resize(fontMetrics().averageCharWidth() * 110, fontMetrics().height() * 28);
}

bool TFrmPesquisaAndamentos::eventFilter(QObject *objeto, QEvent *evento)
{
    // Returning true consumes Enter so the default button does not also search; without a current
    // row the key falls through to QDialog.
    if (objeto == grdAchados && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && grdAchados->currentRow() >= 0) {
            btnAbrirClick();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFrmPesquisaAndamentos::btnPesquisarClick()
{
    const PedidoPesquisa pedido = PedidoDaSessao(edtPesquisa->text());
    // Applies the same word check PesquisaAndamentos uses, so an empty box gives a message and
    // focus back instead of an empty list.
    if (store::searchWords(pedido.texto).isEmpty()) {
        dialogos().informacao(u"Digite uma ou mais palavras do texto do andamento."_s);
        edtPesquisa->setFocus();
        return;
    }
    // On a store error the hits are cleared and the error shown; the code below still runs, so the
    // grid is emptied rather than keeping the previous search's hits.
    try {
        CursorOcupado ocupado;
        m_achados = PesquisaAndamentos(m_db, pedido);
    } catch (const StoreError &e) {
        m_achados.clear();
        dialogos().erro(e.message());
    }
    // True only when the extra row came back. With limite 50 and 51 rows, the 51st is removed and
    // the label speaks of the 50 most recent.
    const bool mais = m_achados.size() > pedido.limite;
    if (mais)
        m_achados.removeLast();
    // Setting the count to zero first removes the old items before the grid is resized and
    // refilled.
    grdAchados->setRowCount(0);
    grdAchados->setRowCount(int(m_achados.size()));
    for (int i = 0; i < m_achados.size(); ++i) {
        const AchadoAndamento &a = m_achados.at(i);
        grdAchados->setItem(i, 0, new QTableWidgetItem(DataCurta(a.data)));
        grdAchados->setItem(i, 1, new QTableWidgetItem(a.nroProcesso));
        grdAchados->setItem(i, 2, new QTableWidgetItem(a.linha));
    }
    if (m_achados.isEmpty())
        lblResultado->setText(u"Nenhum andamento encontrado."_s);
    else if (mais)
        lblResultado->setText(u"Os %1 andamentos mais recentes encontrados; acrescente palavras para ver outros."_s.arg(
            m_achados.size()));
    else
        lblResultado->setText(m_achados.size() == 1 ? u"1 andamento encontrado."_s
                                                    : u"%1 andamentos encontrados."_s.arg(m_achados.size()));
    // Selecting row 0 and focusing the grid lets a following Enter open the newest hit through
    // eventFilter.
    if (!m_achados.isEmpty()) {
        grdAchados->selectRow(0);
        grdAchados->setFocus();
    }
}

void TFrmPesquisaAndamentos::btnAbrirClick()
{
    const int linha = grdAchados->currentRow();
    // Guards both -1 (no current row) and a grid that is out of step with m_achados.
    if (linha < 0 || linha >= m_achados.size())
        return;
    m_escolhido = m_achados.at(linha).seqAgenda;
    // When devolve is set, accepting ends the dialog and the caller reads Escolhido(); otherwise
    // the dialog stays open after opening the entry.
    if (m_devolve) {
        accept();
        return;
    }
    // The process screen on the entry, as a shortcut of kind 4 opens it.
    AbreAtalho(4, m_escolhido, this);
}

void RegistraPesquisaAndamentos(store::Database &db)
{
    // Windows opened through this registration never hand a hit back. The lambda captures db by
    // reference, so the Database must outlive every window it creates.
    RegistraTela(kTelaPesquisaAndamentos, [&db](QWidget *dono) -> std::unique_ptr<QDialog> {
        return std::make_unique<TFrmPesquisaAndamentos>(db, false, dono);
    });
}

} // namespace tvx
