// TFmImportacao: "Importar clientes…" and "Importar processos…". One dialog
// for both kinds: the file with its encoding and separator, a preview of its
// first lines, the column each field takes, the check of every line with the
// refused ones and their reasons (exportable as CSV), and the import in one
// transaction behind a progress window that can cancel it.
#pragma once

#include "exchange/importacao.h"
#include "ui/tela.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressDialog;
class QPushButton;
class QTableWidget;

namespace tvx {

class TFmImportacao : public Tela {
    Q_OBJECT
public:
    TFmImportacao(store::Database &db, TipoImportacao tipo, QWidget *parent = nullptr);
    ~TFmImportacao() override;

    Importacao &importacao() { return *m_importacao; }

    QLineEdit *edtArquivo;
    QPushButton *btnArquivo;
    QComboBox *cmbCodificacao;
    QComboBox *cmbSeparador;
    QTableWidget *grdPrevia;
    QList<QComboBox *> cmbCampos; // one per field, in the kind's order
    QTableWidget *grdRecusadas;
    QLabel *lblSituacao;
    QPushButton *btnVerificar, *btnExportarRecusadas, *btnImportar, *btnFechar;

    // Lines shown in the preview.
    static constexpr int kLinhasPrevia = 20;

public slots:
    void btnArquivoClick();
    // Opens the file (also what btnArquivoClick does with the chosen one).
    bool AbreArquivo(const QString &caminho);
    bool btnVerificarClick();
    void btnExportarRecusadasClick();
    bool btnImportarClick();

private:
    void mostraArquivo();
    void mostraMapeamento();
    void mostraRecusadas();
    void campoMudou(int indice);
    bool progresso(int feitos, int total);

    store::Database &m_db;
    TipoImportacao m_tipo;
    std::unique_ptr<Importacao> m_importacao;
    QString m_oque; // "clientes" / "processos"
    bool m_verificado = false;
    bool m_mostrando = false;
    QProgressDialog *m_progresso = nullptr;
};

// Opens the dialog of the kind modally (the menu items of "Sistema").
void AbreImportacao(TipoImportacao tipo, QWidget *dono);

struct ItemImportacao {
    QString texto;
    std::function<bool()> direito; // supervisors only
    std::function<void(QWidget *)> abre;
};
// "Importar clientes…", "Importar processos…".
QList<ItemImportacao> ItensImportacao();

} // namespace tvx
