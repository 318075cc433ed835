/*
 * Removes a user and what only he owns. RemoveUsuario reads the user's name, then removeTudo runs
 * the four PassoRemocao steps in order inside one store transaction. Each step lists its keys
 * first, then removes row by row and writes an audit line. Any refusal is thrown as a FalhaPasso
 * carrying the step, the message and the audit text; it leaves the transaction scope without
 * commit, and RemoveUsuario turns it into a ResultadoRemocao. The dialog calls RemoveUsuario once
 * after it is first shown and paints one icon per step from the outcome.
 */
#include "users/usuarios/fmdelusu.h"

#include "data/dados.h"
#include "store/errors.h"
#include "store/query.h"
#include "store/table.h"
#include "ui/dialogos.h"
#include "ui/icones.h"
#include "ui/ocupado.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace tvx {

using namespace Qt::StringLiterals;
using store::Condition;
using store::Query;
using store::StoreError;
using store::Table;

namespace {

// What each step says when a row is held by another workstation or cannot
// be removed.
struct TextosPasso {
    QString emUso;
    QString falha;
};
// Indexed by PassoRemocao, so the entries must stay in the enum's order: shortcut, diary, fee,
// user.
const TextosPasso kTextos[] = {
    {u"Atalho em uso por outro usuário."_s, u"Problema na remoção de Atalho."_s},
    {u"Agenda/Pauta em uso por outro usuário."_s, u"Problema na remoção de Agenda/Pauta."_s},
    {u"Honorário em uso por outro usuário."_s, u"Problema na remoção de Honorário."_s},
    {u"Usuário em edição por outro usuário."_s, u"Problema na remoção do Usuário."_s},
};

// A step that stopped: its message and the audit text of the row it was on.
struct FalhaPasso {
    int passo;
    QString mensagem;
    QString textoLog;
};

// The keys a query lists, read whole before anything is removed, so each
// row is visited exactly once.
QList<int> chaves(store::Database &db, const QString &sql, int seqUsuario)
{
    // The user key is bound as a parameter; the first column of each row is taken as an int key.
    Query q(db, sql);
    q.setParam(u"SeqUsuario"_s, seqUsuario);
    QList<int> lista;
    for (q.open(); !q.eof(); q.next())
        lista << q.value(0).toInt();
    return lista;
}

// Removes one row by its key; a lock held elsewhere and any other refusal
// stop the step with its own text.
void removeLinha(Table &t, int chave, int passo, const QString &textoLog)
{
    try {
        // A key that no longer finds its row is treated as a deleted record, so it reports the
        // step's failure text rather than the in-use text.
        if (!t.gotoKey({chave}))
            throw StoreError(Condition::RecordDeleted, QString());
        t.remove();
    } catch (const StoreError &e) {
        const TextosPasso &txt = kTextos[passo];
        // Only a lock held elsewhere gives the "em uso" text; any other store condition gives the
        // step's failure text.
        throw FalhaPasso{passo, e.condition() == Condition::RecordLocked ? txt.emUso : txt.falha, textoLog};
    }
}

void audita(const QString &texto)
{
    // Without the data module no audit line is written, but the removal still goes on.
    if (Dados)
        Dados->GravaLog(3, texto);
}

// Indexed by the Tipo (0, 1 or 2) of the first blocking diary entry found below.
const char *const kPautaNoDiario[] = {"Usuário com Audiência na Agenda/Pauta.", "Usuário com Prazo na Agenda/Pauta.",
                                      "Usuário com Compromisso na Agenda/Pauta."};

void removeTudo(store::Database &db, int seq, const QString &nome)
{
    Table atalhos(db, u"Atalho"_s);
    atalhos.open();
    const QList<int> listaAtalhos = chaves(db, u"SELECT SeqAtalho FROM Atalho WHERE SeqUsuario = :SeqUsuario"_s, seq);
    for (int chave : listaAtalhos) {
        // The description is read before the row is removed; if the row is already gone, the text
        // is empty and removeLinha then fails the step.
        const QString texto = atalhos.gotoKey({chave}) ? u"Atalho - "_s + atalhos.asString(u"Descricao"_s) : QString();
        removeLinha(atalhos, chave, PassoAtalho, texto);
        audita(texto);
    }

    // A hearing, deadline or appointment keeps the user: the office's
    // schedule needs its owner.
    const QString textoAgenda = u"Agenda Pessoal - "_s + nome;
    {
        // Ordered by date and type, so the message names the earliest dated entry, and the lowest
        // type on a tie.
        Query pauta(db, u"SELECT Tipo FROM Agenda WHERE SeqUsuario = :SeqUsuario AND Tipo < 3 "
                        "AND DataPautaPessoal IS NOT NULL ORDER BY DataPautaPessoal, Tipo"_s);
        pauta.setParam(u"SeqUsuario"_s, seq);
        pauta.open();
        if (!pauta.eof()) {
            // qBound keeps the index inside the three messages even for a Tipo below 0.
            const int tipo = qBound(0, pauta.asInteger(u"Tipo"_s), 2);
            throw FalhaPasso{PassoAgenda, QString::fromUtf8(kPautaNoDiario[tipo]), textoAgenda};
        }
    }
    // Only what is the user's own: personal notes, not-available marks and
    // day memos outside any process. Progress entries of processes stay.
    Table agenda(db, u"Agenda"_s);
    agenda.open();
    // Only types above 3 are selected; type 3 is neither removed here nor blocking above.
    const QList<int> listaAgenda = chaves(db, u"SELECT SeqAgenda FROM Agenda WHERE SeqUsuario = :SeqUsuario "
                                              "AND Tipo > 3 AND (SeqProcesso IS NULL OR SeqProcesso = 0)"_s,
                                          seq);
    // The dates are collected so that each day is cleared once, after all its entries are gone,
    // not once per entry.
    QSet<QDate> dias;
    for (int chave : listaAgenda) {
        // A row that vanished between listing and visiting fails the whole diary step.
        if (!agenda.gotoKey({chave}))
            throw FalhaPasso{PassoAgenda, kTextos[PassoAgenda].falha, textoAgenda};
        const int tipo = agenda.asInteger(u"Tipo"_s);
        if (!agenda.isNull(u"DataPautaPessoal"_s))
            dias.insert(agenda.asDate(u"DataPautaPessoal"_s));
        removeLinha(agenda, chave, PassoAgenda, textoAgenda);
        if (Dados)
            Dados->RemoveUsuAge(chave);
        // Not-available marks and day memos are no annotations of their own.
        if (tipo == 4)
            audita(textoAgenda);
    }
    // Runs only once every entry has been removed, and still inside the transaction.
    if (Dados)
        for (const QDate &dia : std::as_const(dias))
            Dados->LimpaDataAgenda(dia, seq);

    const QString textoHonor = u"Honorário - "_s + nome;
    Table honorarios(db, u"Honora"_s);
    honorarios.open();
    // The key list is built once, before the loop starts removing rows.
    for (int chave : chaves(db, u"SELECT SeqHonorario FROM Honora WHERE SeqUsuario = :SeqUsuario"_s, seq)) {
        removeLinha(honorarios, chave, PassoHonorario, textoHonor);
        audita(textoHonor);
    }

    const QString textoUsuario = u"Usuário - "_s + nome;
    Table usuario(db, u"Usuario"_s);
    usuario.open();
    // The user row goes last, after every row that refers to him.
    removeLinha(usuario, seq, PassoUsuario, textoUsuario);
    audita(textoUsuario);
}

} // namespace

