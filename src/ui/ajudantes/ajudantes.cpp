/*
 * Shared logic of the editing screens. Each ContaRegistros overload runs the same three steps in
 * order. comecaContagem sets the count and switches printing and navigation off, aplicaConsulta or
 * aplicaEdicao sets the buttons for the state, and aplicaDireitos only switches off what the
 * session may not do, so it must come last. The three Checa probes use sonda, an edit cancelled at
 * once, to bring out a StoreError, and each maps its conditions to go or stop differently. The
 * uniqueness checks search a separate Table opened on the same table, so the screen's own opening
 * keeps its row and state.
 */
#include "ui/ajudantes/ajudantes.h"

#include "data/dados.h"
#include "data/mensagens.h"
#include "ui/dialogos.h"
#include "data/sessao.h"
#include "store/errors.h"
#include "store/query.h"
#include "store/table.h"

#include <utility>

namespace tvx {

using store::Condition;
using store::StoreError;
using store::Table;

namespace {


// Only ever switches navigation flags on, relying on comecaContagem having cleared them. With 5
// rows the first row enables Proximo and Ultimo, a middle row all four, and the last row only
// Primeiro and Anterior.
void aplicaConsulta(TStatus &s, bool primeira, bool ultima)
{
    s.PodeNovo = true;
    s.PodeEditar = s.Quantidade != 0;
    s.PodeRemover = s.Quantidade != 0;
    s.PodeImprimir = s.Quantidade > 0;
    s.PodeSalvar = false;
    s.PodeCancelar = false;
    s.Situacao = QStringLiteral("Consultando ...");
    // No rows, or a single row that is both first and last, leaves every navigation button off.
    if (s.Quantidade == 0 || (primeira && ultima))
        return;
    if (primeira) {
        s.PodeProximo = true;
        s.PodeUltimo = true;
        return;
    }
    s.PodePrimeiro = true;
    s.PodeAnterior = true;
    if (!ultima) {
        s.PodeProximo = true;
        s.PodeUltimo = true;
    }
}

void aplicaEdicao(TStatus &s, const QString &situacao)
{
    s.PodeNovo = s.PodeEditar = s.PodeRemover = s.PodeImprimir = false;
    s.PodeSalvar = s.PodeCancelar = true;
    s.Situacao = situacao;
}

void comecaContagem(TStatus &s, int quantidade)
{
    s.Quantidade = quantidade;
    s.Total = QStringLiteral("Total de itens : %1").arg(quantidade);
    s.PodeImprimir = s.PodePrimeiro = s.PodeAnterior = s.PodeProximo = s.PodeUltimo = false;
}

// A supervisor keeps every flag; for anyone else a missing right turns its button off but never
// turns one on.
void aplicaDireitos(TStatus &s)
{
    if (Sessao->Supervisor)
        return;
    if (!Sessao->Editar)
        s.PodeEditar = false;
    if (!Sessao->Adicionar)
        s.PodeNovo = false;
    if (!Sessao->Apagar)
        s.PodeRemover = false;
    if (!Sessao->Imprimir)
        s.PodeImprimir = false;
}

// An article starting with "A" in either case is feminine, so "A" gives endings like "removida"
// and "O" gives "removido".
bool feminino(const QString &artigo)
{
    return artigo.startsWith(QLatin1Char('A'), Qt::CaseInsensitive);
}

QString terminacao(const QString &artigo)
{
    return feminino(artigo) ? QStringLiteral("a") : QStringLiteral("o");
}

// The store reports a row gone at the start of an edit as DeletedBeforeEdit;
// RecordDeleted means the same thing for these helpers.
bool removido(const StoreError &e)
{
    return e.condition() == Condition::RecordDeleted || e.condition() == Condition::DeletedBeforeEdit;
}

// Edit and cancel at once. A row this opening already holds in edit is not
// touched: cancelling it would throw away the user's changes.
void sonda(Table &t)
{
    if (t.isEditing())
        return;
    try {
        t.edit();
        t.cancel();
    } catch (...) {
        // A failed edit or cancel may leave the row in edit; cancelling first leaves the opening
        // browsing before the error goes on to the caller.
        if (t.isEditing())
            t.cancel();
        throw;
    }
}

} // namespace

void ContaRegistros(TStatus &s, Table &t)
{
    // Counts the opening's rows on every call, or 0 when it is closed.
    ContaRegistros(s, t, t.isActive() ? t.recordCount() : 0);
}

void ContaRegistros(TStatus &s, Table &t, int quantidade)
{
    // A closed opening forces the count to 0 even when the screen passes the count it keeps.
    comecaContagem(s, t.isActive() ? quantidade : 0);
    switch (t.state()) {
    case Table::State::Edit:
        aplicaEdicao(s, QStringLiteral("Alterando ..."));
        break;
    case Table::State::Insert:
        aplicaEdicao(s, QStringLiteral("Inserindo ..."));
        break;
    case Table::State::Browse: {
        aplicaConsulta(s, t.isFirstRow(), t.isLastRow());
        break;
    }
    case Table::State::Inactive:
        // Nothing to browse, add to or print.
        s.PodeNovo = s.PodeEditar = s.PodeRemover = s.PodeSalvar = s.PodeCancelar = false;
        s.Situacao = QStringLiteral("Consultando ...");
        break;
    }
    aplicaDireitos(s);
}

void ContaRegistros(TStatus &s, store::Query &q)
{
    comecaContagem(s, q.isActive() ? q.recordCount() : 0);
    // A position of 0 or less counts as first and one at count-1 or beyond as last. With 3 rows at
    // recNo 2 the row is last, so only Primeiro and Anterior are enabled.
    aplicaConsulta(s, q.recNo() <= 0, q.recNo() >= s.Quantidade - 1);
    aplicaDireitos(s);
}

void ContaRegistros(TStatus &s, int quantidade, bool primeira, bool ultima)
{
    comecaContagem(s, quantidade);
    aplicaConsulta(s, primeira, ultima);
    aplicaDireitos(s);
}

bool EditaRegistro(Table &t, const QString &mensagem, int tentativas)
{
    // Any other StoreError is swallowed and the edit retried at once without a pause; other
    // exception types propagate. With tentativas 0 or less no edit is tried and the busy message
    // shows straight away.
    for (int i = 1; i <= tentativas; ++i) {
        try {
            t.edit();
            return true;
        } catch (const StoreError &e) {
            // A row that is gone will not come back: no point in trying again.
            if (removido(e)) {
                dialogos().erro(msg::Removido);
                return false;
            }
        }
    }
    dialogos().informacao(mensagem.isEmpty() ? msg::EmUso : mensagem);
    return false;
}

bool ChecaAlteracao(Table &t, const QString &artigo, const QString &nome)
{
    // A closed opening fails silently, with no message.
    if (!t.isActive())
        return false;
    try {
        sonda(t);
        return true;
    } catch (const StoreError &e) {
        if (e.condition() == Condition::RecordLocked) {
            dialogos().erro(msg::EmUso);
            return false;
        }
        if (removido(e)) {
            const QString fim = terminacao(artigo);
            dialogos().erro(QStringLiteral("%1 %2 não poderá ser alterad%3 porque foi \rremovid%4 por outro usuário do "
                                           "sistema. ")
                                .arg(artigo, nome, fim, fim));
            return false;
        }
        // Any other condition lets the alteration go on, since it shows neither a lock nor a
        // removal.
        return true;
    }
}

// Only a lock stops a removal; a row already removed elsewhere, or any other error, passes. The
// article and name are unused.
bool ChecaRemocao(Table &t, const QString &, const QString &)
{
    if (!t.isActive())
        return false;
    try {
        sonda(t);
        return true;
    } catch (const StoreError &e) {
        if (e.condition() == Condition::RecordLocked) {
            dialogos().erro(msg::EmUso);
            return false;
        }
        return true;
    }
}

bool ChecaReferencia(Table &t, const QString &artigo, const QString &nome)
{
    if (!t.isActive())
        return false;
    try {
        sonda(t);
        return true;
    } catch (const StoreError &e) {
        // Held by someone else means it is still there.
        if (e.condition() == Condition::RecordLocked)
            return true;
        // Any condition other than a lock, including unrelated failures, is reported as a probable
        // removal.
        const QString fim = terminacao(artigo);
        // The name appears twice: artigo "O" and nome "cliente" give "O cliente provavelmente foi
        // removido ... Informe novo cliente ...".
        dialogos().erro(QStringLiteral("%1 %2 provavelmente foi removid%3 por outro usuário do sistema. Informe nov%4 %5 "
                                       "para poder gravar as informações.")
                            .arg(artigo, nome, fim, fim, nome));
        return false;
    }
}

bool ValorUnico(Table &tabela, const QString &coluna, const QString &valor, const QString &msgDuplicado,
                const QString &msgVazio, double identificador, const QString &colunaId)
{
    // A value of blanks only trims to empty and gets the empty message, before any search.
    const QString texto = valor.trimmed();
    if (texto.isEmpty()) {
        dialogos().erro(msgVazio);
        return false;
    }
    // Every row holding the value is looked at, through a fresh opening that
    // sees what other workstations posted, so a duplicate already stored
    // beside the row being saved is still caught. The order may fold letter
    // case; the match itself is exact.
    const store::TableDef &def = tabela.def();
    // The message names the missing column, coluna when both are missing.
    if (!def.column(coluna) || !def.column(colunaId))
        throw StoreError(Condition::Other, QStringLiteral("Campo %1 não existe na tabela %2.")
                                               .arg(def.column(coluna) ? colunaId : coluna, def.name));
    Table busca(tabela.database(), tabela.tableName());
    busca.setIndexFields({coluna});
    // The range bounds both ends of the index on the trimmed value, so only rows at that key are
    // walked.
    busca.setRange({texto}, {texto});
    for (busca.open(); !busca.eof(); busca.next()) {
        // Rows the range returns that differ from the value, such as by letter case only, are
        // skipped.
        if (busca.asString(coluna) != texto)
            continue;
        // The row being saved, matched by its identifier, is skipped; a matching row with a null
        // or different identifier is a duplicate.
        if (busca.isNull(colunaId) || busca.asFloat(colunaId) != identificador) {
            dialogos().erro(msgDuplicado);
            return false;
        }
    }
    return true;
}

bool ChaveUnica(Table &tabela, const QStringList &colunasIndice, const QString &msgDuplicado, double identificador,
                const QString &valor, const QString &msgVazio)
{
    const QString texto = valor.trimmed();
    // With an empty msgVazio an empty text goes on to be searched like any other.
    if (texto.isEmpty() && !msgVazio.isEmpty()) {
        dialogos().erro(msgVazio);
        return false;
    }
    Table busca(tabela.database(), tabela.tableName());
    busca.setIndexFields(colunasIndice);
    busca.open();
    // Only one value is searched, so it matches the first of the index columns; not found means
    // unique.
    if (!busca.findKey({texto}))
        return true;
    // The found row is told apart by the definition's first column, not by the index columns. With
    // identificador -1 any found row is a duplicate; with 7, a found row whose first column is 7
    // passes.
    const QString primeira = busca.def().columns.first().name;
    const bool duplicado = identificador == -1 || busca.asFloat(primeira) != identificador;
    if (duplicado)
        dialogos().erro(msgDuplicado);
    return !duplicado;
}

void MostraAvisos()
{
    // Without a data module there is nothing to show.
    if (!Dados)
        return;
    // Each queued warning gets its own error box, in list order.
    for (const QString &aviso : Dados->TomaAvisos())
        dialogos().erro(aviso);
}

bool SoBrancos(const QString &texto)
{
    // An empty text has no non-space character, so it counts as blank.
    for (const QChar c : texto)
        if (!c.isSpace())
            return false;
    return true;
}

bool FiltraTeclaNumero(const QString &texto, QChar &tecla)
{
    const bool digito = tecla >= QLatin1Char('0') && tecla <= QLatin1Char('9');
    if (digito || tecla == QChar(0x08))
        return true;
    // A comma passes only while the text has none, so "12,5" refuses a second one.
    if (tecla == QLatin1Char(',') && !texto.contains(QLatin1Char(',')))
        return true;
    // A refused key is set to a null QChar.
    tecla = QChar();
    return false;
}

QString ResumoDescricao(const QString &texto)
{
    // Cuts to 240 UTF-16 units first; replacing tabs and line breaks one-for-one with spaces keeps
    // that length.
    QString resumo = texto.left(240);
    for (QChar &c : resumo)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    return resumo;
}

} // namespace tvx
