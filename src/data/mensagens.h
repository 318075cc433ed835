// Texts several screens show word for word, kept once so they never drift.
// A screen's own messages (its duplicate, blank and in-use texts) stay with
// the screen.
#pragma once

#include <QString>

namespace tvx::msg {

// Another workstation holds the row.
inline const QString EmUso = QStringLiteral("Registro está sendo utilizado por outro usuário.");
// The row went away while the screen showed it.
inline const QString Removido = QStringLiteral("O registro foi removido por outro usuário!");
inline const QString NaoEncontrado = QStringLiteral("Registro não encontrado.");
inline const QString DiscoCheio = QStringLiteral("Espaço em disco insuficiente.");
inline const QString ErroGravar = QStringLiteral("Ocorreu um erro ao tentar salvar o registro.");
inline const QString ErroRelatorio = QStringLiteral("Ocorreu um erro ao gerar o relatório.");

// The close question of every editing screen: Sim saves, Não discards,
// Cancelar stays.
inline const QString SalvarAntesDeVoltar = QStringLiteral("Deseja salvar as alterações antes de voltar ?");
inline const QString ConfirmaRemocao = QStringLiteral("Confirma remoção do registro ?");

// Toolbar hints.
inline const QString DicaVoltar = QStringLiteral("Voltar para tela anterior");
inline const QString DicaAlternaDica = QStringLiteral("Ativar / Desativar Dica");

// The program's name, first in the main window's caption.
inline const QString TituloPrograma = QStringLiteral("Tarvex");

} // namespace tvx::msg
