// A record chosen by its name (or number) in a large table: the clients by
// name, the processes by number, the users by name.
//
// It shows the current record's name. Typing the first letters goes to the
// first record whose name begins with them (accents and letter case do not
// count) and completes the name in place; the arrow beside it (or Down, F4,
// Alt+Down) lists the names from the one shown on, in the index's order,
// read as the list scrolls, never the whole table. Names are searched by
// bound values, so a name with a quote ("D'Ávila") is as good as any other.
//
//     lucNome->configura(db, "Pessoa", "indNome", "not Juridica", "Nome");
//     lucNome->defineBusca([this](const QString &inicio) { return ProcuraNome(inicio); });
//     connect(lucNome, &ListaNomes::escolhido, this, &Tela::vaiPara);
//     lucNome->mostraNome(tblPessoa.asString("Nome"));   // after every move
#pragma once

#include <QLineEdit>
#include <QVariantList>
#include <functional>
#include <memory>

class QListView;

namespace tvx {

namespace store {
class Database;
}

class ModeloNomes;

// Whether the name begins with the typed text, accents and letter case aside.
bool ComecaCom(const QString &nome, const QString &inicio);

class ListaNomes : public QLineEdit {
    Q_OBJECT
public:
    explicit ListaNomes(QWidget *parent = nullptr);
    ~ListaNomes() override;

    // The rows listed: those of the table under the filter, in the index's order.
    void configura(store::Database &db, const QString &tabela, const QString &indice, const QString &filtro,
                   const QString &campoNome);
    // The search run as the user types: given the typed text, it moves the
    // screen and gives the full name found, or an empty text when no name
    // begins so (the screen then stays where it was).
    void defineBusca(std::function<QString(const QString &inicio)> busca);
    // The current record's name, shown while the user is not typing in it.
    void mostraNome(const QString &nome);

    // The list of names, from the name shown on.
    void abreLista();
    QListView *lista() const { return m_lista; }
    // Chooses the row of the open list, as a click or Enter would.
    void escolhe(int linha);

signals:
    // A name chosen from the list: the primary key of its row.
    void escolhido(const QVariantList &chave);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void digitado(const QString &texto);

    ModeloNomes *m_modelo;
    QListView *m_lista;
    std::function<QString(const QString &)> m_busca;
    QString m_atual;    // the current record's name
    QString m_digitado; // what the user typed, without the completion
    bool m_buscando = false;
};

} // namespace tvx
