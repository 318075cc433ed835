#include "ui/abretela.h"

#include "ui/dialogos.h"

#include <QHash>

namespace tvx {

namespace {

QHash<QString, FabricaTela> &telas()
{
    static QHash<QString, FabricaTela> t;
    return t;
}

QHash<int, EntradaAtalho> &atalhos()
{
    static QHash<int, EntradaAtalho> a;
    return a;
}

} // namespace

void RegistraTela(const QString &nome, FabricaTela fabrica)
{
    telas().insert(nome, std::move(fabrica));
}

bool TelaRegistrada(const QString &nome)
{
    const auto it = telas().constFind(nome);
    return it != telas().cend() && *it;
}

int AbreTela(const QString &nome, QWidget *dono, const std::function<void(QDialog &)> &antes)
{
    const auto it = telas().constFind(nome);
    if (it == telas().cend() || !*it)
        return -1;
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
