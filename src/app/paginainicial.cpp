/*
 * Builds the start page. LeInicio reads today's items, those of the coming days and the overdue
 * followed tasks, each filtered by the user's rights, plus the count of new mail and the backup
 * reminder. TPaginaInicial shows the three lists as sections of a tree. Each row carries its
 * section number and index, so itemDe can map it back to its ItemInicio in m_dados. Atualiza
 * re-reads everything, rebuilds the tree and restores the selection; activating a row opens it
 * through a registered shortcut and then refreshes the page.
 */
#include "app/paginainicial.h"

#include "agenda/diario/anotacao.h"
#include "app/copia.h"
#include "data/dados.h"
#include "data/configuracao.h"
#include "data/relogio.h"
#include "data/sessao.h"
#include "store/database.h"
#include "store/errors.h"
#include "store/query.h"
#include "store/values.h"
#include "ui/abretela.h"
#include "ui/formato.h"
#include "users/correio/correio.h"

#include <QCheckBox>
#include <algorithm>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLoggingCategory>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tvx {

using namespace Qt::StringLiterals;
using store::ColType;
using store::fromStorage;

namespace {

Q_LOGGING_CATEGORY(lcInicio, "tarvex.app.inicio")

enum Coluna { ColData, ColHora, ColTipo, ColProcesso, ColUsuario, ColTexto, NColunas };
// These roles are set on column 0 of item rows only. Section headers and empty-list placeholders
// carry none, which is how itemDe tells them apart.
enum Papel { PapelSecao = Qt::UserRole, PapelIndice };

// The columns every list of the page reads, by position.
const QString kCampos = u"SELECT A.SeqAgenda, A.SeqProcesso, A.SeqUsuario, A.Tipo, A.DataPautaPessoal, "
                        "A.HoraPautaPessoal, A.ObsPessoal, A.Descricao, A.ControlarExecucao, A.JaExecutou, "
                        "P.NroProcesso, U.Nome "
                        "FROM Agenda A LEFT JOIN Processo P ON P.SeqProcesso = A.SeqProcesso "
                        "LEFT JOIN Usuario U ON U.SeqUsuario = A.SeqUsuario "_s;

// Returns the first line of a text, trimmed: "  Audiência\nsala 2" gives "Audiência". With no
// newline, indexOf returns -1 and left keeps the whole text.
QString primeiraLinha(const QString &texto)
{
    const QString limpo = texto.trimmed();
    return limpo.left(limpo.indexOf(QLatin1Char('\n'))).trimmed();
}

// Whose items: the user's own diary, or every diary he may see; never
// another lawyer's process without the right to it, unless in his diary.
QString condicaoDeDireitos(bool escritorio)
{
    // Without the office view, only the user's own items are read. With it, a user lacking
    // OutrosProcessos sees others' items only when they have no process or the process is his.
    if (!escritorio)
        return u"A.SeqUsuario = :Usuario"_s;
    if (Sessao->pode(Sessao->OutrosProcessos))
        return u"1 = 1"_s;
    return u"(A.SeqUsuario = :Usuario OR A.SeqProcesso IS NULL OR A.SeqProcesso <= 0 "
           "OR P.SeqUsuario = :Usuario)"_s;
}

// Runs one query over kCampos with the given condition and named parameters, reading columns by
// position. The text is the first line of ObsPessoal, or of Descricao when that is empty. Dates,
// times and flags pass through fromStorage.
QList<ItemInicio> leItens(store::Database &db, const QString &condicao, const QList<QPair<QString, QVariant>> &params)
{
    store::Query q(db, kCampos + u"WHERE "_s + condicao
                           + u" ORDER BY A.DataPautaPessoal, A.HoraPautaPessoal, A.SeqAgenda"_s);
    for (const auto &[nome, valor] : params)
        q.setParam(nome, valor);
    QList<ItemInicio> itens;
    for (q.open(); !q.eof(); q.next()) {
        ItemInicio i;
        i.seqAgenda = q.value(0).toInt();
        i.seqProcesso = q.value(1).toDouble();
        i.seqUsuario = q.value(2).toInt();
        i.tipo = q.value(3).toInt();
        i.data = fromStorage(ColType::Date, q.value(4)).toDate();
        i.hora = fromStorage(ColType::Time, q.value(5)).toTime();
        i.texto = primeiraLinha(q.value(6).toString());
        if (i.texto.isEmpty())
            i.texto = primeiraLinha(q.value(7).toString());
        i.controlar = fromStorage(ColType::Logical, q.value(8)).toBool();
        i.executou = fromStorage(ColType::Logical, q.value(9)).toBool();
        i.processo = q.value(10).toString();
        i.usuario = q.value(11).toString();
        itens << i;
    }
    return itens;
}

// Deadlines still to be done first, each part in order of date and time.
void prazosPrimeiro(QList<ItemInicio> &itens)
{
    // stable_partition keeps date order within each part. Items whose prazoPendente is true come
    // first.
    std::stable_partition(itens.begin(), itens.end(), [](const ItemInicio &i) { return i.prazoPendente(); });
}

} // namespace

