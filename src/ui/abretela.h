// Screens of one library open screens of another by name, and the main
// window opens the record behind a shortcut by its kind, without either
// library depending on the other: the library that builds a screen
// registers a maker for it under the screen's class name, and callers ask
// for the name. Opening goes through the dialog seam (dialogos().abreTela),
// so tests script it like any other screen.
//
//     // in the clients library, once at start-up:
//     RegistraTela("TfrmPFisica", [](QWidget *dono) {
//         return std::make_unique<TfrmPFisica>(Dados->db(), dono);
//     });
//     RegistraAtalho(1, [](QWidget *dono, int, double id) { TfrmPFisica::MostraRegistro(dono, id); });
//
//     // in the process screen:
//     AbreTela("TfrmPFisica", this);
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace tvx {

using FabricaTela = std::function<std::unique_ptr<QDialog>(QWidget *dono)>;

// A later registration under the same name replaces the earlier one; an
// empty maker takes the name back.
void RegistraTela(const QString &nome, FabricaTela fabrica);
// A screen that lives for the whole run (the process screen): AbreTela shows
// the instance the function gives and leaves it alive for the next opening.
void RegistraTelaUnica(const QString &nome, std::function<QDialog *()> instancia);
bool TelaRegistrada(const QString &nome);
// Builds the screen and shows it modally through the seam; its result
// (QDialog::Accepted...), or -1 when no library registered the name.
// `antes` runs on the built screen before it is shown (to hand it values).
int AbreTela(const QString &nome, QWidget *dono = nullptr,
             const std::function<void(QDialog &)> &antes = {});

// The entry point that shows the record of a shortcut kind (Atalho.TipoAtalho)
// with its identifier; it says "Registro não encontrado." itself when the
// record is gone.
using EntradaAtalho = std::function<void(QWidget *dono, int tipo, double identificador)>;
void RegistraAtalho(int tipo, EntradaAtalho entrada);
bool AtalhoRegistrado(int tipo);
// False when no library registered the kind.
bool AbreAtalho(int tipo, double identificador, QWidget *dono = nullptr);

} // namespace tvx
