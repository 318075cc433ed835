/*
 * Builds and prints address label sheets. ProcessaLbx turns a layout kept in centimetres into page
 * geometry in millimetres, and ChecaEtiqueta vets a layout before it is stored.
 * EtiquetasDeClientes or EtiquetasDoRemetente produce the four text lines of each label. TFRlLbs
 * lays those lines out as one detail band per row of labels, with one label per column; TFRlTeste
 * prints a single row of X's to check printer alignment. TFrmRlOpt lists the six built-in layouts
 * followed by the stored ones, gets a destination and runs the sheet; TfrmDefLb edits the stored
 * layouts, and TfrmRlFMalaD picks the client range for a mailing.
 */
#include "reports/relatorios/etiquetas.h"

#include "agenda/diario/componentes.h"
#include "data/esquema.h"
#include "reports/frame/destino.h"
#include "reports/frame/grupoopcoes.h"
#include "store/errors.h"
#include "store/query.h"
#include "store/table.h"
#include "ui/abretela.h"
#include "ui/ajudantes/ajudantes.h"
#include "ui/dialogos.h"
#include "ui/formato.h"
#include "ui/ocupado.h"
#include "ui/tela.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPageLayout>
#include <QPageSize>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tvx {

using report::Band;
using report::BandKind;

// ---- geometry ---------------------------------------------------------------------------------

GeometriaEtiqueta ProcessaLbx(const Etiqueta &e)
{
    // Every length is multiplied by 10 to go from cm to mm. With the first preset (3 columns,
    // DHoriz 6.6, Larg 6.35, MEsq 0.72) the column gap is 2.5 mm and the page width is (2 × 6.6 +
    // 6.35 + 1.44) × 10 = 209.9 mm.
    GeometriaEtiqueta g;
    g.colunas = e.NCol;
    g.espacoColunas = (e.DHoriz - e.Larg) * 10;
    g.margemEsq = g.margemDir = e.MEsq * 10;
    g.larguraPagina = ((e.NCol - 1) * e.DHoriz + e.Larg + 2 * e.MEsq) * 10;
    // A continuous-form page is a single label pitch with no top or bottom margin, so each band
    // fills one page. A sheet is NLin pitches plus both margins, e.g. (7 × 3.81 + 2 × 1.51) × 10 =
    // 296.9 mm for the first preset.
    if (e.Matricial) {
        g.margemSup = g.margemInf = 0;
        g.alturaPagina = e.DVert * 10;
        g.alturaBanda = e.DVert * 10;
    } else {
        g.margemSup = g.margemInf = e.MSup * 10;
        g.alturaPagina = (e.NLin * e.DVert + 2 * e.MSup) * 10;
        g.alturaBanda = e.Altura * 10;
    }
    g.larguraBanda = e.Larg * 10;
    // A 63.5 mm wide label gives 63.5 − 2.54 = 60.96 mm of text width.
    g.larguraLinha = g.larguraBanda - 10 * 0.254; // ten layout units of a hundredth of an inch
    return g;
}

// The geometry of a one-column continuous form built from the layout, but still reporting the
// layout's own column count.
GeometriaEtiqueta GeometriaTeste(const Etiqueta &e)
{
    Etiqueta umaColuna = e;
    umaColuna.NCol = 1;
    umaColuna.Matricial = true;
    GeometriaEtiqueta g = ProcessaLbx(umaColuna);
    g.colunas = e.NCol;
    return g;
}

QStringList NomesEtiquetasPadrao()
{
    // The order matches the rows of kPadrao and the row indices TFrmRlOpt tests: 0 to 2 are
    // sheets, and 3 to 5 are continuous forms.
    return {QStringLiteral("Folha A4 - 3 colunas x 7 linhas (38,1 x 63,5 mm)"),
            QStringLiteral("Folha A4 - 2 colunas x 7 linhas (38,1 x 99,1 mm)"),
            QStringLiteral("Folha Carta - 3 colunas x 10 linhas (25,4 x 66,7 mm)"),
            QStringLiteral("Formulário contínuo - 1 coluna (25,4 x 88,9 mm)"),
            QStringLiteral("Formulário contínuo - 2 colunas (25,4 x 88,9 mm)"),
            QStringLiteral("Formulário contínuo - 2 colunas (25,4 x 101,6 mm)")};
}

