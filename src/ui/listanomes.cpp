#include "ui/listanomes.h"

#include "store/collation.h"
#include "store/errors.h"
#include "store/table.h"

#include <QAbstractListModel>
#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QListView>
#include <QScrollBar>
#include <QStyle>

namespace tvx {

using store::Table;

bool ComecaCom(const QString &nome, const QString &inicio)
{
    return store::sortKey(nome).startsWith(store::sortKey(inicio));
}

// The names from a starting name on, read forward in batches as the view
// asks for more, through an opening of their own.
class ModeloNomes : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void configura(store::Database &db, const QString &tabela, const QString &indice, const QString &filtro,
                   const QString &campoNome)
    {
        beginResetModel();
        m_linhas.clear();
        m_fim = true;
        m_campo = campoNome;
        m_tabela = std::make_unique<Table>(db, tabela);
        m_tabela->setIndexName(indice);
        m_tabela->setFilter(filtro);
        m_tabela->setFiltered(!filtro.isEmpty());
        endResetModel();
    }

    // Reads again, from the first name at or after the text (all of them for
    // an empty text). Another workstation's additions show up here.
    void comecaEm(const QString &texto)
    {
        beginResetModel();
        m_linhas.clear();
        m_fim = true;
        if (m_tabela) {
            try {
                if (!m_tabela->isActive())
                    m_tabela->open();
                if (texto.isEmpty())
                    m_tabela->first();
                else
                    m_tabela->findNearest({texto});
                // Nothing at or after the text leaves the opening on its last row.
                m_fim = m_tabela->isEmpty()
                        || (!texto.isEmpty() && store::compareText(m_tabela->asString(m_campo), texto) < 0);
                if (!m_fim)
                    le(kLote);
            } catch (const store::StoreError &) {
                m_fim = true; // an empty list; the screen shows its own state
            }
        }
        endResetModel();
    }

    QVariantList chave(int linha) const { return linha >= 0 && linha < m_linhas.size() ? m_linhas.at(linha).chave : QVariantList(); }
    QString nome(int linha) const { return linha >= 0 && linha < m_linhas.size() ? m_linhas.at(linha).nome : QString(); }

    int rowCount(const QModelIndex &pai = {}) const override { return pai.isValid() ? 0 : int(m_linhas.size()); }
    QVariant data(const QModelIndex &i, int papel) const override
    {
        if (!i.isValid() || (papel != Qt::DisplayRole && papel != Qt::EditRole))
            return {};
        return m_linhas.at(i.row()).nome;
    }
    bool canFetchMore(const QModelIndex &pai) const override { return !pai.isValid() && !m_fim; }
    void fetchMore(const QModelIndex &pai) override
    {
        if (pai.isValid() || m_fim)
            return;
        try {
            le(kLote);
        } catch (const store::StoreError &) {
            m_fim = true;
        }
    }

private:
    static constexpr int kLote = 40;

    struct Linha {
        QString nome;
        QVariantList chave;
    };

    // Rows from the current one on; the opening rests on the last row read.
    void le(int quantas)
    {
        QList<Linha> novas;
        if (!m_linhas.isEmpty())
            m_tabela->next();
        for (int i = 0; i < quantas && !m_tabela->eof(); ++i) {
            novas.append({m_tabela->asString(m_campo), m_tabela->keyValues()});
            if (i + 1 < quantas)
                m_tabela->next();
        }
        m_fim = m_tabela->eof() || novas.size() < quantas;
        if (novas.isEmpty())
            return;
        const int primeira = int(m_linhas.size());
        beginInsertRows({}, primeira, primeira + int(novas.size()) - 1);
        m_linhas.append(novas);
        endInsertRows();
    }

    std::unique_ptr<Table> m_tabela;
    QString m_campo;
    QList<Linha> m_linhas;
    bool m_fim = true;
};

namespace {

// The arrow's picture, made once: the style reads its image files at every
// call, and a screen may hold several pickers.
QIcon Seta(const QStyle *estilo)
{
    static QIcon *seta = nullptr;
    if (!seta) {
        seta = new QIcon(estilo->standardIcon(QStyle::SP_ArrowDown));
        qAddPostRoutine([] {
            delete seta;
            seta = nullptr;
        });
    }
    return *seta;
}

} // namespace

