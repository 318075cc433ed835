// The seam through which the program talks to the user in modal boxes.
// The program installs one that shows real Qt message boxes; tests install
// DialogosRoteiro, which records what was shown and answers from a script.
// Texts may hold "\r" for a line break; the shower turns it into one.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tvx {

enum class Resposta { Sim, Nao, Cancelar };

class Dialogos {
public:
    virtual ~Dialogos() = default;
    virtual void erro(const QString &texto) = 0;
    virtual void informacao(const QString &texto) = 0;
    virtual bool confirma(const QString &texto) = 0;           // Sim / Não
    virtual Resposta pergunta3(const QString &texto) = 0;      // Sim / Não / Cancelar
};

// The one in use; never null (a silent recorder until the program installs its own).
Dialogos &dialogos();
void instalaDialogos(Dialogos *d);

// Records every box and answers from queued replies (default: Sim).
class DialogosRoteiro : public Dialogos {
public:
    struct Mostrado {
        QString tipo; // "erro", "informacao", "confirma", "pergunta3"
        QString texto;
    };
    void erro(const QString &texto) override { m_mostrados.append({QStringLiteral("erro"), texto}); }
    void informacao(const QString &texto) override { m_mostrados.append({QStringLiteral("informacao"), texto}); }
    bool confirma(const QString &texto) override;
    Resposta pergunta3(const QString &texto) override;

    void responde(Resposta r) { m_respostas.append(r); }
    const QList<Mostrado> &mostrados() const { return m_mostrados; }
    QStringList textos() const;
    void limpa() { m_mostrados.clear(); m_respostas.clear(); }

private:
    QList<Mostrado> m_mostrados;
    QList<Resposta> m_respostas;
};

} // namespace tvx
