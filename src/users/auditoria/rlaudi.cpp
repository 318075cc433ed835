/*
 * Lays out the printed audit list. A bold page header holds four titles with a rule under them. A
 * detail band holds four fields bound to the same columns the viewer shows, fed by qryLog, which
 * MontaConsultaAuditoria builds from the viewer's filter.
 */
#include "users/auditoria/rlaudi.h"

#include "reports/engine/datasource.h"

#include <QFont>

namespace tvx {

using namespace Qt::StringLiterals;

namespace {
const QFont kFonteTitulo(u"Arial"_s, 9, QFont::Bold);
const QFont kFonteLinha(u"Arial"_s, 8);
constexpr double kLinha = 4.5;
} // namespace

TFRlAudi::TFRlAudi(store::Database &db, const FiltroAuditoria &filtro)
    : TFRlBase(db, u"Auditoria"_s), qryLog(db)
{
    // The office header only when the configuration asks for it.
    ConsultaTemCabec = true;
    MontaConsultaAuditoria(qryLog, filtro);
    const double w = LarguraUtil();
    // Left edges of the four columns. Each title ends 2 units before the next column, giving
    // widths 20, 12 and 48; the last takes the rest of the usable width.
    const double colunas[] = {0, 22, 36, 86};
    const char *titulos[] = {"Data", "Hora", "Usuário", "Tarefa executada"};
    for (int i = 0; i < 4; ++i) {
        const double largura = i < 3 ? colunas[i + 1] - colunas[i] - 2 : w - colunas[i];
        qrbPHeaderD->addText(QString::fromUtf8(titulos[i]), {colunas[i], 0, largura, kLinha}).setFont(kFonteTitulo);
    }
    // The rule sits 0.5 under the title row, at 5.0.
    qrbPHeaderD->addShape(report::ShapeKind::HorizontalLine, {0, kLinha + 0.5, w, 1}, u"QRShape1"_s);

    QRBDetail = &QuickReport1.addBand(report::BandKind::Detail, kLinha, u"QRBDetail"_s);
    QRBDetail->addField(u"Data"_s, {colunas[0], 0, 20, kLinha}, u"QRDBText1"_s).setFont(kFonteLinha);
    // Only hours and minutes of the stored time are printed.
    QRBDetail->addField(u"Hora"_s, {colunas[1], 0, 12, kLinha}, u"QRDBText2"_s).setFont(kFonteLinha).format =
        [](const QVariant &v) { return v.toTime().toString(u"HH:mm"_s); };
    QRBDetail->addField(u"Nome"_s, {colunas[2], 0, 48, kLinha}, u"QRDBText3"_s).setFont(kFonteLinha);
    // Stretching lets a long action text take more than one line.
    QRBDetail->addField(u"Transacao"_s, {colunas[3], 0, w - colunas[3], kLinha}, u"QRDBText13"_s)
        .setFont(kFonteLinha)
        .setStretch();
    QuickReport1.setDataSource(std::make_unique<report::QuerySource>(qryLog));
}

TFRlAudi::~TFRlAudi() = default;

} // namespace tvx
