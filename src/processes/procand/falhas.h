// Messages the process screen shows for a client row it could not store.
#pragma once

#include <QString>

namespace tvx {

namespace store {
class StoreError;
}

// "Espaço em disco insuficiente.", "Cliente já cadastrado para este
// processo." or "Cliente para o Processo - Erro na gravação do registro.".
QString MensagemFalhaCliente(const store::StoreError &erro);

} // namespace tvx
