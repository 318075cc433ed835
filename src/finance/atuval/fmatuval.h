// The value updater: an amount typed by the user, corrected from a start date
// to an end date by one of the office's indices. Nothing is stored.
#pragma once

#include "ui/tela.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QToolButton;

namespace tvx {

namespace store {
class Database;
}

class TFmAtuVal : public Tela {
    Q_OBJECT
public:
    explicit TFmAtuVal(store::Database &db, QWidget *parent = nullptr);

    double Valor() const { return m_valor; }

    QToolButton *SBAtualizar, *SBDica, *SBVoltar;
    QLineEdit *edtValor;
    QComboBox *cmbIndice; // the indices by description; data: SeqIndice, and whether daily
    QDateEdit *tmrDiaIni, *tmrDiaFim;
    QLabel *pnlValorAtu;
    PainelDica *mmoDica;

public slots:
    void edtValorEnter();
    void edtValorChange();
    void edtValorExit();
    void Limpa();
    void SBAtualizarClick();
    void SBDicaClick();
    void SBVoltarClick();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void abreIndices();

    store::Database &m_db;
    double m_valor = 0;
    bool m_lido = true;
};

} // namespace tvx
