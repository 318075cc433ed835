// The quick additions to the catalogs from the process screen: a small
// dialog that adds one row (a nature, a subject, a courthouse...) which then
// becomes the process's choice. One dialog, told apart per catalog by a
// DescricaoRapida; the texts come from the catalog's own description.
#pragma once

#include "ui/tela.h"

#include <QVariant>
#include <memory>

class QLineEdit;
class QPushButton;
class QTableView;

namespace tvx {

namespace store {
class Database;
class Table;
} // namespace store

struct Catalogo;
class ModeloTabela;
class TfrmCatalogoRapido;

struct DescricaoRapida {
    const Catalogo *catalogo; // table, columns, index and texts
    QString edit;             // the name field: "edtNatureza"
    QString botao;            // the button of the process screen that opens it
    bool unico = true;        // the name must be new (ValorUnico) before the post
    bool cancelaFalha = true; // a refused post is cancelled
    bool avisaChave = false;  // a search text that cannot be a name says "Tipo de Chave Inválido"
    std::unique_ptr<TfrmCatalogoRapido> (*cria)(store::Database &, QWidget *) = nullptr;
};

extern const DescricaoRapida kFrmNatu, kFrmAssu, kFrmForu, kFrmRit, kFrmVar, kFrmArea, kFrmProce;

class TfrmCatalogoRapido : public Tela {
    Q_OBJECT
public:
    ~TfrmCatalogoRapido() override;

    const DescricaoRapida &descricao() const { return m_desc; }
    QLineEdit *edtNome; // named as the description says (edtNatureza...)
    QTableView *DBGrid1;
    QPushButton *btnSalva, *btnCancela;

    // The key of the row added, invalid when none was.
    QVariant chaveIncluida() const { return m_incluida; }

public slots:
    void FormActivate();
    void edtNomeChange(const QString &texto);
    void btnSalvaClick();
    void btnCancelaClick();

protected:
    TfrmCatalogoRapido(store::Database &db, const DescricaoRapida &desc, QWidget *parent);
    void showEvent(QShowEvent *e) override;

private:
    store::Database &m_db;
    const DescricaoRapida &m_desc;
    std::unique_ptr<store::Table> m_tabela; // where the row is added
    std::unique_ptr<store::Table> m_grade;  // the grid's own opening
    ModeloTabela *m_modelo;
    QVariant m_incluida;
};

// One class per catalog, so each dialog is known by its own name.
class TfrmNatu : public TfrmCatalogoRapido {
    Q_OBJECT
public:
    explicit TfrmNatu(store::Database &db, QWidget *parent = nullptr) : TfrmCatalogoRapido(db, kFrmNatu, parent) {}
};

class TfrmAssu : public TfrmCatalogoRapido {
    Q_OBJECT
public:
    explicit TfrmAssu(store::Database &db, QWidget *parent = nullptr) : TfrmCatalogoRapido(db, kFrmAssu, parent) {}
};

class TfrmForu : public TfrmCatalogoRapido {
    Q_OBJECT
public:
    explicit TfrmForu(store::Database &db, QWidget *parent = nullptr) : TfrmCatalogoRapido(db, kFrmForu, parent) {}
};

class TfrmRit : public TfrmCatalogoRapido {
    Q_OBJECT
public:
    explicit TfrmRit(store::Database &db, QWidget *parent = nullptr) : TfrmCatalogoRapido(db, kFrmRit, parent) {}
};

class TfrmVar : public TfrmCatalogoRapido {
    Q_OBJECT
public:
    explicit TfrmVar(store::Database &db, QWidget *parent = nullptr) : TfrmCatalogoRapido(db, kFrmVar, parent) {}
};

class TfrmArea : public TfrmCatalogoRapido {
    Q_OBJECT
public:
    explicit TfrmArea(store::Database &db, QWidget *parent = nullptr) : TfrmCatalogoRapido(db, kFrmArea, parent) {}
};

class TFrmProce : public TfrmCatalogoRapido {
    Q_OBJECT
public:
    explicit TFrmProce(store::Database &db, QWidget *parent = nullptr) : TfrmCatalogoRapido(db, kFrmProce, parent) {}
};

// Shows the dialog of the description modally (through the dialog seam) and
// gives the key of the row added, invalid when none was.
QVariant AbreCatalogoRapido(store::Database &db, const DescricaoRapida &desc, QWidget *dono);

} // namespace tvx
