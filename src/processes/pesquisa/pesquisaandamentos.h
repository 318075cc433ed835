// "Pesquisar andamentos…": the words of a text looked up in the texts of all
// progress entries the user may see, through the engine's full-text index
// (store/textsearch.h, "AndamentoBusca" in the schema), newest entries first. A hit opens the process screen
// on its entry (shortcut kind 4), or, when the search was started from that
// screen, hands the entry back to it.
#pragma once

#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>
#include <QTime>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tvx {

namespace store {
class Database;
}

struct AchadoAndamento {
    int seqAgenda = 0;
    double seqProcesso = 0;
    QDate data;
    QTime hora;
    QString nroProcesso;
    QString linha; // the first line of the text
};

struct PedidoPesquisa {
    QString texto;
    // The process list's limits: without OutrosProcessos only the user's
    // processes, without OutrasAreas only the user's area.
    bool outrosProcessos = true;
    int usuario = -1;
    bool outrasAreas = true;
    double area = 0;
    int limite = 50;
};

// The request with the logged-in user's limits.
PedidoPesquisa PedidoDaSessao(const QString &texto);

// The entries whose text has every word of the request (each as the start of
// a word, accents and case aside), newest first, at most `limite` + 1 of
// them so the caller knows whether there are more. No word, no hits.
QList<AchadoAndamento> PesquisaAndamentos(store::Database &db, const PedidoPesquisa &pedido);

// The first line of an entry's text, as the hit list shows it.
QString PrimeiraLinha(const QString &texto);

class TFrmPesquisaAndamentos : public QDialog {
    Q_OBJECT
public:
    // `devolve`: a chosen hit closes the window and is handed back
    // (Escolhido()) instead of opening the process screen, which is then
    // the caller.
    TFrmPesquisaAndamentos(store::Database &db, bool devolve, QWidget *parent = nullptr);

    // The SeqAgenda chosen, 0 when none.
    int Escolhido() const { return m_escolhido; }
    const QList<AchadoAndamento> &Achados() const { return m_achados; }

    QLineEdit *edtPesquisa;
    QPushButton *btnPesquisar;
    QTableWidget *grdAchados;
    QLabel *lblResultado;
    QPushButton *btnAbrir, *btnFechar;

public slots:
    void btnPesquisarClick();
    void btnAbrirClick();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    store::Database &m_db;
    bool m_devolve;
    int m_escolhido = 0;
    QList<AchadoAndamento> m_achados;
};

// Registers "TFrmPesquisaAndamentos" (opened from the main menu).
void RegistraPesquisaAndamentos(store::Database &db);
inline const QString kTelaPesquisaAndamentos = QStringLiteral("TFrmPesquisaAndamentos");

} // namespace tvx
