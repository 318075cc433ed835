// The printed lists of the finance screens, on the office's report frame:
//
//   TFRlLanc1       a client's statement, balances under the client
//   TFRlLanc3       the same with the index column, balances at the end
//   TFRlLanc2       the nominal and corrected balance of each client
//   TFRlIndM        the figures of monthly indices over a period
//   TFRlIndD        the figures of daily indices over a period
//   TFRlHonorarios  each lawyer's fees with their amounts and totals
//
// Each reads its rows once, by keys and bound dates (selecao.h), before the
// layout runs; amounts are added in whole cents and printed through Moeda().
#pragma once

#include "finance/contacor/conta.h"
#include "finance/honorarios/honorario.h"
#include "finance/relatorios/selecao.h"
#include "reports/frame/relatorio.h"

#include <QHash>

namespace tvx {

// Rows kept in memory as masters with their details under them: the report
// browses the masters and, under each, that master's details.
template <typename Mestre, typename Detalhe> class MestreDetalhe {
public:
    struct Grupo {
        Mestre mestre;
        QList<Detalhe> itens;
    };
    QList<Grupo> grupos;

    const Mestre &mestre() const { return grupos.at(m_g).mestre; }
    const Detalhe &item() const { return grupos.at(m_g).itens.at(m_i); }
    bool vazio() const { return grupos.isEmpty(); }

    std::unique_ptr<report::DataSource> fonteMestres()
    {
        return std::make_unique<report::CallbackSource>(report::CallbackSource::Callbacks{
            .first = [this] { m_g = 0; },
            .next = [this] { ++m_g; },
            .eof = [this] { return m_g >= grupos.size(); },
            .value = {},
            .prior = [this] { m_g = qMax<qsizetype>(0, m_g - 1); }});
    }
    std::unique_ptr<report::DataSource> fonteItens()
    {
        return std::make_unique<report::CallbackSource>(report::CallbackSource::Callbacks{
            .first = [this] { m_i = 0; },
            .next = [this] { ++m_i; },
            .eof = [this] { return m_g >= grupos.size() || m_i >= grupos.at(m_g).itens.size(); },
            .value = {},
            .prior = [this] { m_i = qMax<qsizetype>(0, m_i - 1); }});
    }

private:
    qsizetype m_g = 0, m_i = 0;
};

// ---- current account ------------------------------------------------------------------

struct ClienteExtrato {
    double seqPessoa = 0;
    QString nome;
};

// The statement of one client; with `totaisNoFim` the index column is
// printed and the balances close the report instead of the client.
class TFRlExtrato : public TFRlBase {
public:
    TFRlExtrato(store::Database &db, const SelecaoLancamentos &s, bool totaisNoFim);
    ~TFRlExtrato() override;

    bool vazio() const { return m_dados.vazio() || m_dados.grupos.first().itens.isEmpty(); }
    const TotaisConta &Totais() const { return m_totais; }

private:
    MestreDetalhe<ClienteExtrato, LancamentoConta> m_dados;
    TotaisConta m_totais;
};

class TFRlLanc1 : public TFRlExtrato {
public:
    TFRlLanc1(store::Database &db, const SelecaoLancamentos &s) : TFRlExtrato(db, s, false) {}
};

class TFRlLanc3 : public TFRlExtrato {
public:
    TFRlLanc3(store::Database &db, const SelecaoLancamentos &s) : TFRlExtrato(db, s, true) {}
};

// Balances of the clients in name order: with code 30 only the clients
// that have entries, with code 22 every client (0,00 without entries).
class TFRlLanc2 : public TFRlBase {
public:
    TFRlLanc2(store::Database &db, int codigo);
    ~TFRlLanc2() override;

private:
    std::unique_ptr<store::Table> m_pessoas;
    QHash<qint64, TotaisConta> m_saldos;
    TotaisConta m_atual;
};

// ---- indices ------------------------------------------------------------------------------

struct IndiceImpresso {
    double seqIndice = 0;
    QString descricao;
};

class TFRlIndM : public TFRlBase {
public:
    TFRlIndM(store::Database &db, const SelecaoIndices &s);
    ~TFRlIndM() override;

private:
    MestreDetalhe<IndiceImpresso, FiguraMensal> m_dados;
};

class TFRlIndD : public TFRlBase {
public:
    TFRlIndD(store::Database &db, const SelecaoIndices &s);
    ~TFRlIndD() override;

private:
    MestreDetalhe<IndiceImpresso, FiguraDiaria> m_dados;
};

// ---- fees ---------------------------------------------------------------------------------

struct AdvogadoImpresso {
    int seqUsuario = 0;
    QString nome;
    Centavos total = 0;
};

// Lawyers in name order, each with the fees of the selection newest first,
// the lawyer's total and, when more than one lawyer is printed, the grand
// total. A lawyer without fees in the selection is left out.
class TFRlHonorarios : public TFRlBase {
public:
    TFRlHonorarios(store::Database &db, const SelecaoHonorarios &s);
    ~TFRlHonorarios() override;

    Centavos TotalGeral() const { return m_totalGeral; }

private:
    MestreDetalhe<AdvogadoImpresso, Honorario> m_dados;
    Centavos m_totalGeral = 0;
};

} // namespace tvx
