/*
 * Ties widgets to the fields of one table opening. Each liga call sets up its widget and records a
 * Ligacao holding the widget, the field, the column type and any extras. carrega() writes the
 * current row into every widget through mostra(), keeps what le() reads back as a baseline, and
 * makes the widgets editable or not through protege(), according to the opening's edit state.
 * alterado() and grava() compare fresh readings with that baseline. grava() checks every reading
 * before it writes only the fields that differ, and the readings it wrote then become the new
 * baseline.
 */
#include "ui/vinculo.h"

#include "store/table.h"
#include "ui/formato.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimeEdit>
#include <cmath>

namespace tvx {

using store::ColType;

namespace {

bool nulo(const QVariant &v)
{
    // Invalid and null variants count alike, so the empty QVariant() that le() returns matches a
    // null field from the store.
    return !v.isValid() || v.isNull();
}

bool numerico(const QVariant &v)
{
    // Only these type ids count as numbers; a string such as "7" does not, so it falls to the text
    // comparison in igual().
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
        return true;
    default:
        return false;
    }
}

// Field values and list values of different numeric kinds (a double key
// against an integer catalog key) are equal when their numbers are.
bool igual(const QVariant &a, const QVariant &b)
{
    // Two nulls are equal, and a null never equals a value that is not null.
    if (nulo(a) || nulo(b))
        return nulo(a) && nulo(b);
    // Example: a double field value 3.0 against an int list key 3 compares 3.0 == 3.0, so they are
    // equal.
    if (numerico(a) && numerico(b))
        return a.toDouble() == b.toDouble();
    // Otherwise the values match by QVariant or by their text: QVariant(7) against "7" is not
    // numeric on both sides, and "7" == "7" gives equal.
    return a == b || a.toString() == b.toString();
}

QString numeroSimples(double v)
{
    // Whole numbers below 1e15 print with no decimals, so 12.0 gives "12". Anything else uses
    // LocaleBr() with no group separators and 15 significant digits.
    if (std::isfinite(v) && v == std::floor(v) && std::abs(v) < 1e15)
        return QString::number(qint64(v));
    QLocale l = LocaleBr();
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(v, 'g', 15);
}

QTime leHora(const QString &texto)
{
    // "8:05" parses with H:mm and "08:05:30" falls through to H:mm:ss. Any other text gives an
    // invalid QTime, which le() reports as not ok.
    const QString t = texto.trimmed();
    QTime h = QTime::fromString(t, QStringLiteral("H:mm"));
    if (!h.isValid())
        h = QTime::fromString(t, QStringLiteral("H:mm:ss"));
    return h;
}

bool soSeparadores(const QString &texto)
{
    // A blank masked edit holds only the mask's literals and blanks, so text with no letter or
    // digit means nothing was typed.
    for (QChar c : texto)
        if (c.isLetterOrNumber())
            return false;
    return true;
}

} // namespace

// The binder keeps a reference to the opening, so the opening must outlive it.
Vinculo::Vinculo(store::Table &abertura, QObject *parent) : QObject(parent), m_tabela(abertura) {}

Vinculo::~Vinculo() = default;

Vinculo::Ligacao &Vinculo::adiciona(Tipo tipo, QObject *objeto, const QString &campo)
{
    Ligacao l;
    l.tipo = tipo;
    l.objeto = objeto;
    l.campo = campo;
    // The column type is fixed when the widget is bound, and mostra() and le() format and parse by
    // it.
    l.colType = m_tabela.fieldType(campo); // throws for a field the table lacks
    m_ligacoes.append(l);
    // The caller fills in the extras through this reference at once, before any later append can
    // move the list's items.
    return m_ligacoes.last();
}

Vinculo::Ligacao *Vinculo::procura(QObject *objeto)
{
    // The first binding of the object wins; a widget that is not bound gives null.
    for (Ligacao &l : m_ligacoes)
        if (l.objeto == objeto)
            return &l;
    return nullptr;
}

void Vinculo::liga(QLineEdit *edit, const QString &campo)
{
    Ligacao &l = adiciona(Tipo::Linha, edit, campo);
    // A mask the screen set beforehand is kept. Text columns get a length limit only when they
    // have no mask and the column width is positive.
    if (l.colType == ColType::Date) {
        if (edit->inputMask().isEmpty())
            edit->setInputMask(kMascaraData);
    } else if (l.colType == ColType::Text && edit->inputMask().isEmpty()) {
        if (const store::ColumnDef *c = m_tabela.def().column(campo); c && c->width > 0)
            edit->setMaxLength(c->width);
    }
}

