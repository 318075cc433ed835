/*
 * Lays out the printed users list. The constructor opens Usuario in name order without the
 * blank-named row and adds the area's description by lookup. It then builds one detail band: three
 * text lines, then the rights grid as captions with Sim or Não. Every field is a lambda reading
 * the table's current row, so the report, fed by the TableSource set last, fills the band anew for
 * each user.
 */
#include "users/usuarios/rlusu.h"

#include "reports/engine/datasource.h"

#include <QFont>

namespace tvx {

using namespace Qt::StringLiterals;
using store::Table;

namespace {

const QFont kFonteNome(u"Arial"_s, 9, QFont::Bold);
const QFont kFonteLinha(u"Arial"_s, 8);
constexpr double kLinha = 4.5;

// The rights as the list names them, in three columns.
struct DireitoImpresso {
    // item names the printed field, rotulo is its caption and campo the boolean Usuario column
    // read; caption and column can differ, as Alterar reads Editar.
    const char *item;
    const char *rotulo;
    const char *campo;
};
constexpr DireitoImpresso kDireitos[] = {
    {"qrlSupervisor", "Supervisor", "Supervisor"},
    {"qrlAuditoria", "Auditoria", "Auditoria"},
    {"qrlInclui", "Adicionar", "Adicionar"},
    {"qrlAltera", "Alterar", "Editar"},
    {"qrlRemove", "Remover", "Apagar"},
    {"qrlRelat", "Imprimir", "Imprimir"},
    {"qrlprocessos", "Outros processos", "OutrosProcessos"},
    {"qrlAlcada", "Outras agendas", "OutrasAgendas"},
    {"qrlAHonorarios", "Outros honorários", "OutrosHonorarios"},
    {"qrlOutrasAreas", "Outras áreas", "OutrasAreas"},
    {"qrlProcAnd", "Tela de processos", "TelaProcAnd"},
    {"qrlFisJur", "Tela de clientes", "TelaPessoa"},
    {"qrlCC", "Conta corrente", "TelaContaCor"},
    {"qrlhonorarios", "Tela de honorários", "TelaHonor"},
    {"qrlindices", "Índices", "TelaIndice"},
    {"qrlPContra", "Partes contrárias", "TelaPContra"},
    {"qrlAdvPC", "Adv. parte contrária", "TelaAdvContra"},
    {"qrlAux1", "Nat., assuntos, ritos", "TelaNatAsRitPro"},
    {"qrlAux2", "Fóruns e varas", "TelaForVar"},
    {"qrlUsuario", "Usuários", "TelaUsu"},
    {"qrlConfig", "Configuração", "TelaConfig"},
};
// Seven rows per column, so the 21 entries fill exactly three columns; a 22nd would start a column
// at 3 × coluna, past the usable width.
constexpr int kPorColuna = 7;

} // namespace

TFRlUsu::TFRlUsu(store::Database &db)
    : TFRlBase(db, u"Relação de Usuários"_s), tblUsuario(std::make_unique<Table>(db, u"Usuario"_s))
{
    // Only users with a name: the blank row is nobody.
    tblUsuario->setIndexName(u"indNomeUsu"_s);
    tblUsuario->setFilter(u"Nome <> ''"_s);
    tblUsuario->addLookupField(u"DescricaoArea"_s, u"SeqArea"_s, u"Area"_s, u"SeqArea"_s, u"Descricao"_s);
    // The lambdas capture this raw pointer, so each reads whatever row the report has reached, and
    // lives as long as tblUsuario.
    Table *t = tblUsuario.get();
    const double w = LarguraUtil();

    QRBDetail = &QuickReport1.addBand(report::BandKind::Detail, 0, u"QRBDetail"_s);
    report::Band &d = *QRBDetail;
    auto texto = [&](std::function<QString()> f, double x, double y, double largura, const QString &nome = {}) {
        return &d.addField(std::move(f), {x, y, largura, kLinha}, nome).setFont(kFonteLinha);
    };
    d.addField(u"Nome"_s, {0, 0, 95, kLinha + 0.5}, u"qrdNome"_s).setFont(kFonteNome);
    texto([t] { return t->asString(u"Cargo"_s); }, 97, 0, 55, u"qrdCargo"_s);
    texto([t] { return t->isNull(u"OAB"_s) ? QString() : u"OAB: "_s + t->asString(u"OAB"_s); }, 154, 0, w - 154,
          u"qrdOAB"_s);
    texto([t] { return t->asString(u"Endereco"_s); }, 0, kLinha + 0.5, 95, u"qrdEndereco"_s);
    texto([t] {
        return t->asString(u"Cidade"_s) + u"  "_s + t->asString(u"UF"_s) + u"  "_s + t->asString(u"CEP"_s);
    }, 97, kLinha + 0.5, w - 97, u"qrlCidade"_s);
    // A Fax alone prints just "Fax: …"; after a Fone it follows three spaces, and the DDD appears
    // in parentheses only when not null.
    texto([t] {
        QString fones;
        if (!t->isNull(u"Fone"_s))
            fones = u"Fone: "_s + (t->isNull(u"DDD"_s) ? QString() : u"("_s + t->asString(u"DDD"_s) + u") "_s)
                    + t->asString(u"Fone"_s);
        if (!t->isNull(u"Fax"_s))
            fones += (fones.isEmpty() ? QString() : u"   "_s) + u"Fax: "_s + t->asString(u"Fax"_s);
        return fones;
    }, 0, 2 * kLinha + 0.5, 95, u"qrdFones"_s);
    texto([t] { return u"Área: "_s + t->asString(u"DescricaoArea"_s); }, 97, 2 * kLinha + 0.5, w - 97,
          u"qrdArea"_s);

    // Rights start below the three text lines: 3 × 4.5 + 2 = 15.5.
    const double topo = 3 * kLinha + 2;
    const double coluna = w / 3;
    for (int i = 0; i < int(std::size(kDireitos)); ++i) {
        const DireitoImpresso &r = kDireitos[i];
        // Integer division picks the column and the remainder the row: entry 9 goes to column 1 at
        // y = 15.5 + 2 × 4.5 = 24.5.
        const double x = (i / kPorColuna) * coluna;
        const double y = topo + (i % kPorColuna) * kLinha;
        // The caption takes the column less 18 units; the value's 16 units end 2 short of the next
        // column.
        d.addText(QString::fromUtf8(r.rotulo) + u":"_s, {x, y, coluna - 18, kLinha}).setFont(kFonteLinha);
        const QString campo = QString::fromLatin1(r.campo);
        texto([t, campo] { return t->asBoolean(campo) ? u"Sim"_s : u"Não"_s; }, x + coluna - 18, y, 16,
              QString::fromLatin1(r.item));
    }
    // Separator under the seventh row: 15.5 + 7 × 4.5 + 1 = 48.
    d.addShape(report::ShapeKind::HorizontalLine, {0, topo + kPorColuna * kLinha + 1, w, 1});

    QuickReport1.setDataSource(std::make_unique<report::TableSource>(*tblUsuario));
}

TFRlUsu::~TFRlUsu() = default;

} // namespace tvx
