// The progress-entry page (tbsAndamentos) of the process screen: the entries
// of the process that is current in the process list. The process screen
// hosts one instance and calls the operations below at the moments named;
// everything else on the page is the page's own. src/processes/README.md
// lists where each call is made; the page is a stub until it is built here.
#pragma once

#include <QWidget>

namespace tvx {

class TFrmProcAnd;

class TPaginaAndamentos : public QWidget {
    Q_OBJECT
public:
    TPaginaAndamentos(TFrmProcAnd &tela, QWidget *parent = nullptr);

    // Whether the page is there to be shown (the screen hides its tab otherwise).
    bool Disponivel() const;

    // The page becomes the one shown (tab change, or the screen opened on it).
    void Entra();
    // The screen asks to show the process page: false keeps this one (the
    // page told the user why, e.g. an entry being added or changed).
    bool PodeSair();
    // The page stops being shown.
    void Sai();
    // An entry is being added or changed.
    bool Editando() const;
    // The process list moved to another process or was rebuilt.
    void ProcessoMudou();
    // Opening on one entry (AbrirEmAndamentos with AnotacaoAtual).
    void PosicionaAnotacao(int seqAgenda);
    // Opening with IncluirAoAbrir: a new entry at once.
    void NovoAndamento();
    // The SeqAgenda of the entry shown, -1 when none; and whether it put an
    // annotation in a diary (ProcAnd.Gerou).
    int AnotacaoAtual() const;
    bool GerouAnotacao() const;
    // The close question for a pending entry: false keeps the screen open.
    bool PerguntaAoSair();
    // Back from another screen opened over this page: the page's state
    // routine (its buttons to other screens, the entry list on the entry it
    // remembered).
    void Checa2Estado();

private:
    TFrmProcAnd &m_tela;
};

} // namespace tvx