void Vinculo::ligaMascara(QLineEdit *edit, const QString &campo, const QString &mascara)
{
    // Unlike liga(), this always replaces the mask and applies no width limit.
    edit->setInputMask(mascara);
    adiciona(Tipo::Linha, edit, campo);
}

void Vinculo::liga(QDateEdit *edit, const QString &campo)
{
    // The special text shows while the edit sits at its minimum date, which is how mostra() shows
    // a null field and how le() reads one back.
    edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    if (edit->specialValueText().isEmpty())
        edit->setSpecialValueText(QStringLiteral("  /  /    "));
    adiciona(Tipo::Data, edit, campo);
}

void Vinculo::liga(QTimeEdit *edit, const QString &campo)
{
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    if (edit->specialValueText().isEmpty())
        edit->setSpecialValueText(QStringLiteral("  :  "));
    adiciona(Tipo::Hora, edit, campo);
}

void Vinculo::liga(QCheckBox *caixa, const QString &campo)
{
    adiciona(Tipo::Caixa, caixa, campo);
}

void Vinculo::liga(QButtonGroup *grupo, const QString &campo, const QHash<int, QVariant> &valores)
{
    Ligacao &l = adiciona(Tipo::Grupo, grupo, campo);
    // An empty map makes the button id itself the field value.
    l.valores = valores;
}

void Vinculo::liga(QPlainTextEdit *memo, const QString &campo)
{
    adiciona(Tipo::Memo, memo, campo);
}

void Vinculo::liga(QTextEdit *memo, const QString &campo)
{
    // The memo is written and read as plain text only.
    memo->setAcceptRichText(false);
    adiciona(Tipo::TextoRico, memo, campo);
}

void Vinculo::ligaImagem(QLabel *imagem, const QString &campo)
{
    adiciona(Tipo::Imagem, imagem, campo);
}

void Vinculo::ligaLookup(QComboBox *combo, const QString &campo, const QString &tabela, const QString &campoChave,
                         const QString &campoMostrado, const QString &indice)
{
    Ligacao &l = adiciona(Tipo::Lookup, combo, campo);
    l.tabela = tabela;
    l.chaveFonte = campoChave;
    l.mostrado = campoMostrado;
    l.indice = indice;
    // Nothing can be typed in, so only keys in the list can be chosen.
    combo->setEditable(false);
    // A list of a few lines that scrolls, rather than a menu as tall as the
    // screen (27 states).
    combo->setMaxVisibleItems(10);
    // This popup style makes the list scroll within the 10 visible items.
    combo->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    // The list is filled once here; the index stays at -1 until carrega() selects the row's key.
    preencheLookup(l);
}

void Vinculo::recarregaLookup(QComboBox *combo)
{
    // A combo that is not bound is ignored. After the refill the row's value is shown again and
    // the baseline is reset, so the refill does not count as a user change in alterado().
    if (Ligacao *l = procura(combo)) {
        preencheLookup(*l);
        mostra(*l, m_tabela.isActive() && !m_tabela.isEmpty() ? m_tabela.value(l->campo) : QVariant());
        bool ok = true;
        l->carregado = le(*l, &ok);
    }
}

// The list reads through an opening of its own, so the screen's openings
// of the same table keep their rows and events.
void Vinculo::preencheLookup(Ligacao &l)
{
    auto *combo = qobject_cast<QComboBox *>(l.objeto);
    if (!combo)
        return;
    // A local opening, ordered by the named index or else by the shown field. Each row adds its
    // shown text with the key as the item data.
    store::Table fonte(m_tabela.database(), l.tabela);
    if (!l.indice.isEmpty())
        fonte.setIndexName(l.indice);
    else
        fonte.setIndexFields({l.mostrado});
    fonte.open();
    combo->clear();
    for (fonte.first(); !fonte.eof(); fonte.next())
        combo->addItem(fonte.asString(l.mostrado), fonte.value(l.chaveFonte));
    fonte.close();
    // No item selected, which le() reads as null.
    combo->setCurrentIndex(-1);
}

