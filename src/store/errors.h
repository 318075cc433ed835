// Failures of the store, thrown as one exception type carrying the condition.
// The numeric codes are the ones the screens have always told apart.
#pragma once

#include <QString>
#include <exception>
#include <string>

namespace tvx::store {

enum class Condition {
    Other = 1,
    RecordLocked = 10241,       // another workstation is editing the row
    RecordDeleted = 8708,       // the row was removed since it was read
    DeletedBeforeEdit = 10260,  // an edit could not start: the row is gone
    KeyViolation = 9729,        // a row with the same primary key exists
    DetailRecordsExist = 9734,  // delete refused: rows of another table refer to it
    DiskFull = 9475,            // no room for the write
    InvalidFilter = 2,          // a filter the store or the engine refuses; the opening is unchanged
    ConnectionFailed = 3,       // the database could not be reached or created
    DatabaseBusy = 4,           // another workstation's write kept the database busy too long
};

class StoreError : public std::exception {
public:
    StoreError(Condition condition, QString message, QString detail = {});

    Condition condition() const { return m_condition; }
    int code() const { return int(m_condition); }
    // A Portuguese sentence fit to show a user.
    const QString &message() const { return m_message; }
    // The engine's own text, for the audit trail and logs; never a password.
    const QString &detail() const { return m_detail; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    Condition m_condition;
    QString m_message;
    QString m_detail;
    std::string m_what;
};

// Thrown by an event handler to stop the operation silently (no message).
class Abort : public std::exception {
public:
    const char *what() const noexcept override { return "operação interrompida"; }
};

} // namespace tvx::store
