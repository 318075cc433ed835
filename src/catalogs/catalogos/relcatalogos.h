// The printed lists of the catalogs: every entry but the blank one, in name
// order, one line each, inside the office frame.
#pragma once

#include "reports/frame/relatorio.h"
#include "store/table.h"

#include <functional>
#include <memory>

namespace tvx {

// One column of a catalog list: a field, or a text composed from the row.
struct ColunaRelatorio {
    QString titulo;
    double largura; // millimetres
    QString campo;
    std::function<QString(const store::Table &)> compoe = {};
    QString nome = {};
};

class TFRlCatalogo : public TFRlBase {
public:
    TFRlCatalogo(store::Database &db, const QString &titulo, const QString &tabela, const QString &indice,
                 const QString &campoNome, const QList<ColunaRelatorio> &colunas);
    ~TFRlCatalogo() override;

    std::unique_ptr<store::Table> tblCatalogo;
};

#define TVX_RELATORIO_CATALOGO(Classe)                                                                                  \
    class Classe : public TFRlCatalogo {                                                                               \
    public:                                                                                                            \
        explicit Classe(store::Database &db);                                                                          \
    };

TVX_RELATORIO_CATALOGO(TFRlAssu)
TVX_RELATORIO_CATALOGO(TFRlNatu)
TVX_RELATORIO_CATALOGO(TFRlRito)
TVX_RELATORIO_CATALOGO(TFRlVara)
TVX_RELATORIO_CATALOGO(TFRlProcedimento)
TVX_RELATORIO_CATALOGO(TFRlArea)
TVX_RELATORIO_CATALOGO(TFRlForum)
TVX_RELATORIO_CATALOGO(TFRlAdv)
TVX_RELATORIO_CATALOGO(TFRlContra)

#undef TVX_RELATORIO_CATALOGO

} // namespace tvx
