// The launchers and selection dialogs of the finance reports:
//
//   TFrmRlLanc          the current-account reports, from the account
//                       screen's print button (dynamic property "pessoa":
//                       the client shown there, by key)
//   TfrmRlFPerProc      the statement's period and process
//   TFrmRlIndice        the index reports, from the index screen
//   TfrmRlFPerIndice    their period and index
//   TfrmRlFPerAdvogado  the fees report's lawyer, period and process; its OK
//                       asks for the destination and produces the report
//                       (dynamic property "usuario": the lawyer to preset)
//
// Each is registered under its class name (RegistraTelasFinanceiro). The
// period check is the one of every report dialog: no dates, or a start
// with an end (a blank end is today), the start not after the end.
#pragma once

#include "finance/relatorios/selecao.h"
#include "reports/relatorios/filtros.h"
#include "reports/relatorios/lancadores.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLineEdit;

namespace tvx {

class ListaNomes;

class TFrmRlLanc : public TFrmRlLancador {
    Q_OBJECT
public:
    explicit TFrmRlLanc(store::Database &db, QWidget *parent = nullptr);

protected:
    void executa(int opcao) override;

private:
    void PrintLancCor(int codigo);
    void PrintSaldosClientes(int codigo);
};

// What the three finance dialogs share: the period row.
class TfrmRlFPeriodoFinanceiro : public TfrmRlFiltroBase {
    Q_OBJECT
public:
    QLineEdit *edtDataIni = nullptr, *edtDataFim = nullptr;

protected:
    using TfrmRlFiltroBase::TfrmRlFiltroBase;
    // The period row of the form, both dates on today when `hoje`.
    void adicionaPeriodo(QFormLayout *form, bool hoje);
};

class TfrmRlFPerProc : public TfrmRlFPeriodoFinanceiro {
    Q_OBJECT
public:
    TfrmRlFPerProc(store::Database &db, double seqPessoa, QWidget *parent = nullptr);
    QComboBox *lucProcesso; // the client's processes by number, "(Todos os processos)" first
    const SelecaoLancamentos &selecao() const { return m_selecao; }

protected:
    bool confirma() override;

private:
    SelecaoLancamentos m_selecao;
};

class TFrmRlIndice : public TFrmRlLancador {
    Q_OBJECT
public:
    explicit TFrmRlIndice(store::Database &db, QWidget *parent = nullptr);
    GrupoOpcoes *rgpIndice; // 0 monthly, 1 daily

protected:
    void executa(int opcao) override;
};

class TfrmRlFPerIndice : public TfrmRlFPeriodoFinanceiro {
    Q_OBJECT
public:
    TfrmRlFPerIndice(store::Database &db, bool diario, QWidget *parent = nullptr);
    QComboBox *lucIndice; // indices of the kind by description, "(Todos os índices)" first
    const SelecaoIndices &selecao() const { return m_selecao; }

protected:
    bool confirma() override;

private:
    SelecaoIndices m_selecao;
};

class TfrmRlFPerAdvogado : public TfrmRlFPeriodoFinanceiro {
    Q_OBJECT
public:
    explicit TfrmRlFPerAdvogado(store::Database &db, QWidget *parent = nullptr);
    QComboBox *lucUsuario; // "(Todos os advogados)" first; fixed to the user without OutrosHonorarios
    QCheckBox *chkProcesso;
    ListaNomes *lucProcesso;
    const SelecaoHonorarios &selecao() const { return m_selecao; }

public slots:
    // The destination, then the report of the selection.
    void Imprime();

protected:
    bool confirma() override;
    bool event(QEvent *e) override;

private:
    store::Database &m_db;
    double m_processo = -1;
    SelecaoHonorarios m_selecao;
};

} // namespace tvx
