#include "data/dados.h"

#include "data/correcao.h"
#include "data/relogio.h"
#include "data/sessao.h"
#include "store/locks.h"
#include "store/query.h"

#include <QThread>
#include <cmath>

namespace tvx {

using store::Condition;
using store::Query;
using store::StoreError;

TDados *Dados = nullptr;

namespace {

const QString kCabeca = QStringLiteral("ü");

bool anotacaoDeAgenda(int tipo)
{
    return tipo >= 0 && tipo <= 2;
}

// Runs fn and swallows a store failure: the bookkeeping steps whose failure
// must not stop the save that called them.
template <typename Fn> void ignoraFalha(Table &t, Fn fn)
{
    try {
        fn();
    } catch (const StoreError &) {
        t.cancel();
    }
}

} // namespace

TDados::TDados(Database &db) : m_db(db), m_configuracao(std::make_unique<TConfiguracao>(db))
{
    tblprocesso = std::make_unique<Table>(db, QStringLiteral("Processo"));
    tblProcessoP = std::make_unique<Table>(db, QStringLiteral("Processo"));
    tblprocaux = std::make_unique<Table>(db, QStringLiteral("ProcAux"));
    Tbl2ProcAux = std::make_unique<Table>(db, QStringLiteral("ProcAux"));
    tblpessoa = std::make_unique<Table>(db, QStringLiteral("Pessoa"));
    Tbl2Agenda = std::make_unique<Table>(db, QStringLiteral("Agenda"));
    tblLogTrans = std::make_unique<Table>(db, QStringLiteral("LogTrans"));

    for (Table *p : {tblprocesso.get(), tblProcessoP.get()}) {
        p->addCalculatedField(QStringLiteral("Corrigido"), store::ColType::Currency);
        p->onCalcFields = [this](Table &t) {
            t.setValue(QStringLiteral("Corrigido"), Corrigido(t.asDate(QStringLiteral("Distribuida")),
                                                              t.asFloat(QStringLiteral("ValorCausa")),
                                                              t.value(QStringLiteral("SeqIndice"))));
        };
    }
    tblprocaux->addLookupField(QStringLiteral("Nome"), QStringLiteral("SeqPessoa"), QStringLiteral("Pessoa"),
                               QStringLiteral("SeqPessoa"), QStringLiteral("Nome"));
    tblprocaux->setMaster(tblprocesso.get(), {QStringLiteral("SeqProcesso")});
    tblLogTrans->onNewRecord = [](Table &t) {
        t.setValue(QStringLiteral("Data"), Relogio::hoje());
        t.setValue(QStringLiteral("Hora"), Relogio::agora());
    };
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

void TDados::GravaLog(int codigo, const QString &texto)
{
    if (!Sessao->Auditoria && codigo != 6)
        return;
    Table &log = *tblLogTrans;
    log.close();
    log.open();
    try {
        log.insert();
        log.setValue(QStringLiteral("Nome"), Sessao->NomeUsuario);
        log.setValue(QStringLiteral("Data"), Relogio::hoje());
        log.setValue(QStringLiteral("Hora"), Relogio::agora());
        log.setValue(QStringLiteral("Transacao"), DescricaoLog(codigo, texto).left(255));
        log.setValue(QStringLiteral("TipoTrans"), codigo);
        log.post();
    } catch (...) {
        log.cancel();
        log.close();
        throw;
    }
    log.close();
}

// ---- identifiers -------------------------------------------------------------

double TDados::proximoId(const QString &tabela)
{
    Table counter(m_db, tabela);
    counter.open();
    if (counter.isEmpty()) {
        // The single row went missing: start it again, after the highest key.
        counter.insert();
        counter.setValue(QStringLiteral("Seq"), 1);
        counter.setValue(QStringLiteral("NextID"), 0);
        try {
            counter.post();
        } catch (const StoreError &e) {
            if (e.condition() != Condition::KeyViolation)
                throw;
            counter.cancel();
            counter.refresh();
        }
    }
    // Another workstation issuing at the same moment holds the row briefly.
    for (int tentativa = 0;; ++tentativa) {
        try {
            counter.edit();
            break;
        } catch (const StoreError &e) {
            if (e.condition() != Condition::RecordLocked || tentativa >= 200)
                throw;
            QThread::msleep(10 + tentativa % 20);
        }
    }
    const double atual = counter.asFloat(QStringLiteral("NextID"));
    const double proximo = atual <= 0 ? 1 : std::floor(atual) + 1;
    counter.setValue(QStringLiteral("NextID"), proximo);
    counter.post();
    return proximo;
}

double TDados::ProximoSeqProcesso()
{
    return proximoId(QStringLiteral("IDProcesso"));
}

double TDados::ProximoSeqPessoa()
{
    return proximoId(QStringLiteral("IDPessoa"));
}

// ---- monetary correction -------------------------------------------------------

double TDados::CorrigeValor(const QDate &dataInicial, const QDate &dataFinal, double valor, double seqIndice)
{
    return tvx::CorrigeValor(m_db, dataInicial, dataFinal, valor, seqIndice);
}

double TDados::Corrigido(const QDate &data, double valor, const QVariant &seqIndice)
{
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
    if (!aux.findKey({seqProcesso}))
        return {};
    QString nome = aux.asString(QStringLiteral("NomeCli"));
    if (nome.isEmpty())
        return {};
    const bool primeiroCabeca = aux.asString(QStringLiteral("Cabeca")) == kCabeca;
    auto doProcesso = [&] { return !aux.eof() && aux.asFloat(QStringLiteral("SeqProcesso")) == seqProcesso; };
    aux.next();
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

void TDados::AtualizaProcAux(const QString &nroProcesso, bool morto, double seqProcesso)
{
    Table aux(m_db, QStringLiteral("ProcAux"));
    aux.open();
    if (!aux.findKey({seqProcesso}))
        return;
    while (!aux.eof() && aux.asFloat(QStringLiteral("SeqProcesso")) == seqProcesso) {
        try {
            aux.edit();
            aux.setValue(QStringLiteral("NroProcesso"), nroProcesso);
            aux.setValue(QStringLiteral("Morto"), morto);
            if (CabecaGravada != 0)
                aux.setValue(QStringLiteral("Cabeca"),
                             aux.asFloat(QStringLiteral("SeqPessoa")) == CabecaGravada ? kCabeca : QStringLiteral(" "));
            aux.post();
        } catch (...) {
            aux.cancel();
            throw;
        }
        aux.next();
    }
}

bool TDados::ProcessoDuplicado(const QString &nroProcesso, double seqProcesso)
{
    // Any other process with the number, whatever the letter case; also one
    // that has no client yet.
    Query q(m_db, QStringLiteral("SELECT 1 AS Achou FROM Processo WHERE tvx_lower(NroProcesso) = tvx_lower(:Nro) "
                                 "AND SeqProcesso <> :Seq"));
    q.setParam(QStringLiteral("Nro"), nroProcesso.trimmed());
    q.setParam(QStringLiteral("Seq"), seqProcesso);
    q.open();
    return !q.isEmpty();
}

bool TDados::UsadoEmProcesso(const QString &coluna, const QString &mensagem, double identificador)
{
    const store::ColumnDef *col = m_db.tableDef(QStringLiteral("Processo")).column(coluna);
    if (!col)
        throw StoreError(Condition::Other, QStringLiteral("Campo %1 não existe em Processo.").arg(coluna));
    Table processos(m_db, QStringLiteral("Processo"));
    processos.open();
    if (!processos.locate(col->name, identificador))
        return false;
    Avisa(mensagem);
    return true;
}

bool TDados::TemClientes() const
{
    return tblpessoa->isActive() && !tblpessoa->isEmpty();
}

bool TDados::TemProcessosDoCliente() const
{
    return Tbl2ProcAux->isActive() && !Tbl2ProcAux->isEmpty();
}

bool TDados::DefineValorCausa(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty()) {
        tblprocesso->setValue(QStringLiteral("ValorCausa"), 0.0);
        return true;
    }
    bool ok = false;
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    QString semMoeda = t;
    semMoeda.remove(QStringLiteral("R$")).remove(QChar(0xA0));
    double v = br.toDouble(semMoeda.trimmed(), &ok);
    if (!ok)
        v = semMoeda.trimmed().toDouble(&ok);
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
    proc.afterInsert = [this](Table &) { AcaoLog = 1; };
    proc.afterEdit = [this](Table &) {
        AcaoLog = 2;
        Table &clientes = *tblprocaux;
        if (!clientes.isActive() || clientes.isEmpty())
            return;
        try {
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
        CabecaGravada = 0;
        AtualizaProcAux(t.asString(QStringLiteral("NroProcesso")), t.asBoolean(QStringLiteral("Morto")),
                        t.asFloat(QStringLiteral("SeqProcesso")));
    };
    proc.beforeDelete = [this](Table &t) {
        const double seq = t.asFloat(QStringLiteral("SeqProcesso"));
        // Its own attachment row goes with it.
        Table apenso(m_db, QStringLiteral("Apenso"));
        apenso.open();
        if (seq > 0 && apenso.findKey({seq})) {
            try {
                apenso.remove();
            } catch (const StoreError &e) {
                Avisa(e.condition() == Condition::RecordLocked
                                    ? QStringLiteral("Apenso - Registro está sendo utilizado por outro usuário.")
                                    : QStringLiteral("Apenso - Erro na remoção do registro."));
                throw store::Abort();
            }
        }
        // Then its client rows. A client row that cannot go stops the whole
        // removal: a process removed without them would leave them orphaned.
        Table clientes(m_db, QStringLiteral("ProcAux"));
        clientes.open();
        while (clientes.findKey({seq})) {
            try {
                clientes.remove();
            } catch (const StoreError &e) {
                Avisa(e.condition() == Condition::RecordLocked
                                    ? QStringLiteral("Clientes do Processo - Registro está sendo utilizado por outro usuário.")
                                    : QStringLiteral("Clientes do Processo - Erro na remoção do registro."));
                throw store::Abort();
            }
        }
    };
    proc.afterDelete = [](Table &t) { t.flush(); };
    proc.beforeClose = [](Table &t) { t.flush(); };

    Table &aux = *tblprocaux;
    aux.onNewRecord = [](Table &t) { t.setValue(QStringLiteral("Morto"), false); };
    aux.afterInsert = [](Table &t) { t.setValue(QStringLiteral("Cabeca"), QStringLiteral(" ")); };
    aux.beforePost = [](Table &t) {
        if (!(t.asFloat(QStringLiteral("SeqPessoa")) > 0 && t.asFloat(QStringLiteral("SeqProcesso")) > 0))
            throw store::Abort();
    };
    aux.afterPost = [this](Table &t) {
        t.flush();
        const double seq = t.asFloat(QStringLiteral("SeqProcesso"));
        CabecaGravada = 0;
        Query n(m_db, QStringLiteral("SELECT COUNT(*) AS N FROM ProcAux WHERE SeqProcesso = :Seq"));
        n.setParam(QStringLiteral("Seq"), seq);
        n.open();
        if (n.asInteger(QStringLiteral("N")) > 1 && t.asString(QStringLiteral("Cabeca")) == kCabeca)
            CabecaGravada = t.asFloat(QStringLiteral("SeqPessoa"));
        Table &dono = (tblprocesso->isActive() && tblprocesso->asFloat(QStringLiteral("SeqProcesso")) == seq)
                          ? *tblprocesso
                          : *tblProcessoP;
        if (dono.isActive())
            AtualizaProcAux(dono.asString(QStringLiteral("NroProcesso")), dono.asBoolean(QStringLiteral("Morto")), seq);
        else {
            Table p(m_db, QStringLiteral("Processo"));
            p.open();
            if (p.findKey({seq}))
                AtualizaProcAux(p.asString(QStringLiteral("NroProcesso")), p.asBoolean(QStringLiteral("Morto")), seq);
        }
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
        t.setValue(QStringLiteral("Tipo"), 3);
        t.setValue(QStringLiteral("SeqProcedi"), Sessao->BrancoProcedimento);
        for (const char *c : {"AvisarAntes", "ControlarExecucao", "JaExecutou", "JaAvisouAntes", "JaAvisouExecucao"})
            t.setValue(QString::fromLatin1(c), false);
    };
    ag.beforeInsert = [this](Table &) { UsuarioAntigo = 0; };
    ag.afterInsert = [this](Table &) {
        AcaoLog = 1;
        DataAntiga = Relogio::hoje();
    };
    ag.beforeEdit = [this](Table &t) {
        UsuarioAntigo = t.asInteger(QStringLiteral("SeqUsuario"));
        DataAntigaUsuario = t.asDate(QStringLiteral("DataPautaPessoal"));
    };
    ag.afterEdit = [this](Table &t) {
        AcaoLog = 2;
        DataAntiga = t.asDate(QStringLiteral("DataPautaPessoal"));
    };
    ag.afterPost = [this](Table &t) {
        t.flush();
        const QString nro = tblProcessoP->isActive() ? tblProcessoP->asString(QStringLiteral("NroProcesso")) : QString();
        MensagemLog = QStringLiteral("Andamento - Processo ") + nro;
        GravaLog(AcaoLog, MensagemLog);
        const int tipo = t.asInteger(QStringLiteral("Tipo"));
        const int usuario = t.asInteger(QStringLiteral("SeqUsuario"));
        const QDate data = t.asDate(QStringLiteral("DataPautaPessoal"));
        if (anotacaoDeAgenda(tipo)) {
            AtualizaUsuAge(t);
            AtualizaDataAgenda(tipo, AcaoLog == 2, DataAntiga, data, usuario);
            AtualizaDataAgenda(tipo, AcaoLog == 2, DataAntiga, data, 0);
            if (usuario != UsuarioAntigo)
                LimpaDataAgenda(DataAntigaUsuario, UsuarioAntigo);
        }
        const double seqAgenda = t.asFloat(QStringLiteral("SeqAgenda"));
        ApagaProcAnd(seqAgenda);
        GravaProcAnd(tipo, t.asDate(QStringLiteral("DataAndam")), seqAgenda, t.asFloat(QStringLiteral("SeqProcesso")));
    };
    ag.beforeDelete = [this](Table &t) {
        ApagadoUsuario = t.asInteger(QStringLiteral("SeqUsuario"));
        ApagadoData = t.asDate(QStringLiteral("DataPautaPessoal"));
        ApagadoSeqAgenda = t.asInteger(QStringLiteral("SeqAgenda"));
        ApagadoTipo = t.isNull(QStringLiteral("Tipo")) ? 3 : t.asInteger(QStringLiteral("Tipo"));
    };
    ag.afterDelete = [this](Table &t) {
        t.flush();
        if (anotacaoDeAgenda(ApagadoTipo)) {
            LimpaDataAgenda(ApagadoData, ApagadoUsuario);
            LimpaDataAgenda(ApagadoData, 0);
            RemoveUsuAge(ApagadoSeqAgenda);
        }
        ApagaProcAnd(ApagadoSeqAgenda);
    };
    ag.afterCancel = [](Table &t) { t.flush(); };
}

void TDados::AtualizaUsuAge(Table &agenda)
{
    if (agenda.isNull(QStringLiteral("SeqUsuario")))
        return;
    const bool controlar = agenda.asBoolean(QStringLiteral("ControlarExecucao"));
    const bool executou = agenda.asBoolean(QStringLiteral("JaExecutou"));
    const bool pendente =
        (controlar && !agenda.asBoolean(QStringLiteral("JaAvisouExecucao")) && !executou)
        || (agenda.asBoolean(QStringLiteral("AvisarAntes")) && !agenda.asBoolean(QStringLiteral("JaAvisouAntes"))
            && (!controlar || !executou));
    Table usuAge(m_db, QStringLiteral("UsuAge"));
    usuAge.setIndexName(QStringLiteral("indAge"));
    usuAge.open();
    const int seqAgenda = agenda.asInteger(QStringLiteral("SeqAgenda"));
    auto preenche = [&] {
        usuAge.setValue(QStringLiteral("SeqUsuario"), agenda.value(QStringLiteral("SeqUsuario")));
        usuAge.setValue(QStringLiteral("SeqAge"), seqAgenda);
        usuAge.setValue(QStringLiteral("Data"), agenda.value(QStringLiteral("DataPautaPessoal")));
        usuAge.setValue(QStringLiteral("Hora"), agenda.value(QStringLiteral("HoraPautaPessoal")));
        usuAge.post();
    };
    if (usuAge.findKey({seqAgenda})) {
        if (pendente)
            ignoraFalha(usuAge, [&] {
                usuAge.edit();
                preenche();
            });
        else
            ignoraFalha(usuAge, [&] { usuAge.remove(); });
    } else if (pendente) {
        ignoraFalha(usuAge, [&] {
            usuAge.insert();
            preenche();
        });
    }
}

// Whether the user's diary (user 0: anyone's) still holds an annotation of
// type 0, 1, 2 or 4 on the day.
static bool diaComAnotacoes(Database &db, int usuario, const QDate &data)
{
    Table vista(db, QStringLiteral("Agenda"));
    vista.setFilter(QStringLiteral("(Tipo<3)or(Tipo=4)"));
    if (usuario != 0) {
        vista.setIndexName(QStringLiteral("indUsuDataTipo"));
        vista.open();
        return vista.findKey({usuario, data});
    }
    vista.setIndexName(QStringLiteral("indDataPauta"));
    vista.open();
    return vista.findKey({data});
}

void TDados::AtualizaDataAgenda(int tipo, bool alterando, const QDate &dataAntiga, const QDate &dataNova, int usuario)
{
    if (!(anotacaoDeAgenda(tipo) || tipo == 4))
        return;
    Table dias(m_db, QStringLiteral("DataAgenda"));
    dias.open();
    if (!dias.findKey({usuario, dataNova})) {
        ignoraFalha(dias, [&] {
            dias.insert();
            dias.setValue(QStringLiteral("SeqUsuario"), usuario);
            dias.setValue(QStringLiteral("Data"), dataNova);
            dias.post();
        });
    }
    if (alterando && dataNova != dataAntiga && dias.findKey({usuario, dataAntiga})
        && !diaComAnotacoes(m_db, usuario, dataAntiga))
        ignoraFalha(dias, [&] { dias.remove(); });
}

void TDados::LimpaDataAgenda(const QDate &data, int usuario)
{
    Table dias(m_db, QStringLiteral("DataAgenda"));
    dias.open();
    if (dias.findKey({usuario, data}) && !diaComAnotacoes(m_db, usuario, data))
        ignoraFalha(dias, [&] { dias.remove(); });
}

void TDados::RemoveUsuAge(int seqAgenda)
{
    Table usuAge(m_db, QStringLiteral("UsuAge"));
    usuAge.setIndexName(QStringLiteral("indAge"));
    usuAge.open();
    if (usuAge.findKey({seqAgenda}))
        ignoraFalha(usuAge, [&] { usuAge.remove(); });
}

void TDados::GravaProcAnd(int tipo, const QDate &data, double seqAgenda, double seqProcesso)
{
    Table procAnd(m_db, QStringLiteral("ProcAnd"));
    procAnd.open();
    ignoraFalha(procAnd, [&] {
        procAnd.insert();
        procAnd.setValue(QStringLiteral("SeqProcesso"), std::trunc(seqProcesso));
        procAnd.setValue(QStringLiteral("SeqAge"), std::trunc(seqAgenda));
        procAnd.setValue(QStringLiteral("Data"), data);
        procAnd.setValue(QStringLiteral("Gerou"), anotacaoDeAgenda(tipo) ? QStringLiteral("Sim") : QStringLiteral("Não"));
        procAnd.post();
    });
}

void TDados::ApagaProcAnd(double seqAgenda)
{
    Table procAnd(m_db, QStringLiteral("ProcAnd"));
    procAnd.setIndexName(QStringLiteral("indAge"));
    procAnd.open();
    if (procAnd.findKey({std::trunc(seqAgenda)}))
        ignoraFalha(procAnd, [&] { procAnd.remove(); });
}

void TDados::DesligaProcAnd(double seqAgenda)
{
    Table procAnd(m_db, QStringLiteral("ProcAnd"));
    procAnd.setIndexName(QStringLiteral("indAge"));
    procAnd.open();
    if (procAnd.findKey({std::trunc(seqAgenda)}))
        ignoraFalha(procAnd, [&] {
            procAnd.edit();
            procAnd.setValue(QStringLiteral("Gerou"), QStringLiteral("Não"));
            procAnd.post();
        });
}

} // namespace tvx
