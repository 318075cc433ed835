/*
 * Does the database work behind the index screens and builds their audit texts. ProximoSeqIndice
 * issues numbers from the ProxIndice counter under its row lock. IndicePadrao and IndiceEmUso are
 * read-only checks. RemoveIndice deletes the IndiceD or IndiceM figures (chosen by the index's
 * Diario flag) and then the Indice row. LeAnoFigura, LeCorrecao and FiguraEmBranco turn grid input
 * into what gets stored.
 */
#include "finance/indices/indices.h"

#include "data/dados.h"
#include "store/query.h"
#include "store/table.h"
#include "ui/formato.h"

#include <QThread>
#include <cmath>

namespace tvx {

using store::Condition;
using store::StoreError;
using store::Table;

namespace {

const QString kSeqIndice = QStringLiteral("SeqIndice");
const QString kProxInd = QStringLiteral("ProxInd");
const QString kAno = QStringLiteral("Ano");
const QString kMes = QStringLiteral("Mes");
const QString kData = QStringLiteral("Data");
const QString kCorrecao = QStringLiteral("Correcao");

// Audit rows are skipped while Dados is null.
void gravaLog(int codigo, const QString &texto)
{
    if (Dados)
        Dados->GravaLog(codigo, texto);
}

// LIMIT 1 stops at the first reference, since only whether any row came back matters.
bool existe(store::Database &db, const QString &tabela, double seqIndice)
{
    store::Query q(db, QStringLiteral("SELECT 1 AS achou FROM %1 WHERE SeqIndice = :Seq LIMIT 1").arg(tabela));
    q.setParam(QStringLiteral("Seq"), seqIndice);
    q.open();
    return !q.isEmpty();
}

} // namespace

double ProximoSeqIndice(store::Database &db)
{
    Table contador(db, QStringLiteral("ProxIndice"));
    contador.open();
    if (contador.isEmpty()) {
        // The single row went missing: start it again.
        contador.insert();
        contador.setValue(QStringLiteral("Seq"), 1);
        try {
            contador.post();
        } catch (const StoreError &e) {
            // A key violation means another workstation created the row first. The insert is
            // dropped and the opening reread, so the edit below works on that row.
            if (e.condition() != Condition::KeyViolation)
                throw;
            contador.cancel();
            contador.refresh();
        }
    }
    // Another workstation issuing at the same moment holds the row briefly.
    for (int tentativa = 0;; ++tentativa) {
        try {
            contador.edit();
            break;
        } catch (const StoreError &e) {
            // Allows up to 50 retries after the first try, sleeping 10 to 29 ms (10 + tentativa %
            // 20) between them. Any other error, or the 51st failure, propagates.
            if (e.condition() != Condition::RecordLocked || tentativa >= 50)
                throw;
            QThread::msleep(10 + tentativa % 20);
        }
    }
    const double atual = contador.asFloat(kProxInd);
    // A stored value below 1 issues 1 and stores 2. A fraction is dropped: 7.4 issues 7 and stores
    // 8.
    const double seq = atual < 1 ? 1 : std::floor(atual);
    contador.setValue(kProxInd, seq + 1);
    contador.post();
    contador.flush();
    return seq;
}

bool IndicePadrao(store::Database &db, double seqIndice)
{
    store::Query q(db, QStringLiteral("SELECT IndiceDefault FROM Config"));
    for (q.open(); !q.eof(); q.next())
        if (!q.isNull(QStringLiteral("IndiceDefault")) && q.asFloat(QStringLiteral("IndiceDefault")) == seqIndice)
            return true;
    return false;
}

QString IndiceEmUso(store::Database &db, double seqIndice)
{
    // Processes are checked first, so when both tables refer to the index, the process message is
    // the one returned.
    if (existe(db, QStringLiteral("Processo"), seqIndice))
        return QStringLiteral("O índice não poderá ser removido.\rExiste(m) processo(s) utilizando este índice.");
    if (existe(db, QStringLiteral("Lancamen"), seqIndice))
        return QStringLiteral("O índice não poderá ser removido.\rÍndice utilizado em Conta Corrente.");
    return {};
}

int RemoveIndice(store::Database &db, double seqIndice)
{
    Table indice(db, QStringLiteral("Indice"));
    indice.open();
    if (!indice.findKey({seqIndice}))
        throw StoreError(Condition::RecordDeleted, QStringLiteral("Registro foi excluído por outro usuário."));
    const QString descricao = indice.asString(QStringLiteral("Descricao"));
    // Only the text "S" marks a daily index; any other value selects the monthly figures.
    const bool diario = indice.asString(QStringLiteral("Diario")) == QLatin1String("S");

    // The figures and the row go together or not at all: an index without
    // its row would leave figures nobody can see or remove.
    store::Transaction tx(db);
    Table figura(db, diario ? QStringLiteral("IndiceD") : QStringLiteral("IndiceM"));
    figura.setRange({seqIndice}, {seqIndice});
    figura.open();
    int removidas = 0;
    // The loop advances by removing rather than by next() and ends when the range is empty. The
    // audit text is read before remove(), while the figure is still current.
    for (figura.first(); !figura.isEmpty();) {
        const QString texto = diario ? TextoLogFiguraDiaria(descricao, figura.asDate(kData))
                                     : TextoLogFiguraMensal(descricao, figura.asInteger(kAno), figura.asInteger(kMes));
        figura.remove();
        gravaLog(3, texto);
        ++removidas;
    }
    indice.remove();
    gravaLog(3, TextoLogIndice(diario, descricao));
    tx.commit();
    // Flushing happens only after the commit has succeeded.
    figura.flush();
    indice.flush();
    return removidas;
}

QString TituloIndice(bool diario)
{
    return diario ? QStringLiteral("Índice Financeiro Diário") : QStringLiteral("Índice Financeiro Mensal");
}

QString TextoLogIndice(bool diario, const QString &descricao)
{
    return TituloIndice(diario) + QStringLiteral(" - ") + descricao;
}

QString TextoLogFiguraMensal(const QString &descricao, int ano, int mes)
{
    // The month is zero-padded and the year cut to two digits, kept non-negative. For example,
    // descricao X, ano 2024, mes 3 gives "Correção de Índice Mensal - X- 03/24".
    return QStringLiteral("Correção de Índice Mensal - %1- %2/%3")
        .arg(descricao)
        .arg(mes, 2, 10, QLatin1Char('0'))
        .arg(((ano % 100) + 100) % 100, 2, 10, QLatin1Char('0'));
}

QString TextoLogFiguraDiaria(const QString &descricao, const QDate &data)
{
    return QStringLiteral("Correção de Índice Diário - %1- %2").arg(descricao, data.toString(QStringLiteral("dd/MM/yy")));
}

std::optional<int> LeAnoFigura(const QString &texto, int anoAtual)
{
    bool ok = false;
    const int ano = texto.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    // Years 0 to 999 take the century of anoAtual: 98 gives 1998 with anoAtual 1999 and 2098 with
    // 2024, and 5 gives 2005. Negative and four-digit numbers pass through unchanged.
    if (ano >= 0 && ano < 1000)
        return ano + (anoAtual >= 2000 ? 2000 : 1900);
    return ano;
}

LeituraCorrecao LeCorrecao(const QString &texto, double &valor)
{
    if (texto.trimmed().isEmpty())
        return LeituraCorrecao::Vazio;
    bool ok = false;
    const double v = LeValor(texto, &ok);
    // Zero is accepted. Negative, infinite or NaN values, and text LeValor cannot read, are
    // refused without touching valor.
    if (!ok || v < 0 || !std::isfinite(v))
        return LeituraCorrecao::Recusada;
    valor = v;
    return LeituraCorrecao::Valor;
}

bool FiguraEmBranco(const Table &figura, bool diario)
{
    // A null figure and a figure of 0 both count as no figure.
    const bool semFigura = figura.isNull(kCorrecao) || figura.asFloat(kCorrecao) == 0;
    if (diario)
        return figura.isNull(kData) && semFigura;
    return figura.isNull(kAno) && figura.isNull(kMes) && semFigura;
}

} // namespace tvx
