// The diary suites' office, on the shared test office: two users, processes
// with clients, holidays, and annotations written as the dialogs and the
// progress entries leave them (the row, its day marks and its reminder row).
#pragma once

#include "agenda/diario/anotacao.h"
#include "data/brancos.h"
#include "data/dados.h"
#include "data/relogio.h"
#include "data/sessao.h"
#include "store/query.h"
#include "store/table.h"
#include "escritorio.h"
#include "fixtures.h"
#include "testdb.h"
#include "ui/dialogos.h"

#include <QStringList>
#include <memory>

namespace tvx::test {

// The fields anota writes for one annotation; each default stands unless a test names the field. A
// processo of 0 makes a personal row with no ProcAnd entry, and dataAviso and horaAviso are stored
// only when avisar is set.
struct Anotacao {
    int tipo = TipoPessoal;
    int usuario = 1;
    QDate data;
    QTime hora = QTime(9, 0);
    QString texto = QStringLiteral("Anotação");
    double processo = 0; // 0: none
    bool avisar = false;
    QDate dataAviso = {};
    QTime horaAviso = {};
};

// An office built on EscritorioDeTeste: its public members are read and driven directly by the
// diary suites, and each suite function builds its own.
class Escritorio {
public:
    // dialogos is declared before base, and base is built with its address, so the script outlives
    // the database. db and dados are taken from base and from the global Dados.
    Escritorio() : base(&dialogos), db(&base.db()), dados(Dados)
    {
        // The session is filled from TtdmBrancos before any user exists; the two users are then
        // created, and Ana becomes the logged-in user with a limit of 5 shortcuts.
        TtdmBrancos(*db).ObtemTodos(*Sessao);
        ana = usuario(QStringLiteral("Ana Souza"));
        bruno = usuario(QStringLiteral("Bruno D'Ávila"));
        Sessao->UsuarioAtual = ana;
        Sessao->NomeUsuario = QStringLiteral("Ana Souza");
        Sessao->LimiteAtalhos = 5;
    }

    // Appends a Usuario row with only its name. The key is read after post, once the store has
    // given the row one.
    int usuario(const QString &nome)
    {
        store::Table t(*db, QStringLiteral("Usuario"));
        t.open();
        t.append();
        t.setValue(QStringLiteral("Nome"), nome);
        t.post();
        return t.asInteger(QStringLiteral("SeqUsuario"));
    }

    // Writes one Processo row, then one Pessoa row and one ProcAux link per client, with the
    // process number repeated on the link. An empty list leaves a process with no clients.
    double processo(const QString &numero, bool autor, const QStringList &clientes)
    {
        // Keys come from per-office counters that start at 1, so a process key is never 0, which
        // Anotacao reads as no process.
        const double seq = ++m_processos;
        store::Table p(*db, QStringLiteral("Processo"));
        p.open();
        p.append();
        p.setValue(QStringLiteral("SeqProcesso"), seq);
        p.setValue(QStringLiteral("NroProcesso"), numero);
        p.setValue(QStringLiteral("Autor"), autor);
        p.post();
        store::Table pessoa(*db, QStringLiteral("Pessoa")), aux(*db, QStringLiteral("ProcAux"));
        pessoa.open();
        aux.open();
        for (const QString &nome : clientes) {
            const double sp = ++m_pessoas;
            pessoa.append();
            pessoa.setValue(QStringLiteral("SeqPessoa"), sp);
            pessoa.setValue(QStringLiteral("Nome"), nome);
            pessoa.post();
            aux.append();
            aux.setValue(QStringLiteral("SeqProcesso"), seq);
            aux.setValue(QStringLiteral("SeqPessoa"), sp);
            aux.setValue(QStringLiteral("NroProcesso"), numero);
            aux.post();
        }
        return seq;
    }

    void feriado(int dia, int mes, int ano, bool fixo, const QString &nome)
    {
        GravaFeriado(*db, dia, mes, ano, fixo, nome);
    }

