// What the process and client reports share: a report over one selection
// query, captioned fields, the process block in its compact and complete
// forms, the progress entries under a process and the address lines.
#pragma once

#include "reports/frame/relatorio.h"
#include "reports/relatorios/selecao.h"
#include "store/query.h"

#include <QFont>

namespace tvx {

inline const QFont kFonteRotulo(QStringLiteral("Arial"), 8, QFont::Bold);
inline const QFont kFonteValor(QStringLiteral("Arial"), 8);
inline constexpr double kLinha = 4.5;

// A report whose rows are one query (qry), read whole before the layout
// runs the look-ups of its bands (a PostgreSQL connection drops a half-read
// result when another query runs on it).
class TFRlSql : public TFRlBase {
public:
    TFRlSql(store::Database &db, const QString &titulo);
    ~TFRlSql() override;

    store::Query qry;
    bool vazio() { return qry.isEmpty(); }
    store::Database &db() const { return m_db; }

    // Opens qry with its SQL and bindings and makes it the report's source.
    void abre();
    // A caption and, beside it, a field of qry (or a computed text).
    report::Item &campo(report::Band &b, double x, double y, const QString &rotulo, double largRotulo, double larg,
                        const QString &coluna, const QString &nome = {});
    report::Item &campo(report::Band &b, double x, double y, const QString &rotulo, double largRotulo, double larg,
                        std::function<QString()> valor, const QString &nome);
    void colunas(const QList<QPair<QString, double>> &titulos); // column headings at their x
    QString s(const QString &coluna) const { return qry.asString(coluna); }

protected:
    store::Database &m_db;
    std::unique_ptr<store::Query> m_processo; // the process of the title, where a report shows one
};

// The process block of a process row of qry: "compacto" a single line,
// otherwise the complete card (catalogs, opposing party and lawyer, value).
// Item names: qrlAutor, qrlMorto, qrlCliente, qrlCidade (complete only).
struct OpcoesBloco {
    bool compacto = false;
    bool cliente = true;  // qrlCliente printed
    bool morto = true;    // qrlMorto printed
    bool cidade = false;  // the opposing party's address line
};
report::Band &BlocoProcesso(TFRlSql &rel, store::Query &q, report::Band &banda, const OpcoesBloco &o);
// The headings of the compact block.
void CabecalhoCompacto(TFRlSql &rel, const OpcoesBloco &o);

// "Autor" / "Réu", "Sim" / "Não".
QString AutorReu(bool autor);
QString SimNao(bool v);
// The opposing party's line: address, three blanks, city, two, UF, two, CEP.
QString LinhaContraria(const store::Query &q);

// The rows of a query run again for each row of the report's source (a
// detail of the row being printed); at most `limite` rows when above 0.
class FonteDetalhe : public report::DataSource {
public:
    FonteDetalhe(store::Database &db, const QString &sql, std::function<void(store::Query &)> liga, int limite = 0);
    void first() override;
    void next() override;
    bool eof() const override;
    QVariant value(const QString &f) const override { return m_q.value(f); }
    store::Query &q() { return m_q; }

private:
    store::Query m_q;
    std::function<void(store::Query &)> m_liga;
    int m_limite, m_lidos = 0;
};

// The latest progress entries of the process on which `processo` stands,
// as a sub-detail: at most `limite` (0 all), or those of the period.
report::SubDetail &Andamentos(TFRlSql &rel, store::Query &processo, int limite, const QDate &dataI,
                              const QDate &dataF);

} // namespace tvx
