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

void MontaTabela::pagina(const Page &p)
{
    QList<Texto> linhas, titulos;
    for (const PageItem &i : p.items) {
        if (!escrito(i))
            continue;
        const Texto t{decimos(i.rect.left()), decimos(i.rect.right()), decimos(i.rect.top()), i.text};
        if (i.band == BandKind::Detail)
            linhas << t;
        else if (i.band == BandKind::ColumnHeader && m_titulos.isEmpty() && !i.text.trimmed().isEmpty())
            titulos << t;
    }
    m_linhas << linhas;
    if (m_titulos.isEmpty())
        m_titulos = titulos;
}

QList<QStringList> MontaTabela::tabela() const
{
    // The columns: where detail texts begin, left to right.
    QList<int> inicios;
    for (const QList<Texto> &pagina : m_linhas)
        for (const Texto &t : pagina)
            if (!inicios.contains(t.esquerda))
                inicios << t.esquerda;
    std::sort(inicios.begin(), inicios.end());
    if (inicios.isEmpty())
        return {};
    // The column a text belongs to: the last one beginning at or before it.
    auto colunaDe = [&](int x) {
        int c = 0;
        while (c + 1 < inicios.size() && inicios.at(c + 1) <= x)
            ++c;
        return c;
    };
    auto junta = [](QString &celula, const QString &texto) {
        celula = celula.isEmpty() ? texto : celula + QLatin1Char(' ') + texto;
    };

    QList<QStringList> linhas;
    // Titles: each over the column it starts in or covers (a heading centred
    // or right-aligned over its column starts before it).
    if (!m_titulos.isEmpty()) {
        QStringList titulos(inicios.size());
        for (const Texto &t : m_titulos) {
            int c = colunaDe(t.esquerda);
            for (int k = 0; k < inicios.size(); ++k)
                if (inicios.at(k) >= t.esquerda && inicios.at(k) < t.direita) {
                    c = k;
                    break;
                }
            junta(titulos[c], t.texto);
        }
        linhas << titulos;
    }

    // Rows: the detail texts of one line of a page, by the line's top.
    for (const QList<Texto> &pagina : m_linhas) {
        QMap<int, QStringList> porAltura;
        for (const Texto &t : pagina) {
            QStringList &linha = porAltura[t.topo];
            if (linha.isEmpty())
                linha = QStringList(inicios.size());
            junta(linha[colunaDe(t.esquerda)], t.texto);
        }
        for (const QStringList &l : std::as_const(porAltura))
            linhas << l;
    }
    return linhas;
}

QList<QStringList> Tabela(const PageModel &paginas)
{
    MontaTabela t;
    for (const Page &p : paginas.pages)
        t.pagina(p);
    return t.tabela();
}

} // namespace tvx::report
