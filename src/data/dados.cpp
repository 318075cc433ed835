/*
 * Holds the program's shared data module: the openings of processes, their client rows, persons
 * and the diary, plus the audit trail, identifier counters and monetary correction. The
 * constructor wires table events. Saving a process logs it and rewrites the copies its client rows
 * hold. Removing a process takes its attachment and client rows with it. Saving or removing a
 * diary entry keeps reminders, day marks and the progress list in step. Handlers pass state
 * through members (AcaoLog, CabecaGravada, UsuarioAntigo, DataAntiga, the Apagado values) set in
 * earlier events and read once the post or removal completes, so they rely on that event order.
 */
#include "data/dados.h"

#include "data/correcao.h"
#include "data/registro.h"
#include "data/relogio.h"
#include "data/sessao.h"
#include "store/locks.h"
#include "store/query.h"

#include <cmath>

namespace tvx {

using store::Condition;
using store::Query;
using store::StoreError;

// The program-wide instance. The destructor clears it only while it still points at the instance
// being destroyed.
TDados *Dados = nullptr;

namespace {

// The Cabeca value that marks the client row NomeClientes names first. Unmarked rows hold a single
// space.
const QString kCabeca = QStringLiteral("ü");

// Types 0 to 2 are diary annotations, which get reminders and day marks. A new entry takes type 3,
// and type 4 counts only for day marks.
bool anotacaoDeAgenda(int tipo)
{
    return tipo >= 0 && tipo <= 2;
}

// What the audit trail names when a bookkeeping step fails.
const QString kLembrete = QStringLiteral("Lembrete da Agenda");
const QString kDiaAgenda = QStringLiteral("Dia da Agenda");
const QString kListaAndamentos = QStringLiteral("Lista de Andamentos");

// Every change of the day marks waits for the others: the mark of a day
// exists exactly when an annotation of that day does, whatever two
// workstations save or remove at the same moment.
const QString kMarcasDaAgenda = QStringLiteral("DataAgenda");

} // namespace

// Both Processo openings carry the calculated Corrigido. tblprocaux follows tblprocesso by
// SeqProcesso, so it holds the client rows of the current process.
TDados::TDados(Database &db) : m_db(db), m_configuracao(std::make_unique<TConfiguracao>(db))
{
    tblprocesso = std::make_unique<Table>(db, QStringLiteral("Processo"));
    tblProcessoP = std::make_unique<Table>(db, QStringLiteral("Processo"));
    tblprocaux = std::make_unique<Table>(db, QStringLiteral("ProcAux"));
    Tbl2ProcAux = std::make_unique<Table>(db, QStringLiteral("ProcAux"));
    tblpessoa = std::make_unique<Table>(db, QStringLiteral("Pessoa"));
    Tbl2Agenda = std::make_unique<Table>(db, QStringLiteral("Agenda"));

    for (Table *p : {tblprocesso.get(), tblProcessoP.get()}) {
        p->addCalculatedField(QStringLiteral("Corrigido"), store::ColType::Currency);
        // Recomputed for each row: the cause value corrected from the distribution date to today
        // by the process's index. A null index leaves the value as it is.
        p->onCalcFields = [this](Table &t) {
            t.setValue(QStringLiteral("Corrigido"), Corrigido(t.asDate(QStringLiteral("Distribuida")),
                                                              t.asFloat(QStringLiteral("ValorCausa")),
                                                              t.value(QStringLiteral("SeqIndice"))));
        };
    }
    tblprocaux->addLookupField(QStringLiteral("Nome"), QStringLiteral("SeqPessoa"), QStringLiteral("Pessoa"),
                               QStringLiteral("SeqPessoa"), QStringLiteral("Nome"));
    tblprocaux->setMaster(tblprocesso.get(), {QStringLiteral("SeqProcesso")});
    ligaEventosProcesso();
    ligaEventosAgenda();
}

TDados::~TDados()
{
    if (Dados == this)
        Dados = nullptr;
}

// ---- audit trail -------------------------------------------------------------

QString TDados::DescricaoLog(int codigo, const QString &texto)
{
    // Codes 4 and 5 ignore the text, and a code outside 1 to 6 logs the text alone.
    switch (codigo) {
    case 1: return QStringLiteral("Adicionou - ") + texto;
    case 2: return QStringLiteral("Alterou - ") + texto;
    case 3: return QStringLiteral("Removeu - ") + texto;
    case 4: return QStringLiteral("Entrada no Sistema");
    case 5: return QStringLiteral("Saída do Sistema");
    case 6: return QStringLiteral("Erro Operacional - ") + texto;
    default: return texto;
    }
}

// The audit column holds 255 characters: a longer text is cut where the
// reader sees it ("…" at the end), and the cut is logged.
static QString textoDeAuditoria(const QString &descricao)
{
    constexpr int kLargura = 255;
    if (store::characterCount(descricao) <= kLargura)
        return descricao;
    qCWarning(lcDados) << "texto de auditoria com" << store::characterCount(descricao) << "caracteres encurtado para"
                       << kLargura;
    QString curto;
    // Copies UTF-16 units until 254 characters are held, keeping the 255th place for the ellipsis.
    for (qsizetype i = 0; i < descricao.size() && store::characterCount(curto) < kLargura - 1; ++i)
        curto += descricao.at(i);
    // A high surrogate whose low half was not copied would store half a character, so it is
    // dropped.
    if (!curto.isEmpty() && curto.back().isHighSurrogate())
        curto.chop(1);
    return curto + QChar(0x2026);
}

// A value for a column as a post would store it: canonical, within the
// column's width, in the engine's form. The bookkeeping writes its rows with
// single statements rather than openings (prepared once per connection; none
// of these tables has a sort-key column), so the checks a post makes are here.
QVariant TDados::valorDaColuna(const QString &tabela, const QString &coluna, const QVariant &valor) const
{
    const store::ColumnDef &c = *m_db.tableDef(tabela).column(coluna);
    const QVariant v = store::normalizeValue(c, valor);
    // Only text columns with a positive width are checked. A value that is too wide throws rather
    // than being cut.
    if (c.type == store::ColType::Text && c.width > 0 && store::characterCount(v.toString()) > c.width)
        throw StoreError(Condition::Other,
                         QStringLiteral("O campo %1 aceita no máximo %2 caracteres.").arg(c.name).arg(c.width));
    return store::toStorage(m_db.engine(), c.type, v);
}

void TDados::GravaLog(int codigo, const QString &texto)
{
    // With auditing off only code 6, an operational error, is still written, so a failed
    // bookkeeping step is recorded either way.
    if (!Sessao->Auditoria && codigo != 6)
        return;
    const QString t = QStringLiteral("LogTrans");
    m_db.execute(QStringLiteral("INSERT INTO LogTrans (Nome, Data, Hora, Transacao, TipoTrans) VALUES (?, ?, ?, ?, ?)"),
              {valorDaColuna(t, QStringLiteral("Nome"), Sessao->NomeUsuario),
               valorDaColuna(t, QStringLiteral("Data"), Relogio::hoje()),
               valorDaColuna(t, QStringLiteral("Hora"), Relogio::agora()),
               valorDaColuna(t, QStringLiteral("Transacao"), textoDeAuditoria(DescricaoLog(codigo, texto))),
               valorDaColuna(t, QStringLiteral("TipoTrans"), codigo)});
}

// ---- identifiers -------------------------------------------------------------

// One statement adds 1 to the counter and gives the new value: the engine
// holds the counter's row until the statement (or the transaction around it)
// ends, so two workstations issuing at once are served one after the other
// and never get the same number.
double TDados::proximoId(const QString &tabela, const QString &dados, const QString &chave)
{
    // Takes the integer part of the counter, by floor on PostgreSQL and by a cast on the other
    // engine.
    const QString inteiro =
        m_db.engine() == store::Engine::PostgreSQL ? QStringLiteral("floor(NextID)") : QStringLiteral("CAST(NextID AS INTEGER)");
    // Example: a NextID of null or 0 becomes 1, and a NextID of 41 becomes 42, with 42 returned.
    // Only the row of lowest Seq is used.
    const QString soma = QStringLiteral("UPDATE %1 SET NextID = CASE WHEN NextID IS NULL OR NextID <= 0 THEN 1 ELSE %2 + 1 END "
                                        "WHERE Seq = (SELECT MIN(Seq) FROM %1) RETURNING NextID")
                             .arg(tabela, inteiro);
    for (int tentativa = 0;; ++tentativa) {
        const QList<QVariantList> emitido = m_db.select(soma);
        if (!emitido.isEmpty())
            return emitido.first().value(0).toDouble();
        // A second empty answer means re-creating the row did not help, so the issue fails instead
        // of looping.
        if (tentativa > 0)
            throw StoreError(Condition::Other, QStringLiteral("Erro na geração do Código Sequencial."));
        // The single row went missing: start it again after the highest key
        // in use, so that no identifier is issued twice. Another workstation
        // re-creating it at the same moment keeps its row.
        const QList<QVariantList> maior = m_db.select(QStringLiteral("SELECT MAX(%1) FROM %2").arg(chave, dados));
        const QVariant m = maior.isEmpty() ? QVariant() : maior.first().value(0);
        // The next issue adds 1. With keys up to 57 in use, the row starts at 57 and the retry
        // issues 58. An empty table starts it at 0, so the retry issues 1.
        const double emUso = m.isNull() ? 0 : std::floor(m.toDouble());
        qCWarning(lcDados) << "contador" << tabela << "sem linha; recriado após" << emUso;
        m_db.execute(QStringLiteral("INSERT INTO %1 (Seq, NextID) VALUES (1, ?) ON CONFLICT (Seq) DO NOTHING").arg(tabela),
                     {emUso});
    }
}

double TDados::ProximoSeqProcesso()
{
    return proximoId(QStringLiteral("IDProcesso"), QStringLiteral("Processo"), QStringLiteral("SeqProcesso"));
}

double TDados::ProximoSeqPessoa()
{
    return proximoId(QStringLiteral("IDPessoa"), QStringLiteral("Pessoa"), QStringLiteral("SeqPessoa"));
}

// ---- monetary correction -------------------------------------------------------

double TDados::CorrigeValor(const QDate &dataInicial, const QDate &dataFinal, double valor, double seqIndice)
{
    return tvx::CorrigeValor(m_db, dataInicial, dataFinal, valor, seqIndice);
}

double TDados::Corrigido(const QDate &data, double valor, const QVariant &seqIndice)
{
    // An invalid or null index means no correction. Otherwise the period ends today by the program
    // clock.
    if (!seqIndice.isValid() || seqIndice.isNull())
        return valor;
    return CorrigeValor(data, Relogio::hoje(), valor, seqIndice.toDouble());
}

// ---- processes and clients -----------------------------------------------------

QString TDados::NomeClientes(double seqProcesso)
{
    Table aux(m_db, QStringLiteral("ProcAux"));
    aux.addLookupField(QStringLiteral("NomeCli"), QStringLiteral("SeqPessoa"), QStringLiteral("Pessoa"),
                       QStringLiteral("SeqPessoa"), QStringLiteral("Nome"));
    aux.open();
    // findKey with the process key alone places the opening on the first client row of that
    // process, where the walk below starts.
    if (!aux.findKey({seqProcesso}))
        return {};
    QString nome = aux.asString(QStringLiteral("NomeCli"));
    if (nome.isEmpty())
        return {};
    const bool primeiroCabeca = aux.asString(QStringLiteral("Cabeca")) == kCabeca;
    auto doProcesso = [&] { return !aux.eof() && aux.asFloat(QStringLiteral("SeqProcesso")) == seqProcesso; };
    aux.next();
    // A single client is named alone. With more, the marked client is named, or the first one when
    // none is marked, followed by e Outros. Example: client A unmarked, then client B marked,
    // gives B e Outros.
    const bool maisClientes = doProcesso();
    if (!maisClientes)
        return nome;
    if (!primeiroCabeca) {
        while (doProcesso()) {
            if (aux.asString(QStringLiteral("Cabeca")) == kCabeca) {
                nome = aux.asString(QStringLiteral("NomeCli"));
                break;
            }
            aux.next();
        }
    }
    return nome + QStringLiteral(" e Outros");
}

void TDados::AtualizaProcAux(double seqProcesso)
{
    const QString aux = QStringLiteral("ProcAux");
    const QVariant seq = valorDaColuna(aux, QStringLiteral("SeqProcesso"), seqProcesso);
    const QList<QVariantList> clientes = m_db.select(QStringLiteral("SELECT SeqPessoa FROM ProcAux WHERE SeqProcesso = ?"), {seq});
    // A process without clients has no copies to rewrite.
    if (clientes.isEmpty())
        return;
    // A client row another workstation has in edit stops the save, as
    // editing it here would.
    for (const QVariantList &cliente : clientes) {
        // The lock key of a client row is its process and person, in the text form the locks use.
        const QString chave = store::keyText(
            {store::fromStorage(store::ColType::Number, seq), store::fromStorage(store::ColType::Number, cliente.value(0))});
        if (m_db.locks().isLockedByOther(aux, chave))
            throw StoreError(Condition::RecordLocked, QStringLiteral("Registro está sendo utilizado por outro usuário."));
    }
    // One statement rewrites them all. The copies come from the process as
    // stored, read inside the save's transaction, never from a screen's copy
    // that another workstation may have made stale. On PostgreSQL the read
    // also holds the process row until the transaction ends, so that a rename
    // committing meanwhile waits for it and then rewrites the copies this
    // save adds.
    const bool pg = m_db.engine() == store::Engine::PostgreSQL && m_db.inTransaction();
    const QString nroOrd = store::sortKeyColumn(QStringLiteral("NroProcesso"));
    QString sql = QStringLiteral("UPDATE ProcAux SET NroProcesso = p.NroProcesso, %1 = p.%1, Morto = COALESCE(p.Morto, ?)")
                      .arg(nroOrd);
    QVariantList binds{valorDaColuna(aux, QStringLiteral("Morto"), false)};
    // Set only by a client save that marked its row while the process has more than one client.
    // The mark moves to that person, and every other row of the process gets a space.
    if (CabecaGravada != 0) {
        sql += QStringLiteral(", Cabeca = CASE WHEN SeqPessoa = ? THEN ? ELSE ? END");
        binds << valorDaColuna(aux, QStringLiteral("SeqPessoa"), CabecaGravada)
              << valorDaColuna(aux, QStringLiteral("Cabeca"), kCabeca) << valorDaColuna(aux, QStringLiteral("Cabeca"), QStringLiteral(" "));
    }
    sql += QStringLiteral(" FROM (SELECT NroProcesso, %1, Morto FROM Processo WHERE SeqProcesso = ?%2) p "
                          "WHERE ProcAux.SeqProcesso = ?")
               .arg(nroOrd, pg ? QStringLiteral(" FOR SHARE") : QString());
    // Bindings go in placeholder order: the Morto default, the optional mark triple, the process
    // in the subquery, then the process in the WHERE.
    binds << seq << seq;
    m_db.execute(sql, binds);
}

QString TDados::nroProcesso(double seqProcesso)
{
    Query q(m_db, QStringLiteral("SELECT NroProcesso FROM Processo WHERE SeqProcesso = :Seq"));
    q.setParam(QStringLiteral("Seq"), seqProcesso);
    q.open();
    return q.asString(QStringLiteral("NroProcesso"));
}

bool TDados::ProcessoDuplicado(const QString &nroProcesso, double seqProcesso)
{
    // Any other process with the number, whatever the letter case; also one
    // that has no client yet.
    Query q(m_db, QStringLiteral("SELECT 1 AS Achou FROM Processo WHERE tvx_lower(NroProcesso) = tvx_lower(:Nro) "
                                 "AND SeqProcesso <> :Seq"));
    // Spaces around the typed number are ignored. Stored numbers are compared as they are, apart
    // from letter case.
    q.setParam(QStringLiteral("Nro"), nroProcesso.trimmed());
    q.setParam(QStringLiteral("Seq"), seqProcesso);
    q.open();
    return !q.isEmpty();
}

bool TDados::UsadoEmProcesso(const QString &coluna, const QString &mensagem, double identificador)
{
    const store::ColumnDef *col = m_db.tableDef(QStringLiteral("Processo")).column(coluna);
    // The lookup uses the column as Processo defines it. An unknown name throws rather than being
    // reported as unused.
    if (!col)
        throw StoreError(Condition::Other, QStringLiteral("Campo %1 não existe em Processo.").arg(coluna));
    Table processos(m_db, QStringLiteral("Processo"));
    processos.open();
    // Any process holding the identifier in that column is enough: the user is warned and true is
    // returned.
    if (!processos.locate(col->name, identificador))
        return false;
    Avisa(mensagem);
    return true;
}

bool TDados::TemClientes() const
{
    // An opening not yet active counts as having none.
    return tblpessoa->isActive() && !tblpessoa->isEmpty();
}

bool TDados::TemProcessosDoCliente() const
{
    return Tbl2ProcAux->isActive() && !Tbl2ProcAux->isEmpty();
}

bool TDados::DefineValorCausa(const QString &texto)
{
    const QString t = texto.trimmed();
    // An empty entry stores 0 rather than leaving the previous value.
    if (t.isEmpty()) {
        tblprocesso->setValue(QStringLiteral("ValorCausa"), 0.0);
        return true;
    }
    bool ok = false;
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    QString semMoeda = t;
    // Example: R$ 1.234,56 loses its currency sign and non-breaking spaces and reads as 1234.56 in
    // the Brazilian form. When that form fails, the C form is tried.
    semMoeda.remove(QStringLiteral("R$")).remove(QChar(0xA0));
    double v = br.toDouble(semMoeda.trimmed(), &ok);
    if (!ok)
        v = semMoeda.trimmed().toDouble(&ok);
    // Negative amounts, infinities and NaN are refused with a warning, and nothing is stored.
    if (!ok || v < 0 || !std::isfinite(v)) {
        Avisa(QStringLiteral("Valor não permitido."));
        return false;
    }
    tblprocesso->setValue(QStringLiteral("ValorCausa"), v);
    return true;
}

void TDados::ligaEventosProcesso()
{
    Table &proc = *tblprocesso;
    // A new process takes the session's blank reference for each lookup, the default index, the
    // current user and today as its distribution date.
    proc.onNewRecord = [](Table &t) {
        t.setValue(QStringLiteral("Corrigido"), 0.0);
        t.setValue(QStringLiteral("SeqContraria"), Sessao->BrancoContraria);
        t.setValue(QStringLiteral("SeqAdvContraria"), Sessao->BrancoAdvContraria);
        t.setValue(QStringLiteral("SeqVara"), Sessao->BrancoVara);
        t.setValue(QStringLiteral("SeqAssunto"), Sessao->BrancoAssunto);
        t.setValue(QStringLiteral("SeqRito"), Sessao->BrancoRito);
        t.setValue(QStringLiteral("SeqNatureza"), Sessao->BrancoNatureza);
        t.setValue(QStringLiteral("SeqForum"), Sessao->BrancoForum);
        t.setValue(QStringLiteral("SeqArea"), Sessao->BrancoArea);
        t.setValue(QStringLiteral("SeqIndice"), Sessao->IndiceDefault);
        t.setValue(QStringLiteral("SeqUsuario"), Sessao->UsuarioAtual);
        t.setValue(QStringLiteral("Distribuida"), Relogio::hoje());
        t.setValue(QStringLiteral("Morto"), false);
        t.setValue(QStringLiteral("Autor"), true);
    };
    // AcaoLog tells afterPost whether to log an addition (1) or a change (2).
    proc.afterInsert = [this](Table &) { AcaoLog = 1; };
    proc.afterEdit = [this](Table &) {
        AcaoLog = 2;
        Table &clientes = *tblprocaux;
        if (!clientes.isActive() || clientes.isEmpty())
            return;
        try {
            // Puts the current client row in edit along with the process. When another workstation
            // holds or has removed that row, the user is warned and the process edit goes on.
            clientes.edit();
        } catch (const StoreError &e) {
            if (e.condition() == Condition::RecordDeleted || e.condition() == Condition::DeletedBeforeEdit)
                Avisa(QStringLiteral("Cliente do Processo - Registro foi excluido por outro usuário."));
            else
                Avisa(QStringLiteral("Cliente do Processo - Registro está sendo utilizado por outro usuário."));
        }
    };
    proc.afterPost = [this](Table &t) {
        t.flush();
        MensagemLog = QStringLiteral("Processo - ") + t.asString(QStringLiteral("NroProcesso"));
        GravaLog(AcaoLog, MensagemLog);
        // Cleared before the rewrite, so a process save copies the number and Morto to its client
        // rows but leaves their marks as they are.
        CabecaGravada = 0;
        AtualizaProcAux(t.asFloat(QStringLiteral("SeqProcesso")));
    };
    // What stops the removal reaches the screen as a condition with its
    // message, after the removal's transaction is undone.
    proc.beforeDelete = [this](Table &t) {
        const double seq = t.asFloat(QStringLiteral("SeqProcesso"));
        // Its own attachment row goes with it.
        Table apenso(m_db, QStringLiteral("Apenso"));
        apenso.open();
        // Only the row found at the process key is removed, and only for a positive key.
        if (seq > 0 && apenso.findKey({seq})) {
            try {
                apenso.remove();
            } catch (const StoreError &e) {
                // Rethrown with the same condition and detail, so the caller can still tell a lock
                // from other failures, with a message naming the table.
                throw StoreError(e.condition(),
                                 e.condition() == Condition::RecordLocked
                                     ? QStringLiteral("Apenso - Registro está sendo utilizado por outro usuário.")
                                     : QStringLiteral("Apenso - Erro na remoção do registro."),
                                 e.detail());
            }
        }
        // Then its client rows. A client row that cannot go stops the whole
        // removal: a process removed without them would leave them orphaned.
        Table clientes(m_db, QStringLiteral("ProcAux"));
        clientes.open();
        // Each removal lets findKey reach the next client row of the process, until none is left.
        while (clientes.findKey({seq})) {
            try {
                clientes.remove();
            } catch (const StoreError &e) {
                throw StoreError(e.condition(),
                                 e.condition() == Condition::RecordLocked
                                     ? QStringLiteral("Clientes do Processo - Registro está sendo utilizado por outro "
                                                      "usuário.")
                                     : QStringLiteral("Clientes do Processo - Erro na remoção do registro."),
                                 e.detail());
            }
        }
    };
    proc.afterDelete = [](Table &t) { t.flush(); };
    proc.beforeClose = [](Table &t) { t.flush(); };

    Table &aux = *tblprocaux;
    aux.onNewRecord = [](Table &t) { t.setValue(QStringLiteral("Morto"), false); };
    // A new client row starts unmarked. The mark comes from the screen or from AtualizaProcAux.
    aux.afterInsert = [](Table &t) { t.setValue(QStringLiteral("Cabeca"), QStringLiteral(" ")); };
    aux.beforePost = [](Table &t) {
        // A client row without a positive person and a positive process is not posted:
        // store::Abort stops the post.
        if (!(t.asFloat(QStringLiteral("SeqPessoa")) > 0 && t.asFloat(QStringLiteral("SeqProcesso")) > 0))
            throw store::Abort();
    };
    aux.afterPost = [this](Table &t) {
        t.flush();
        const double seq = t.asFloat(QStringLiteral("SeqProcesso"));
        CabecaGravada = 0;
        const QList<QVariantList> n = m_db.select(QStringLiteral("SELECT COUNT(*) FROM ProcAux WHERE SeqProcesso = ?"),
                                                  {valorDaColuna(QStringLiteral("ProcAux"), QStringLiteral("SeqProcesso"), seq)});
        // The mark is passed on only when the process has more than one client and this row
        // carries it. Example: with three clients and the second saved with the mark,
        // CabecaGravada takes its person and the other two rows get a space.
        if (n.value(0).value(0).toInt() > 1 && t.asString(QStringLiteral("Cabeca")) == kCabeca)
            CabecaGravada = t.asFloat(QStringLiteral("SeqPessoa"));
        AtualizaProcAux(seq);
    };
    aux.afterCancel = [](Table &t) { t.flush(); };
    aux.afterDelete = [](Table &t) { t.flush(); };
    aux.beforeClose = [](Table &t) { t.flush(); };
}

// ---- progress entries and the diary ------------------------------------------

void TDados::ligaEventosAgenda()
{
    Table &ag = *Tbl2Agenda;
    ag.onNewRecord = [](Table &t) {
        // New entries are type 3, which is not an annotation, with the blank procedure and every
        // notice flag off.
        t.setValue(QStringLiteral("Tipo"), 3);
        t.setValue(QStringLiteral("SeqProcedi"), Sessao->BrancoProcedimento);
        for (const char *c : {"AvisarAntes", "ControlarExecucao", "JaExecutou", "JaAvisouAntes", "JaAvisouExecucao"})
            t.setValue(QString::fromLatin1(c), false);
    };
    // A new entry has no previous user, and afterPost compares the saved user against this.
    ag.beforeInsert = [this](Table &) { UsuarioAntigo = 0; };
    ag.afterInsert = [this](Table &) {
        AcaoLog = 1;
        // Today for an insert. afterPost passes it on, but the old date is unmarked only after an
        // edit.
        DataAntiga = Relogio::hoje();
    };
    ag.beforeEdit = [this](Table &t) {
        // Kept from before the change, so afterPost can clear the previous user's day when the
        // entry changes hands.
        UsuarioAntigo = t.asInteger(QStringLiteral("SeqUsuario"));
        DataAntigaUsuario = t.asDate(QStringLiteral("DataPautaPessoal"));
    };
    ag.afterEdit = [this](Table &t) {
        AcaoLog = 2;
        // The date the entry had when the edit began, compared with the saved date to unmark a day
        // left empty.
        DataAntiga = t.asDate(QStringLiteral("DataPautaPessoal"));
    };
    ag.afterPost = [this](Table &t) {
        t.flush();
        MensagemLog = QStringLiteral("Andamento - Processo ") + nroProcesso(t.asFloat(QStringLiteral("SeqProcesso")));
        GravaLog(AcaoLog, MensagemLog);
        const int tipo = t.asInteger(QStringLiteral("Tipo"));
        const int usuario = t.asInteger(QStringLiteral("SeqUsuario"));
        const QDate data = t.asDate(QStringLiteral("DataPautaPessoal"));
        if (anotacaoDeAgenda(tipo)) {
            // For each annotation: its reminder row, the user's day and the everyone day (user 0),
            // then the old date when the entry moved and the old user's day when the user changed.
            AtualizaUsuAge(t);
            AtualizaDataAgenda(tipo, AcaoLog == 2, DataAntiga, data, usuario);
            AtualizaDataAgenda(tipo, AcaoLog == 2, DataAntiga, data, 0);
            if (usuario != UsuarioAntigo)
                LimpaDataAgenda(DataAntigaUsuario, UsuarioAntigo);
        }
        // The list row is replaced in one step: a failure keeps the one there.
        const double seqAgenda = t.asFloat(QStringLiteral("SeqAgenda"));
        passoDerivado(kListaAndamentos, [&] {
            apagaProcAnd(seqAgenda);
            gravaProcAnd(tipo, t.asDate(QStringLiteral("DataAndam")), seqAgenda, t.asFloat(QStringLiteral("SeqProcesso")));
        });
    };
    ag.beforeDelete = [this](Table &t) {
        // Read before the row goes, because afterDelete has only these to find the reminder, the
        // day marks and the list row. A null type counts as 3, which is not an annotation.
        ApagadoUsuario = t.asInteger(QStringLiteral("SeqUsuario"));
        ApagadoData = t.asDate(QStringLiteral("DataPautaPessoal"));
        ApagadoSeqAgenda = t.asInteger(QStringLiteral("SeqAgenda"));
        ApagadoTipo = t.isNull(QStringLiteral("Tipo")) ? 3 : t.asInteger(QStringLiteral("Tipo"));
    };
    ag.afterDelete = [this](Table &t) {
        t.flush();
        // Unmarking checks the diary after the removal, so the removed entry no longer keeps its
        // day marked.
        if (anotacaoDeAgenda(ApagadoTipo)) {
            LimpaDataAgenda(ApagadoData, ApagadoUsuario);
            LimpaDataAgenda(ApagadoData, 0);
            RemoveUsuAge(ApagadoSeqAgenda);
        }
        // The list row goes for any type, in its own step.
        ApagaProcAnd(ApagadoSeqAgenda);
    };
    ag.afterCancel = [](Table &t) { t.flush(); };
}

void TDados::passoDerivado(const QString &oque, const std::function<void()> &passo)
{
    // Each step runs under its own transaction. A StoreError is logged as a warning and as audit
    // code 6 and is not rethrown, so the save the step follows stands. Other exceptions pass
    // through.
    try {
        store::Transaction pontoDeSalvamento(m_db);
        passo();
        pontoDeSalvamento.commit();
    } catch (const StoreError &e) {
        qCWarning(lcDados).noquote() << oque << "- falha" << e.code() << "desfeita sem desfazer a gravação";
        GravaLog(6, oque + QStringLiteral(" - ") + e.message());
    }
}

void TDados::AtualizaUsuAge(Table &agenda)
{
    // An entry with no user gets no reminder work at all, and any reminder row already there is
    // left as it is.
    if (agenda.isNull(QStringLiteral("SeqUsuario")))
        return;
    const bool controlar = agenda.asBoolean(QStringLiteral("ControlarExecucao"));
    const bool executou = agenda.asBoolean(QStringLiteral("JaExecutou"));
    // Pending while an execution notice is due (controlled, not yet given, not executed), or while
    // an advance notice is due unless the entry is controlled and already executed. Example:
    // advance notice asked and not given, controlled and executed: not pending, so the reminder
    // row is removed.
    const bool pendente =
        (controlar && !agenda.asBoolean(QStringLiteral("JaAvisouExecucao")) && !executou)
        || (agenda.asBoolean(QStringLiteral("AvisarAntes")) && !agenda.asBoolean(QStringLiteral("JaAvisouAntes"))
            && (!controlar || !executou));
    const int seqAgenda = agenda.asInteger(QStringLiteral("SeqAgenda"));
    passoDerivado(kLembrete, [&] {
        if (!pendente) {
            m_db.execute(QStringLiteral("DELETE FROM UsuAge WHERE SeqAge = ?"), {seqAgenda});
            return;
        }
        auto valor = [&](const char *coluna, const char *daAgenda) {
            return valorDaColuna(QStringLiteral("UsuAge"), QString::fromLatin1(coluna),
                                 agenda.value(QString::fromLatin1(daAgenda)));
        };
        const QVariantList valores = {valor("SeqUsuario", "SeqUsuario"), valor("Data", "DataPautaPessoal"),
                                      valor("Hora", "HoraPautaPessoal"), seqAgenda};
        // One reminder row per annotation: the one there takes the new moment.
        if (m_db.execute(QStringLiteral("UPDATE UsuAge SET SeqUsuario = ?, Data = ?, Hora = ? WHERE SeqAge = ?"), valores)
            == 0)
            m_db.execute(QStringLiteral("INSERT INTO UsuAge (SeqUsuario, Data, Hora, SeqAge) VALUES (?, ?, ?, ?)"), valores);
    });
}

// Marks the day; a mark already there is kept as it is.
void TDados::marcaDia(int usuario, const QDate &data)
{
    if (!data.isValid())
        return; // an annotation without a date is on no day
    // Same key as in desmarcaDiaVazio, so marking and unmarking of days never interleave.
    m_db.serializeTransaction(kMarcasDaAgenda);
    m_db.execute(QStringLiteral("INSERT INTO DataAgenda (SeqUsuario, Data) VALUES (?, ?) "
                             "ON CONFLICT (SeqUsuario, Data) DO NOTHING"),
              {usuario, store::toStorage(m_db.engine(), store::ColType::Date, data)});
}

// Unmarks the day unless the user's diary (user 0: anyone's) still holds an
// annotation of type 0, 1, 2 or 4 on it.
void TDados::desmarcaDiaVazio(int usuario, const QDate &data)
{
    if (!data.isValid())
        return;
    m_db.serializeTransaction(kMarcasDaAgenda);
    // The date in the engine's stored form, so the comparisons match rows written by marcaDia.
    const QVariant dia = store::toStorage(m_db.engine(), store::ColType::Date, data);
    // A user's mark checks that user's entries only. The everyone mark (user 0) stays while any
    // user has an entry of those types that day.
    if (usuario != 0)
        m_db.execute(QStringLiteral("DELETE FROM DataAgenda WHERE SeqUsuario = ? AND Data = ? AND NOT EXISTS "
                                 "(SELECT 1 FROM Agenda WHERE SeqUsuario = ? AND DataPautaPessoal = ? "
                                 "AND (Tipo < 3 OR Tipo = 4))"),
                  {usuario, dia, usuario, dia});
    else
        m_db.execute(QStringLiteral("DELETE FROM DataAgenda WHERE SeqUsuario = 0 AND Data = ? AND NOT EXISTS "
                                 "(SELECT 1 FROM Agenda WHERE DataPautaPessoal = ? AND (Tipo < 3 OR Tipo = 4))"),
                  {dia, dia});
}

void TDados::AtualizaDataAgenda(int tipo, bool alterando, const QDate &dataAntiga, const QDate &dataNova, int usuario)
{
    // Types 0 to 2 and 4 take day marks, and any other type leaves the marks untouched.
    if (!(anotacaoDeAgenda(tipo) || tipo == 4))
        return;
    passoDerivado(kDiaAgenda, [&] { marcaDia(usuario, dataNova); });
    // Marking and unmarking are separate steps, so a failed unmark does not undo the new mark. An
    // unchanged date is not unmarked, since the entry still holds it.
    if (alterando && dataNova != dataAntiga)
        passoDerivado(kDiaAgenda, [&] { desmarcaDiaVazio(usuario, dataAntiga); });
}

void TDados::LimpaDataAgenda(const QDate &data, int usuario)
{
    if (!data.isValid())
        return; // no day to unmark (an entry that had no annotation)
    passoDerivado(kDiaAgenda, [&] { desmarcaDiaVazio(usuario, data); });
}

void TDados::RemoveUsuAge(int seqAgenda)
{
    passoDerivado(kLembrete, [&] { m_db.execute(QStringLiteral("DELETE FROM UsuAge WHERE SeqAge = ?"), {seqAgenda}); });
}

void TDados::gravaProcAnd(int tipo, const QDate &data, double seqAgenda, double seqProcesso)
{
    const QString t = QStringLiteral("ProcAnd");
    // Identifiers lose any fraction. Gerou is Sim for an annotation and Não for any other type.
    m_db.execute(QStringLiteral("INSERT INTO ProcAnd (SeqProcesso, SeqAge, Data, Gerou) VALUES (?, ?, ?, ?)"),
              {valorDaColuna(t, QStringLiteral("SeqProcesso"), std::trunc(seqProcesso)),
               valorDaColuna(t, QStringLiteral("SeqAge"), std::trunc(seqAgenda)), valorDaColuna(t, QStringLiteral("Data"), data),
               valorDaColuna(t, QStringLiteral("Gerou"), anotacaoDeAgenda(tipo) ? QStringLiteral("Sim") : QStringLiteral("Não"))});
}

void TDados::apagaProcAnd(double seqAgenda)
{
    m_db.execute(QStringLiteral("DELETE FROM ProcAnd WHERE SeqAge = ?"), {std::trunc(seqAgenda)});
}

// Each public form runs in its own step. afterPost calls the inner forms inside one step instead,
// so the removal and the insert succeed or fail together.
void TDados::GravaProcAnd(int tipo, const QDate &data, double seqAgenda, double seqProcesso)
{
    passoDerivado(kListaAndamentos, [&] { gravaProcAnd(tipo, data, seqAgenda, seqProcesso); });
}

void TDados::ApagaProcAnd(double seqAgenda)
{
    passoDerivado(kListaAndamentos, [&] { apagaProcAnd(seqAgenda); });
}

void TDados::DesligaProcAnd(double seqAgenda)
{
    passoDerivado(kListaAndamentos, [&] {
        // Keeps the list row but marks it as not generated.
        m_db.execute(QStringLiteral("UPDATE ProcAnd SET Gerou = ? WHERE SeqAge = ?"),
                  {valorDaColuna(QStringLiteral("ProcAnd"), QStringLiteral("Gerou"), QStringLiteral("Não")),
                   std::trunc(seqAgenda)});
    });
}

} // namespace tvx