    // The row and what saving it through a dialog or a progress entry
    // leaves: the day marks and the reminder row.
    int anota(const Anotacao &a)
    {
        store::Table t(*db, QStringLiteral("Agenda"));
        t.open();
        t.append();
        t.setValue(QStringLiteral("Tipo"), a.tipo);
        t.setValue(QStringLiteral("SeqUsuario"), a.usuario);
        t.setValue(QStringLiteral("DataPautaPessoal"), a.data);
        t.setValue(QStringLiteral("HoraPautaPessoal"), a.hora);
        // With a process, the text goes to Descricao and to ObsPessoal; without one, it goes only
        // to ObsPessoal.
        t.setValue(a.processo > 0 ? QStringLiteral("Descricao") : QStringLiteral("ObsPessoal"), a.texto);
        if (a.processo > 0) {
            t.setValue(QStringLiteral("SeqProcesso"), a.processo);
            t.setValue(QStringLiteral("DataAndam"), a.data);
            t.setValue(QStringLiteral("ObsPessoal"), a.texto);
        }
        // The four reminder and execution flags start false, as for a new row.
        for (const char *c : {"ControlarExecucao", "JaAvisouAntes", "JaExecutou", "JaAvisouExecucao"})
            t.setValue(QString::fromLatin1(c), false);
        t.setValue(QStringLiteral("AvisarAntes"), a.avisar);
        if (a.avisar) {
            t.setValue(QStringLiteral("DataAviso"), a.dataAviso);
            t.setValue(QStringLiteral("HoraAviso"), a.horaAviso);
        }
        t.post();
        const int seq = t.asInteger(QStringLiteral("SeqAgenda"));
        // The derived rows, in order: the reminder index, the owner's day mark, the office's mark
        // (user 0) for Pauta kinds, and the process's progress entry.
        dados->AtualizaUsuAge(t);
        dados->AtualizaDataAgenda(a.tipo, false, a.data, a.data, a.usuario);
        if (EhDaPauta(a.tipo))
            dados->AtualizaDataAgenda(a.tipo, false, a.data, a.data, 0);
        if (a.processo > 0)
            dados->GravaProcAnd(a.tipo, a.data, seq, a.processo);
        return seq;
    }

    // Changes columns of an annotation as another screen would, leaving the
    // derived tables alone.
    void altera(int seqAgenda, const QVariantMap &valores)
    {
        store::Table t(*db, QStringLiteral("Agenda"));
        t.open();
        // An unknown key changes nothing and reports nothing.
        if (!t.gotoKey({seqAgenda}))
            return;
        t.edit();
        for (auto it = valores.cbegin(); it != valores.cend(); ++it)
            t.setValue(it.key(), it.value());
        t.post();
    }

    bool marcado(int usuario, const QDate &data)
    {
        // DataAgenda is keyed by (user, day); user 0 holds the office's marks, as anota writes
        // them.
        store::Table t(*db, QStringLiteral("DataAgenda"));
        t.open();
        return t.findKey({usuario, data});
    }

    // A column of one Agenda row ("" for null).
    QVariant campo(int seqAgenda, const QString &nome)
    {
        store::Table t(*db, QStringLiteral("Agenda"));
        t.open();
        // A missing row yields the text "<removida>", which the removal tests compare against.
        return t.gotoKey({seqAgenda}) ? t.value(nome) : QVariant(QStringLiteral("<removida>"));
    }

    int conta(const QString &sql)
    {
        store::Query q(*db, sql);
        q.open();
        // The first column of the first row, or 0 when the query returns no row.
        return q.eof() ? 0 : q.value(0).toInt();
    }

    QStringList auditoria()
    {
        // The audit lines in the order they were logged.
        store::Query q(*db, QStringLiteral("SELECT Transacao FROM LogTrans ORDER BY SeqLog"));
        QStringList out;
        for (q.open(); !q.eof(); q.next())
            out << q.asString(QStringLiteral("Transacao"));
        return out;
    }

    DialogosRoteiro dialogos;
    EscritorioDeTeste base; // database, data module, clock at 15/05/2024 10:30, the seam
    store::Database *db;
    TDados *dados;
    // The keys of the two users the constructor creates.
    int ana = 0, bruno = 0;

private:
    // Double because the Processo and Pessoa keys are written as doubles.
    double m_processos = 0, m_pessoas = 0;
};

} // namespace tvx::test
