// The record screen: the base every editing screen stands on. It owns what
// all of them do the same way, so a screen supplies only its openings, its
// layout, its validation and what it shows:
//
//   - the toolbar (SBPrimeiro ... SBVoltar: pictures by resource name,
//     hints, slots), the hint panel mmoDica and the status bar StatusBar1
//     with its two panels (state, count);
//   - the main opening and the binder (vinculo()) tying widgets to it;
//   - the state routine VerificaTabela, through ContaRegistros with a row
//     count kept by the screen and counted again only after writes;
//   - the edit protocol: probe -> edit -> validate -> save -> audit, with
//     the messages chosen by failure condition and the audit codes of AcaoLog;
//   - the close question "Deseja salvar as alterações antes de voltar ?"
//     (Sim saves, Não discards, Cancelar stays) and the GravacaoFalhou flag.
//
// After every operation it shows what the data module queued for the user
// (MostraAvisos). src/ui/README.md has the recipe, with a small screen.
#pragma once

#include "ui/ajudantes/ajudantes.h"
#include "ui/tela.h"

#include <QString>
#include <memory>

class QLabel;
class QLineEdit;
class QStatusBar;
class QToolButton;
class QHBoxLayout;

namespace tvx {

namespace store {
class Database;
class Table;
class StoreError;
} // namespace store

class PainelDica;
class Vinculo;

// The codes of the audit trail (TDados::GravaLog).
enum class AcaoLog { Nenhuma = 0, Adicionou = 1, Alterou = 2, Removeu = 3, Entrada = 4, Saida = 5, Falha = 6 };

// The toolbar buttons a screen asks for, in their order on the bar.
enum Botao : unsigned {
    BotaoPrimeiro = 1u << 0,
    BotaoAnterior = 1u << 1,
    BotaoProximo = 1u << 2,
    BotaoUltimo = 1u << 3,
    BotaoNovo = 1u << 4,
    BotaoExcluir = 1u << 5,
    BotaoAlterar = 1u << 6,
    BotaoGravar = 1u << 7,
    BotaoIgnorar = 1u << 8,
    BotaoImprimir = 1u << 9,
    BotaoDica = 1u << 10,
    BotaoVoltar = 1u << 11,
    BotoesNavegacao = BotaoPrimeiro | BotaoAnterior | BotaoProximo | BotaoUltimo,
    BotoesEdicao = BotaoNovo | BotaoExcluir | BotaoAlterar | BotaoGravar | BotaoIgnorar,
    BotoesTodos = BotoesNavegacao | BotoesEdicao | BotaoImprimir | BotaoDica | BotaoVoltar,
};

// What the protocol tells and writes, per screen. An empty message leaves
// the store's own sentence (StoreError::message()).
struct MensagensRegistro {
    QString artigo;      // "O" or "A": the probes' endings
    QString substantivo; // "assunto", for the probes' messages
    QString prefixoLog;  // "Assunto - ", first part of the audit text
    QString duplicado;   // a save refused for a key violation
    QString emUso;       // a removal refused because other rows refer to the row
    QString falhaGravar; // when set, any refused save says this instead
};

// Which step of the protocol failed, for mensagemFalha().
enum class Operacao { Alterar, Gravar, Remover };

class TelaRegistro : public Tela {
    Q_OBJECT
public:
    ~TelaRegistro() override;

    store::Table &tabela() const { return m_tabela; }
    Vinculo &vinculo() const { return *m_vinculo; }

    QToolButton *SBPrimeiro = nullptr, *SBAnterior = nullptr, *SBProximo = nullptr, *SBUltimo = nullptr,
                *SBNovo = nullptr, *SBExcluir = nullptr, *SBAlterar = nullptr, *SBGravar = nullptr,
                *SBIgnorar = nullptr, *SBImprimir = nullptr, *SBDica = nullptr, *SBVoltar = nullptr;
    QLabel *StaticText1 = nullptr; // the title over the body, when asked for
    QLineEdit *Edit1 = nullptr;    // focus stop: a value being typed reaches the row when it gets the focus
    PainelDica *mmoDica = nullptr;
    QStatusBar *StatusBar1 = nullptr;