Etiqueta EtiquetaPadrao(int indice)
{
    // MSup, MEsq, Altura, DVert, Larg, DHoriz (cm), columns, rows, continuous.
    static const Etiqueta kPadrao[] = {
        {{}, 1.51, 0.72, 3.81, 3.81, 6.35, 6.6, 3, 7, false},
        {{}, 1.51, 0.47, 3.81, 3.81, 9.91, 10.16, 2, 7, false},
        {{}, 1.27, 0.48, 2.54, 2.54, 6.67, 6.99, 3, 10, false},
        {{}, 0, 1.1, 2.54, 2.54, 8.89, 8.89, 1, 1, true},
        {{}, 0, 1.0, 2.54, 2.54, 8.89, 9.14, 2, 1, true},
        {{}, 0, 0.9, 2.54, 2.54, 10.16, 10.41, 2, 1, true},
    };
    // Out-of-range indices are clamped, so -1 gives the first preset and 9 the sixth; the name
    // comes from the same position in NomesEtiquetasPadrao.
    Etiqueta e = kPadrao[qBound(0, indice, 5)];
    e.Nome = NomesEtiquetasPadrao().at(qBound(0, indice, 5));
    return e;
}

// Returns the first problem found as a message for the user, or an empty string when the layout
// passes. The checks run in order, so a missing name is reported before any size.
QString ChecaEtiqueta(const Etiqueta &e)
{
    if (e.Nome.trimmed().isEmpty())
        return QStringLiteral("Entre com o nome da Etiqueta.");
    // Zero fails here as well as negative values, since each of the six values must be strictly
    // positive.
    if (!(e.Larg > 0 && e.DHoriz > 0 && e.DVert > 0 && e.Altura > 0 && e.MSup > 0 && e.MEsq > 0))
        return QStringLiteral("As margens e tamanhos da etiqueta não podem ter valores negativos.");
    // The pitch from one label to the next may not be smaller than the label itself, or the labels
    // would overlap.
    if (e.DHoriz < e.Larg || e.DVert < e.Altura)
        return QStringLiteral("Conferir largura e altura da etiqueta!\rLargura da Etiqueta deve ser <= Dist.Horizontal,"
                              "\rAltura da Etiqueta deve ser <= Dist.Vertical");
    if (e.MSup > 20 || e.MEsq > 20)
        return QStringLiteral("Margens da etiqueta inválidas!\rDevem ter valores <= 20 cm");
    if (e.DVert < 1 || e.DVert > 20 || e.Altura < 1 || e.Altura > 20 || e.DHoriz < 5 || e.DHoriz > 30 || e.Larg < 5
        || e.Larg > 30)
        return QStringLiteral("Tamanho da etiqueta inválido!\rDist.Vertical e Altura podem ter no\rmáximo 20 cm. e no "
                              "mínimo 1 cm.,\rDist.Horiz. e Largura podem ter no\rmáximo 30 cm. e no mínimo 5 cm.");
    if (e.NLin > 12 || e.NCol > 5)
        return QStringLiteral("Nro. de etiquetas inválido!\rLinhas/página deve ser <= 12\re Col./página deve ser <= 5");
    // A sheet needs at least one label, and the labels must fit a page the
    // printers take (A3, 42 cm); a layout that cannot be printed is refused
    // rather than laid out on a page no printer has.
    if (e.NLin < 1 || e.NCol < 1)
        return QStringLiteral("Nro. de etiquetas inválido!\rLinhas/página e Col./página devem ser >= 1");
    // For example, 5 columns with DHoriz and Larg of 10 cm and MEsq of 1 cm give (4 × 10 + 10 + 2)
    // × 10 = 520 mm, which is over the 420 mm limit. A continuous form's page height is DVert
    // alone, at most 200 mm after the earlier check.
    const GeometriaEtiqueta g = ProcessaLbx(e);
    if (g.larguraPagina > 420 || g.alturaPagina > 420)
        return QStringLiteral("As etiquetas não cabem na página!\rLargura e altura da página (colunas, linhas, "
                              "distâncias e margens) devem ser <= 42 cm");
    return {};
}

// ---- what the labels say ---------------------------------------------------------------------

QList<LinhasEtiqueta> EtiquetasDeClientes(store::Database &db, const FiltroClientes &c, bool semPais)
{
    // The SQL and its bound parameters both come from c, so the two calls must be given the same
    // filter.
    store::Query q(db, SqlClientes(c));
    LigaClientes(q, c);
    QList<LinhasEtiqueta> out;
    const QString tr = QStringLiteral(" - ");
    for (q.open(); !q.eof(); q.next()) {
        auto s = [&q](const char *col) { return q.asString(QLatin1String(col)); };
        // Juridica and CorrespResid pick the address. A company with the flag set uses the
        // representative's address, a person without it uses the firm's, and every other client
        // uses their own.
        const bool juridica = q.asBoolean(QStringLiteral("Juridica")), resid = q.asBoolean(QStringLiteral("CorrespResid"));
        if (juridica && resid) {
            // Clients with no street or postal code in the chosen address are left out rather than
            // printed on an incomplete label.
            if (s("EnderRepres").isEmpty() || s("CEPRepres").isEmpty())
                continue;
            QString l4 = s("CEPRepres") + tr + s("CidadeRepres") + tr + s("UFRepres");
            // semPais drops the country only in the two forms addressed "A/C"; the own-address
            // branch below always ends with the country.
            if (!semPais)
                l4 += tr + s("PaisRepres");
            out << LinhasEtiqueta{s("Nome"), QStringLiteral("A/C ") + s("Representante"), s("EnderRepres"), l4};
        } else if (!juridica && !resid) {
            if (s("EnderFirma").isEmpty() || s("CEPFirma").isEmpty())
                continue;
            QString l4 = s("CEPFirma") + tr + s("CidadeFirma") + tr + s("UFFirma");
            if (!semPais)
                l4 += tr + s("PaisFirma");
            out << LinhasEtiqueta{s("Firma"), QStringLiteral("A/C ") + s("Nome"), s("EnderFirma"), l4};
        } else {
            if (s("Endereco").isEmpty() || s("CEP").isEmpty())
                continue;
            // This branch uses a different line order: city and state come third, and postal code
            // with country fourth.
            out << LinhasEtiqueta{s("Nome"), s("Endereco"), s("Cidade") + tr + s("UF"), s("CEP") + tr + s("Pais")};
        }
    }
    return out;
}

