#include "agenda/feriados/feriados.h"

#include "data/dados.h"
#include "data/relogio.h"

namespace tvx {

using store::Table;

namespace {

const QString kDia = QStringLiteral("Dia");
const QString kMes = QStringLiteral("Mes");
const QString kAno = QStringLiteral("Ano");
const QString kFixo = QStringLiteral("Fixo");
const QString kDescricao = QStringLiteral("Descricao");

bool aplica(bool fixo, int anoRegistro, int ano)
{
    return fixo || anoRegistro == ano;
}

} // namespace

const std::array<QString, 13> NomesDosMeses = {
    QString(),
    QStringLiteral("Janeiro"),  QStringLiteral("Fevereiro"), QStringLiteral("Março"),    QStringLiteral("Abril"),
    QStringLiteral("Maio"),     QStringLiteral("Junho"),     QStringLiteral("Julho"),    QStringLiteral("Agosto"),
    QStringLiteral("Setembro"), QStringLiteral("Outubro"),   QStringLiteral("Novembro"), QStringLiteral("Dezembro"),
};

const std::array<QString, 8> NomesDosDias = {
    QString(),
    QStringLiteral("Domingo"),      QStringLiteral("Segunda-Feira"), QStringLiteral("Terça-Feira"),
    QStringLiteral("Quarta-Feira"), QStringLiteral("Quinta-Feira"),  QStringLiteral("Sexta-Feira"),
    QStringLiteral("Sábado"),
};

int DiaDaSemana(const QDate &data)
{
    if (!data.isValid())
        return 0;
    return data.dayOfWeek() % 7 + 1; // Qt counts Monday = 1 ... Sunday = 7
}

bool AnoBiSexto(int ano)
{
    return ano % 4 == 0 && (ano % 100 != 0 || ano % 400 == 0);
}

int DiasNoMes(int mes, int ano)
{
    static const int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (mes < 1 || mes > 12)
        return 0;
    return dias[mes - 1] + (mes == 2 && AnoBiSexto(ano) ? 1 : 0);
}

// ---- look-ups -------------------------------------------------------------------

VisaoFeriados::VisaoFeriados(store::Database &db) : m_tabela(db, QStringLiteral("Feriado"))
{
    m_tabela.setIndexName(QStringLiteral("indDiaMes"));
    m_tabela.open();
}

const QList<VisaoFeriados::Registro> &VisaoFeriados::registros(int dia, int mes)
{
    const int chave = mes * 100 + dia;
    auto it = m_porDiaMes.find(chave);
    if (it != m_porDiaMes.end())
        return *it;
    // Every record of the day and month counts, however many the office
    // typed: a holiday missed here would move a legal deadline.
    QList<Registro> lista;
    if (m_tabela.findKey({dia, mes})) {
        for (; !m_tabela.eof(); m_tabela.next()) {
            if (m_tabela.asInteger(kDia) != dia || m_tabela.asInteger(kMes) != mes)
                break;
            lista.append({m_tabela.asBoolean(kFixo), m_tabela.asInteger(kAno), m_tabela.asString(kDescricao)});
        }
    }
    return *m_porDiaMes.insert(chave, lista);
}

bool VisaoFeriados::ehFeriado(const QDate &data, QString *nome)
{
    if (!data.isValid())
        return false;
    for (const Registro &r : registros(data.day(), data.month())) {
        if (aplica(r.fixo, r.ano, data.year())) {
            if (nome)
                *nome = r.descricao;
            return true;
        }
    }
    return false;
}

bool EhFeriado(store::Database &db, const QDate &data, QString *nome)
{
    VisaoFeriados visao(db);
    return visao.ehFeriado(data, nome);
}

void MontaFeriados(store::Database &db, const QDate &data, FeriadosDoMes &feriados)
{
    feriados.fill(QString());
    if (!data.isValid())
        return;
    Table t(db, QStringLiteral("Feriado"));
    t.setFilter(QStringLiteral("Mes = %1").arg(data.month()));
    t.open();
    for (t.first(); !t.eof(); t.next()) {
        const int dia = t.asInteger(kDia);
        if (dia >= 1 && dia <= 31 && aplica(t.asBoolean(kFixo), t.asInteger(kAno), data.year()))
            feriados[dia] = t.asString(kDescricao);
    }
}

// ---- national holidays ------------------------------------------------------------

QDate Pascoa(int ano)
{
    const int a = ano % 19;
    const int b = ano / 100;
    const int c = ano % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int mes = (h + l - 7 * m + 114) / 31;
    const int dia = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(ano, mes, dia);
}

QList<FeriadoNacional> FeriadosNacionais(int ano)
{
    const QDate pascoa = Pascoa(ano);
    auto fixo = [ano](int dia, int mes, const char *nome) {
        return FeriadoNacional{QDate(ano, mes, dia), true, QString::fromUtf8(nome)};
    };
    auto movel = [](const QDate &data, const char *nome) {
        return FeriadoNacional{data, false, QString::fromUtf8(nome)};
    };
    return {
        fixo(1, 1, "Confraternização Universal"),
        fixo(21, 4, "Tiradentes"),
        fixo(1, 5, "Dia do Trabalho"),
        fixo(7, 9, "Independência"),
        fixo(12, 10, "Nossa Senhora Aparecida"),
        fixo(2, 11, "Finados"),
        fixo(15, 11, "Proclamação da República"),
        fixo(20, 11, "Dia Nacional de Zumbi e da Consciência Negra"),
        fixo(25, 12, "Natal"),
        movel(pascoa.addDays(-48), "Carnaval (segunda-feira)"),
        movel(pascoa.addDays(-47), "Carnaval (terça-feira)"),
        movel(pascoa.addDays(-2), "Sexta-feira Santa"),
        movel(pascoa.addDays(60), "Corpus Christi"),
    };
}

QList<FeriadoNacional> IncluiFeriadosNacionais(store::Database &db, int ano)
{
    QList<FeriadoNacional> incluidos;
    store::Transaction tx(db);
    VisaoFeriados existentes(db);
    Table t(db, QStringLiteral("Feriado"));
    t.open();
    for (const FeriadoNacional &f : FeriadosNacionais(ano)) {
        if (existentes.ehFeriado(f.data))
            continue;
        t.append();
        t.setValue(kDia, f.data.day());
        t.setValue(kMes, f.data.month());
        // A fixed record keeps the year it was saved in, as the dialog does.
        t.setValue(kAno, f.fixo ? Relogio::hoje().year() : ano);
        t.setValue(kFixo, f.fixo);
        t.setValue(kDescricao, f.descricao);
        t.post();
        if (Dados)
            Dados->GravaLog(1, QStringLiteral("Feriado - ") + f.descricao);
        incluidos.append(f);
    }
    tx.commit();
    t.flush();
    return incluidos;
}

// ---- the holiday dialog's field check -----------------------------------------

namespace {

// A whole number written with digits only; -1 otherwise (signs, blanks,
// letters, overflow), so no text ever reaches the record as a number.
int soDigitos(const QString &texto)
{
    if (texto.isEmpty() || texto.size() > 9)
        return -1;
    for (QChar c : texto)
        if (!c.isDigit() || c.unicode() > '9')
            return -1;
    return texto.toInt();
}

ValidacaoFeriado falha(CampoFeriado campo, const char *texto, bool limpa)
{
    ValidacaoFeriado v;
    v.erro = QString::fromUtf8(texto);
    v.campo = campo;
    v.limpaCampo = limpa;
    return v;
}

} // namespace

ValidacaoFeriado ValidaCamposFeriado(CamposFeriado &campos, bool nomeObrigatorio, int anoAtual)
{
    if (campos.fixo)
        campos.ano = QString::number(anoAtual);
    const QString ano = campos.ano.trimmed();
    if (ano.size() >= 1 && ano.size() <= 3 && soDigitos(ano) >= 0)
        campos.ano = QString::number(soDigitos(ano) + (anoAtual >= 2000 ? 2000 : 1900));

    const int dia = soDigitos(campos.dia.trimmed());
    if (dia <= 0)
        return falha(CampoFeriado::Dia, "Informe o dia do feriado.", true);
    if (campos.mes < 1 || campos.mes > 12)
        return falha(CampoFeriado::Mes, "Informe o mês do feriado.", true);
    const int a = soDigitos(campos.ano.trimmed());
    if (a <= 0 || a > 9999)
        return falha(CampoFeriado::Ano, "Informe o ano do feriado.", true);
    if (dia > DiasNoMes(campos.mes, a))
        return falha(CampoFeriado::Dia, "O dia informado está incorreto para o mês e ano escolhidos!", false);
    if (nomeObrigatorio && campos.descricao.trimmed().isEmpty())
        return falha(CampoFeriado::Descricao, "Entre com a descrição do feriado.", false);

    ValidacaoFeriado v;
    v.dia = dia;
    v.ano = a;
    return v;
}

} // namespace tvx
