// The program's message boxes: real Qt dialogs with Portuguese buttons.
#pragma once

#include "ui/dialogos.h"

class QWidget;

namespace tvx {

// Provides the Dialogos interface through modal Qt boxes. main creates one for the run, installs
// it with instalaDialogos and uninstalls it after the event loop ends.
class DialogosQt : public Dialogos {
public:
    void erro(const QString &texto) override;
    void informacao(const QString &texto) override;
    bool confirma(const QString &texto) override;
    bool confirmaSim(const QString &texto) override;
    Resposta pergunta3(const QString &texto) override;
    bool entrada(const QString &titulo, const QString &rotulo, QString &valor) override;
    // pasta defaults to empty, which leaves the starting folder to QFileDialog.
    QString arquivoAbrir(const QString &titulo, const QString &filtro, const QString &pasta = {}) override;
    QString arquivoSalvar(const QString &titulo, const QString &filtro, const QString &sugestao) override;
    bool cor(QColor &valor) override;
    bool fonte(QFont &valor) override;
    int abreTela(QDialog &tela) override;
    void abreArquivo(const QString &arquivo) override;
};

} // namespace tvx
