/*
 * Caches the single Config row. Le reads it into a hash keyed by lower-cased field names, first
 * creating it with the starting defaults when the table is empty. Le emits Mudou only when a later
 * read differs from the cached row. The typed getters go through valor, which loads the row on
 * first use. AplicaNaSessao reads the row again and copies the settings the session keeps.
 */
#include "data/configuracao.h"

#include "data/relogio.h"
#include "data/sessao.h"
#include "store/database.h"
#include "store/table.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <cmath>

namespace tvx {

namespace {

const QString kConfig = QStringLiteral("Config");

// The row a new office starts with.
void criaLinha(store::Table &cfg)
{
    const struct {
        const char *campo;
        QVariant valor;
    } padroes[] = {
        {"PaisDefault", QStringLiteral("Brasil")},
        {"TemCabec", true},
        {"TemRodape", true},
        {"CabecFonte", QStringLiteral("Arial")},
        {"CabecSize", 12},
        {"CabecColor", 0},
        {"CabecAlign", QStringLiteral("C")},
        {"CabecNegrito", true},
        {"CabecItalico", false},
        {"CabecSublinhado", false},
        {"RodapeFonte", QStringLiteral("Arial")},
        {"RodapeSize", 14},
        {"RodapeColor", 0},
        {"RodapeAlign", QStringLiteral("C")},
        {"RodapeNegrito", true},
        {"RodapeItalico", false},
        {"RodapeSublinhado", false},
        {"ExibirPFisica", true},
        {"ExibirNome", true},
        {"ExibirMorto", false},
        {"ExibirDica", true},
        {"TempoAgenda", 5},
        {"TempoCorreio", 5},
        {"NumeroAtalho", 10},
        {"DiasBackup", 7},
    };
    cfg.insert();
    for (const auto &p : padroes)
        cfg.setValue(QString::fromLatin1(p.campo), p.valor);
    // With no session the index default is 0; otherwise it is BrancoIndice, so the blank rows must
    // already be filled for it to point at the blank Indice row.
    cfg.setValue(QStringLiteral("IndiceDefault"), Sessao ? Sessao->BrancoIndice : 0.0);
    cfg.setValue(QStringLiteral("DataInstal"), Relogio::hoje());
    cfg.post();
}

} // namespace

TConfiguracao::TConfiguracao(store::Database &db, QObject *parent) : QObject(parent), m_db(db) {}

TConfiguracao::~TConfiguracao() = default;

void TConfiguracao::Le()
{
    store::Table cfg(m_db, kConfig);
    cfg.open();
    if (cfg.isEmpty())
        criaLinha(cfg);
    QHash<QString, QVariant> linha;
    for (const QString &campo : cfg.fieldNames())
        linha.insert(campo.toLower(), cfg.value(campo));
    cfg.close();
    // The first read never emits Mudou, because there is no earlier row to compare with.
    const bool mudou = m_lido && linha != m_linha;
    m_linha = std::move(linha);
    m_lido = true;
    if (mudou)
        emit Mudou();
}

void TConfiguracao::garanteLido()
{
    if (!m_lido)
        Le();
}

QVariant TConfiguracao::valor(const QString &campo)
{
    garanteLido();
    return m_linha.value(campo.toLower());
}

QString TConfiguracao::texto(const QString &campo)
{
    return valor(campo).toString();
}

double TConfiguracao::numero(const QString &campo)
{
    return valor(campo).toDouble();
}

int TConfiguracao::inteiro(const QString &campo)
{
    // Truncates toward zero: 7.9 gives 7 and -2.5 gives -2; a missing field converts to 0.
    return int(std::trunc(numero(campo)));
}

bool TConfiguracao::logico(const QString &campo, bool seNulo)
{
    const QVariant v = valor(campo);
    // Only a present, non-null value is converted; a missing or null field returns seNulo.
    return v.isValid() && !v.isNull() ? v.toBool() : seNulo;
}

QDate TConfiguracao::data(const QString &campo)
{
    return valor(campo).toDate();
}

bool TConfiguracao::nulo(const QString &campo)
{
    const QVariant v = valor(campo);
    return !v.isValid() || v.isNull();
}

void TConfiguracao::AplicaNaSessao(TSessao &s)
{
    Le();
    s.LimiteAtalhos = inteiro(QStringLiteral("NumeroAtalho"));
    s.DicaVisivel = logico(QStringLiteral("ExibirDica"), true);
    // A null IndiceDefault falls back to the blank Indice row's key.
    s.IndiceDefault = nulo(QStringLiteral("IndiceDefault")) ? s.BrancoIndice : numero(QStringLiteral("IndiceDefault"));
    s.TempoAgenda = inteiro(QStringLiteral("TempoAgenda"));
    s.TempoCorreio = inteiro(QStringLiteral("TempoCorreio"));
    s.ExibirPFisica = logico(QStringLiteral("ExibirPFisica"), true);
    s.ExibirNome = logico(QStringLiteral("ExibirNome"), true);
    s.ExibirMorto = logico(QStringLiteral("ExibirMorto"));
}

void TConfiguracao::Gravou()
{
    // Setting m_lido first makes Le compare with the cache, so a save that changed the row emits
    // Mudou even when nothing had been read before.
    m_lido = true;
    Le();
}

QString ObtemAliasPath(const store::Database &db)
{
    // An SQLite database with a file path gives that file's folder; any other case gives the
    // application's writable data folder.
    if (db.engine() == store::Engine::SQLite && !db.info().path.isEmpty())
        return QFileInfo(db.info().path).absolutePath();
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

} // namespace tvx
