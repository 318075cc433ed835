// The Pauta dialog: moves a hearing, deadline or appointment of the office's
// schedule to another date or time, carrying its advance reminder along at
// the same distance. Kind and text belong to the progress entry and are
// shown, not edited.
#pragma once

#include "agenda/diario/anotacao.h"
#include "agenda/diario/dialogoanotacao.h"

class QPlainTextEdit;

namespace tvx {

class GrupoOpcoes;

class TFmEdtPauta : public DialogoAnotacao {
    Q_OBJECT
public:
    explicit TFmEdtPauta(store::Database &db, QWidget *parent = nullptr);
    ~TFmEdtPauta() override;

    // True when saved.
    bool AlteraPauta(const QString &nome, const QString &nroProcesso, int seqAgenda);

    QLabel *Panel1; // process number
    QLabel *Panel3; // owner
    GrupoOpcoes *DBRadioGroup1; // the kind
    QPlainTextEdit *DBMemo1;    // the progress entry's text

public slots:
    void FormActivate() override;
    void BitBtn1Click();

private:
    void tblAgendaBeforePost(store::Table &t);
    void tblAgendaAfterPost(store::Table &t);

    QString m_nome;
    DistanciaAviso m_distancia;
};

} // namespace tvx
