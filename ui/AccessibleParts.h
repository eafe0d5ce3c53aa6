#pragma once

#include <QAccessible>
#include <QAccessibleInterface>

#include <functional>
#include <vector>

// A part of a widget for screen readers that has no object of its own (a grid's cell, a tab): it
// has no children and no text to set.
class AccessiblePart : public QAccessibleInterface {
public:
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}
};

// The parts of one widget's interface, registered with Qt's accessibility cache, which identifies
// them, as each is first asked for, and released with the interface.
class AccessibleParts {
public:
    AccessibleParts() = default;
    AccessibleParts(const AccessibleParts&) = delete;
    AccessibleParts& operator=(const AccessibleParts&) = delete;
    ~AccessibleParts();

    QAccessibleInterface* part(int index, const std::function<QAccessibleInterface*()>& make);

private:
    std::vector<QAccessible::Id> m_ids;
};