ResultadoRemocao RemoveUsuario(store::Database &db, int seq)
{
    ResultadoRemocao r;
    QString nome;
    try {
        Table usuario(db, u"Usuario"_s);
        usuario.open();
        // The key is also compared, so being positioned on any other user's row counts as not
        // found.
        if (!usuario.findKey({seq}) || usuario.asInteger(u"SeqUsuario"_s) != seq)
            return {PassoUsuario, kTextos[PassoUsuario].falha};
        nome = usuario.asString(u"Nome"_s);
    } catch (const StoreError &) {
        return {PassoUsuario, kTextos[PassoUsuario].falha};
    }

    FalhaPasso falha{-1, {}, {}};
    try {
        store::Transaction tx(db);
        removeTudo(db, seq, nome);
        tx.commit();
        // `r` is default-built with passoFalho -1, which ok() reads as success.
        return r;
    } catch (const FalhaPasso &f) {
        falha = f;
    } catch (const StoreError &) {
        // The transaction itself failed (its commit, the audit trail): the
        // user is still there.
        falha = {PassoUsuario, kTextos[PassoUsuario].falha, u"Usuário - "_s + nome};
    }
    // Written after the rollback, so the failure stays in the trail.
    if (Dados) {
        try {
            // A failure to log is swallowed so that the caller still receives the step result.
            Dados->GravaLog(6, falha.textoLog);
        } catch (const StoreError &) {
        }
    }
    return {falha.passo, falha.mensagem};
}

// ---- the dialog ------------------------------------------------------------------