// One label per copy, each holding the sender address from Config; zero or fewer copies return an
// empty list.
QList<LinhasEtiqueta> EtiquetasDoRemetente(store::Database &db, int copias)
{
    // The work rows belong to this connection: two workstations printing
    // sender labels at once never see each other's rows.
    db.createWorkTable(tempkTableDef());
    // The work table is dropped however the function exits, exceptions included; store errors
    // raised while dropping are swallowed so the cleanup itself never throws.
    AoSair apaga([&db] {
        try {
            db.dropWorkTable(QStringLiteral("Tempk"));
        } catch (const store::StoreError &) {
        }
    });
    store::Query config(db, QStringLiteral("SELECT NomeCorresp, EnderCorresp, CidadeCorresp, UFCorresp, CEPCorresp "
                                           "FROM Config"));
    // Only the row the query stands on after opening is read, so the sender comes from the first
    // Config row.
    config.open();
    {
        // This table object lives only inside the block, so it is closed before the rows are read
        // back through a second one ordered by SeqIndex.
        store::Table tempk(db, QStringLiteral("Tempk"));
        tempk.open();
        for (int i = 0; i < copias; ++i) {
            tempk.append();
            tempk.setValue(QStringLiteral("Nome"), config.asString(QStringLiteral("NomeCorresp")));
            tempk.setValue(QStringLiteral("Ender"), config.asString(QStringLiteral("EnderCorresp")));
            tempk.setValue(QStringLiteral("Cidade"), config.asString(QStringLiteral("CidadeCorresp")));
            tempk.setValue(QStringLiteral("UF"), config.asString(QStringLiteral("UFCorresp")));
            tempk.setValue(QStringLiteral("Cep"), config.asString(QStringLiteral("CEPCorresp")));
            tempk.post();
        }
    }
    QList<LinhasEtiqueta> out;
    store::Table tempk(db, QStringLiteral("Tempk"));
    tempk.setIndexName(QStringLiteral("SeqIndex"));
    tempk.open();
    for (tempk.first(); !tempk.eof(); tempk.next())
        out << LinhasEtiqueta{tempk.asString(QStringLiteral("Nome")), tempk.asString(QStringLiteral("Ender")),
                              tempk.asString(QStringLiteral("Cidade")) + QStringLiteral(" - ")
                                  + tempk.asString(QStringLiteral("UF")),
                              tempk.asString(QStringLiteral("Cep"))};
    tempk.close();
    return out;
}

// ---- the sheet ---------------------------------------------------------------------------------