DadosInicio LeInicio(store::Database &db, const QDateTime &agora, bool escritorio)
{
    DadosInicio d;
    if (!Sessao->logado())
        return d;
    // The office view is honoured only when the user has the OutrasAgendas right.
    escritorio = escritorio && Sessao->pode(Sessao->OutrasAgendas);
    const QString direitos = condicaoDeDireitos(escritorio);
    const QDate hoje = agora.date();
    const QVariant usuario = Sessao->UsuarioAtual;

    // Hearings, deadlines and appointments from today to a week ahead.
    const QList<ItemInicio> semana =
        leItens(db, direitos + u" AND A.Tipo < 3 AND A.DataPautaPessoal BETWEEN :De AND :Ate"_s,
                {{u"Usuario"_s, usuario}, {u"De"_s, hoje}, {u"Ate"_s, hoje.addDays(7)}});
    // BETWEEN includes both ends, so the week covers today and the seven days after it. Today's
    // rows go to hoje and the rest to proximos.
    for (const ItemInicio &i : semana)
        (i.data == hoje ? d.hoje : d.proximos) << i;
    prazosPrimeiro(d.hoje);
    prazosPrimeiro(d.proximos);

    // Followed tasks of past days not marked done.
    d.vencidos = leItens(db,
                         direitos + u" AND A.DataPautaPessoal BETWEEN :De AND :Ate AND A.ControlarExecucao = :Sim "
                                    "AND (A.JaExecutou = :Nao OR A.JaExecutou IS NULL) AND (A.Tipo < 3 OR A.Tipo = 4)"_s,
                         {{u"Usuario"_s, usuario},
                          {u"De"_s, hoje.addDays(-kDiasVencidos)},
                          {u"Ate"_s, hoje.addDays(-1)},
                          {u"Sim"_s, true},
                          {u"Nao"_s, false}});
    // The overdue list runs from kDiasVencidos days ago to yesterday. It holds followed items with
    // JaExecutou false or null, of kinds below 3 or kind 4, with pending deadlines first.
    prazosPrimeiro(d.vencidos);

    d.mensagens = MensagensAChegar(db, Sessao->UsuarioAtual);
    // The backup reminder applies only on SQLite and only when Dados exists.
    if (Dados && db.engine() == store::Engine::SQLite) {
        TConfiguracao &cfg = Dados->Configuracao();
        d.avisoCopia = AvisoDeCopia(cfg.inteiro(u"DiasBackup"_s), cfg.data(u"UltimoBackup"_s), hoje);
    }
    return d;
}