TFmDelUsu::TFmDelUsu(store::Database &db, int seqUsuario, QWidget *parent)
    : Tela(parent), m_db(db), m_seq(seqUsuario)
{
    setWindowTitle(u"Remoção de Usuário"_s);
    Panel2 = new QLabel(this);
    Panel2->setObjectName(u"Panel2"_s);
    QFont negrito = Panel2->font();
    negrito.setBold(true);
    Panel2->setFont(negrito);
    try {
        Table usuario(db, u"Usuario"_s);
        usuario.open();
        if (usuario.findKey({seqUsuario}))
            Panel2->setText(u" Usuário : "_s + usuario.asString(u"Nome"_s));
    } catch (const StoreError &) {
    }

    auto *v = new QVBoxLayout(this);
    v->addWidget(Panel2);
    // Builds one step's frame: an icon label and a caption. The icon's name drops the three-letter
    // prefix, so "pnlAtalho" gives "imgAtalho". Icons are appended in call order, so an index into
    // m_imagens equals the PassoRemocao value.
    auto passo = [&](const QString &nome, const QString &texto, QWidget *&painel, QLabel *&imagem) {
        auto *f = new QFrame(this);
        f->setObjectName(nome);
        f->setFrameShape(QFrame::StyledPanel);
        auto *h = new QHBoxLayout(f);
        imagem = new QLabel(f);
        imagem->setObjectName(u"img"_s + nome.mid(3));
        h->addWidget(imagem);
        h->addWidget(new QLabel(texto, f), 1);
        painel = f;
        m_imagens << imagem;
        v->addWidget(f);
    };
    passo(u"pnlAtalho"_s, u"Atalhos do usuário"_s, pnlAtalho, imgAtalho);
    passo(u"pnlAgenda"_s, u"Agenda pessoal do usuário"_s, pnlAgenda, imgAgenda);
    passo(u"pnlHonor"_s, u"Honorários do usuário"_s, pnlHonor, imgHonor);
    passo(u"pnlUsuario"_s, u"Ficha do usuário"_s, pnlUsuario, imgUsuario);
    // Every step starts with the "not done" picture.
    for (int i = 0; i < m_imagens.size(); ++i)
        mostraPasso(i, u"CHECKOUT"_s);

    btnVoltar = new QPushButton(u"&Voltar"_s, this);
    btnVoltar->setObjectName(u"btnVoltar"_s);
    btnVoltar->setToolTip(u"Voltar para tela anterior"_s);
    DefineGlifo(btnVoltar, u"SBVOLTAR"_s);
    connect(btnVoltar, &QPushButton::clicked, this, &TFmDelUsu::btnVoltarClick);
    auto *h = new QHBoxLayout;
    h->addStretch();
    h->addWidget(btnVoltar);
    v->addLayout(h);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(u"StatusBar1"_s);
    StatusBar1->setSizeGripEnabled(false);
    lblSituacao = new QLabel(StatusBar1);
    StatusBar1->addWidget(lblSituacao, 1);
    v->addWidget(StatusBar1);
    v->setSizeConstraint(QLayout::SetMinimumSize);
    tamanhoInicial(0.3, 0.3);
}

QString TFmDelUsu::Imagem(int passo) const
{
    // Reads the glyph name that mostraPasso stored; a step outside the list gives an empty string.
    return passo >= 0 && passo < m_imagens.size() ? m_imagens.at(passo)->property("glyph").toString() : QString();
}

void TFmDelUsu::mostraPasso(int passo, const QString &glifo)
{
    QLabel *l = m_imagens.at(passo);
    // The name is kept as a property because the pixmap alone cannot tell which picture is shown.
    l->setPixmap(Icone(glifo).pixmap(24, 24));
    l->setProperty("glyph", glifo);
}

void TFmDelUsu::showEvent(QShowEvent *e)
{
    Tela::showEvent(e);
    // The window shows first, then the work starts.
    if (!m_executado && !e->spontaneous())
        QTimer::singleShot(0, this, [this] { Executa(); });
}

bool TFmDelUsu::Executa()
{
    // A later call only returns the stored outcome.
    if (m_executado)
        return m_resultado.ok();
    m_executado = true;
    // The way back is disabled while the removal runs, and done() also refuses closing until then.
    btnVoltar->setEnabled(false);
    lblSituacao->setText(u"Removendo usuário. Aguarde ..."_s);
    {
        CursorOcupado ocupado;
        m_resultado = RemoveUsuario(m_db, m_seq);
    }
    // Nothing was removed when a step failed: the steps before it are shown
    // undone, the failing one with its error.
    for (int i = 0; i < m_imagens.size(); ++i)
        mostraPasso(i, m_resultado.ok() ? u"CHECKIN"_s : i == m_resultado.passoFalho ? u"CHECKERRO"_s : u"CHECKOUT"_s);
    lblSituacao->setText(m_resultado.ok() ? u"O Usuário foi removido com sucesso. "_s
                                          : u"O Usuário não foi removido. "_s);
    btnVoltar->setEnabled(true);
    if (!m_resultado.ok())
        dialogos().erro(m_resultado.mensagem);
    return m_resultado.ok();
}

void TFmDelUsu::btnVoltarClick()
{
    accept();
}

void TFmDelUsu::done(int r)
{
    // Not before the removal has run.
    if (!m_executado && isVisible())
        return;
    Tela::done(r);
}

} // namespace tvx
