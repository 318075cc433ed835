// The frame of the screens of this library that browse a list read from a
// query (the audit trail, the mailboxes, the due reminders) rather than
// edit an opening: the toolbar with the navigation buttons, the screen's
// own buttons, the hint switch and the way back; the hint panel; the status
// bar with its two panels (state, count). The navigation buttons move the
// current row of the grid the screen names.
#pragma once

#include "ui/tela.h"

class QHBoxLayout;
class QLabel;
class QStatusBar;
class QTableView;
class QToolButton;

namespace tvx {

class TelaLista : public Tela {
    Q_OBJECT
public:
    QToolButton *SBPrimeiro = nullptr, *SBAnterior = nullptr, *SBProximo = nullptr, *SBUltimo = nullptr;
    QToolButton *SBDica = nullptr, *SBVoltar = nullptr;
    QLabel *StaticText1 = nullptr;
    PainelDica *mmoDica = nullptr;
    QStatusBar *StatusBar1 = nullptr;

    QString textoPainel(int painel) const;

public slots:
    void SBPrimeiroClick();
    void SBAnteriorClick();
    void SBProximoClick();
    void SBUltimoClick();
    void SBDicaClick();
    void SBVoltarClick();
    // The buttons and the status panels from the grid's position and count.
    virtual void ChecaEstado();

protected:
    explicit TelaLista(QWidget *parent = nullptr);

    // A button of the screen's own, after the navigation buttons in the
    // order of the calls; call before montaMoldura().
    QToolButton *adicionaBotao(const QString &nome, const QString &dica, const QString &glifo);
    void montaMoldura(QWidget *corpo, const QString &titulo, const QString &dica);

    // The grid the navigation buttons move, and how many rows its list
    // has (default: every row of its model, read to the end).
    virtual QTableView *gradeAtual() const = 0;
    virtual int totalDaLista();
    // After the navigation moved the grid.
    virtual void linhaMudou() {}

    // Moves the grid's current row (-1: the last row).
    void vaiPara(int linha);
    void mostraPaineis(const QString &situacao, const QString &total);

private:
    QList<QToolButton *> m_proprios;
    QLabel *m_painel[2] = {nullptr, nullptr};
};

// Reads every row of a grid's lazy model (for small lists and the last row).
void LeAteOFim(QTableView *grade);

} // namespace tvx
