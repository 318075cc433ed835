// A look-up over a list too long for a combo box (process numbers, folders,
// clients): the user types the beginning of a text and chooses among the
// first rows at or after it, which the screen reads for each text typed.
//
//     lucCliente->defineFonte([&](const QString &inicio, int limite) {
//         return ClientesAPartirDe(inicio, limite);   // {text, key} pairs
//     });
//     connect(lucCliente, &CampoBusca::escolhido, this, ...);
#pragma once

#include <QLineEdit>
#include <QList>
#include <QPair>
#include <QVariant>
#include <functional>

class QCompleter;
class QStandardItemModel;
class QTimer;

namespace tvx {

class CampoBusca : public QLineEdit {
    Q_OBJECT
public:
    using Item = QPair<QString, QVariant>; // the text shown and the row's key
    using Fonte = std::function<QList<Item>(const QString &inicio, int limite)>;

    explicit CampoBusca(QWidget *parent = nullptr);

    void defineFonte(Fonte fonte) { m_fonte = std::move(fonte); }
    // The key of the row chosen, invalid when none (or the text was changed since).
    QVariant valor() const { return m_valor; }
    // Shows a row as chosen, without asking the source.
    void defineEscolha(const QString &texto, const QVariant &valor);
    void limpa();
    // Asks the source again for the text in the field (a test types, then asks).
    void atualizaSugestoes();
    QStringList sugestoes() const;
    // Chooses the first suggestion whose text is the one typed, else the first
    // suggestion at or after it; false (nothing chosen) when there is none.
    bool escolheDigitado();

    static constexpr int kLimite = 30;

signals:
    // A row was chosen from the list (or by Enter on a typed text).
    void escolhido(const QVariant &valor, const QString &texto);
    // Enter on a text that matches no row.
    void naoEncontrado(const QString &texto);

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void escolheIndice(const QModelIndex &indice);

    Fonte m_fonte;
    QVariant m_valor;
    QCompleter *m_completer;
    QStandardItemModel *m_modelo;
    QTimer *m_espera;
};

} // namespace tvx
