#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// A whole-number field with up and down buttons whose text the user cannot edit: only the buttons
// and the Up and Down keys change it, one step at a time within the range. The field itself holds
// the focus, as a spin box does, and a screen reader knows it as one: its value is the number, and
// each step announces the new value.
class TSpinEdit : public QWidget {
    Q_OBJECT
public:
    TSpinEdit(int minValue, int maxValue, QWidget* parent = nullptr);

    static constexpr int Increment = 1;
    static constexpr int ButtonRepeatDelay = 400;      // ms held before the first repeated step
    static constexpr int ButtonRepeatInterval = 100;   // ms between the repeated steps

    // The text as a whole number.
    int Value() const;
    // Brought into the range first; changed() follows only when the text changes.
    void setValue(int value);
    int minValue() const { return m_minValue; }
    int maxValue() const { return m_maxValue; }

    QString text() const;
    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }

signals:
    void changed();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* createArrowButton(Qt::ArrowType arrow, int steps, const QString& name, const QString& caption);
    bool filterKey(const QKeyEvent* event);
    void step(int steps);

    int m_minValue, m_maxValue;
    QLineEdit* m_edit = nullptr;
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
};
