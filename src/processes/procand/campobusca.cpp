/*
 * A line edit that, after each change typed, fills its suggestion list from a caller-supplied
 * source and records the key of the row the user picks. Typing clears the recorded key and
 * restarts a single-shot 150 ms timer. When the timer fires, the model is refilled from the source
 * for the trimmed text, and the popup opens if the field has focus, non-empty text and at least
 * one row. A pick from the popup, or Enter on typed text while the popup is hidden, ends in
 * escolheIndice, which sets the text and key through defineEscolha and emits escolhido.
 */
#include "processes/procand/campobusca.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QStandardItemModel>
#include <QTimer>

namespace tvx {

CampoBusca::CampoBusca(QWidget *parent)
    : QLineEdit(parent), m_completer(new QCompleter(this)), m_modelo(new QStandardItemModel(this)),
      m_espera(new QTimer(this))
{
    // The source already chose and ordered the rows: the completer shows them as they are.
    m_completer->setModel(m_modelo);
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_completer->setMaxVisibleItems(12);
    setCompleter(m_completer);
    setClearButtonEnabled(true);
    m_espera->setSingleShot(true);
    // Each textEdited restarts this wait, so a burst of keystrokes asks the source once, 150 ms
    // after the last key.
    m_espera->setInterval(150);
    connect(m_espera, &QTimer::timeout, this, [this] {
        atualizaSugestoes();
        if (hasFocus() && !text().trimmed().isEmpty() && m_modelo->rowCount() > 0)
            m_completer->complete();
    });
    connect(this, &QLineEdit::textEdited, this, [this] {
        // textEdited fires for user edits, not for setText, so defineEscolha can set the text
        // without losing the key it stores next.
        m_valor = QVariant();
        m_espera->start();
    });
    connect(m_completer, qOverload<const QModelIndex &>(&QCompleter::activated), this,
            &CampoBusca::escolheIndice);
}

void CampoBusca::defineEscolha(const QString &texto, const QVariant &valor)
{
    m_espera->stop();
    setText(texto);
    // With the cursor at 0, a long chosen text shows its beginning in a narrow field.
    setCursorPosition(0);
    m_valor = valor;
}

void CampoBusca::limpa()
{
    m_espera->stop();
    clear();
    m_valor = QVariant();
    m_modelo->clear();
}

void CampoBusca::atualizaSugestoes()
{
    // Long names read whole in the list, however narrow the field.
    m_completer->popup()->setMinimumWidth(qMax(width(), fontMetrics().averageCharWidth() * 45));
    // Stopping a pending timer here keeps a direct call, such as the one from escolheDigitado,
    // from being followed by a second query to the source.
    m_espera->stop();
    m_modelo->clear();
    if (!m_fonte)
        return;
    // The source is asked for at most kLimite (30) rows, with the text trimmed, so typing "  ab"
    // asks for "ab".
    for (const Item &i : m_fonte(text().trimmed(), kLimite)) {
        auto *item = new QStandardItem(i.first);
        item->setData(i.second, Qt::UserRole);
        m_modelo->appendRow(item);
    }
}

QStringList CampoBusca::sugestoes() const
{
    QStringList s;
    for (int i = 0; i < m_modelo->rowCount(); ++i)
        s << m_modelo->item(i)->text();
    return s;
}

void CampoBusca::escolheIndice(const QModelIndex &indice)
{
    if (!indice.isValid())
        return;
    const QString texto = indice.data(Qt::DisplayRole).toString();
    const QVariant valor = indice.data(Qt::UserRole);
    defineEscolha(texto, valor);
    emit escolhido(valor, texto);
}

bool CampoBusca::escolheDigitado()
{
    const QString digitado = text().trimmed();
    if (digitado.isEmpty())
        return false;
    // An active timer means the rows belong to an older text, and an empty model may never have
    // been filled, so the source is asked now.
    if (m_espera->isActive() || m_modelo->rowCount() == 0)
        atualizaSugestoes();
    int escolha = -1;
    // The exact-text pass runs over all rows before the prefix pass: for "ana" with rows
    // "Anabela", "Ana", row 1 ("Ana") is chosen, not "Anabela".
    for (int i = 0; i < m_modelo->rowCount() && escolha < 0; ++i)
        if (m_modelo->item(i)->text().compare(digitado, Qt::CaseInsensitive) == 0)
            escolha = i;
    for (int i = 0; i < m_modelo->rowCount() && escolha < 0; ++i)
        if (m_modelo->item(i)->text().startsWith(digitado, Qt::CaseInsensitive))
            escolha = i;
    if (escolha < 0) {
        emit naoEncontrado(digitado);
        return false;
    }
    escolheIndice(m_modelo->index(escolha, 0));
    return true;
}

void CampoBusca::keyPressEvent(QKeyEvent *e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // While the popup shows, Enter goes to the default handling so the list's own choice applies;
    // otherwise the typed text decides.
    if (enter && !(m_completer->popup() && m_completer->popup()->isVisible())) {
        escolheDigitado();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

} // namespace tvx
