// The busy cursor for long work, restored on every path (errors included).
#pragma once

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

} // namespace tvx