TPaginaInicial::TPaginaInicial(store::Database &db, QWidget *parent) : QWidget(parent), m_db(db)
{
    setObjectName(u"pnlInicio"_s);
    lblEscritorio = new QLabel(this);
    lblEscritorio->setObjectName(u"lblEscritorio"_s);
    QFont f = lblEscritorio->font();
    f.setPointSizeF(f.pointSizeF() * 1.4);
    f.setBold(true);
    lblEscritorio->setFont(f);

    chkEscritorio = new QCheckBox(u"Todo o &escritório"_s, this);
    chkEscritorio->setObjectName(u"chkEscritorio"_s);
    chkEscritorio->setToolTip(u"Mostra as audiências, prazos e compromissos de todos os usuários"_s);
    connect(chkEscritorio, &QCheckBox::toggled, this, &TPaginaInicial::Atualiza);

    lstInicio = new QTreeWidget(this);
    lstInicio->setObjectName(u"lstInicio"_s);
    lstInicio->setColumnCount(NColunas);
    lstInicio->setHeaderLabels({u"Data"_s, u"Hora"_s, u"Tipo"_s, u"Processo"_s, u"Usuário"_s, u"Texto"_s});
    lstInicio->setRootIsDecorated(false);
    lstInicio->setUniformRowHeights(true);
    lstInicio->setAllColumnsShowFocus(true);
    lstInicio->setToolTip(u"Enter ou duplo clique abre o item na agenda ou no processo."_s);
    lstInicio->header()->setStretchLastSection(true);
    connect(lstInicio, &QTreeWidget::itemActivated, this, [this] { AbreSelecionado(); });
    // Widths from what the columns hold, set once: measuring every row at
    // each refresh would cost more than reading them.
    const QFontMetrics fm(lstInicio->font());
    // Each column gets its sample's width plus three average characters; the text column is left
    // to stretch.
    const int folga = fm.averageCharWidth() * 3;
    const struct {
        Coluna coluna;
        QString amostra;
    } larguras[] = {{ColData, u"Próximos 7 dias (00)"_s},
                    {ColHora, u"00:00"_s},
                    {ColTipo, u"Compromisso"_s},
                    {ColProcesso, u"0000000-00.0000.0.00.0000"_s},
                    {ColUsuario, QString(20, QLatin1Char('n'))}};
    for (const auto &l : larguras)
        lstInicio->setColumnWidth(l.coluna, fm.horizontalAdvance(l.amostra) + folga);

    lblCorreio = new QLabel(this);
    lblCorreio->setObjectName(u"lblCorreio"_s);
    lblCopia = new QLabel(this);
    lblCopia->setObjectName(u"lblCopia"_s);
    lblCopia->setWordWrap(true);
    lblCopia->setStyleSheet(u"color: #a00000"_s);

    auto *topo = new QHBoxLayout;
    topo->addWidget(lblEscritorio, 1);
    topo->addWidget(chkEscritorio);
    auto *coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->addLayout(topo);
    coluna->addWidget(lstInicio, 1);
    coluna->addWidget(lblCorreio);
    coluna->addWidget(lblCopia);
}

void TPaginaInicial::secao(const QString &titulo, const QList<ItemInicio> &itens, const QString &vazio)
{
    // This section's position among the headers becomes each row's PapelSecao. The call order in
    // Atualiza (today, next days, overdue) must match the 0, 1, other mapping in itemDe.
    const int numero = lstInicio->topLevelItemCount();
    auto *cabeca = new QTreeWidgetItem(lstInicio, {u"%1 (%2)"_s.arg(titulo).arg(itens.size())});
    cabeca->setFirstColumnSpanned(true);
    // Headers are enabled but not selectable, so the cursor lands only on item rows.
    cabeca->setFlags(Qt::ItemIsEnabled);
    QFont negrito = lstInicio->font();
    negrito.setBold(true);
    cabeca->setFont(0, negrito);
    if (itens.isEmpty()) {
        auto *nada = new QTreeWidgetItem(cabeca, {vazio});
        nada->setFirstColumnSpanned(true);
        nada->setFlags(Qt::ItemIsEnabled);
        nada->setForeground(0, lstInicio->palette().brush(QPalette::Disabled, QPalette::Text));
    }
    for (int i = 0; i < itens.size(); ++i) {
        const ItemInicio &it = itens.at(i);
        auto *linha = new QTreeWidgetItem(
            cabeca, {DataCurta(it.data), it.hora.isValid() ? it.hora.toString(u"HH:mm"_s) : QString(),
                     TipoCalc(it.tipo), it.processo, it.usuario, it.texto});
        linha->setData(0, PapelSecao, numero);
        linha->setData(0, PapelIndice, i);
        // Rows that are vencido at m_lidoEm, the time of this read, are drawn in red in every
        // column.
        if (it.vencido(m_lidoEm))
            for (int c = 0; c < NColunas; ++c)
                linha->setForeground(c, QColor(0xc0, 0, 0));
    }
    cabeca->setExpanded(true);
}