TFRlLbs::TFRlLbs(store::Database &db, const Etiqueta &e, const QList<LinhasEtiqueta> &etiquetas, const QString &titulo)
    : TFRlBase(db, titulo), m_g(ProcessaLbx(e))
{
    // No office header or footer on labels.
    ConsultaTemCabec = true;
    // With ConsultaTemCabec set, the office header prints only when TemCabec is true. The default
    // ConfigRelatorio leaves it false, so the header stays off.
    DefineConfig(ConfigRelatorio());
    // The title, column-heading and footer bands are switched off so the page holds only labels.
    QRBTitle2->enabled = qrbPHeaderD->enabled = qrbPFooter->enabled = false;
    // The page is exactly the size ProcessaLbx computed, in millimetres, with its margins as the
    // page margins, so the printable area starts at the first label.
    QuickReport1.setPageLayout(QPageLayout(QPageSize(QSizeF(m_g.larguraPagina, m_g.alturaPagina), QPageSize::Millimeter),
                                           QPageLayout::Portrait,
                                           QMarginsF(m_g.margemEsq, m_g.margemSup, m_g.margemDir, m_g.margemInf),
                                           QPageLayout::Millimeter));
    // One row of the source is one row of labels across the sheet; each
    // label is one band height tall and starts DVert below the previous.
    const int colunas = qMax(1, m_g.colunas);
    // Labels are grouped colunas at a time into one source row, keyed L<column>_<line>. For
    // example, 7 labels on 3 columns give three rows, and the last row holds keys only for column
    // 0.
    QList<QVariantMap> linhas;
    for (qsizetype i = 0; i < etiquetas.size(); i += colunas) {
        QVariantMap linha;
        for (int c = 0; c < colunas && i + c < etiquetas.size(); ++c)
            for (int l = 0; l < 4; ++l)
                linha.insert(QStringLiteral("L%1_%2").arg(c).arg(l), etiquetas.at(i + c).value(l));
        linhas << linha;
    }
    // For a continuous form the band height already equals DVert × 10, so both branches step down
    // one label pitch per row.
    const double passo = e.Matricial ? m_g.alturaBanda : e.DVert * 10;
    Band &b = QuickReport1.addBand(BandKind::Detail, passo, QStringLiteral("qrbEtiqueta"));
    // Each of the four text lines gets a quarter of the label height, capped at 5 mm. A 3.81 cm
    // label gives 9.525 mm, so 5 mm is used.
    const double alturaLinha = qMin(m_g.alturaBanda / 4, 5.0);
    const QFont fonte(QStringLiteral("Arial"), 8);
    // Field x is c × DHoriz × 10 + 1 mm, because band width plus gap equals one horizontal pitch;
    // with the first preset, column 1 starts at 67 mm. Fields are made for every column, even when
    // the last row has fewer labels.
    for (int c = 0; c < colunas; ++c)
        for (int l = 0; l < 4; ++l)
            b.addField(QStringLiteral("L%1_%2").arg(c).arg(l),
                       {c * (m_g.larguraBanda + m_g.espacoColunas) + 1, 1 + l * alturaLinha, m_g.larguraLinha, alturaLinha},
                       QStringLiteral("qrlLin%1").arg(l + 1))
                .setFont(fonte);
    QuickReport1.setDataSource(std::make_unique<report::ListSource>(linhas));
}

// A single sample label of four lines of X's, laid out on a one-column continuous-form copy of the
// layout, to check where the printer places the text.
TFRlTeste::TFRlTeste(store::Database &db, const Etiqueta &e)
    : TFRlLbs(db, [&e] {
          Etiqueta t = e;
          t.NCol = 1;
          t.Matricial = true;
          return t;
      }(), {{QStringLiteral("XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX"), QStringLiteral("XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX"),
             QStringLiteral("XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX"), QStringLiteral("XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX")}},
              QStringLiteral("Teste de posicionamento"))
{
    // m_g is replaced after the base constructor has built its bands, so the bands were laid out
    // from the one-column copy.
    m_g = GeometriaTeste(e);
}

// ---- mailing selection ------------------------------------------------------------------------

TfrmRlFMalaD::TfrmRlFMalaD(store::Database &db, QWidget *parent)
    : TfrmRlFiltroBase(QStringLiteral("Etiquetas de Clientes"), parent), m_db(db)
{
    // The client lists depend on the selected kind, so they are first built for kind 0 to match
    // the radio group's initial index.
    auto *corpo = new QWidget(this);
    auto *form = new QFormLayout(corpo);
    rgpPFis = new GrupoOpcoes(QStringLiteral("Clientes"), {QStringLiteral("Pessoas físicas"), QStringLiteral("Pessoas jurídicas")},
                              corpo);
    rgpPFis->setObjectName(QStringLiteral("rgpPFis"));
    rgpPFis->setItemIndex(0);
    form->addRow(rgpPFis);
    lucDeCliente = listaClientes(db, QStringLiteral("lucDeCliente"), 0);
    lucAteCliente = listaClientes(db, QStringLiteral("lucAteCliente"), 0);
    form->addRow(QStringLiteral("Do cliente:"), lucDeCliente);
    form->addRow(QStringLiteral("Até o cliente:"), lucAteCliente);
    connect(rgpPFis, &GrupoOpcoes::mudou, this, &TfrmRlFMalaD::rgpPFisExit);
    monta(corpo);
    rgpPFis->setFocus();
}

void TfrmRlFMalaD::rgpPFisExit()
{
    // Index 1 means companies; any other index, including no selection, means persons.
    const int juridica = rgpPFis->itemIndex() == 1 ? 1 : 0;
    // Each combo is replaced in its layout by a fresh list for the new kind under the same object
    // name. The member pointer is updated through the reference so later reads see the new widget,
    // and the old widget is deleted later through deleteLater.
    for (QComboBox *&c : {std::ref(lucDeCliente), std::ref(lucAteCliente)}) {
        QComboBox *novo = listaClientes(m_db, c->objectName(), juridica);
        c->parentWidget()->layout()->replaceWidget(c, novo);
        c->deleteLater();
        c = novo;
    }
}

