/*
 * Builds the client reports on `TFRlSql`. Each constructor sets the query's SQL and parameters
 * from a client filter, lays out bands whose fields are lambdas reading the current row of `qry`
 * at print time, and ends with `abre()`, which opens the query and hands it to the report. The
 * card stacks one client's rows down a detail band, choosing company or individual fields at
 * construction. The lists use headed columns; with kind -1 each row picks its fields from its own
 * `Juridica` column. The clients-with-processes report groups on `SeqPessoa` and reuses the shared
 * process block.
 */
#include "reports/relatorios/rlclientes.h"

#include "ui/formato.h"

namespace tvx {

using report::Band;
using report::BandKind;

// Without a city the country is dropped as well. For example, ("", "U", "C", "P", "  ") gives "U
// C", while ("X", "U", "C", "P", "  ") gives "X  U  C  P".
QString LinhaCidade(const QString &cidade, const QString &uf, const QString &cep, const QString &pais,
                    const QString &sep)
{
    if (cidade.isEmpty())
        return uf + sep + cep;
    return cidade + sep + uf + sep + cep + sep + pais;
}

namespace {

// Cards join parts with three spaces and lists with two.
const QString kTres = QStringLiteral("   ");
const QString kDois = QStringLiteral("  ");

} // namespace

// ---- the card --------------------------------------------------------------------------------

TFRlCli1::TFRlCli1(store::Database &db, double seqPessoa, bool juridica)
    : TFRlSql(db, juridica ? QStringLiteral("Ficha do Cliente - Pessoa Jurídica")
                           : QStringLiteral("Ficha do Cliente - Pessoa Física"))
{
    // The same filter goes to both `SqlClientes` and `LigaClientes`, so the SQL text and its bound
    // parameters agree.
    FiltroClientes c;
    c.juridica = juridica ? 1 : 0;
    c.pessoa = seqPessoa;
    qry.setSql(SqlClientes(c));
    LigaClientes(qry, c);
    // The getters capture a pointer to the member query, so they read whichever row is current
    // when the band prints.
    store::Query *q = &qry;
    // `col` is kept as a raw pointer, so only string literals may be passed.
    auto t = [q](const char *col) { return [q, col] { return q->asString(QLatin1String(col)); }; };
    const double w = LarguraUtil();
    Band &b = QuickReport1.addBand(BandKind::Detail, 0, QStringLiteral("qrbCliente"));
    double y = 1;
    // `y` is captured by reference and passed by value at each call, so every `y += kLinha` moves
    // all the rows added after it.
    auto linha = [&](double x, const QString &rot, double lr, double larg, std::function<QString()> v,
                     const QString &nome = {}) { campo(b, x, y, rot, lr, larg, std::move(v), nome); };
    linha(0, QStringLiteral("Nome:"), 22, 120, t("Nome"), QStringLiteral("qrdNome"));
    // The value is sized so the row ends at the right margin: 145 + 11 + (w - 156) = w.
    linha(145, QStringLiteral("Pasta:"), 11, w - 156, t("PastaCliente"), QStringLiteral("qrdPasta"));
    y += kLinha;
    linha(0, QStringLiteral("Endereço:"), 22, w - 22, t("Endereco"), QStringLiteral("qrdEndereco"));
    y += kLinha;
    // With no caption and a caption width of 0, the city line starts at 22, under the address
    // value.
    linha(22, {}, 0, w - 22,
          [q] {
              return LinhaCidade(q->asString(QStringLiteral("Cidade")), q->asString(QStringLiteral("UF")),
                                 q->asString(QStringLiteral("CEP")), q->asString(QStringLiteral("Pais")), kTres);
          },
          QStringLiteral("qrlcidade"));
    y += kLinha;
    linha(0, QStringLiteral("E-mail:"), 22, 90, t("EMail"));
    linha(115, QStringLiteral("Correspondência:"), 26, w - 141,
          [q, juridica] {
              const bool resid = q->asBoolean(QStringLiteral("CorrespResid"));
              if (juridica)
                  return resid ? QStringLiteral("Rep.Legal") : QStringLiteral("Comercial");
              return resid ? QStringLiteral("Residencial") : QStringLiteral("Comercial");
          },
          QStringLiteral("qrlCorresp"));
    y += kLinha;
    // The kind is fixed for the whole card when it is built, not read per row.
    if (juridica) {
        linha(0, QStringLiteral("CGC:"), 22, 50, t("CGC"));
        linha(75, QStringLiteral("I.E.:"), 10, 40, t("IE"));
        linha(128, QStringLiteral("CCM:"), 10, w - 138, t("CCM"));
        y += kLinha;
        linha(0, QStringLiteral("Fantasia:"), 22, w - 22, t("Fantasia"));
        y += kLinha;
        linha(0, QStringLiteral("Objeto:"), 22, w - 22, t("ObjSocial"));
        y += kLinha;
        linha(0, QStringLiteral("Fones:"), 22, 90,
              [q] {
                  return q->asString(QStringLiteral("DDDJuridica")) + kDois + q->asString(QStringLiteral("Fone1Juridica"))
                         + kDois + q->asString(QStringLiteral("Fone2Juridica"));
              });
        linha(115, QStringLiteral("Contato:"), 14, w - 129, t("Contato1"));
        y += kLinha;
        linha(0, QStringLiteral("Representante:"), 22, 90, t("Representante"));
        linha(115, QStringLiteral("Função:"), 14, w - 129, t("FuncaoRepres"));
        y += kLinha;
        linha(0, QStringLiteral("End. repres.:"), 22, w - 22, t("EnderRepres"));
        y += kLinha;
        linha(22, {}, 0, w - 22,
              [q] {
                  return LinhaCidade(q->asString(QStringLiteral("CidadeRepres")), q->asString(QStringLiteral("UFRepres")),
                                     q->asString(QStringLiteral("CEPRepres")), q->asString(QStringLiteral("PaisRepres")),
                                     kTres);
              },
              QStringLiteral("qrlCidadeRepr"));
    } else {
        linha(0, QStringLiteral("CPF:"), 22, 40, t("CIC"));
        linha(65, QStringLiteral("RG:"), 8, 40, t("RG"));
        linha(118, QStringLiteral("Aniversário:"), 20, w - 138,
              [q] { return DiaMesAbreviado(q->asDate(QStringLiteral("Aniv"))); }, QStringLiteral("qrlAniv"));
        y += kLinha;
        linha(0, QStringLiteral("Profissão:"), 22, 60, t("Profissao"));
        linha(85, QStringLiteral("Estado civil:"), 20, w - 105, t("EstCivil"));
        y += kLinha;
        linha(0, QStringLiteral("Fones:"), 22, w - 22,
              [q] {
                  return q->asString(QStringLiteral("DDDFisica")) + kDois + q->asString(QStringLiteral("Fone1Fisica"))
                         + kDois + q->asString(QStringLiteral("Fone2Fisica"));
              });
        y += kLinha;
        linha(0, QStringLiteral("Empresa:"), 22, 90, t("Firma"));
        linha(115, QStringLiteral("Cargo:"), 14, w - 129, t("Cargo"));
        y += kLinha;
        linha(0, QStringLiteral("End. comercial:"), 22, w - 22, t("EnderFirma"));
        y += kLinha;
        linha(22, {}, 0, w - 22,
              [q] {
                  return LinhaCidade(q->asString(QStringLiteral("CidadeFirma")), q->asString(QStringLiteral("UFFirma")),
                                     q->asString(QStringLiteral("CEPFirma")), q->asString(QStringLiteral("PaisFirma")),
                                     kTres);
              },
              QStringLiteral("qrlCidadeFirma"));
    }
    // The notes row follows the last kind-specific row.
    y += kLinha;
    linha(0, QStringLiteral("Observações:"), 22, w - 22, t("ObsCliente"), QStringLiteral("qrdObs"));
    // `back()` is the notes field only while it is the last item added. It stretches so long notes
    // wrap.
    b.items().back()->setStretch();
    // The band ends one line below the start of the notes row.
    b.height = y + kLinha;
    abre();
}

// ---- the lists ---------------------------------------------------------------------------------

TFRlCli2::TFRlCli2(store::Database &db, int juridica)
    : TFRlSql(db, juridica == 0   ? QStringLiteral("Relação de Clientes - Pessoas Físicas")
                  : juridica == 1 ? QStringLiteral("Relação de Clientes - Pessoas Jurídicas")
                                  : QStringLiteral("Relação Geral de Clientes"))
{
    // The kind is passed through as given: 0 for individuals, 1 for companies, -1 for both.
    FiltroClientes c;
    c.juridica = juridica;
    qry.setSql(SqlClientes(c));
    LigaClientes(qry, c);
    store::Query *q = &qry;
    auto t = [q](const char *col) { return [q, col] { return q->asString(QLatin1String(col)); }; };
    const double w = LarguraUtil();
    // Headings at 0, 90 and 110; each ends one unit before the next starts, and the last runs to
    // the usable width.
    colunas({{QStringLiteral("Nome"), 0}, {QStringLiteral("Pasta"), 90}, {QStringLiteral("Endereço"), 110}});
    Band &b = QuickReport1.addBand(BandKind::Detail, 0, QStringLiteral("qrbCliente"));
    b.addField(t("Nome"), {0, 0, 89, kLinha}, QStringLiteral("qrdNome")).setFont(kFonteRotulo);
    b.addField(t("PastaCliente"), {90, 0, 19, kLinha}, QStringLiteral("qrdPasta")).setFont(kFonteValor);
    b.addField(t("Endereco"), {110, 0, w - 110, kLinha}, QStringLiteral("qrdEndereco")).setFont(kFonteValor);
    // The city sits on the second line, under the address column.
    b.addField(
         [q, juridica] {
             const QString cid = q->asString(QStringLiteral("Cidade")), uf = q->asString(QStringLiteral("UF")),
                           cep = q->asString(QStringLiteral("CEP"));
             // For mixed lists the city line always joins city, UF and CEP with no country, even
             // when the city is empty.
             if (juridica < 0)
                 return cid + kDois + uf + kDois + cep;
             return LinhaCidade(cid, uf, cep, q->asString(QStringLiteral("Pais")), kDois);
         },
         {110, kLinha, w - 110, kLinha}, QStringLiteral("qrlCidade"))
        .setFont(kFonteValor);
    // Kind-specific rows start on the third line.
    double y = kLinha;
    // The kind is fixed for 1, read from each row's `Juridica` column for -1, and always false for
    // 0.
    auto juridicaDaLinha = [q, juridica] {
        return juridica == 1 || (juridica < 0 && q->asBoolean(QStringLiteral("Juridica")));
    };
    if (juridica == 1) {
        campo(b, 0, y, QStringLiteral("Fones:"), 11, 60, [q] {
            return q->asString(QStringLiteral("DDDJuridica")) + kDois + q->asString(QStringLiteral("Fone1Juridica"));
        }, QStringLiteral("qrdFones"));
        y += kLinha;
        campo(b, 0, y, QStringLiteral("Contato:"), 14, 50, t("Contato1"), QStringLiteral("qrdContato"));
        b.addText(QStringLiteral("Ramal:"), {66, y, 11, kLinha}, QStringLiteral("qrlbRamal")).setFont(kFonteRotulo);
        b.addField(t("Ramal1"), {77, y, 20, kLinha}, QStringLiteral("qrdRamal")).setFont(kFonteValor);
        // Runs per row and hides only the "Ramal:" caption when the extension is empty. The value
        // field still prints, empty.
        b.beforePrint = [q](Band &band, bool &) {
            band.item(QStringLiteral("qrlbRamal"))->enabled = !q->asString(QStringLiteral("Ramal1")).isEmpty();
        };
    } else if (juridica == 0) {
        campo(b, 0, y, QStringLiteral("Fones:"), 11, 90, [q] {
            return q->asString(QStringLiteral("DDDFisica")) + kDois + q->asString(QStringLiteral("Fone1Fisica")) + kDois
                   + q->asString(QStringLiteral("Fone2Fisica"));
        }, QStringLiteral("qrdFones"));
    } else {
        // Both kinds: the same places show a company's or an individual's data.
        auto porTipo = [juridicaDaLinha, q](const QString &pj, const QString &pf) {
            return [=] { return q->asString(juridicaDaLinha() ? pj : pf); };
        };
        campo(b, 0, y, {}, 0, 105, porTipo(QStringLiteral("ObjSocial"), QStringLiteral("Profissao")),
              QStringLiteral("qrlPrObj"));
        y += kLinha;
        campo(b, 0, y, {}, 0, 50, [q, juridicaDaLinha] {
            if (juridicaDaLinha())
                return q->asString(QStringLiteral("DDDJuridica")) + kDois + q->asString(QStringLiteral("Fone1Juridica"));
            return q->asString(QStringLiteral("DDDFisica")) + kDois + q->asString(QStringLiteral("Fone1Fisica")) + kDois
                   + q->asString(QStringLiteral("Fone2Fisica"));
        }, QStringLiteral("qrlFones"));
        campo(b, 52, y, {}, 0, 28, porTipo(QStringLiteral("CGC"), QStringLiteral("CIC")), QStringLiteral("qrlciccgc"));
        campo(b, 82, y, {}, 0, 26, porTipo(QStringLiteral("IE"), QStringLiteral("RG")), QStringLiteral("qrlrgie"));
        y += kLinha;
        // Captions are built as fields so they can print blank for individuals. The caption font
        // replaces the value font that `campo` sets.
        campo(b, 0, y, {}, 0, 14, [juridicaDaLinha] { return juridicaDaLinha() ? QStringLiteral("Contato:") : QString(); },
              QStringLiteral("QRLbContato"))
            .setFont(kFonteRotulo);
        campo(b, 14, y, {}, 0, 60, [juridicaDaLinha, q] {
            return juridicaDaLinha() ? q->asString(QStringLiteral("Contato1")) : QString();
        }, QStringLiteral("qrlcontato"));
        campo(b, 76, y, {}, 0, 10, [juridicaDaLinha] { return juridicaDaLinha() ? QStringLiteral("Fone:") : QString(); },
              QStringLiteral("qrllbFone"))
            .setFont(kFonteRotulo);
        campo(b, 86, y, {}, 0, 60, [juridicaDaLinha, q] {
            if (!juridicaDaLinha())
                return QString();
            // The space before "R." separates the extension. For example, DDD "D", phone "F" and
            // extension "9" give "D  F R.9"; with no extension the result ends in "F ".
            QString f = q->asString(QStringLiteral("DDDJuridica")) + kDois + q->asString(QStringLiteral("Fone1Juridica"))
                        + QStringLiteral(" ");
            const QString ramal = q->asString(QStringLiteral("Ramal1"));
            if (!ramal.isEmpty())
                f += QStringLiteral("R.") + ramal;
            return f;
        }, QStringLiteral("QRLFone"));
    }
    // The separator line sits half a line-unit below the last row, and the band ends just after
    // it.
    y += kLinha;
    b.addShape(report::ShapeKind::HorizontalLine, {0, y + 0.5, w, 0.3});
    b.height = y + 1;
    // The summary band prints the count of detail rows after the caption.
    Band &total = QuickReport1.addBand(BandKind::Summary, 8, QStringLiteral("qrbTotal"));
    total.addSystemData(report::SystemData::DetailCount, {0, 2, 80, kLinha}, QStringLiteral("Total de clientes: "),
                        QStringLiteral("qrlTotal"))
        .setFont(kFonteRotulo);
    abre();
}

// ---- clients with their processes -----------------------------------------------------------

TFRlCliProc::TFRlCliProc(store::Database &db, const OpcoesClientesProc &o)
    : TFRlSql(db, o.codigo == RelProcessosDoCliente    ? QStringLiteral("Processos do Cliente")
                  : o.codigo == RelClientesProcResumo  ? QStringLiteral("Clientes e seus Processos - Resumido")
                  : o.codigo == RelClientesAndamentos  ? QStringLiteral("Clientes, Processos e Andamentos")
                  : o.codigo == RelClientesFiltro      ? QStringLiteral("Clientes e seus Processos")
                                                       : QStringLiteral("Clientes e seus Processos - Detalhado"))
{
    // Only when `temFiltro` is set does the process filter reach the SQL and its bindings; both
    // calls get the same pointer so they stay in step.
    qry.setSql(SqlClientesProcessos(o.clientes, o.temFiltro ? &o.processos : nullptr, o.restricao, o.procPorPasta));
    LigaClientesProcessos(qry, o.clientes, o.temFiltro ? &o.processos : nullptr, o.restricao);
    store::Query *q = &qry;
    const double w = LarguraUtil();
    // The client band: a client appears only with a selected process.
    report::Group &g = QuickReport1.addGroup(QStringLiteral("SeqPessoa"), kLinha + 3, 0, QStringLiteral("qrbCliente"));
    // With `novaPag` set, each client starts on a new page. The header also repeats when a
    // client's processes run onto the next page.
    g.header->forceNewPage = o.novaPag;
    g.header->repeatOnNewPage = true;
    g.header->addField([q] { return q->asString(QStringLiteral("Nome")); }, {0, 1, 120, kLinha},
                       QStringLiteral("qrdCliente"))
        .setFont(QFont(QStringLiteral("Arial"), 9, QFont::Bold));
    g.header->addField([q] { return QStringLiteral("Pasta: ") + q->asString(QStringLiteral("PastaCliente")); },
                       {125, 1, w - 125, kLinha}, QStringLiteral("qrdPastaCliente"))
        .setFont(kFonteValor);
    OpcoesBloco b;
    // Codes 3, 5 and 7 use the one-line compact block. The rest get the full block.
    b.compacto = o.codigo == RelClientesProcResumo || o.codigo == RelProcessosDoCliente || o.codigo == RelClientesFiltro;
    // The client is already in the group header, so the process rows omit it.
    b.cliente = false;
    b.cidade = o.codigo == RelClientesProcDetalhe || o.codigo == RelClientesAndamentos;
    Band &p = QuickReport1.addBand(BandKind::Detail, kLinha, QStringLiteral("qrbProcesso"));
    BlocoProcesso(*this, qry, p, b);
    if (b.compacto) {
        // The processes sit indented under their client, their headings
        // over them; the last column keeps to the right margin.
        CabecalhoCompacto(*this, b);
        // Shifts every non-shape item in the process row and in its page headings 4 to the right,
        // then clips the right edge to the margin. For example, 178–190 becomes 182–194, cut to w
        // if w < 194. Lines keep their full width.
        for (report::Band *banda : {&p, qrbPHeaderD})
            for (const auto &i : banda->items())
                if (i->kind != report::ItemKind::Shape) {
                    i->rect.translate(4, 0);
                    i->rect.setRight(qMin(i->rect.right(), w));
                }
    }
    // Only code 6 adds a sub-detail listing each process's progress entries.
    if (o.codigo == RelClientesAndamentos)
        Andamentos(*this, qry, o.limite, o.dataI, o.dataF);
    abre();
}

// Scans every row for an exact match of the `SeqPessoa` value. It rewinds to the first row whether
// or not a match is found, so any earlier cursor position is lost.
bool TFRlCliProc::temProcessosDe(double seqPessoa)
{
    for (qry.first(); !qry.eof(); qry.next())
        if (qry.asFloat(QStringLiteral("SeqPessoa")) == seqPessoa) {
            qry.first();
            return true;
        }
    qry.first();
    return false;
}

// ---- birthdays ----------------------------------------------------------------------------------

TFRlAniv::TFRlAniv(store::Database &db, const QDate &inicio, const QDate &fim)
    : TFRlSql(db, QStringLiteral("Aniversariantes"))
{
    ConsultaTemCabec = true;
    qry.setSql(SqlAniversarios());
    // The birthday range is bound by parameter name after the SQL is set.
    qry.setParam(QStringLiteral("AnivIni"), inicio);
    qry.setParam(QStringLiteral("AnivFim"), fim);
    store::Query *q = &qry;
    const double w = LarguraUtil();
    colunas({{QStringLiteral("Dia"), 0}, {QStringLiteral("Nome"), 16}, {QStringLiteral("Endereço"), 90},
             {QStringLiteral("Fones"), 150}});
    // Two text lines plus 1: name, address and phones on the first line, and the city under the
    // address.
    Band &b = QuickReport1.addBand(BandKind::Detail, 2 * kLinha + 1, QStringLiteral("qrbClientes"));
    b.addField([q] { return DiaMesAbreviado(q->asDate(QStringLiteral("Aniv"))); }, {0, 0, 15, kLinha},
               QStringLiteral("qrlDiaMes"))
        .setFont(kFonteRotulo);
    // Plain column names bind a field straight to a query column. The lambdas above and below
    // compute values instead.
    b.addField(QStringLiteral("Nome"), {16, 0, 73, kLinha}, QStringLiteral("qrdNome")).setFont(kFonteValor);
    b.addField(QStringLiteral("Endereco"), {90, 0, 59, kLinha}, QStringLiteral("qrdEndereco")).setFont(kFonteValor);
    b.addField([q] {
        return q->asString(QStringLiteral("Cidade")) + kDois + q->asString(QStringLiteral("UF")) + kDois
               + q->asString(QStringLiteral("CEP"));
    }, {90, kLinha, 59, kLinha}, QStringLiteral("qrlCidade"))
        .setFont(kFonteValor);
    b.addField([q] {
        return q->asString(QStringLiteral("DDD")) + kDois + q->asString(QStringLiteral("Fone1")) + kDois
               + q->asString(QStringLiteral("Fone2"));
    }, {150, 0, w - 150, kLinha}, QStringLiteral("qrdFones"))
        .setFont(kFonteValor);
    abre();
}

} // namespace tvx