void TPaginaInicial::Atualiza()
{
    // Only the seqAgenda is kept, because the pointer points into m_dados and the read below
    // replaces m_dados.
    const ItemInicio *atual = itemDe(lstInicio->currentItem());
    const int antes = atual ? atual->seqAgenda : 0;
    const bool podeEscritorio = Sessao->logado() && Sessao->pode(Sessao->OutrasAgendas);
    chkEscritorio->setVisible(podeEscritorio);
    m_lidoEm = Relogio::agoraCompleto();
    QString falha;
    try {
        m_dados = LeInicio(m_db, m_lidoEm, chkEscritorio->isChecked());
    } catch (const store::StoreError &e) {
        // A refresh runs on timers too: it says so on the page, not in a box.
        qCWarning(lcInicio).noquote() << "página inicial:" << e.message();
        // A failed read leaves empty lists, so the sections show their empty texts and lblCorreio
        // shows the error.
        m_dados = {};
        falha = e.message();
    }
    lstInicio->clear();
    // The user column shows only in the office view.
    lstInicio->setColumnHidden(ColUsuario, !(podeEscritorio && chkEscritorio->isChecked()));
    if (Sessao->logado()) {
        secao(u"Hoje"_s, m_dados.hoje, u"Nada na pauta de hoje."_s);
        secao(u"Próximos 7 dias"_s, m_dados.proximos, u"Nada na pauta dos próximos 7 dias."_s);
        secao(u"Prazos vencidos"_s, m_dados.vencidos,
              u"Nenhuma tarefa pendente nos últimos %1 dias."_s.arg(kDiasVencidos));
    }

    // Back on the item selected before, else on the first item.
    QTreeWidgetItem *escolhido = nullptr, *primeiro = nullptr;
    for (int s = 0; s < lstInicio->topLevelItemCount(); ++s) {
        QTreeWidgetItem *cabeca = lstInicio->topLevelItem(s);
        for (int i = 0; i < cabeca->childCount(); ++i) {
            const ItemInicio *item = itemDe(cabeca->child(i));
            if (item && !primeiro)
                primeiro = cabeca->child(i);
            // antes 0 means nothing was selected. In that case, or when the item is gone, the
            // first item row is chosen.
            if (item && antes && item->seqAgenda == antes)
                escolhido = cabeca->child(i);
        }
    }
    lstInicio->setCurrentItem(escolhido ? escolhido : primeiro);

    if (!falha.isEmpty())
        lblCorreio->setText(u"Não foi possível ler a página inicial: %1"_s.arg(falha));
    else if (m_dados.mensagens > 0)
        lblCorreio->setText(m_dados.mensagens == 1 ? u"Uma mensagem nova no Correio Interno."_s
                                                   : u"%1 mensagens novas no Correio Interno."_s.arg(m_dados.mensagens));
    else
        lblCorreio->clear();
    lblCorreio->setVisible(!lblCorreio->text().isEmpty());
    // The reminder's \r breaks become spaces for the single-line label.
    lblCopia->setText(QString(m_dados.avisoCopia).replace(u"\r"_s, u" "_s));
    lblCopia->setVisible(!m_dados.avisoCopia.isEmpty());
}

const ItemInicio *TPaginaInicial::itemDe(const QTreeWidgetItem *linha) const
{
    if (!linha || !linha->data(0, PapelSecao).isValid())
        return nullptr;
    const int s = linha->data(0, PapelSecao).toInt();
    // Section 0 maps to hoje, 1 to proximos and any other to vencidos. An index outside the list
    // gives nullptr.
    const auto &lista = s == 0 ? m_dados.hoje : s == 1 ? m_dados.proximos : m_dados.vencidos;
    const int i = linha->data(0, PapelIndice).toInt();
    return i >= 0 && i < lista.size() ? &lista.at(i) : nullptr;
}

bool TPaginaInicial::AbreSelecionado()
{
    // Returns false on a header, a placeholder or an empty selection. Otherwise the page is
    // rebuilt after the item is opened, and focus goes back to the list.
    const ItemInicio *item = itemDe(lstInicio->currentItem());
    if (!item)
        return false;
    abre(*item);
    Atualiza();
    lstInicio->setFocus();
    return true;
}

// Where the item lives: the process on its progress entry for who may open
// processes, else the diary on its day (the user's own, or the Pauta).
void TPaginaInicial::abre(const ItemInicio &item)
{
    // An item of another user with no process opens shortcut 7. An item with a process opens 4,
    // provided the user has TelaProcAnd and shortcut 4 is registered.
    const bool processo = item.seqProcesso > 0 && Sessao->pode(Sessao->TelaProcAnd) && AtalhoRegistrado(4);
    const int tipo = processo ? 4 : item.seqUsuario == Sessao->UsuarioAtual ? 6 : 7;
    AbreAtalho(tipo, item.seqAgenda, window());
}

} // namespace tvx
