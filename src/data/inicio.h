// What start-up does before the first screen: the data modules, the blank
// catalog rows, the configuration row read into the session, nobody logged in.
#pragma once

#include "data/dados.h"
#include "data/dadosrl.h"

#include <memory>

namespace tvx {

struct TSessao;

// Reads the one configuration row into the session, creating it with the
// office defaults when it is missing.
void LeConfiguracao(store::Database &db, TSessao &sessao);

// Owns Dados and DadosRl for the run and points the globals at them.
class Inicio {
public:
    explicit Inicio(store::Database &db);
    ~Inicio();

    // The blank catalog rows start-up had to create, one notice each.
    const QStringList &avisos() const { return m_avisos; }

private:
    std::unique_ptr<TDados> m_dados;
    std::unique_ptr<TDadosRl> m_dadosRl;
    QStringList m_avisos;
};

} // namespace tvx