void Vinculo::mostra(Ligacao &l, const QVariant &valor)
{
    QObject *o = l.objeto;
    switch (l.tipo) {
    case Tipo::Linha: {
        auto *e = static_cast<QLineEdit *>(o);
        QString texto;
        // A null field shows as an empty line. For example, a Logical true shows "Sim" and a
        // Number 12.0 shows "12".
        if (!nulo(valor)) {
            switch (l.colType) {
            case ColType::Currency: texto = DuasCasas(valor.toDouble()); break;
            case ColType::Number: texto = numeroSimples(valor.toDouble()); break;
            case ColType::Date: texto = DataCurta(valor.toDate()); break;
            case ColType::Time: texto = Hora(valor.toTime()); break;
            case ColType::Logical: texto = valor.toBool() ? QStringLiteral("Sim") : QStringLiteral("Não"); break;
            default: texto = valor.toString(); break;
            }
        }
        e->setText(texto);
        // Puts the cursor at the start so long text shows its beginning.
        e->setCursorPosition(0);
        break;
    }
    case Tipo::Data: {
        auto *e = static_cast<QDateEdit *>(o);
        // A null field puts the edit at its minimum, which shows the special text.
        e->setDate(nulo(valor) ? e->minimumDate() : valor.toDate());
        break;
    }
    case Tipo::Hora: {
        auto *e = static_cast<QTimeEdit *>(o);
        e->setTime(nulo(valor) ? e->minimumTime() : valor.toTime());
        break;
    }
    case Tipo::Caixa:
        static_cast<QCheckBox *>(o)->setChecked(!nulo(valor) && valor.toBool());
        break;
    case Tipo::Grupo: {
        auto *g = static_cast<QButtonGroup *>(o);
        QAbstractButton *marcar = nullptr;
        for (QAbstractButton *b : g->buttons()) {
            const int id = g->id(b);
            // Without a map the button id is compared; with one, the mapped value. If several
            // buttons match, the last one wins.
            if (igual(l.valores.isEmpty() ? QVariant(id) : l.valores.value(id), valor))
                marcar = b;
        }
        // When no button matches, the checked one is cleared. Exclusivity is turned off for that
        // moment and then restored.
        if (marcar) {
            marcar->setChecked(true);
        } else if (QAbstractButton *b = g->checkedButton()) {
            // An exclusive group cannot uncheck its last button directly.
            const bool exclusivo = g->exclusive();
            g->setExclusive(false);
            b->setChecked(false);
            g->setExclusive(exclusivo);
        }
        break;
    }
    case Tipo::Memo:
        static_cast<QPlainTextEdit *>(o)->setPlainText(nulo(valor) ? QString() : valor.toString());
        break;
    case Tipo::TextoRico:
        static_cast<QTextEdit *>(o)->setPlainText(nulo(valor) ? QString() : valor.toString());
        break;
    case Tipo::Imagem: {
        auto *label = static_cast<QLabel *>(o);
        // The bytes are kept in the binding because a label cannot give them back; le() returns
        // this copy. Bytes that do not decode leave the label empty but keep the bytes.
        l.imagem = nulo(valor) ? QByteArray() : valor.toByteArray();
        QPixmap pix;
        if (!l.imagem.isEmpty() && pix.loadFromData(l.imagem))
            label->setPixmap(pix);
        else
            label->clear();
        break;
    }
    case Tipo::Lookup: {
        auto *c = static_cast<QComboBox *>(o);
        int achado = -1;
        // Takes the first item whose data matches by igual(); no match gives -1, an empty
        // selection.
        for (int i = 0; i < c->count() && achado < 0; ++i)
            if (igual(c->itemData(i), valor))
                achado = i;
        c->setCurrentIndex(achado);
        break;
    }
    }
}