// Builds the filter that EtiquetasDeClientes runs, from the kind selected and the visible texts of
// the two combos.
FiltroClientes TfrmRlFMalaD::clientes() const
{
    FiltroClientes c;
    c.juridica = rgpPFis->itemIndex() == 1 ? 1 : 0;
    c.deNome = lucDeCliente->currentText();
    c.ateNome = lucAteCliente->currentText();
    return c;
}

bool TfrmRlFMalaD::confirma()
{
    // A range that intervaloInvalido rejects keeps the dialog open, with focus on the first list.
    if (intervaloInvalido(lucDeCliente->currentText(), lucAteCliente->currentText())) {
        dialogos().erro(QStringLiteral("Intervalo de Clientes inválido"));
        lucDeCliente->setFocus();
        return false;
    }
    return true;
}

// ---- the label dialog -----------------------------------------------------------------------

namespace {

// Copies one row of the Etiqueta table into the layout struct, field by field under the same
// names.
Etiqueta leEtiqueta(const store::Table &t)
{
    Etiqueta e;
    e.Nome = t.asString(QStringLiteral("Nome"));
    e.MSup = t.asFloat(QStringLiteral("MSup"));
    e.MEsq = t.asFloat(QStringLiteral("MEsq"));
    e.Altura = t.asFloat(QStringLiteral("Altura"));
    e.DVert = t.asFloat(QStringLiteral("DVert"));
    e.Larg = t.asFloat(QStringLiteral("Larg"));
    e.DHoriz = t.asFloat(QStringLiteral("DHoriz"));
    e.NCol = t.asInteger(QStringLiteral("NCol"));
    e.NLin = t.asInteger(QStringLiteral("NLin"));
    e.Matricial = t.asBoolean(QStringLiteral("Matricial"));
    return e;
}

} // namespace

TFrmRlOpt::TFrmRlOpt(store::Database &db, QWidget *parent) : QDialog(parent), m_db(db)
{
    setWindowTitle(QStringLiteral("Etiquetas"));
    lbxEtiqueta = new QListWidget(this);
    lbxEtiqueta->setObjectName(QStringLiteral("lbxEtiqueta"));
    speCopias = new QSpinBox(this);
    speCopias->setObjectName(QStringLiteral("speCopias"));
    speCopias->setRange(1, 999);
    // Wide enough for four digits plus space for the arrows.
    speCopias->setMaximumWidth(speCopias->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 40);
    btnDefEtiqueta = new QPushButton(QStringLiteral("Definir etiquetas..."), this);
    btnDefEtiqueta->setObjectName(QStringLiteral("btnDefEtiqueta"));
    btnOk = BotaoOk(this);
    btnCancela = BotaoCancela(this);
    connect(btnDefEtiqueta, &QPushButton::clicked, this, &TFrmRlOpt::btnDefEtiquetaClick);
    connect(btnOk, &QPushButton::clicked, this, &TFrmRlOpt::btnOkClick);
    connect(btnCancela, &QPushButton::clicked, this, &QDialog::reject);
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(new QLabel(QStringLiteral("Etiqueta:"), this));
    raiz->addWidget(lbxEtiqueta);
    auto *linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Cópias:"), this));
    linha->addWidget(speCopias);
    linha->addStretch();
    linha->addWidget(btnDefEtiqueta);
    raiz->addLayout(linha);
    raiz->addLayout(LinhaBotoes({btnOk, btnCancela}));
    // Sized to the name of preset 3, so the list is at least wide enough to show that entry.
    lbxEtiqueta->setMinimumWidth(lbxEtiqueta->fontMetrics().horizontalAdvance(NomesEtiquetasPadrao().at(3)) + 40);
    FormActivate();
}

TFrmRlOpt::~TFrmRlOpt() = default;

// The six presets always fill rows 0 to 5, and stored layouts follow in name order. m_guardadas
// holds the stored layouts in the same order, so row i maps to m_guardadas[i - 6].
void TFrmRlOpt::carregaLista()
{
    lbxEtiqueta->clear();
    lbxEtiqueta->addItems(NomesEtiquetasPadrao());
    m_guardadas.clear();
    store::Table t(m_db, QStringLiteral("Etiqueta"));
    t.setIndexFields({QStringLiteral("Nome")});
    t.open();
    for (t.first(); !t.eof(); t.next()) {
        m_guardadas << leEtiqueta(t);
        lbxEtiqueta->addItem(m_guardadas.last().Nome);
    }
}

void TFrmRlOpt::FormActivate()
{
    carregaLista();
    lbxEtiqueta->setCurrentRow(0);
}

Etiqueta TFrmRlOpt::EtiquetaEscolhida() const
{
    const int i = qMax(0, lbxEtiqueta->currentRow());
    // No selection counts as row 0; a row past the stored list gets a default Etiqueta from
    // value().
    return i < 6 ? EtiquetaPadrao(i) : m_guardadas.value(i - 6);
}