    // The two panels of StatusBar1: the state and the count.
    QString textoPainel(int painel) const;
    // A save failed: the row stays in its add or change state and the close
    // question keeps the screen open.
    bool GravacaoFalhou() const { return m_gravacaoFalhou; }
    AcaoLog acaoLog() const { return m_acao; }
    // The row count as the state routine shows it (kept between writes).
    int quantidade();

public slots:
    virtual void FormActivate();
    void SBPrimeiroClick();
    void SBAnteriorClick();
    void SBProximoClick();
    void SBUltimoClick();
    void SBNovoClick();
    void SBAlterarClick();
    // False when the validation or the store refused the row (the user has
    // been told why); the row stays in its edit.
    bool SBGravarClick();
    void SBIgnorarClick();
    void SBExcluirClick();
    void SBImprimirClick();
    void SBDicaClick();
    void SBVoltarClick();
    // The state routine: buttons and status panels from the opening's state,
    // position and count and the session's rights.
    void VerificaTabela();
    // False keeps the screen open.
    bool FormCloseQuery();
    void FormClose();

protected:
    // The main opening lives elsewhere (a data-module opening, a member).
    TelaRegistro(store::Table &tabela, const MensagensRegistro &mensagens, QWidget *parent = nullptr);
    // The screen's own opening of the table, kept by the base.
    TelaRegistro(store::Database &db, const QString &tabela, const MensagensRegistro &mensagens,
                 QWidget *parent = nullptr);

    // ---- building: a screen calls these from its constructor. The main
    // opening may be a member of the screen (built after this base); the
    // base touches it from montaMoldura() on.
    // The toolbar with the asked buttons, the title (when not empty), the
    // body, the hint panel with its text and the status bar.
    void montaMoldura(QWidget *corpo, unsigned botoes, const QString &titulo, const QString &dica);
    // A further toolbar button, placed before SBDica.
    QToolButton *adicionaBotao(const QString &nome, const QString &dica, const QString &glifo);

    // ---- what a screen supplies.
    // Opens the screen's openings (the main one included); failures leave
    // them closed, and the state routine then enables nothing.
    virtual void abreTabelas();
    virtual void fechaTabelas();
    // Where the focus goes to type (the name field while editing).
    virtual QWidget *campoEdicao() const { return nullptr; }
    // After every move and state change, once the binder showed the row.
    virtual void mostraRegistro() {}
    // After a save, removal or cancel changed what a list shows.
    virtual void listaMudou() {}
    // BeforePost: checks the row and completes it; false stops the save
    // (the screen has told the user why).
    virtual bool valida() { return true; }
    // Before a removal, after the lock probe: false stops it (told why).
    virtual bool podeRemover() { return true; }
    // Whether the current row may be changed or removed at all.
    virtual bool podeMexer() const { return true; }
    // The audit text of the current row (prefix + name).
    virtual QString textoLog() const;
    // The row count shown (default: the opening's).
    virtual int contaRegistros();
    // Screen rules on top of ContaRegistros.
    virtual void ajustaEstado(TStatus &) {}
    // The print flow of SBImprimir (ImpressaoLivre is already cleared).
    virtual void imprime() {}
    // Changes the opening does not hold yet (a tool bar, a picture).
    virtual bool modificado() const { return false; }
    // After an edit started (adding or altering).
    virtual void depoisDeEditar() {}
    virtual void depoisDeGravar() {}
    virtual void depoisDeCancelar() {}
    // The message of a failed step by its condition.
    virtual QString mensagemFalha(Operacao operacao, const store::StoreError &erro) const;

    // ---- for the screen's own handlers.
    void recontar() { m_quantidade = -1; }
    void atualiza(); // binder, mostraRegistro, state routine
    void focaEdicao();
    const MensagensRegistro &mensagens() const { return m_mensagens; }
    bool m_sondando = false; // a lock probe is running: the state routine waits

    void done(int r) override;
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void ligaEventos();
    void gravaFalha();

    std::unique_ptr<store::Table> m_propria;
    store::Table &m_tabela;
    Vinculo *m_vinculo;
    MensagensRegistro m_mensagens;
    QHBoxLayout *m_barra = nullptr;
    QLabel *m_painel[2] = {nullptr, nullptr};
    AcaoLog m_acao = AcaoLog::Nenhuma;
    QString m_textoLog;
    int m_quantidade = -1;
    bool m_gravacaoFalhou = false;
    bool m_ativado = false;
    bool m_fechado = false;
    bool m_fechando = false;
};

} // namespace tvx