ListaNomes::ListaNomes(QWidget *parent) : QLineEdit(parent), m_modelo(new ModeloNomes(this))
{
    m_lista = new QListView(this);
    m_lista->setObjectName(QStringLiteral("lstNomes"));
    m_lista->setWindowFlags(Qt::Popup);
    m_lista->setModel(m_modelo);
    m_lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lista->setUniformItemSizes(true);
    m_lista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lista->installEventFilter(this);
    m_lista->hide();
    connect(m_lista, &QListView::clicked, this, [this](const QModelIndex &i) { escolhe(i.row()); });

    QAction *seta = addAction(Seta(style()), QLineEdit::TrailingPosition);
    seta->setToolTip(QStringLiteral("Lista de nomes"));
    connect(seta, &QAction::triggered, this, &ListaNomes::abreLista);
    connect(this, &QLineEdit::textEdited, this, &ListaNomes::digitado);
}

ListaNomes::~ListaNomes() = default;

void ListaNomes::configura(store::Database &db, const QString &tabela, const QString &indice, const QString &filtro,
                           const QString &campoNome)
{
    m_modelo->configura(db, tabela, indice, filtro, campoNome);
}

void ListaNomes::defineBusca(std::function<QString(const QString &)> busca)
{
    m_busca = std::move(busca);
}

void ListaNomes::mostraNome(const QString &nome)
{
    m_atual = nome;
    if (m_buscando)
        return; // the user is typing: the search moved the screen
    m_digitado.clear();
    setText(nome);
    setCursorPosition(0);
}

// Each letter typed moves the screen to the first name beginning so; while
// the text grows, the rest of that name is offered selected, so the next
// letter replaces it and Backspace takes it away.
void ListaNomes::digitado(const QString &texto)
{
    // The completion may have changed the case and accents of what was typed.
    const bool crescendo = texto.size() > m_digitado.size() && ComecaCom(texto, m_digitado);
    m_digitado = texto;
    QString achado;
    if (m_busca && !texto.trimmed().isEmpty()) {
        m_buscando = true;
        achado = m_busca(texto);
        m_buscando = false;
    }
    if (crescendo && !achado.isEmpty() && achado.size() > texto.size() && cursorPosition() == texto.size()) {
        setText(achado);
        setSelection(int(texto.size()), int(achado.size() - texto.size()));
    }
    if (m_lista->isVisible()) {
        m_modelo->comecaEm(texto);
        m_lista->setCurrentIndex(m_modelo->index(0));
    }
}

void ListaNomes::abreLista()
{
    if (!isEnabled() || m_lista->isVisible())
        return;
    m_modelo->comecaEm(m_atual);
    const int altura = m_lista->sizeHintForRow(0) > 0 ? m_lista->sizeHintForRow(0) : fontMetrics().height() + 4;
    const int linhas = qBound(1, m_modelo->rowCount(), 12);
    m_lista->setFixedSize(width(), altura * linhas + 2 * m_lista->frameWidth());
    m_lista->move(mapToGlobal(QPoint(0, height())));
    m_lista->setCurrentIndex(m_modelo->index(0));
    m_lista->show();
    m_lista->setFocus();
}

void ListaNomes::escolhe(int linha)
{
    const QVariantList chave = m_modelo->chave(linha);
    m_lista->hide();
    if (chave.isEmpty())
        return;
    m_digitado.clear();
    emit escolhido(chave);
    setFocus();
}

void ListaNomes::keyPressEvent(QKeyEvent *e)
{
    const bool abre = e->key() == Qt::Key_F4 || (e->key() == Qt::Key_Down && !(e->modifiers() & Qt::ControlModifier));
    if (abre && !isReadOnly()) {
        abreLista();
        return;
    }
    if (e->key() == Qt::Key_Escape && text() != m_atual) {
        mostraNome(m_atual);
        selectAll();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // The screen is already on the client found: show its whole name.
        mostraNome(m_atual);
        selectAll();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void ListaNomes::focusOutEvent(QFocusEvent *e)
{
    QLineEdit::focusOutEvent(e);
    if (!m_lista->isVisible() && text() != m_atual)
        mostraNome(m_atual);
}

// The open list keeps its own keys (moving, Enter, Escape) and hands every
// other key to the text, so typing goes on while it is open.
bool ListaNomes::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto != m_lista || evento->type() != QEvent::KeyPress)
        return QLineEdit::eventFilter(objeto, evento);
    auto *e = static_cast<QKeyEvent *>(evento);
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        escolhe(m_lista->currentIndex().row());
        return true;
    case Qt::Key_Escape:
    case Qt::Key_F4:
        m_lista->hide();
        setFocus();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return false;
    default:
        QLineEdit::keyPressEvent(e);
        return true;
    }
}

} // namespace tvx
