// Runs a restoring step when the scope ends, however it ends (the links,
// indexes and filters a screen or a report launcher changed for a while).
//
//     tbl.setIndexName("indDescr");
//     AoSair volta([&] { tbl.setIndexName({}); });
#pragma once

#include <functional>

namespace tvx {

class AoSair {
public:
    explicit AoSair(std::function<void()> f) : m_f(std::move(f)) {}
    ~AoSair()
    {
        if (m_f)
            m_f();
    }
    AoSair(const AoSair &) = delete;
    AoSair &operator=(const AoSair &) = delete;

private:
    std::function<void()> m_f;
};

} // namespace tvx
