// The two printed lists of the diary, on the office's report frame:
//
//   - TFRlPauta: the office's hearings, deadlines and appointments of a
//     selection, each with its process, its first client ("& Outros" when
//     there are more) and the office's side ("Autor" / "Réu");
//   - TFRlPessoal: a user's (or every user's) annotations day by day, with
//     "Dia não disponível" over a day marked so and the day's memo under it.
//
// Both read the selection query qryAnda (agenda/relatorios/selecao.h).
#pragma once

#include "agenda/relatorios/selecao.h"
#include "reports/frame/relatorio.h"
#include "store/query.h"

#include <QHash>

namespace tvx {

class TFRlPauta : public TFRlBase {
public:
    TFRlPauta(store::Database &db, const SelecaoAgenda &selecao);
    ~TFRlPauta() override;

    store::Query qryAnda;
    bool vazio() { return qryAnda.isEmpty(); }

    // The first client of the process, with " & Outros" when it has more.
    QString Cliente(double seqProcesso);

private:
    store::Database &m_db;
    QHash<qint64, QString> m_clientes;
};

class TFRlPessoal : public TFRlBase {
public:
    TFRlPessoal(store::Database &db, const SelecaoAgenda &selecao);
    ~TFRlPessoal() override;

    store::Query qryAnda;
    bool vazio() { return qryAnda.isEmpty(); }

private:
    // The not-available marks and memos of the selection, by user and day.
    static QString chave(int usuario, const QDate &data);
    QHash<QString, bool> m_naoDisponivel;
    QHash<QString, QString> m_lembretes;
};

} // namespace tvx