void TFrmRlOpt::btnDefEtiquetaClick()
{
    // After the layout screen closes, the list is reloaded because layouts may have been added,
    // renamed or deleted. The previous row is then restored, clamped to the new count.
    const int atual = lbxEtiqueta->currentRow();
    TfrmDefLb tela(m_db, this);
    dialogos().abreTela(tela);
    carregaLista();
    lbxEtiqueta->setCurrentRow(qBound(0, atual, lbxEtiqueta->count() - 1));
}

void TFrmRlOpt::btnOkClick()
{
    // Held for the whole method, covering the dialogs, the reading of labels and the printing.
    ImpressaoOcupada ocupada;
    const int indice = qMax(0, lbxEtiqueta->currentRow());
    const Etiqueta e = EtiquetaEscolhida();
    // In mailing mode the destination comes from the Destino member. Otherwise the user picks it,
    // and a negative result returns with the dialog still open.
    int destino = Destino;
    if (!MalaDireta) {
        TFrmRlDestino d(this);
        destino = EscolheDestino(d);
        if (destino < 0)
            return;
    }
    try {
        // The alignment test is offered only when printing on continuous forms: presets 3 to 5, or
        // a stored layout (row 6 onward) marked Matricial. Sheet presets 0 to 2 never qualify.
        if (destino == DestinoImpressora && (indice >= 3 && (indice <= 5 || e.Matricial))) {
            if (dialogos().confirma(QStringLiteral("Deseja Testar o posicionamento da Impressora ?"))) {
                TFRlTeste teste(m_db, e);
                // Prints the sample at least once and repeats for as long as the user chooses to
                // continue.
                do
                    impressora().imprime(teste.GeraPaginas());
                while (dialogos().confirma(QStringLiteral("Continua Teste ?")));
            }
        }
        QList<LinhasEtiqueta> etiquetas;
        {
            CursorOcupado c;
            // semPais is true only for the first preset. For sender labels the spin box gives the
            // number of labels and the report prints once; for a mailing it gives the number of
            // report copies.
            etiquetas = MalaDireta ? EtiquetasDeClientes(m_db, Clientes, indice == 0)
                                   : EtiquetasDoRemetente(m_db, speCopias->value());
        }
        TFRlLbs rel(m_db, e, etiquetas);
        rel.Copias = MalaDireta ? speCopias->value() : 1;
        rel.Executa(destino);
    } catch (const store::StoreError &err) {
        dialogos().erro(QStringLiteral("Ocorreu um erro ao gerar as etiquetas.\r") + err.message());
        return;
    }
    accept();
}

// ---- the layout screen ------------------------------------------------------------------------

namespace {

// Shown by valida when a number can't be read or is negative.
const QString kValorNaoPermitido = QStringLiteral("Valor não permitido.");

QLineEdit *numero(QWidget *pai, const QString &nome)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(nome);
    LarguraPorConteudo(e, 6);
    return e;
}

} // namespace