QVariant Vinculo::le(const Ligacao &l, bool *ok) const
{
    *ok = true;
    QObject *o = l.objeto;
    switch (l.tipo) {
    case Tipo::Linha: {
        auto *e = static_cast<QLineEdit *>(o);
        // For masked edits, a blank mask reads as null. A partial non-date entry keeps its
        // displayed blanks, so the parse below can fail and grava() reports it.
        const bool mascarado = !e->inputMask().isEmpty();
        QString texto = e->text();
        if (mascarado && soSeparadores(texto))
            return {};
        if (mascarado && !e->hasAcceptableInput() && l.colType != ColType::Date)
            texto = e->displayText(); // partly typed: kept as seen, for the screen's own check
        // Text of spaces only reads as null, not as an empty string.
        if (texto.trimmed().isEmpty())
            return {};
        switch (l.colType) {
        case ColType::Currency:
        case ColType::Number:
            // LeValor sets ok. For integer columns toInt sets ok to false on text such as "12a",
            // and grava() then says "Valor inválido.".
            return LeValor(texto, ok);
        case ColType::Integer:
        case ColType::SmallInt:
        case ColType::AutoInc:
            return texto.trimmed().toInt(ok);
        case ColType::Date: {
            const QDate d = LeData(texto);
            *ok = d.isValid();
            return d;
        }
        case ColType::Time: {
            const QTime t = leHora(texto);
            *ok = t.isValid();
            return t;
        }
        case ColType::Logical:
            // Any text other than "Sim" (in any case) reads false; this path never sets ok to
            // false.
            return texto.trimmed().compare(QStringLiteral("Sim"), Qt::CaseInsensitive) == 0;
        default:
            return texto;
        }
    }
    case Tipo::Data: {
        auto *e = static_cast<QDateEdit *>(o);
        // A date equal to the minimum reads as null.
        return e->date() == e->minimumDate() ? QVariant() : QVariant(e->date());
    }
    case Tipo::Hora: {
        auto *e = static_cast<QTimeEdit *>(o);
        return e->time() == e->minimumTime() ? QVariant() : QVariant(e->time());
    }
    case Tipo::Caixa:
        return static_cast<QCheckBox *>(o)->isChecked();
    case Tipo::Grupo: {
        auto *g = static_cast<QButtonGroup *>(o);
        const int id = g->checkedId();
        // Nothing checked reads as null. With a map, an id missing from it gives an invalid
        // QVariant, which is also null.
        if (id == -1 && !g->checkedButton())
            return {};
        return l.valores.isEmpty() ? QVariant(id) : l.valores.value(id);
    }
    case Tipo::Memo: {
        const QString t = static_cast<QPlainTextEdit *>(o)->toPlainText();
        // An empty memo is null.
        return t.isEmpty() ? QVariant() : QVariant(t);
    }
    case Tipo::TextoRico: {
        const QString t = static_cast<QTextEdit *>(o)->toPlainText();
        return t.isEmpty() ? QVariant() : QVariant(t);
    }
    case Tipo::Imagem:
        return l.imagem.isEmpty() ? QVariant() : QVariant(l.imagem);
    case Tipo::Lookup: {
        auto *c = static_cast<QComboBox *>(o);
        // With no item selected the value is null; otherwise it is the key stored as item data.
        return c->currentIndex() < 0 ? QVariant() : c->currentData();
    }
    }
    return {};
}

namespace {

// A field that takes no typing looks it: its background is the window's,
// not the white of a field waiting for input.
void mostraSomenteLeitura(QWidget *w, bool somenteLeitura)
{
    const char *kFundo = "tvxFundoEdicao";
    QPalette p = w->palette();
    // The first call stores the widget's own Base colour in a dynamic property, so later calls can
    // restore it after painting it with the Window colour.
    if (!w->property(kFundo).isValid())
        w->setProperty(kFundo, p.color(QPalette::Base));
    p.setColor(QPalette::Base, somenteLeitura ? p.color(QPalette::Window) : w->property(kFundo).value<QColor>());
    w->setPalette(p);
}

} // namespace

void Vinculo::protege(Ligacao &l, bool editando)
{
    QObject *o = l.objeto;
    switch (l.tipo) {
    case Tipo::Linha: {
        // Numbers the store assigns are never typed in.
        const bool ro = !editando || l.colType == ColType::AutoInc;
        static_cast<QLineEdit *>(o)->setReadOnly(ro);
        mostraSomenteLeitura(static_cast<QWidget *>(o), ro);
        break;
    }
    case Tipo::Data:
    case Tipo::Hora:
        static_cast<QAbstractSpinBox *>(o)->setReadOnly(!editando);
        mostraSomenteLeitura(static_cast<QWidget *>(o), !editando);
        break;
    case Tipo::Memo:
        static_cast<QPlainTextEdit *>(o)->setReadOnly(!editando);
        mostraSomenteLeitura(static_cast<QWidget *>(o), !editando);
        break;
    case Tipo::TextoRico:
        static_cast<QTextEdit *>(o)->setReadOnly(!editando);
        mostraSomenteLeitura(static_cast<QWidget *>(o), !editando);
        break;
    case Tipo::Caixa:
    case Tipo::Lookup:
        // Check boxes and lists cannot be read-only, so they are disabled instead; group buttons
        // are disabled one by one.
        static_cast<QWidget *>(o)->setEnabled(editando);
        break;
    case Tipo::Grupo:
        for (QAbstractButton *b : static_cast<QButtonGroup *>(o)->buttons())
            b->setEnabled(editando);
        break;
    case Tipo::Imagem:
        break; // a label takes no input; pictures change through defineImagem()
    }
}

