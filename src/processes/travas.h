#pragma once
// The rows a save keeps locked (in edit) so that no other workstation removes
// them while the record that refers to them is stored. Shared by the process
// record and its progress entries.
#include "store/errors.h"
#include "store/table.h"

#include <memory>
#include <vector>

namespace tvx {

class Travas {
public:
    ~Travas() { libera(); }
    // Puts the row of the key into edit; false when it is gone. A row only
    // locked by someone else is accepted without a lock.
    bool trava(store::Database &db, const QString &tabela, const QVariant &chave)
    {
        auto t = std::make_unique<store::Table>(db, tabela);
        // Limited to the one row, the opening reads nothing else.
        t->setRange({chave}, {chave});
        t->open();
        if (t->isEmpty())
            return false;
        try {
            t->edit();
        } catch (const store::StoreError &e) {
            return e.condition() != store::Condition::RecordDeleted
                && e.condition() != store::Condition::DeletedBeforeEdit;
        }
        m_tabelas.push_back(std::move(t));
        return true;
    }
    void libera()
    {
        for (auto &t : m_tabelas) {
            try {
                t->cancel();
            } catch (const store::StoreError &) {
                // The lock goes with the opening.
            }
        }
        m_tabelas.clear();
    }

private:
    std::vector<std::unique_ptr<store::Table>> m_tabelas;
};

} // namespace tvx
