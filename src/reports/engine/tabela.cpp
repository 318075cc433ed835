#include "reports/engine/tabela.h"

#include <QMap>
#include <cmath>

namespace tvx::report {

namespace {

bool escrito(const PageItem &i)
{
    return i.kind == ItemKind::Text || i.kind == ItemKind::Field || i.kind == ItemKind::SystemData;
}

// Positions compared to the tenth of a millimetre.
int decimos(double mm)
{
    return int(std::lround(mm * 10));
}

} // namespace

QList<QStringList> Tabela(const PageModel &paginas)
{
    // The columns: where detail texts begin, left to right.
    QList<int> inicios;
    for (const Page &p : paginas.pages)
        for (const PageItem &i : p.items)
            if (i.band == BandKind::Detail && escrito(i) && !inicios.contains(decimos(i.rect.left())))
                inicios << decimos(i.rect.left());
    std::sort(inicios.begin(), inicios.end());
    if (inicios.isEmpty())
        return {};
    // The column a text belongs to: the last one beginning at or before it.
    auto colunaDe = [&](const QRectF &r) {
        const int x = decimos(r.left());
        int c = 0;
        while (c + 1 < inicios.size() && inicios.at(c + 1) <= x)
            ++c;
        return c;
    };

    QList<QStringList> linhas;
    // Titles: the column headings of the first page that prints them, each
    // over the column it starts in or covers.
    QStringList titulos(inicios.size());
    bool temTitulo = false;
    for (const Page &p : paginas.pages) {
        for (const PageItem &i : p.items) {
            if (i.band != BandKind::ColumnHeader || !escrito(i) || i.text.trimmed().isEmpty())
                continue;
            int c = colunaDe(i.rect);
            // A heading centred or right-aligned over its column starts before it.
            for (int k = 0; k < inicios.size(); ++k)
                if (inicios.at(k) >= decimos(i.rect.left()) && inicios.at(k) < decimos(i.rect.right())) {
                    c = k;
                    break;
                }
            titulos[c] = titulos.at(c).isEmpty() ? i.text : titulos.at(c) + QLatin1Char(' ') + i.text;
            temTitulo = true;
        }
        if (temTitulo)
            break;
    }
    if (temTitulo)
        linhas << titulos;

    // Rows: the detail texts of one line of a page, by the line's top.
    for (const Page &p : paginas.pages) {
        QMap<int, QStringList> porAltura;
        for (const PageItem &i : p.items) {
            if (i.band != BandKind::Detail || !escrito(i))
                continue;
            QStringList &linha = porAltura[decimos(i.rect.top())];
            if (linha.isEmpty())
                linha = QStringList(inicios.size());
            const int c = colunaDe(i.rect);
            linha[c] = linha.at(c).isEmpty() ? i.text : linha.at(c) + QLatin1Char(' ') + i.text;
        }
        for (const QStringList &l : std::as_const(porAltura))
            linhas << l;
    }
    return linhas;
}

} // namespace tvx::report
