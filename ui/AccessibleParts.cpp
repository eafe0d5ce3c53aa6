/*
 * Makes accessible parts on first request, keeps their ids by index and deletes the registered
 * interfaces on destruction.
 */
#include "ui/AccessibleParts.h"

AccessibleParts::~AccessibleParts()
{
    for (QAccessible::Id id : m_ids)
        if (id)
            QAccessible::deleteAccessibleInterface(id);
}

QAccessibleInterface* AccessibleParts::part(int index, const std::function<QAccessibleInterface*()>& make)
{
    // Slots added here hold id 0, meaning not made yet.
    if (m_ids.size() <= std::size_t(index))
        m_ids.resize(std::size_t(index) + 1);
    QAccessible::Id& id = m_ids[std::size_t(index)];
    if (!id)
        id = QAccessible::registerAccessibleInterface(make());
    return QAccessible::accessibleInterface(id);
}
