// The binder: ties a screen's widgets to fields of one opening, so that no
// screen copies values by hand.
//
//     Vinculo v(tblPessoa);
//     v.liga(edtNome, "Nome");                       // max length from the column
//     v.ligaMascara(edtCIC, "CIC", kMascaraCPF);
//     v.liga(edtDataEntrada, "DataEntrada");         // date column: "99/99/9999"
//     v.liga(chkJuridica, "Juridica");
//     v.ligaLookup(cmbArea, "SeqArea", "Area", "SeqArea", "Descricao");
//     v.carrega();              // after every move and every state change
//     ...
//     tblPessoa.edit(); v.carrega();  // widgets become editable
//     if (v.grava()) tblPessoa.post();
//
// carrega() shows the current row and leaves the widgets read-only (or
// disabled) unless the opening is in edit or insert; grava() writes the
// widgets the user changed since carrega(), and only while editing, so
// browsing can never change a field.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include "store/schema.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTextEdit;
class QTimeEdit;
class QWidget;

namespace tvx::store {
class Table;
}

namespace tvx {

inline const QString kMascaraData = QStringLiteral("99/99/9999");
inline const QString kMascaraCPF = QStringLiteral("999.999.999-99");
inline const QString kMascaraCGC = QStringLiteral("99.999.999/9999-99");

class Vinculo : public QObject {
    Q_OBJECT
public:
    explicit Vinculo(store::Table &abertura, QObject *parent = nullptr);
    ~Vinculo() override;

    store::Table &abertura() const { return m_tabela; }

    // Text, number, money, date or time by the column's type; text columns
    // limit the length to the column's width, date columns get the date mask.
    void liga(QLineEdit *edit, const QString &campo);
    void ligaMascara(QLineEdit *edit, const QString &campo, const QString &mascara);
    void liga(QDateEdit *edit, const QString &campo);  // the minimum date shows blank: null
    void liga(QTimeEdit *edit, const QString &campo);  // the minimum time shows blank: null
    void liga(QCheckBox *caixa, const QString &campo);
    // Button ids map to field values; without a map the id is the value.
    void liga(QButtonGroup *grupo, const QString &campo, const QHash<int, QVariant> &valores = {});
    void liga(QPlainTextEdit *memo, const QString &campo);
    void liga(QTextEdit *memo, const QString &campo);
    // A picture field shown in a label (bytes of the file, kept as they are).
    void ligaImagem(QLabel *imagem, const QString &campo);
    // A look-up list: the rows of `tabela` (ordered by `indice`, else by the
    // shown column), showing `campoMostrado` and writing `campoChave`. A
    // row with an empty name (a catalog's blank row) shows as an empty item.
    void ligaLookup(QComboBox *combo, const QString &campo, const QString &tabela, const QString &campoChave,
                    const QString &campoMostrado, const QString &indice = {});
    // Reads the look-up's rows again (after its table changed).
    void recarregaLookup(QComboBox *combo);

    void carrega();
    // Writes the changed widgets into the opening. False, writing nothing,
    // when the opening is not in edit or insert or when a widget holds a
    // value that is not one (ultimoErro() says which, widgetInvalido() where).
    bool grava();
    // Whether any widget differs from what carrega() put in it.
    bool alterado() const;

    // Replaces the picture of a bound label (only while editing).
    bool defineImagem(QLabel *imagem, const QByteArray &dados);

    QString ultimoErro() const { return m_erro; }
    QWidget *widgetInvalido() const { return m_invalido; }

private:
    enum class Tipo { Linha, Data, Hora, Caixa, Grupo, Memo, TextoRico, Imagem, Lookup };
    struct Ligacao {
        Tipo tipo;
        QPointer<QObject> objeto;
        QString campo;
        store::ColType colType = store::ColType::Text;
        QHash<int, QVariant> valores;
        QVariant carregado; // the widget's reading right after carrega()
        QByteArray imagem;
        QString tabela, chaveFonte, mostrado, indice;
    };

    Ligacao &adiciona(Tipo tipo, QObject *objeto, const QString &campo);
    Ligacao *procura(QObject *objeto);
    void mostra(Ligacao &l, const QVariant &valor);
    QVariant le(const Ligacao &l, bool *ok) const;
    void protege(Ligacao &l, bool editando);
    void preencheLookup(Ligacao &l);

    store::Table &m_tabela;
    QList<Ligacao> m_ligacoes;
    QString m_erro;
    QPointer<QWidget> m_invalido;
};

} // namespace tvx
