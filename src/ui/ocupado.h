// Guards of long work, each restored on every path out (errors included):
// the busy cursor, and the session's ImpressaoLivre while a report runs.
#pragma once

#include "data/sessao.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

namespace tvx {

class CursorOcupado {
public:
    CursorOcupado()
    {
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
            m_ativo = true;
        }
    }
    ~CursorOcupado()
    {
        if (m_ativo)
            QGuiApplication::restoreOverrideCursor();
    }
    CursorOcupado(const CursorOcupado &) = delete;
    CursorOcupado &operator=(const CursorOcupado &) = delete;

private:
    bool m_ativo = false;
};

// Clears ImpressaoLivre for its lifetime (no screen starts another report
// meanwhile) and gives the previous value back.
class ImpressaoOcupada {
public:
    ImpressaoOcupada() : m_antes(Sessao->ImpressaoLivre) { Sessao->ImpressaoLivre = false; }
    ~ImpressaoOcupada() { Sessao->ImpressaoLivre = m_antes; }
    ImpressaoOcupada(const ImpressaoOcupada &) = delete;
    ImpressaoOcupada &operator=(const ImpressaoOcupada &) = delete;

private:
    bool m_antes;
};

} // namespace tvx
