// The clients library's screens for the rest of the program: registered
// under their class names (ui/abretela.h) with the shortcut kinds 1
// (individual) and 2 (company), and the items of the main menu's Clientes.
//
// Another screen opens a client by its number with
//     Sessao->PessoaAtual = seq;  AbreTela("TfrmPFisica", this);
// (the screen starts on that client when it is of its kind), or with
//     AbreAtalho(1, seq, this);
// which says "Registro não encontrado." when no such client is there.
#pragma once

#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace tvx {

// Registers "TfrmPFisica", "TfrmPJuridica" and the shortcut kinds 1 and 2.
// Start-up calls it once.
void RegistraTelasClientes();

struct ItemCliente {
    QString texto;
    QString tela; // the registered name
    std::function<bool()> direito;
    std::function<void(QWidget *)> abre;
};

// In menu order: Pessoa Física, Pessoa Jurídica; each needs TelaPessoa.
QList<ItemCliente> ItensClientes();

} // namespace tvx