void Vinculo::carrega()
{
    // With no active opening or no rows, every widget shows null.
    const bool comLinha = m_tabela.isActive() && !m_tabela.isEmpty();
    const bool editando = m_tabela.isEditing();
    for (Ligacao &l : m_ligacoes) {
        // A widget that has been destroyed empties its QPointer and is skipped here and in the
        // other loops.
        if (!l.objeto)
            continue;
        // The baseline comes from reading back the widget just filled, not from the field, so
        // later comparisons set widget readings against widget readings.
        mostra(l, comLinha ? m_tabela.value(l.campo) : QVariant());
        bool ok = true;
        l.carregado = le(l, &ok);
        protege(l, editando);
    }
    m_erro.clear();
    m_invalido = nullptr;
}

bool Vinculo::alterado() const
{
    for (const Ligacao &l : m_ligacoes) {
        if (!l.objeto)
            continue;
        bool ok = true;
        const QVariant v = le(l, &ok);
        // A reading that does not parse counts as a change.
        if (!ok || !igual(v, l.carregado))
            return true;
    }
    return false;
}

bool Vinculo::grava()
{
    m_erro.clear();
    m_invalido = nullptr;
    // Outside edit or insert nothing is written, and m_erro stays empty.
    if (!m_tabela.isEditing())
        return false;
    // Everything is read and checked before the first write, so a bad value
    // leaves the row as it was.
    QList<QPair<QString, QVariant>> escritas;
    for (const Ligacao &l : m_ligacoes) {
        // AutoInc columns are never written.
        if (!l.objeto || l.colType == ColType::AutoInc)
            continue;
        bool ok = true;
        const QVariant v = le(l, &ok);
        if (!ok) {
            switch (l.colType) {
            case ColType::Date: m_erro = QStringLiteral("Data inválida."); break;
            case ColType::Time: m_erro = QStringLiteral("Hora inválida."); break;
            default: m_erro = QStringLiteral("Valor inválido."); break;
            }
            // The column type of the first bad reading picks the message, and the focus moves to
            // its widget.
            m_invalido = qobject_cast<QWidget *>(l.objeto.data());
            if (m_invalido)
                m_invalido->setFocus();
            return false;
        }
        // Only fields whose reading differs from the baseline are written, so untouched fields
        // keep their stored value.
        if (!igual(v, l.carregado))
            escritas.append({l.campo, v});
    }
    try {
        // A StoreError stops the loop; fields earlier in the list stay set in the row.
        for (const auto &[campo, valor] : std::as_const(escritas))
            m_tabela.setValue(campo, valor);
    } catch (const store::StoreError &e) {
        m_erro = e.message();
        return false;
    }
    // What was written is now what the widgets were loaded with.
    for (Ligacao &l : m_ligacoes) {
        bool ok = true;
        if (l.objeto)
            l.carregado = le(l, &ok);
    }
    return true;
}

bool Vinculo::defineImagem(QLabel *imagem, const QByteArray &dados)
{
    Ligacao *l = procura(imagem);
    // Fails when the label is not bound as a picture or the opening is not editing.
    if (!l || l->tipo != Tipo::Imagem || !m_tabela.isEditing())
        return false;
    QPixmap pix;
    // Bytes that are not empty must decode as a picture, or nothing changes. Empty bytes clear the
    // picture, which le() reads as null.
    if (!dados.isEmpty() && !pix.loadFromData(dados))
        return false;
    l->imagem = dados;
    if (dados.isEmpty())
        imagem->clear();
    else
        imagem->setPixmap(pix);
    return true;
}

} // namespace tvx