// A record screen over the Etiqueta table. lucNome moves between stored layouts by name, and
// edtNome takes its place while editing or when the table is empty.
TfrmDefLb::TfrmDefLb(store::Database &db, QWidget *parent)
    : TelaRegistro(db, QStringLiteral("Etiqueta"),
                   {.artigo = QStringLiteral("A"), .substantivo = QStringLiteral("etiqueta"),
                    .prefixoLog = QStringLiteral("Etiqueta - "), .duplicado = QStringLiteral("Etiqueta já cadastrada.")},
                   parent),
      TblEtiqueta(tabela())
{
    TblEtiqueta.setIndexFields({QStringLiteral("Nome")});
    auto *corpo = new QWidget(this);
    auto *form = new QFormLayout(corpo);
    lucNome = new QComboBox(corpo);
    lucNome->setObjectName(QStringLiteral("lucNome"));
    lucNome->setMinimumContentsLength(30);
    edtNome = new QLineEdit(corpo);
    edtNome->setObjectName(QStringLiteral("edtNome"));
    auto *nomes = new QHBoxLayout;
    nomes->addWidget(lucNome);
    nomes->addWidget(edtNome);
    form->addRow(QStringLiteral("Nome:"), nomes);
    edtMSup = numero(corpo, QStringLiteral("edtMSup"));
    edtMEsq = numero(corpo, QStringLiteral("edtMEsq"));
    edtAlt = numero(corpo, QStringLiteral("edtAlt"));
    edtDVert = numero(corpo, QStringLiteral("edtDVert"));
    edtLarg = numero(corpo, QStringLiteral("edtLarg"));
    edtDHoriz = numero(corpo, QStringLiteral("edtDHoriz"));
    speLin = new QSpinBox(corpo);
    speLin->setObjectName(QStringLiteral("speLin"));
    speCol = new QSpinBox(corpo);
    speCol->setObjectName(QStringLiteral("speCol"));
    // The spin boxes allow 0 to 99; ChecaEtiqueta narrows this to 1–12 rows and 1–5 columns when
    // the record is saved.
    for (QSpinBox *s : {speLin, speCol}) {
        s->setRange(0, 99);
        s->setMaximumWidth(s->sizeHint().width()); // two digits, not the whole form
    }
    form->addRow(QStringLiteral("Margem superior (cm):"), edtMSup);
    form->addRow(QStringLiteral("Margem esquerda (cm):"), edtMEsq);
    form->addRow(QStringLiteral("Altura da etiqueta (cm):"), edtAlt);
    form->addRow(QStringLiteral("Distância vertical (cm):"), edtDVert);
    form->addRow(QStringLiteral("Largura da etiqueta (cm):"), edtLarg);
    form->addRow(QStringLiteral("Distância horizontal (cm):"), edtDHoriz);
    form->addRow(QStringLiteral("Linhas por página:"), speLin);
    form->addRow(QStringLiteral("Colunas por página:"), speCol);
    DBRadioGroup1 = new GrupoOpcoes(QStringLiteral("Tipo"), {QStringLiteral("Folha"), QStringLiteral("Formulário contínuo")},
                                    corpo);
    DBRadioGroup1->setObjectName(QStringLiteral("DBRadioGroup1"));
    DBRadioGroup1->setMaximumWidth(DBRadioGroup1->sizeHint().width() * 3 / 2);
    form->addRow(DBRadioGroup1);
    auto *explica = new QLabel(QStringLiteral("A distância vertical vai do topo de uma etiqueta ao topo da seguinte; "
                                              "a horizontal, da borda esquerda de uma à borda esquerda da seguinte. "
                                              "As margens valem também para baixo e para a direita."),
                               corpo);
    explica->setWordWrap(true);
    form->addRow(explica);
    connect(lucNome, &QComboBox::currentIndexChanged, this, &TfrmDefLb::lucNomeChange);
    montaMoldura(corpo, BotoesNavegacao | BotoesEdicao | BotaoVoltar, QStringLiteral("Etiquetas"),
                 QStringLiteral("Defina o tamanho das etiquetas, as distâncias entre elas e as margens da folha."));
    tamanhoInicial(0.35, 0.6);
}

TfrmDefLb::~TfrmDefLb() = default;

// The name list is filled only after the tables are open.
void TfrmDefLb::abreTabelas()
{
    TelaRegistro::abreTabelas();
    listaMudou();
}

// m_carregando stops lucNomeChange from moving the table while the combo is cleared and refilled.
// Each item carries its SeqEtiq as data, which is used to locate the row.
void TfrmDefLb::listaMudou()
{
    m_carregando = true;
    lucNome->clear();
    store::Table t(TblEtiqueta.database(), QStringLiteral("Etiqueta"));
    t.setIndexFields({QStringLiteral("Nome")});
    t.open();
    for (t.first(); !t.eof(); t.next())
        lucNome->addItem(t.asString(QStringLiteral("Nome")), t.asInteger(QStringLiteral("SeqEtiq")));
    m_carregando = false;
    mostraRegistro();
}

void TfrmDefLb::lucNomeChange(int indice)
{
    // Selection changes are ignored while loading, with nothing selected, or while a record is
    // being edited, so the table is not moved off a record being edited.
    if (m_carregando || indice < 0 || TblEtiqueta.isEditing())
        return;
    // The row is looked up by SeqEtiq, not by name. VerificaTabela runs only when the row is
    // found, and the screen is refreshed either way.
    if (TblEtiqueta.locate(QStringLiteral("SeqEtiq"), lucNome->itemData(indice)))
        VerificaTabela();
    mostraRegistro();
}

