/*
 * Gives each named button glyph an icon by trying, in order, a bundled SVG resource, the desktop
 * theme icon listed for the name, and a picture painted in code, keeping the first that actually
 * draws. Names are matched case-insensitively against a fixed table whose spelling picks the
 * resource file and theme name; a name outside the table skips the theme and, without a resource,
 * becomes its initial on a tile. Drawings use a 24x24 grid scaled to each pixmap size, and
 * resolved icons are cached per uppercased name until the application ends.
 */
#include "ui/icones.h"

#include <QAbstractButton>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace tvx {
namespace {

// One table entry: the glyph name screens use and the theme icon tried for it.
struct Glifo {
    const char *nome;
    const char *tema; // freedesktop icon name
};

// Names differ even ignoring case, so procura's first match is the only one; two names may share a
// theme icon, as CALENDARIO and CONFIGAGENDA do.
constexpr Glifo kGlifos[] = {
    {"ADDTBL", "list-add"},         {"DELTBL", "list-remove"},     {"EDTTBL", "document-edit"},
    {"SLVTBL", "document-save"},    {"IGNTBL", "edit-undo"},       {"PRNTBL", "document-print"},
    {"SBVOLTAR", "window-close"},   {"PRIMEIRO", "go-first"},      {"ANTERIOR", "go-previous"},
    {"PROXIMO", "go-next"},         {"ULTIMO", "go-last"},         {"SBDicaOn", "help-contents"},
    {"SBDicaOff", "help-about"},    {"OK", "dialog-ok"},           {"CANCELAR", "dialog-cancel"},
    {"SBAtalho", "bookmark-new"},   {"CALENDARIO", "x-office-calendar"},
    // The configuration screen: sample page, logo, header tool bars, settings.
    {"PREVIEW", "document-print-preview"}, {"COMLOGO", "insert-image"},     {"SEMLOGO", "edit-clear"},
    {"ESQUERDA", "format-justify-left"},   {"CENTRO", "format-justify-center"},
    {"DIREITA", "format-justify-right"},   {"NEGRITO", "format-text-bold"}, {"ITALICO", "format-text-italic"},
    {"SUBLINHADO", "format-text-underline"}, {"CORES", "format-text-color"},
    {"CONFIGCORREIO", "mail-message"},     {"CONFIGAGENDA", "x-office-calendar"},
    {"CONFIGORDEM", "view-sort-ascending"}, {"MORTO", "folder"},            {"CONFIGBACKUP", "drive-harddisk"},
    {"CONFIGDICA", "help-contents"},       {"CONFIGATALHO", "bookmark-new"},
};

const Glifo *procura(const QString &nome)
{
    // Linear, case-insensitive scan; results are cached by Icone, so it runs once per name.
    for (const Glifo &g : kGlifos)
        if (nome.compare(QLatin1String(g.nome), Qt::CaseInsensitive) == 0)
            return &g;
    return nullptr;
}

// An icon that really paints: an SVG file without Qt's SVG plugin gives an
// icon object that draws nothing.
bool desenha(const QIcon &icon)
{
    // Rendering a 16x16 pixmap is the test: a non-null icon can still give a null pixmap.
    return !icon.isNull() && !icon.pixmap(16, 16).isNull();
}

QPen traco(const char *cor, qreal largura)
{
    // Every stroke uses round caps and joins; the colour comes from a "#rrggbb" name.
    return QPen(QColor(QLatin1String(cor)), largura, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Declared ahead because the configuration drawings reuse pinta for pictures shared with the tool
// bars.
void pinta(QPainter &p, const QString &nome);

// A letter in the style it stands for (the font tool bars: N, I, S, A).
void letra(QPainter &p, const QString &texto, bool negrito, bool italico, bool sublinhado, const char *cor)
{
    QFont f = p.font();
    // The pixel size is in grid units, so the letter scales with the pixmap like the strokes.
    f.setPixelSize(17);
    f.setBold(negrito);
    f.setItalic(italico);
    f.setUnderline(sublinhado);
    p.setFont(f);
    p.setPen(QColor(QLatin1String(cor)));
    p.drawText(QRectF(0, -1, 24, 24), Qt::AlignCenter, texto);
}

// Four lines of text set left, centred or right.
void linhas(QPainter &p, Qt::Alignment a)
{
    p.setPen(traco("#37474f", 2));
    const qreal larguras[] = {16, 10, 16, 12};
    for (int i = 0; i < 4; ++i) {
        const qreal w = larguras[i];
        // A line sits at x 4 when left, 20 minus its width when right, and centred on 12
        // otherwise: a 10-unit line spans 4..14, 10..20 or 7..17. Lines fall at y 6, 10, 14 and
        // 18.
        const qreal x = a == Qt::AlignLeft ? 4 : a == Qt::AlignRight ? 20 - w : 12 - w / 2;
        const qreal y = 6 + i * 4;
        p.drawLine(QPointF(x, y), QPointF(x + w, y));
    }
}

// A picture frame (the logo), crossed out for "no logo".
void moldura(QPainter &p, bool riscada)
{
    p.setPen(traco("#455a64", 1.5));
    p.setBrush(QColor(QLatin1String("#e3f2fd")));
    p.drawRect(QRectF(3, 5, 18, 14));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(QLatin1String("#fbc02d")));
    p.drawEllipse(QRectF(14, 7, 4, 4));
    p.setBrush(QColor(QLatin1String("#43a047")));
    p.drawPolygon(QPolygonF({QPointF(4, 18), QPointF(10, 10), QPointF(15, 18)}));
    if (riscada) {
        p.setPen(traco("#c62828", 2.2));
        // A red diagonal from corner to corner marks the crossed-out frame.
        p.drawLine(QPointF(4, 4), QPointF(20, 20));
    }
}

// Pictures that exist only as drawings; false when the name is none of them.
bool pintaConfiguracao(QPainter &p, const QString &n)
{
    // Names arrive uppercased by pinta, so exact comparisons suffice; the agenda, tip and shortcut
    // settings reuse the CALENDARIO, SBDICAON and SBATALHO drawings through pinta.
    if (n == QLatin1String("NEGRITO"))
        letra(p, QStringLiteral("N"), true, false, false, "#212121");
    else if (n == QLatin1String("ITALICO"))
        letra(p, QStringLiteral("I"), false, true, false, "#212121");
    else if (n == QLatin1String("SUBLINHADO"))
        letra(p, QStringLiteral("S"), false, false, true, "#212121");
    else if (n == QLatin1String("CORES")) {
        letra(p, QStringLiteral("A"), true, false, false, "#37474f");
        p.fillRect(QRectF(4, 19, 16, 3), QColor(QLatin1String("#e53935")));
    } else if (n == QLatin1String("ESQUERDA"))
        linhas(p, Qt::AlignLeft);
    else if (n == QLatin1String("CENTRO"))
        linhas(p, Qt::AlignHCenter);
    else if (n == QLatin1String("DIREITA"))
        linhas(p, Qt::AlignRight);
    else if (n == QLatin1String("COMLOGO") || n == QLatin1String("SEMLOGO"))
        moldura(p, n == QLatin1String("SEMLOGO"));
    else if (n == QLatin1String("PREVIEW")) {
        p.setPen(traco("#455a64", 1.5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, 2, 13, 17));
        p.setPen(traco("#90a4ae", 1.2));
        for (qreal y : {6.0, 9.0, 12.0})
            p.drawLine(QPointF(7, y), QPointF(14, y));
        p.setPen(traco("#1565c0", 1.8));
        p.setBrush(QColor(QLatin1String("#bbdefb")));
        p.drawEllipse(QRectF(11, 11, 7, 7));
        p.drawLine(QPointF(17, 17), QPointF(21, 21));
    } else if (n == QLatin1String("CONFIGCORREIO")) {
        p.setPen(traco("#455a64", 1.5));
        p.setBrush(QColor(QLatin1String("#fff8e1")));
        p.drawRect(QRectF(3, 6, 18, 13));
        p.drawPolyline(QPolygonF({QPointF(3, 6), QPointF(12, 13), QPointF(21, 6)}));
    } else if (n == QLatin1String("CONFIGAGENDA"))
        pinta(p, QStringLiteral("CALENDARIO"));
    else if (n == QLatin1String("CONFIGDICA"))
        pinta(p, QStringLiteral("SBDICAON"));
    else if (n == QLatin1String("CONFIGATALHO"))
        pinta(p, QStringLiteral("SBATALHO"));
    else if (n == QLatin1String("CONFIGORDEM")) {
        p.setPen(traco("#37474f", 2));
        // Three lines growing by 4 units: 4..8, 4..12 and 4..16 at y 6, 12 and 18.
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(4, 6 + i * 6), QPointF(8 + i * 4, 6 + i * 6));
        p.setPen(traco("#1565c0", 2));
        p.drawLine(QPointF(19, 4), QPointF(19, 20));
        p.drawPolyline(QPolygonF({QPointF(16, 17), QPointF(19, 20), QPointF(22, 17)}));
    } else if (n == QLatin1String("MORTO")) {
        p.setPen(traco("#6d4c41", 1.5));
        p.setBrush(QColor(QLatin1String("#d7ccc8")));
        p.drawRect(QRectF(3, 5, 18, 5));
        p.setBrush(QColor(QLatin1String("#efebe9")));
        p.drawRect(QRectF(4, 10, 16, 10));
        p.drawLine(QPointF(10, 13), QPointF(14, 13));
    } else if (n == QLatin1String("CONFIGBACKUP")) {
        p.setPen(traco("#455a64", 1.5));
        p.setBrush(QColor(QLatin1String("#cfd8dc")));
        p.drawRoundedRect(QRectF(3, 13, 18, 8), 2, 2);
        p.setPen(traco("#2e7d32", 2.2));
        p.drawLine(QPointF(12, 3), QPointF(12, 11));
        p.drawPolyline(QPolygonF({QPointF(8, 7.5), QPointF(12, 11.5), QPointF(16, 7.5)}));
    } else
        return false;
    return true;
}

// The same pictures as the bundled SVGs, drawn on a 24x24 grid.
void pinta(QPainter &p, const QString &nome)
{
    // Uppercasing lets any spelling of a name reach the same drawing.
    const QString n = nome.toUpper();
    if (pintaConfiguracao(p, n))
        return;
    // A filled arrowhead whose flat side stands at x0 from y 5 to 19 and whose tip is at (x1, 12);
    // x1 below x0 points it left.
    auto triangulo = [&](qreal x0, qreal x1) {
        QPainterPath path;
        path.moveTo(x0, 5);
        path.lineTo(x1, 12);
        path.lineTo(x0, 19);
        path.closeSubpath();
        p.setPen(traco("#1565c0", 1.5));
        p.setBrush(QColor(QLatin1String("#1565c0")));
        p.drawPath(path);
    };
    auto barra = [&](qreal x) {
        p.setPen(traco("#1565c0", 2.2));
        p.drawLine(QPointF(x, 5), QPointF(x, 19));
    };
    if (n == QLatin1String("ADDTBL") || n == QLatin1String("DELTBL")) {
        // Add and remove share the tile, differing in colour and in the plus's vertical bar.
        const bool add = n == QLatin1String("ADDTBL");
        const char *cor = add ? "#2e7d32" : "#c62828";
        p.setPen(traco(cor, 1.5));
        p.setBrush(QColor(QLatin1String(add ? "#e8f5e9" : "#ffebee")));
        p.drawRoundedRect(QRectF(3, 3, 18, 18), 3, 3);
        p.setPen(traco(cor, 2.5));
        p.drawLine(QPointF(7, 12), QPointF(17, 12));
        if (add)
            p.drawLine(QPointF(12, 7), QPointF(12, 17));
    } else if (n == QLatin1String("EDTTBL")) {
        QPainterPath lapis;
        lapis.moveTo(4, 20);
        lapis.lineTo(5, 15);
        lapis.lineTo(16, 4);
        lapis.lineTo(20, 8);
        lapis.lineTo(9, 19);
        lapis.closeSubpath();
        p.setPen(traco("#8d6e63", 1.5));
        p.setBrush(QColor(QLatin1String("#fff8e1")));
        p.drawPath(lapis);
        p.drawLine(QPointF(14, 6), QPointF(18, 10));
    } else if (n == QLatin1String("SLVTBL")) {
        p.setPen(traco("#1565c0", 1.5));
        p.setBrush(QColor(QLatin1String("#e3f2fd")));
        p.drawRect(QRectF(4, 4, 16, 16));
        p.setBrush(QColor(QLatin1String("#90caf9")));
        p.drawRect(QRectF(7, 4, 9, 5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 13, 10, 7));
    } else if (n == QLatin1String("IGNTBL")) {
        p.setPen(traco("#ef6c00", 2.2));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(9, 5), QPointF(4, 10), QPointF(9, 15)}));
        QPainterPath volta;
        volta.moveTo(4, 10);
        volta.lineTo(14, 10);
        // From the top of a 10-unit circle the arc turns 180 degrees clockwise to its bottom,
        // bending the arrow's tail back to the line at y 20.
        volta.arcTo(QRectF(9, 10, 10, 10), 90, -180);
        volta.lineTo(10, 20);
        p.drawPath(volta);
    } else if (n == QLatin1String("PRNTBL")) {
        p.setPen(traco("#455a64", 1.5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 3, 10, 6));
        p.setBrush(QColor(QLatin1String("#cfd8dc")));
        p.drawRoundedRect(QRectF(3, 9, 18, 8), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 14, 10, 7));
    } else if (n == QLatin1String("SBVOLTAR")) {
        p.setPen(traco("#455a64", 1.8));
        p.drawPolyline(QPolygonF({QPointF(14, 4), QPointF(20, 4), QPointF(20, 20), QPointF(14, 20)}));
        p.setPen(traco("#1565c0", 2.2));
        p.drawLine(QPointF(15, 12), QPointF(4, 12));
        p.drawPolyline(QPolygonF({QPointF(8, 8), QPointF(4, 12), QPointF(8, 16)}));
    } else if (n == QLatin1String("PRIMEIRO")) {
        // A bar at x 6 and a left-pointing arrowhead from 18 to 9; ULTIMO mirrors it with the bar
        // at 18.
        barra(6);
        triangulo(18, 9);
    } else if (n == QLatin1String("ANTERIOR")) {
        triangulo(16, 7);
    } else if (n == QLatin1String("PROXIMO")) {
        triangulo(8, 17);
    } else if (n == QLatin1String("ULTIMO")) {
        triangulo(6, 15);
        barra(18);
    } else if (n == QLatin1String("SBDICAON") || n == QLatin1String("SBDICAOFF")) {
        // Off reuses the on picture in grey, crossed out in red.
        const bool ligada = n == QLatin1String("SBDICAON");
        p.setPen(traco(ligada ? "#f9a825" : "#9e9e9e", 1.5));
        p.setBrush(QColor(QLatin1String(ligada ? "#fff176" : "#eeeeee")));
        p.drawEllipse(QRectF(6, 3, 12, 12));
        p.drawRect(QRectF(9, 14, 6, 2));
        p.setPen(traco(ligada ? "#616161" : "#9e9e9e", 1.5));
        p.drawLine(QPointF(9.5, 19), QPointF(14.5, 19));
        p.drawLine(QPointF(10.5, 21), QPointF(13.5, 21));
        if (!ligada) {
            p.setPen(traco("#c62828", 1.8));
            p.drawLine(QPointF(4, 4), QPointF(20, 20));
        }
    } else if (n == QLatin1String("OK")) {
        p.setPen(traco("#2e7d32", 3));
        p.drawPolyline(QPolygonF({QPointF(4, 12.5), QPointF(9, 17.5), QPointF(20, 6.5)}));
    } else if (n == QLatin1String("CANCELAR")) {
        p.setPen(traco("#c62828", 3));
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
    } else if (n == QLatin1String("SBATALHO")) {
        QPainterPath marca;
        marca.moveTo(6, 3);
        marca.lineTo(18, 3);
        marca.lineTo(18, 21);
        marca.lineTo(12, 16);
        marca.lineTo(6, 21);
        marca.closeSubpath();
        p.setPen(traco("#ef6c00", 1.5));
        p.setBrush(QColor(QLatin1String("#fff3e0")));
        p.drawPath(marca);
        p.setPen(traco("#ef6c00", 1.8));
        p.drawLine(QPointF(12, 7), QPointF(12, 13));
        p.drawLine(QPointF(9, 10), QPointF(15, 10));
    } else if (n == QLatin1String("CALENDARIO")) {
        p.setPen(traco("#455a64", 1.5));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(3, 5, 18, 16), 2, 2);
        p.setBrush(QColor(QLatin1String("#e53935")));
        p.drawRect(QRectF(3, 5, 18, 5));
        p.setPen(traco("#455a64", 1.8));
        p.drawLine(QPointF(8, 3), QPointF(8, 7));
        p.drawLine(QPointF(16, 3), QPointF(16, 7));
        p.setPen(traco("#455a64", 1.5));
        for (qreal y : {14.0, 17.0})
            for (qreal x : {7.0, 11.0, 15.0})
                p.drawLine(QPointF(x, y), QPointF(x + 2, y));
    } else {
        // A name nobody mapped: its initial on a neutral tile.
        p.setPen(traco("#607d8b", 1.5));
        p.setBrush(QColor(QLatin1String("#eceff1")));
        p.drawRoundedRect(QRectF(2.5, 2.5, 19, 19), 4, 4);
        QFont f = p.font();
        f.setPixelSize(13);
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(QLatin1String("#37474f")));
        // The given name's first character, uppercased; an empty name leaves the tile blank.
        p.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, nome.left(1).toUpper());
    }
}

