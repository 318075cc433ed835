// An office for the suites of the subsystems: a fresh database of the run's
// engine, the data module, a logged-in user (Ana, audited, with the add,
// change, remove and print rights), the clock fixed at 15/05/2024 10:30 and,
// when given, the scripted dialog seam. Build one where a case or a run
// starts; it puts the session, the clock and the seam back when it goes.
#pragma once

#include "data/dados.h"
#include "data/relogio.h"
#include "data/sessao.h"
#include "store/query.h"
#include "testdb.h"
#include "ui/dialogos.h"

#include <QStringList>
#include <memory>

namespace tvx::test {

class EscritorioDeTeste {
public:
    explicit EscritorioDeTeste(DialogosRoteiro *dialogos = nullptr)
        : m_banco(std::make_unique<TestDatabase>()), m_db(m_banco->workstation()), m_dialogos(dialogos)
    {
        if (m_dialogos) {
            m_dialogos->limpa();
            instalaDialogos(m_dialogos);
        }
        Relogio::fixar(QDateTime(QDate(2024, 5, 15), QTime(10, 30)));
        Sessao->limpaUsuario();
        m_dados = std::make_unique<TDados>(*m_db);
        Dados = m_dados.get();
        Sessao->UsuarioAtual = 1;
        Sessao->NomeUsuario = QStringLiteral("Ana");
        Sessao->Auditoria = true;
        Sessao->Editar = Sessao->Adicionar = Sessao->Apagar = Sessao->Imprimir = true;
        Sessao->ImpressaoLivre = true;
    }

    ~EscritorioDeTeste()
    {
        Dados = nullptr;
        m_dados.reset();
        m_db.reset();
        if (m_dialogos)
            instalaDialogos(nullptr);
        Relogio::liberar();
        Sessao->limpaUsuario();
    }

    EscritorioDeTeste(const EscritorioDeTeste &) = delete;
    EscritorioDeTeste &operator=(const EscritorioDeTeste &) = delete;

    store::Database &db() const { return *m_db; }
    // Another workstation on the same database.
    std::unique_ptr<store::Database> outraEstacao() const { return m_banco->workstation(); }

private:
    std::unique_ptr<TestDatabase> m_banco;
    std::unique_ptr<store::Database> m_db;
    std::unique_ptr<TDados> m_dados;
    DialogosRoteiro *m_dialogos;
};

// The single number a "SELECT COUNT(*) ..." gives.
inline int Conta(store::Database &db, const QString &sql)
{
    store::Query q(db, sql);
    q.open();
    return q.value(0).toInt();
}

// The rows a grid shows, each as its cells' texts joined by "|", all of them read.
template <typename Grade> QStringList LinhasDaGrade(Grade *grade)
{
    QStringList linhas;
    auto *m = grade->model();
    while (m->canFetchMore({}))
        m->fetchMore({});
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList celulas;
        for (int c = 0; c < m->columnCount(); ++c)
            celulas << m->index(r, c).data().toString();
        linhas << celulas.join(QLatin1Char('|'));
    }
    return linhas;
}

// The audit trail's texts, oldest first.
inline QStringList Auditoria(store::Database &db)
{
    store::Query q(db, QStringLiteral("SELECT Transacao FROM LogTrans ORDER BY SeqLog"));
    QStringList textos;
    for (q.open(); !q.eof(); q.next())
        textos << q.asString(QStringLiteral("Transacao"));
    return textos;
}

} // namespace tvx::test