void TfrmDefLb::mostraRegistro()
{
    const bool editando = TblEtiqueta.isEditing();
    // An inactive table counts as empty.
    const bool vazia = !TblEtiqueta.isActive() || TblEtiqueta.isEmpty();
    edtNome->setVisible(editando || vazia);
    lucNome->setVisible(!editando && !vazia);
    auto texto = [this](const char *c) {
        return TblEtiqueta.isNull(QLatin1String(c)) ? QString() : LocaleBr().toString(TblEtiqueta.asFloat(QLatin1String(c)));
    };
    // Fields are filled only when there is a record to show or one being edited; otherwise they
    // keep their previous texts.
    if (TblEtiqueta.isActive() && (!vazia || editando)) {
        edtNome->setText(TblEtiqueta.asString(QStringLiteral("Nome")));
        edtMSup->setText(texto("MSup"));
        edtMEsq->setText(texto("MEsq"));
        edtAlt->setText(texto("Altura"));
        edtDVert->setText(texto("DVert"));
        edtLarg->setText(texto("Larg"));
        edtDHoriz->setText(texto("DHoriz"));
        // A fresh insert with NCol still null shows 1 row and 1 column instead of 0, a value
        // ChecaEtiqueta would refuse.
        const bool novo = TblEtiqueta.state() == store::Table::State::Insert && TblEtiqueta.isNull(QStringLiteral("NCol"));
        speLin->setValue(novo ? 1 : TblEtiqueta.asInteger(QStringLiteral("NLin")));
        speCol->setValue(novo ? 1 : TblEtiqueta.asInteger(QStringLiteral("NCol")));
        DBRadioGroup1->setItemIndex(TblEtiqueta.asBoolean(QStringLiteral("Matricial")) ? 1 : 0);
        // Outside editing, the name combo follows the current record. m_carregando is set so this
        // change does not trigger lucNomeChange.
        if (!editando) {
            m_carregando = true;
            lucNome->setCurrentIndex(lucNome->findData(TblEtiqueta.asInteger(QStringLiteral("SeqEtiq"))));
            m_carregando = false;
        }
    }
    for (QLineEdit *e : {edtNome, edtMSup, edtMEsq, edtAlt, edtDVert, edtLarg, edtDHoriz})
        e->setReadOnly(!editando);
    speLin->setReadOnly(!editando);
    speCol->setReadOnly(!editando);
    DBRadioGroup1->setEnabled(editando);
}

// Checks the edited values and copies them into the current record only when all of them pass. A
// false result leaves the record untouched.
bool TfrmDefLb::valida()
{
    Etiqueta e;
    e.Nome = edtNome->text().trimmed();
    // The trimmed name is written back so the field shows exactly what will be stored.
    edtNome->setText(e.Nome);
    struct Campo {
        QLineEdit *edt;
        double *valor;
    };
    for (const Campo &c : {Campo{edtMSup, &e.MSup}, Campo{edtMEsq, &e.MEsq}, Campo{edtAlt, &e.Altura},
                           Campo{edtDVert, &e.DVert}, Campo{edtLarg, &e.Larg}, Campo{edtDHoriz, &e.DHoriz}}) {
        bool ok = true;
        *c.valor = c.edt->text().trimmed().isEmpty() ? 0 : LeValor(c.edt->text(), &ok);
        if (!ok || *c.valor < 0) {
            dialogos().erro(kValorNaoPermitido);
            c.edt->setFocus();
            c.edt->selectAll();
            return false;
        }
    }
    e.NLin = speLin->value();
    e.NCol = speCol->value();
    e.Matricial = DBRadioGroup1->itemIndex() == 1;
    const QString erro = ChecaEtiqueta(e);
    if (!erro.isEmpty()) {
        dialogos().erro(erro);
        // Focus moves only for an empty name; for other layout errors it stays where it was.
        if (e.Nome.isEmpty()) {
            edtNome->setFocus();
            edtNome->selectAll();
        }
        return false;
    }
    // One layout per name: the table's key is a counter, so the name is
    // checked here.
    if (!ValorUnico(TblEtiqueta, QStringLiteral("Nome"), e.Nome, QStringLiteral("Etiqueta já cadastrada."),
                    QStringLiteral("Entre com o nome da Etiqueta."),
                    TblEtiqueta.state() == store::Table::State::Insert ? -1 : TblEtiqueta.asFloat(QStringLiteral("SeqEtiq")),
                    QStringLiteral("SeqEtiq"))) {
        // Reached when ValorUnico refuses the name. It is given -1 as the row to ignore on insert,
        // and the record's own SeqEtiq when editing, so keeping a layout's current name passes.
        edtNome->setFocus();
        edtNome->selectAll();
        return false;
    }
    // Values reach the record only after every check above has passed.
    TblEtiqueta.setValue(QStringLiteral("Nome"), e.Nome);
    TblEtiqueta.setValue(QStringLiteral("MSup"), e.MSup);
    TblEtiqueta.setValue(QStringLiteral("MEsq"), e.MEsq);
    TblEtiqueta.setValue(QStringLiteral("Altura"), e.Altura);
    TblEtiqueta.setValue(QStringLiteral("DVert"), e.DVert);
    TblEtiqueta.setValue(QStringLiteral("Larg"), e.Larg);
    TblEtiqueta.setValue(QStringLiteral("DHoriz"), e.DHoriz);
    TblEtiqueta.setValue(QStringLiteral("NLin"), e.NLin);
    TblEtiqueta.setValue(QStringLiteral("NCol"), e.NCol);
    TblEtiqueta.setValue(QStringLiteral("Matricial"), e.Matricial);
    return true;
}

// The log text names the layout from the record's stored Nome.
QString TfrmDefLb::textoLog() const
{
    return QStringLiteral("Etiqueta - ") + TblEtiqueta.asString(QStringLiteral("Nome"));
}

} // namespace tvx
