/*
 * Builds the printed list of a user's due reminders. Each Lembrete becomes a row map in an
 * in-memory list source. The report frame then gets a column header, one group headed by the
 * user's name, a day group keyed on the date, and a detail band per reminder. Header and detail
 * share the same column edges. The detail band's beforePrint fills the type label from the current
 * row, and the day footer is kept from printing.
 */
#include "users/lembretes/rltimer.h"

#include "agenda/diario/anotacao.h"
#include "reports/engine/datasource.h"
#include "ui/formato.h"

#include <QFont>

namespace tvx {

using namespace Qt::StringLiterals;

namespace {
const QFont kFonteTitulo(u"Arial"_s, 9, QFont::Bold);
const QFont kFonteLinha(u"Arial"_s, 8);
// Height of one text line; every text item and every band height below is built from it.
constexpr double kLinha = 4.5;
} // namespace

TFRlTimer::TFRlTimer(store::Database &db, const QString &usuario, const QList<Lembrete> &lembretes)
    : TFRlBase(db, u"Compromissos"_s)
{
    // The keys are the field names the bands below read; "Aviso" carries the already computed
    // TipoDeAviso text rather than the two flags.
    QList<QVariantMap> linhas;
    for (const Lembrete &l : lembretes)
        linhas << QVariantMap{{u"DataPautaPessoal"_s, l.data},
                              {u"HoraPautaPessoal"_s, l.hora},
                              {u"Tipo"_s, l.tipo},
                              {u"NroProcesso"_s, l.processo},
                              {u"ObsPessoal"_s, l.texto},
                              {u"Aviso"_s, TipoDeAviso(l)}};
    auto fonte = std::make_unique<report::ListSource>(linhas);
    // The raw pointer outlives the move of `fonte` into the report at the end; the lambdas capture
    // it to read the current row, so they rely on the report keeping the source alive.
    report::ListSource *dados = fonte.get();

    const double w = LarguraUtil();
    // Left edges of the five columns; the last sits 20 units before the right margin, so "Aviso"
    // gets a fixed 20-wide column and "Anotação" takes what remains.
    const double colunas[] = {0, 14, 42, 80, w - 20};
    const char *titulos[] = {"Hora", "Tipo", "Processo", "Anotação", "Aviso"};
    for (int i = 0; i < 5; ++i) {
        // Each header is as wide as the gap to the next edge minus a 2-unit gutter; the last runs
        // to `w`. For example, "Hora" is 14 - 0 - 2 = 12 wide and "Tipo" is 42 - 14 - 2 = 26.
        const double largura = (i < 4 ? colunas[i + 1] : w) - colunas[i] - 2;
        qrbPHeaderD->addText(QString::fromUtf8(titulos[i]), {colunas[i], 0, largura, kLinha}).setFont(kFonteTitulo);
    }
    qrbPHeaderD->addShape(report::ShapeKind::HorizontalLine, {0, kLinha + 0.5, w, 1}, u"QRShape2"_s);

    // One user per list: his name heads it.
    report::Group &grupoUsuario = QuickReport1.addGroup([](const report::DataSource &) { return QVariant(1); },
                                                       kLinha + 2, 0, u"qrbusuario"_s);
    qrbusuario = grupoUsuario.header;
    qrbusuario->addText(u"Usuário: "_s + usuario, {0, 1, w, kLinha}, u"QRLabel3"_s).setFont(kFonteTitulo);

    // A new day header starts whenever DataPautaPessoal changes between consecutive rows.
    report::Group &grupoDia = QuickReport1.addGroup(u"DataPautaPessoal"_s, kLinha + 2, 0, u"qrbDataPauta"_s);
    qrbDataPauta = grupoDia.header;
    qrbDataPauta
        ->addField([dados] {
            const QDate d = dados->value(u"DataPautaPessoal"_s).toDate();
            // Shows the short date followed by " - " and the weekday name of that date.
            return DataCurta(d) + u" - "_s + DiaDaSemana(d);
        }, {2, 1, w - 2, kLinha}, u"QRDBText2"_s)
        .setFont(kFonteTitulo);
    qrbGFooter = grupoDia.footer;
    // The footer may be absent; when present, its beforePrint clears the flag so it never prints.
    if (qrbGFooter)
        qrbGFooter->beforePrint = [](report::Band &, bool &imprime) { imprime = false; };

    qrbCompromisso = &QuickReport1.addBand(report::BandKind::Detail, kLinha, u"qrbCompromisso"_s);
    qrbCompromisso->addField(u"HoraPautaPessoal"_s, {colunas[0], 0, colunas[1] - 2, kLinha}, u"QRDBText3"_s)
        .setFont(kFonteLinha)
        .format = [](const QVariant &v) { return v.toTime().isValid() ? Hora(v.toTime()) : QString(); };
    // Created empty; its text is set per row by the detail band's beforePrint.
    qrlTipo = &qrbCompromisso->addText({}, {colunas[1], 0, colunas[2] - colunas[1] - 2, kLinha}, u"qrlTipo"_s);
    qrlTipo->setFont(kFonteLinha);
    qrbCompromisso->addField(u"NroProcesso"_s, {colunas[2], 0, colunas[3] - colunas[2] - 2, kLinha}, u"QRDBText8"_s)
        .setFont(kFonteLinha);
    qrbCompromisso->addField(u"ObsPessoal"_s, {colunas[3], 0, colunas[4] - colunas[3] - 2, kLinha}, u"qrdObsPessoal"_s)
        .setFont(kFonteLinha)
        .setStretch();
    qrbCompromisso->addField(u"Aviso"_s, {colunas[4], 0, w - colunas[4], kLinha}, u"QRLabel4"_s).setFont(kFonteLinha);
    // Runs before each detail row: TipoCalc turns the row's numeric Tipo into the label text, and
    // the band is always printed.
    qrbCompromisso->beforePrint = [this, dados](report::Band &, bool &imprime) {
        imprime = true;
        qrlTipo->text = TipoCalc(dados->value(u"Tipo"_s).toInt());
    };
    // Handed over last, after every lambda above has captured `dados`.
    QuickReport1.setDataSource(std::move(fonte));
}

TFRlTimer::~TFRlTimer() = default;

} // namespace tvx
