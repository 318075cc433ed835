// The blank row of every catalog: found as the row whose name is empty, or
// created with a name of one blank when missing (a fresh database gets all
// eleven). Its key stands for "not informed" wherever a catalog is referred to.
#pragma once

#include "store/database.h"

#include <QStringList>

namespace tvx {

struct TSessao;

class TtdmBrancos {
public:
    explicit TtdmBrancos(store::Database &db) : m_db(db) {}

    int Area();
    int Assunto();
    int Forum();
    int Procedimento();
    int Rito();
    int Natureza();
    int Vara();
    int Contraria();
    int AdvContraria();
    double Indice();
    int Usuario();

    // Runs the eleven and keeps the results in the session. Gives the
    // notices of the rows it had to create, for the caller to show.
    QStringList ObtemTodos(TSessao &sessao);

private:
    double branco(const QString &tabela, const QString &chave, const QString &nome, const QString &aviso);
    store::Database &m_db;
    QStringList m_avisos;
};

} // namespace tvx