QIcon desenhado(const QString &nome)
{
    QIcon icon;
    // One pixmap per size, so the icon has a drawn pixmap at each size rather than a scaled one;
    // the 24-unit drawing is scaled by lado/24, 0.667 at 16 and 2 at 48.
    for (int lado : {16, 24, 32, 48}) {
        QPixmap pix(lado, lado);
        pix.fill(Qt::transparent);
        QPainter p(&pix);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(lado / 24.0, lado / 24.0);
        pinta(p, nome);
        // The painter is ended before the pixmap is handed to the icon, so the drawing is
        // finished.
        p.end();
        icon.addPixmap(pix);
    }
    return icon;
}

QIcon resolve(const QString &nome)
{
    const Glifo *g = procura(nome);
    // The table's spelling names the resource, so "addtbl" looks for ":/icones/ADDTBL.svg"; an
    // unknown name is used as given.
    const QString canonico = g ? QString::fromLatin1(g->nome) : nome;
    const QString arquivo = QStringLiteral(":/icones/%1.svg").arg(canonico);
    if (QFile::exists(arquivo)) {
        QIcon icon(arquivo);
        if (desenha(icon))
            return icon;
    }
    // The theme is tried only for table names and only when the running application is a
    // QGuiApplication.
    if (g && qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        QIcon icon = QIcon::fromTheme(QString::fromLatin1(g->tema));
        if (desenha(icon))
            return icon;
    }
    // Last resort, which always yields an icon: a known drawing or the initial tile.
    return desenhado(canonico);
}

} // namespace

