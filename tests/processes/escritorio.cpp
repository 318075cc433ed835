/*
 * Writes an office's rows straight into its tables through store::Table, and reads them back, for
 * the process tests. Users get every right. Catalog rows fill whichever name column their table
 * has. Clients and processes take keys from two counters that start at 1, and each new key is also
 * written to the NextID row of IDPessoa or IDProcesso. A process links its clients through ProcAux
 * rows, and entra copies a stored user's rights into the global Sessao. A client must exist before
 * a process lists it, and a user before entra names it.
 */
#include "escritorio.h"

#include "data/sessao.h"
#include "store/query.h"
#include "store/table.h"

namespace tvx::test {

using namespace Qt::StringLiterals;
using store::Query;
using store::Table;

// The new row's SeqUsuario is read back after post and returned.
int Escritorio::usuario(const Usuario &u)
{
    Table t(m_db, u"Usuario"_s);
    t.open();
    t.insert();
    t.setValue(u"Nome"_s, u.nome);
    t.setValue(u"SeqArea"_s, u.area);
    t.setValue(u"Supervisor"_s, u.supervisor);
    t.setValue(u"Auditoria"_s, true);
    for (const char *c : {"Editar", "Adicionar", "Apagar", "Imprimir", "TelaProcAnd", "TelaPessoa"})
        t.setValue(QString::fromLatin1(c), true);
    t.setValue(u"OutrosProcessos"_s, u.outrosProcessos);
    t.setValue(u"OutrasAreas"_s, u.outrasAreas);
    t.post();
    return t.asInteger(u"SeqUsuario"_s);
}

int Escritorio::catalogo(const QString &tabela, const QString &nome)
{
    Table t(m_db, tabela);
    t.open();
    t.insert();
    const store::TableDef &def = t.def();
    // The name column is the first one the table has among Descricao, NomeAdv and Nome. The
    // returned key is the row's first primary-key column.
    const QString campo = def.column(u"Descricao"_s)  ? u"Descricao"_s
                          : def.column(u"NomeAdv"_s) ? u"NomeAdv"_s
                                                     : u"Nome"_s;
    t.setValue(campo, nome);
    t.post();
    return t.asInteger(def.primaryKey.first());
}

double Escritorio::cliente(const QString &nome, bool juridica)
{
    Table t(m_db, u"Pessoa"_s);
    t.open();
    t.insert();
    // Post-increment: the first client gets 1 and the next gets 2, independent of the process
    // counter.
    const double seq = m_proximaPessoa++;
    t.setValue(u"SeqPessoa"_s, seq);
    t.setValue(u"Nome"_s, nome);
    t.setValue(u"Juridica"_s, juridica);
    t.post();
    // NextID is set to the key just used, for example 2 after the second client.
    m_db.exec(u"UPDATE IDPessoa SET NextID = ?"_s, {seq});
    return seq;
}

double Escritorio::processo(const Processo &p)
{
    const double seq = m_proximoProcesso++;
    Table t(m_db, u"Processo"_s);
    t.open();
    t.insert();
    t.setValue(u"SeqProcesso"_s, seq);
    t.setValue(u"NroProcesso"_s, p.numero);
    t.setValue(u"Pasta"_s, p.pasta);
    t.setValue(u"Distribuida"_s, p.distribuida);
    t.setValue(u"Autor"_s, true);
    t.setValue(u"Morto"_s, p.morto);
    t.setValue(u"ValorCausa"_s, 1000.0);
    t.setValue(u"SeqUsuario"_s, p.usuario);
    // Eight foreign keys copied from the Processo fields, each written as given, including 0.
    const struct {
        const char *coluna;
        int valor;
    } refs[] = {{"SeqArea", p.area},   {"SeqNatureza", p.natureza}, {"SeqAssunto", p.assunto},
                {"SeqForum", p.forum}, {"SeqVara", p.vara},         {"SeqRito", p.rito},
                {"SeqContraria", p.contra}, {"SeqAdvContraria", p.adv}};
    for (const auto &r : refs)
        t.setValue(QString::fromLatin1(r.coluna), r.valor);
    t.post();
    Table aux(m_db, u"ProcAux"_s);
    aux.open();
    for (qsizetype i = 0; i < p.clientes.size(); ++i) {
        aux.insert();
        aux.setValue(u"SeqProcesso"_s, seq);
        aux.setValue(u"SeqPessoa"_s, p.clientes.at(i));
        // Only the first listed client is marked as the head with "ü"; the rest get a space.
        aux.setValue(u"Cabeca"_s, i == 0 ? u"ü"_s : u" "_s);
        aux.setValue(u"NroProcesso"_s, p.numero);
        aux.setValue(u"Morto"_s, p.morto);
        aux.post();
    }
    m_db.exec(u"UPDATE IDProcesso SET NextID = ?"_s, {seq});
    return seq;
}

void Escritorio::apensa(double filho, double pai, double origem)
{
    Table t(m_db, u"Apenso"_s);
    t.open();
    t.insert();
    t.setValue(u"SeqProcesso"_s, filho);
    t.setValue(u"ApensoPai"_s, pai);
    t.setValue(u"Origem"_s, origem);
    t.post();
}

// Copies the user's stored flags into Sessao. The four edit rights and both screen rights become
// true regardless of the row, and OutrasAreas becomes true whenever the user's area is BrancoArea.
void Escritorio::entra(int usuario)
{
    Table t(m_db, u"Usuario"_s);
    t.open();
    t.findKey({usuario});
    Sessao->UsuarioAtual = usuario;
    Sessao->NomeUsuario = t.asString(u"Nome"_s);
    Sessao->Supervisor = t.asBoolean(u"Supervisor"_s);
    Sessao->Auditoria = t.asBoolean(u"Auditoria"_s);
    Sessao->Editar = Sessao->Adicionar = Sessao->Apagar = Sessao->Imprimir = true;
    Sessao->OutrosProcessos = t.asBoolean(u"OutrosProcessos"_s);
    const int area = t.asInteger(u"SeqArea"_s);
    Sessao->AreaUsuario = area;
    Sessao->OutrasAreas = area == Sessao->BrancoArea ? true : t.asBoolean(u"OutrasAreas"_s);
    Sessao->TelaProcAnd = Sessao->TelaPessoa = true;
}

QVariant Escritorio::campo(double seqProcesso, const QString &coluna)
{
    Table t(m_db, u"Processo"_s);
    t.open();
    // An unknown key gives a null QVariant.
    return t.findKey({seqProcesso}) ? t.value(coluna) : QVariant();
}

QStringList Escritorio::clientesDe(double seqProcesso)
{
    Table t(m_db, u"ProcAux"_s);
    t.open();
    QStringList out;
    // findKey stands on the process's first ProcAux row, and the loop walks until SeqProcesso
    // changes. A process with clients 1 then 2 yields "1:ü" and "2:-".
    if (t.findKey({seqProcesso}))
        for (; !t.eof() && t.asFloat(u"SeqProcesso"_s) == seqProcesso; t.next())
            out << u"%1:%2"_s.arg(t.asFloat(u"SeqPessoa"_s)).arg(t.asString(u"Cabeca"_s) == u"ü"_s ? u"ü"_s : u"-"_s);
    return out;
}

int Escritorio::conta(const QString &sql)
{
    Query q(m_db, sql);
    q.open();
    // The first column of the first row, whatever its name; for "SELECT COUNT(*) FROM Agenda" that
    // is the count.
    return q.asInteger(q.fieldNames().value(0));
}

QStringList Escritorio::auditoria()
{
    // Every LogTrans text in SeqLog order, so last() is the latest audit line.
    Query q(m_db, u"SELECT Transacao FROM LogTrans ORDER BY SeqLog"_s);
    QStringList out;
    for (q.open(); !q.eof(); q.next())
        out << q.asString(u"Transacao"_s);
    return out;
}

} // namespace tvx::test
