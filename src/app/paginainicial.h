// The main window's start page: the logged-in user's day at a glance. Today's
// and the next seven days' Pauta items (hearings, deadlines, appointments),
// the followed tasks left undone on past days, new internal mail and the
// backup reminder. A user who may see other diaries may widen it to the
// whole office; processes of other lawyers stay out for a user without the
// right to them, unless the item is in his own diary.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>
#include <QWidget>

class QCheckBox;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace tvx {

namespace store {
class Database;
}

struct ItemInicio {
    int seqAgenda = 0;
    double seqProcesso = 0; // 0: no process
    int seqUsuario = 0;
    int tipo = 0;
    QDate data;
    QTime hora;
    QString usuario;  // the diary's owner
    QString processo; // process number
    QString texto;    // first line of the annotation (or of the progress entry)
    bool controlar = false;
    bool executou = false;

    // A deadline not yet marked done goes first and, once past, in red.
    bool prazoPendente() const { return tipo == 1 && !executou; }
    bool vencido(const QDateTime &agora) const { return prazoPendente() && QDateTime(data, hora) < agora; }
};

struct DadosInicio {
    QList<ItemInicio> hoje, proximos, vencidos;
    int mensagens = 0;  // internal mail waiting for the user
    QString avisoCopia; // the backup reminder, when one is due
};

// How many past days "Prazos vencidos" reaches back.
constexpr int kDiasVencidos = 60;

// Reads the page for the logged-in user at the moment given; escritorio
// widens the items to every diary (honoured only with OutrasAgendas).
DadosInicio LeInicio(store::Database &db, const QDateTime &agora, bool escritorio);

class TPaginaInicial : public QWidget {
    Q_OBJECT
public:
    explicit TPaginaInicial(store::Database &db, QWidget *parent = nullptr);

    QLabel *lblEscritorio = nullptr;
    QLabel *lblCorreio = nullptr;
    QLabel *lblCopia = nullptr;
    QCheckBox *chkEscritorio = nullptr;
    QTreeWidget *lstInicio = nullptr;

    const DadosInicio &dados() const { return m_dados; }
    // The moment of the last reading.
    QDateTime lidoEm() const { return m_lidoEm; }

public slots:
    // Reads everything again, staying on the item that was selected.
    void Atualiza();
    // Opens the selected item where it lives; false when there was none.
    bool AbreSelecionado();

private:
    void secao(const QString &titulo, const QList<ItemInicio> &itens, const QString &vazio);
    void abre(const ItemInicio &item);
    // The item behind a row of the list; null for a heading.
    const ItemInicio *itemDe(const QTreeWidgetItem *linha) const;

    store::Database &m_db;
    DadosInicio m_dados;
    QDateTime m_lidoEm;
};

} // namespace tvx
