// Users, diary rows, shortcuts, fees and mail written straight into the
// tables for the users suites, and the session of one of those users.
#pragma once

#include "data/senha.h"
#include "data/sessao.h"
#include "store/database.h"
#include "store/query.h"
#include "store/table.h"
#include "users/usuarios/usuarios.h"

#include <QDate>
#include <QHash>
#include <QStringList>
#include <QTime>

namespace tvx::test {

inline int GravaUsuario(store::Database &db, const QString &nome, bool supervisor = false,
                        const QString &senha = QStringLiteral("segredo"), const QStringList &direitos = {})
{
    store::Table t(db, QStringLiteral("Usuario"));
    t.open();
    t.append();
    t.setValue(QStringLiteral("Nome"), nome);
    // Hashing is slow on purpose: each password is hashed once per run.
    static QHash<QString, QString> hashes;
    if (!hashes.contains(senha))
        hashes.insert(senha, HashSenha(senha));
    t.setValue(QStringLiteral("Senha"), hashes.value(senha));
    t.setValue(QStringLiteral("Supervisor"), supervisor);
    t.setValue(QStringLiteral("Auditoria"), true);
    t.setValue(QStringLiteral("SeqArea"), 0);
    for (const DireitoUsuario &d : DireitosDoUsuario())
        t.setValue(QString::fromLatin1(d.campo), supervisor || direitos.contains(QString::fromLatin1(d.campo)));
    t.post();
    return t.asInteger(QStringLiteral("SeqUsuario"));
}

// The session of that user, as the login loads it.
inline void EntraComo(store::Database &db, int seqUsuario)
{
    store::Table t(db, QStringLiteral("Usuario"));
    t.open();
    t.findKey({seqUsuario});
    CarregaDireitos(db, t, *Sessao);
    Sessao->Auditoria = true;
}

// An annotation of the user's diary (a progress entry when a process is given).
inline int GravaAnotacao(store::Database &db, int usuario, int tipo, const QDate &data, double processo = 0,
                         const QTime &hora = QTime(9, 0))
{
    store::Table t(db, QStringLiteral("Agenda"));
    t.open();
    t.append();
    t.setValue(QStringLiteral("SeqUsuario"), usuario);
    t.setValue(QStringLiteral("Tipo"), tipo);
    t.setValue(QStringLiteral("DataPautaPessoal"), data);
    t.setValue(QStringLiteral("HoraPautaPessoal"), hora);
    t.setValue(QStringLiteral("ObsPessoal"), QStringLiteral("Anotação %1").arg(tipo));
    if (processo > 0)
        t.setValue(QStringLiteral("SeqProcesso"), processo);
    t.setValue(QStringLiteral("AvisarAntes"), false);
    t.setValue(QStringLiteral("ControlarExecucao"), false);
    t.setValue(QStringLiteral("JaAvisouAntes"), false);
    t.setValue(QStringLiteral("JaExecutou"), false);
    t.setValue(QStringLiteral("JaAvisouExecucao"), false);
    t.post();
    return t.asInteger(QStringLiteral("SeqAgenda"));
}

inline void Executa(store::Database &db, const QString &sql, const QVariantList &valores = {})
{
    store::Query q(db, sql);
    for (int i = 0; i < valores.size(); ++i)
        q.setParam(QStringLiteral("p%1").arg(i), valores.at(i));
    q.exec();
}

inline int Conta(store::Database &db, const QString &sql, const QVariantList &valores)
{
    store::Query q(db, sql);
    for (int i = 0; i < valores.size(); ++i)
        q.setParam(QStringLiteral("p%1").arg(i), valores.at(i));
    q.open();
    return q.value(0).toInt();
}

} // namespace tvx::test