QIcon Icone(const QString &nomeRecurso)
{
    // Pixmaps must go before the application does, so the cache is emptied
    // by a post routine rather than by static destruction.
    static QHash<QString, QIcon> *cache = [] {
        auto *c = new QHash<QString, QIcon>;
        // The hash itself is never deleted; only its contents are cleared when the post routine
        // runs.
        qAddPostRoutine([] { cache->clear(); });
        return c;
    }();
    // Keyed by the uppercased name, so "Ok" and "OK" share one icon, while resolve still gets the
    // name as given.
    const QString chave = nomeRecurso.toUpper();
    auto it = cache->constFind(chave);
    if (it != cache->constEnd())
        return *it;
    QIcon icon = resolve(nomeRecurso);
    cache->insert(chave, icon);
    return icon;
}

void DefineGlifo(QAbstractButton *botao, const QString &nomeRecurso)
{
    if (!botao)
        return;
    botao->setIcon(Icone(nomeRecurso));
    // The name is also kept on the button as its "glyph" property.
    botao->setProperty("glyph", nomeRecurso);
}

QStringList NomesIcones()
{
    QStringList nomes;
    // Names come back in table order and in the table's own spelling, such as "SBDicaOn".
    for (const Glifo &g : kGlifos)
        nomes << QString::fromLatin1(g.nome);
    return nomes;
}

} // namespace tvx
