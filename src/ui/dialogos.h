// The seam through which the program talks to the user in modal boxes.
// The program installs one that shows real Qt message boxes; tests install
// DialogosRoteiro, which records what was shown and answers from a script.
// Texts may hold "\r" for a line break; the shower turns it into one.
#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QDialog;

namespace tvx {

enum class Resposta { Sim, Nao, Cancelar };

class Dialogos {
public:
    virtual ~Dialogos() = default;
    virtual void erro(const QString &texto) = 0;
    virtual void informacao(const QString &texto) = 0;
    virtual bool confirma(const QString &texto) = 0;           // Sim / Não
    // The same question with Sim as the default button (a warning that
    // normally lets the user go on).
    virtual bool confirmaSim(const QString &texto) { return confirma(texto); }
    virtual Resposta pergunta3(const QString &texto) = 0;      // Sim / Não / Cancelar
    // One line of text; false when the user cancels.
    virtual bool entrada(const QString &titulo, const QString &rotulo, QString &valor) = 0;
    // A file to open or to save; empty when cancelled. The open box starts
    // in `pasta` when given.
    virtual QString arquivoAbrir(const QString &titulo, const QString &filtro, const QString &pasta = {}) = 0;
    virtual QString arquivoSalvar(const QString &titulo, const QString &filtro, const QString &sugestao) = 0;
    virtual bool cor(QColor &valor) = 0;
    virtual bool fonte(QFont &valor) = 0;
    // Shows another screen modally; gives its result (QDialog::Accepted...).
    virtual int abreTela(QDialog &tela) = 0;
    // Opens a file the program wrote (a PDF) with the desktop's own program.
    virtual void abreArquivo(const QString &arquivo) = 0;
};

// The one in use; never null (a silent recorder until the program installs its own).
Dialogos &dialogos();
void instalaDialogos(Dialogos *d);

// Records every box and answers from queued replies (default: Sim).
class DialogosRoteiro : public Dialogos {
public:
    struct Mostrado {
        QString tipo; // "erro", "informacao", "confirma", "pergunta3", "entrada", "arquivo", "cor", "fonte", "tela",
                      // "abreArquivo"
        QString texto;
    };
    void erro(const QString &texto) override { m_mostrados.append({QStringLiteral("erro"), texto}); }
    void informacao(const QString &texto) override { m_mostrados.append({QStringLiteral("informacao"), texto}); }
    bool confirma(const QString &texto) override;
    Resposta pergunta3(const QString &texto) override;
    bool entrada(const QString &titulo, const QString &rotulo, QString &valor) override;
    QString arquivoAbrir(const QString &titulo, const QString &filtro, const QString &pasta = {}) override;
    // The folder the last open box started in.
    QString ultimaPasta() const { return m_pasta; }
    QString arquivoSalvar(const QString &titulo, const QString &filtro, const QString &sugestao) override;
    bool cor(QColor &valor) override;
    bool fonte(QFont &valor) override;
    // Records the screen's class name; runs the scripted handler, if any,
    // with the screen still open, and gives its result (default: Rejected).
    int abreTela(QDialog &tela) override;
    void abreArquivo(const QString &arquivo) override { m_mostrados.append({QStringLiteral("abreArquivo"), arquivo}); }

    void responde(Resposta r) { m_respostas.append(r); }
    // The next input, file, colour or font box answers this value; an
    // invalid QVariant means the user cancelled.
    void respondeValor(const QVariant &v) { m_valores.append(v); }
    // The next screen opened runs this (e.g. fills fields and accepts).
    void respondeTela(std::function<int(QDialog &)> f) { m_telas.append(std::move(f)); }
    const QList<Mostrado> &mostrados() const { return m_mostrados; }
    QStringList textos() const;
    void limpa()
    {
        m_mostrados.clear();
        m_respostas.clear();
        m_valores.clear();
        m_telas.clear();
    }

private:
    QVariant proximoValor();

    QList<Mostrado> m_mostrados;
    QString m_pasta;
    QList<Resposta> m_respostas;
    QList<QVariant> m_valores;
    QList<std::function<int(QDialog &)>> m_telas;
};

} // namespace tvx
