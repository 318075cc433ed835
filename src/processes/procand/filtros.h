// The filter dialog of the process list: one instance, kept by the process
// screen for the whole run, so the filters chosen survive between openings.
#pragma once

#include "processes/procand/consulta.h"
#include "ui/tela.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace tvx {

namespace store {
class Database;
}

class BotaoCalendario;
class CampoBusca;

class TfrmFiltros : public Tela {
    Q_OBJECT
public:
    explicit TfrmFiltros(store::Database &db, QWidget *parent = nullptr);

    QComboBox *lucResponsavel, *lucArea, *lucAssunto, *lucNatureza, *lucForum, *lucVara, *lucContra, *lucAdvContra;
    CampoBusca *lucCliente;
    QCheckBox *chkClientes;
    QLineEdit *edtDataIni, *edtDataFim;
    BotaoCalendario *btnDataIni, *btnDataFim;
    QPushButton *btnLimpar, *btnOk, *btnCancela;

    // Everything the user may change, as shown.
    struct Selecao {
        bool todosClientes = true;
        QVariant cliente;
        QString nomeCliente;
        QList<QVariant> listas;
        QString dataIni, dataFim;
        bool operator==(const Selecao &) const = default;
        // The same apart from the client.
        bool mesmosFiltros(const Selecao &outra) const;
    };
    Selecao selecao() const;
    void restaura(const Selecao &s);

    // The look-ups and the period as the list takes them (dates once confirmed).
    FiltrosLista filtros() const;
    // No client chosen (the all-clients box ticked).
    bool todosClientes() const;
    QVariant cliente() const;
    QString nomeCliente() const;
    void defineCliente(double seqPessoa, const QString &nome);
    // The session's limits: the responsible user and the area fixed and disabled.
    void fixaResponsavel(int usuario);
    void fixaArea(double area);
    void liberaRestricoes();
    // Reads the look-ups' tables again (another workstation may have added rows).
    void recarregaListas();
    // Whether some filter is set (what enables btnLimpar).
    bool algumFiltro() const;

public slots:
    void FormActivate();
    void btnLimparClick();
    void btnOkClick();
    void btnCancelaClick();
    void chkClientesClick();
    void reject() override;

protected:
    void showEvent(QShowEvent *e) override;

private:
    QList<QComboBox *> listas() const;

    store::Database &m_db;
    Selecao m_naAtivacao;
};

} // namespace tvx
