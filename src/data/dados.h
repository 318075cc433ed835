// The shared data module: the openings several screens use, identifier
// issuing, the audit writer, monetary correction, and the bookkeeping that
// keeps ProcAux, ProcAnd, DataAgenda and UsuAge in step with the rows they
// come from. One instance for the run, reachable as the global Dados.
//
// A save and everything its events derive commit together: the store runs
// AfterPost inside the post's transaction, so a crash never leaves an entry
// without its ProcAnd row or a day mark without its annotation. The
// bookkeeping whose failure must not stop a save (UsuAge, DataAgenda,
// ProcAnd) runs in a savepoint of its own: a failure undoes only that step
// and is written to the audit trail with code 6.
//
// Nothing here talks to the user. What must stop an operation is thrown as a
// StoreError carrying the Portuguese message; what the user must merely be
// told is queued with Avisa(). The screen shows both once the operation, and
// its transaction, has ended.
#pragma once

#include "store/database.h"
#include "store/table.h"
#include "data/configuracao.h"

#include <QDate>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>

namespace tvx {

using store::Database;
using store::Table;

class TDados {
public:
    explicit TDados(Database &db);
    ~TDados();

    Database &db() const { return m_db; }
    // The configuration row (data/configuracao.h).
    TConfiguracao &Configuracao() const { return *m_configuracao; }

    // ---- notices for the user
    // The data module never shows a box: what the user must be told while it
    // works (a client row held by another workstation, a catalog entry in
    // use...) is queued here, and the screen that started the operation shows
    // it once the operation, and any transaction, has ended.
    void Avisa(const QString &texto) { m_avisos.append(texto); }
    QStringList TomaAvisos() { return std::exchange(m_avisos, {}); }

    // ---- audit trail
    // code 1 added, 2 changed, 3 removed, 4 login, 5 logout, 6 operational error.
    void GravaLog(int codigo, const QString &texto);
    static QString DescricaoLog(int codigo, const QString &texto);

    // ---- identifiers: the next SeqProcesso / SeqPessoa, serialised by the
    // lock on the counter's single row. Throws StoreError when the row stays
    // locked by another workstation.
    double ProximoSeqProcesso();
    double ProximoSeqPessoa();

    // ---- monetary correction
    double CorrigeValor(const QDate &dataInicial, const QDate &dataFinal, double valor, double seqIndice);
    // The corrected value of a claim or entry: the amount itself without index.
    double Corrigido(const QDate &data, double valor, const QVariant &seqIndice);

    // ---- processes and their clients
    QString NomeClientes(double seqProcesso);
    // Rewrites the number and archived flag of the process's client rows
    // (and the head-client mark, when CabecaGravada is set) from the process
    // row as stored, inside the caller's transaction.
    void AtualizaProcAux(double seqProcesso);
    bool ProcessoDuplicado(const QString &nroProcesso, double seqProcesso);
    bool UsadoEmProcesso(const QString &coluna, const QString &mensagem, double identificador);
    // Sets tblprocesso's ValorCausa from typed text: empty is 0; a text that is
    // not a number, or a negative one, shows "Valor não permitido." and changes nothing.
    bool DefineValorCausa(const QString &texto);
    bool TemClientes() const;
    bool TemProcessosDoCliente() const;

    // ---- diary bookkeeping
    void AtualizaUsuAge(Table &agenda);
    void AtualizaDataAgenda(int tipo, bool alterando, const QDate &dataAntiga, const QDate &dataNova, int usuario);
    void LimpaDataAgenda(const QDate &data, int usuario);
    void RemoveUsuAge(int seqAgenda);
    void GravaProcAnd(int tipo, const QDate &data, double seqAgenda, double seqProcesso);
    void ApagaProcAnd(double seqAgenda);
    void DesligaProcAnd(double seqAgenda);

    // ---- openings shared by the screens
    std::unique_ptr<Table> tblprocesso;    // the process being added or changed
    std::unique_ptr<Table> tblProcessoP;   // the process shown
    std::unique_ptr<Table> tblprocaux;     // clients of tblprocesso
    std::unique_ptr<Table> Tbl2ProcAux;    // clients of a process / processes of a client
    std::unique_ptr<Table> tblpessoa;      // client look-ups
    std::unique_ptr<Table> Tbl2Agenda;     // the progress entry being added or changed

    // Module state between the events of one write.
    int AcaoLog = 0;
    QString MensagemLog;
    double CabecaGravada = 0;
    QDate DataAntiga;
    int UsuarioAntigo = 0;
    QDate DataAntigaUsuario;
    int ApagadoUsuario = 0;
    QDate ApagadoData;
    int ApagadoSeqAgenda = 0;
    int ApagadoTipo = 3;

private:
    double proximoId(const QString &tabela, const QString &dados, const QString &chave);
    QString nroProcesso(double seqProcesso);
    QVariant valorDaColuna(const QString &tabela, const QString &coluna, const QVariant &valor) const;
    void gravaProcAnd(int tipo, const QDate &data, double seqAgenda, double seqProcesso);
    void apagaProcAnd(double seqAgenda);
    void passoDerivado(const QString &oque, const std::function<void()> &passo);
    void marcaDia(int usuario, const QDate &data);
    void desmarcaDiaVazio(int usuario, const QDate &data);
    void ligaEventosProcesso();
    void ligaEventosAgenda();

    Database &m_db;
    std::unique_ptr<TConfiguracao> m_configuracao;
    QStringList m_avisos;
};

extern TDados *Dados;

} // namespace tvx
