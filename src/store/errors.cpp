/*
 * Builds the store's exception and fixes what() once, as the message plus the detail in
 * parentheses when there is one.
 */
#include "store/errors.h"

namespace tvx::store {

StoreError::StoreError(Condition condition, QString message, QString detail)
    : m_condition(condition), m_message(std::move(message)), m_detail(std::move(detail)),
      m_what((m_detail.isEmpty() ? m_message : m_message + QStringLiteral(" (") + m_detail + QLatin1Char(')'))
                 .toStdString())
{
}

} // namespace tvx::store
