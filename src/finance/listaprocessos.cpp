/*
 * Builds a ListaNomes over Processo on index indNroProc. Both typing and picking from the list
 * report the chosen SeqProcesso through escolhe.
 */
#include "finance/listaprocessos.h"

#include "ui/listanomes.h"
#include "store/table.h"

namespace tvx {

using namespace Qt::StringLiterals;

ListaNomes *ListaProcessos(QWidget *pai, store::Database &db, const QString &nome,
                           std::function<void(double seqProcesso)> escolhe)
{
    auto *lista = new ListaNomes(pai);
    lista->setObjectName(nome);
    lista->configura(db, u"Processo"_s, u"indNroProc"_s, {}, u"NroProcesso"_s);
    store::Database *banco = &db;
    // The lookup keeps a pointer to db, so the database must outlive the list. findNearest lands
    // on the first number at or after the typed text. If that number does not begin with the text,
    // an empty string is returned and escolhe is not called.
    lista->defineBusca([banco, escolhe](const QString &inicio) {
        store::Table t(*banco, u"Processo"_s);
        t.setIndexName(u"indNroProc"_s);
        t.open();
        t.findNearest({inicio});
        if (t.isEmpty() || !ComecaCom(t.asString(u"NroProcesso"_s), inicio))
            return QString();
        escolhe(t.asFloat(u"SeqProcesso"_s));
        return t.asString(u"NroProcesso"_s);
    });
    QObject::connect(lista, &ListaNomes::escolhido, lista,
                     [escolhe](const QVariantList &chave) { escolhe(chave.value(0).toDouble()); });
    return lista;
}

} // namespace tvx
