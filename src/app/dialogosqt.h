// The program's message boxes: real Qt dialogs with Portuguese buttons.
#pragma once

#include "dialogos.h"

class QWidget;

namespace tvx {

class DialogosQt : public Dialogos {
public:
    void erro(const QString &texto) override;
    void informacao(const QString &texto) override;
    bool confirma(const QString &texto) override;
    Resposta pergunta3(const QString &texto) override;
};

} // namespace tvx
