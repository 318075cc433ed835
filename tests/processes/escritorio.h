// A small office for the process tests: users, catalogs, clients and
// processes written straight into the tables, and a session logged in.
#pragma once

#include "store/database.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tvx::test {

struct Usuario {
    QString nome;
    bool supervisor = true;
    bool outrosProcessos = true;
    bool outrasAreas = true;
    int area = 0;
};

// The columns a test sets on a process; the others take the blank rows.
struct Processo {
    QString numero;
    QList<double> clientes = {}; // the first one is the head client
    int usuario = 1;
    int area = 0, natureza = 0, assunto = 0, forum = 0, vara = 0, rito = 0, contra = 0, adv = 0;
    bool morto = false;
    QString pasta = {};
    QDate distribuida = QDate(2020, 3, 10);
};

class Escritorio {
public:
    explicit Escritorio(store::Database &db) : m_db(db) {}

    int usuario(const Usuario &u);
    // A catalog row (Area, Natureza, Assunto, Forum, Vara, Rito, contra, AdvContr).
    int catalogo(const QString &tabela, const QString &nome);
    double cliente(const QString &nome, bool juridica = false);
    double processo(const Processo &p);
    // A process attached to another one (the Apenso row), as the screen keeps them.
    void apensa(double filho, double pai, double origem);

    // Logs the user in the session (rights loaded as the login does).
    void entra(int usuario);

    // What a column of the Processo row holds.
    QVariant campo(double seqProcesso, const QString &coluna);
    QStringList clientesDe(double seqProcesso); // "SeqPessoa:Cabeca", in key order
    int conta(const QString &sql);
    QStringList auditoria();

private:
    store::Database &m_db;
    double m_proximaPessoa = 1;
    double m_proximoProcesso = 1;
};

} // namespace tvx::test
