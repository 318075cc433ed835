/*
 * Keeps three process-wide registries that other libraries fill and callers consult: per-open
 * screen makers, long-lived screen instances, and shortcut entries. A screen name lives in only
 * one of the two screen tables at a time, because registering it in one removes it from the other.
 * AbreTela tries the long-lived table first, and otherwise builds a fresh dialog; both paths run
 * the `antes` hook and then show the dialog through dialogos().abreTela.
 */
#include "ui/abretela.h"

#include "ui/dialogos.h"

#include <QHash>

namespace tvx {

namespace {

// Function-local statics are built on first call, so registrations made from other libraries'
// start-up code never meet an unconstructed table.
QHash<QString, FabricaTela> &telas()
{
    static QHash<QString, FabricaTela> t;
    return t;
}

QHash<QString, std::function<QDialog *()>> &unicas()
{
    static QHash<QString, std::function<QDialog *()>> u;
    return u;
}

QHash<int, EntradaAtalho> &atalhos()
{
    static QHash<int, EntradaAtalho> a;
    return a;
}

} // namespace

void RegistraTela(const QString &nome, FabricaTela fabrica)
{
    unicas().remove(nome);
    telas().insert(nome, std::move(fabrica));
}

void RegistraTelaUnica(const QString &nome, std::function<QDialog *()> instancia)
{
    telas().remove(nome);
    unicas().insert(nome, std::move(instancia));
}

bool TelaRegistrada(const QString &nome)
{
    // An entry whose std::function is empty counts as unregistered, here and in AbreTela.
    if (const auto u = unicas().constFind(nome); u != unicas().cend() && *u)
        return true;
    const auto it = telas().constFind(nome);
    return it != telas().cend() && *it;
}

int AbreTela(const QString &nome, QWidget *dono, const std::function<void(QDialog &)> &antes)
{
    if (const auto u = unicas().constFind(nome); u != unicas().cend() && *u) {
        QDialog *tela = (*u)();
        if (!tela)
            return -1;
        if (antes)
            antes(*tela);
        return dialogos().abreTela(*tela);
    }
    const auto it = telas().constFind(nome);
    if (it == telas().cend() || !*it)
        return -1;
    // The unique_ptr destroys the built screen when AbreTela returns, after the modal run; the
    // single-instance path above leaves its dialog alive.
    std::unique_ptr<QDialog> tela = (*it)(dono);
    if (!tela)
        return -1;
    if (antes)
        antes(*tela);
    return dialogos().abreTela(*tela);
}

void RegistraAtalho(int tipo, EntradaAtalho entrada)
{
    atalhos().insert(tipo, std::move(entrada));
}

bool AtalhoRegistrado(int tipo)
{
    return atalhos().contains(tipo);
}

bool AbreAtalho(int tipo, double identificador, QWidget *dono)
{
    const auto it = atalhos().constFind(tipo);
    if (it == atalhos().cend() || !*it)
        return false;
    (*it)(dono, tipo, identificador);
    return true;
}

} // namespace tvx
