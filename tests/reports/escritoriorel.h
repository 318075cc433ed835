// A small office for the report suites: catalogs, users, individuals and
// companies (one named with a quote), processes with clients, progress
// entries and attachments, written row by row through openings.
#pragma once

#include "data/brancos.h"
#include "data/esquema.h"
#include "data/sessao.h"
#include "escritorio.h"
#include "reports/engine/pagemodel.h"
#include "reports/frame/relatorio.h"
#include "store/table.h"

#include <QVariantMap>

namespace tvx::test {

// The printer of the tests: keeps what it was given.
class ImpressoraDeTeste : public Impressora {
public:
    // Records each page model it is given and returns true, so the report code goes on as though
    // printing succeeded.
    bool imprime(const report::PageModel &paginas) override
    {
        impressos << paginas;
        return true;
    }
    // Models in print order. Tests read first() for the first printout and last() for the most
    // recent.
    QList<report::PageModel> impressos;
};

// Collects the text of every item with the given name, page by page in page order. An empty list
// means no item of that name.
inline QStringList Nomeados(const report::PageModel &m, const QString &nome)
{
    QStringList out;
    for (const report::Page &p : m.pages)
        for (const report::PageItem *i : p.itemsNamed(nome))
            out << i->text;
    return out;
}

// Opens a new Table on the named table, appends one row, sets each map key as a column, and posts.
// Columns not in the map are left as the append gives them.
inline void Insere(store::Database &db, const QString &tabela, const QVariantMap &valores)
{
    store::Table t(db, tabela);
    t.open();
    t.append();
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        t.setValue(it.key(), it.value());
    t.post();
}

// Member order matters: dialogos is built before base, which receives its address, and db is bound
// to base after base exists.
struct EscritorioRel {
    DialogosRoteiro dialogos;
    EscritorioDeTeste base{&dialogos};
    store::Database &db = base.db();
    ImpressoraDeTeste impressora;

    // Keys of the two users and three catalog rows created in the constructor.
    int ana = 0, bruno = 0;
    int areaCivel = 0, areaTrab = 0, assuntoCobranca = 0;

    // The session gets its blank values before any row is written. Ana then becomes the current
    // user, as supervisor with other areas allowed.
    EscritorioRel()
    {
        TtdmBrancos(db).ObtemTodos(*Sessao);
        instalaImpressora(&impressora);
        areaCivel = catalogo(QStringLiteral("Area"), QStringLiteral("SeqArea"), QStringLiteral("Cível"));
        areaTrab = catalogo(QStringLiteral("Area"), QStringLiteral("SeqArea"), QStringLiteral("Trabalhista"));
        assuntoCobranca = catalogo(QStringLiteral("Assunto"), QStringLiteral("SeqAssunto"), QStringLiteral("Cobrança"));
        ana = usuario(QStringLiteral("Ana Souza"), areaCivel);
        bruno = usuario(QStringLiteral("Bruno D'Ávila"), areaTrab);
        Sessao->UsuarioAtual = ana;
        Sessao->Supervisor = true;
        Sessao->OutrasAreas = true;
    }
    // The printer is uninstalled when the fixture is destroyed, so the global printer does not
    // outlive the member it points at.
    ~EscritorioRel() { instalaImpressora(nullptr); }

    // Adds one row with the given description and returns its key, read from the column named by
    // chave after post.
    int catalogo(const QString &tabela, const QString &chave, const QString &descricao)
    {
        store::Table t(db, tabela);
        t.open();
        t.append();
        t.setValue(QStringLiteral("Descricao"), descricao);
        t.post();
        return t.asInteger(chave);
    }

    int usuario(const QString &nome, int area)
    {
        store::Table t(db, QStringLiteral("Usuario"));
        t.open();
        t.append();
        t.setValue(QStringLiteral("Nome"), nome);
        t.setValue(QStringLiteral("SeqArea"), area);
        t.post();
        return t.asInteger(QStringLiteral("SeqUsuario"));
    }

    // The key is counted by this fixture, starting at 1, not by the database. Writes the Pessoa
    // row and then a Fisica or Juridica row under the same key. SeqPessoa, Nome and Juridica
    // override the same keys in the maps passed in.
    double cliente(const QString &nome, bool juridica, QVariantMap pessoa = {}, QVariantMap proprio = {})
    {
        const double seq = ++m_pessoas;
        pessoa[QStringLiteral("SeqPessoa")] = seq;
        pessoa[QStringLiteral("Nome")] = nome;
        pessoa[QStringLiteral("Juridica")] = juridica;
        Insere(db, QStringLiteral("Pessoa"), pessoa);
        proprio[QStringLiteral("SeqPessoa")] = seq;
        Insere(db, juridica ? QStringLiteral("Juridica") : QStringLiteral("Fisica"), proprio);
        return seq;
    }

    // A process of the clients (the first is the head client).
    double processo(const QString &numero, QVariantMap campos, const QList<double> &clientes)
    {
        const double seq = ++m_processos;
        campos[QStringLiteral("SeqProcesso")] = seq;
        campos[QStringLiteral("NroProcesso")] = numero;
        // Processes without a user are given to Ana.
        if (!campos.contains(QStringLiteral("SeqUsuario")))
            campos[QStringLiteral("SeqUsuario")] = ana;
        Insere(db, QStringLiteral("Processo"), campos);
        // Only the first client in the list is marked in Cabeca. Each ProcAux row copies the
        // process's Morto value, false when not given.
        bool cabeca = true;
        for (double c : clientes) {
            Insere(db, QStringLiteral("ProcAux"),
                   {{QStringLiteral("SeqProcesso"), seq}, {QStringLiteral("SeqPessoa"), c},
                    {QStringLiteral("NroProcesso"), numero}, {QStringLiteral("Cabeca"), cabeca ? QStringLiteral("ü") : QString()},
                    {QStringLiteral("Morto"), campos.value(QStringLiteral("Morto"), false)}});
            cabeca = false;
        }
        return seq;
    }

    // Each entry is written with Tipo 3 and Ana as its user.
    void andamento(double processo, const QDate &data, const QString &texto)
    {
        Insere(db, QStringLiteral("Agenda"),
               {{QStringLiteral("SeqProcesso"), processo}, {QStringLiteral("DataAndam"), data},
                {QStringLiteral("Descricao"), texto}, {QStringLiteral("Tipo"), 3}, {QStringLiteral("SeqUsuario"), ana}});
    }

    void apenso(double processo, double pai, double origem)
    {
        Insere(db, QStringLiteral("Apenso"),
               {{QStringLiteral("SeqProcesso"), processo}, {QStringLiteral("ApensoPai"), pai},
                {QStringLiteral("Origem"), origem}});
    }

private:
    // Per-fixture counters for the keys given by cliente and processo.
    double m_pessoas = 0, m_processos = 0;
};

} // namespace tvx::test
