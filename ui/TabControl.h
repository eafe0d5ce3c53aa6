#pragma once

#include <QStringList>
#include <QWidget>

class QTabBar;

// A strip of tabs over one page area that every tab shares: selecting a tab switches no page, it
// only tells the window.
class TTabControl : public QWidget {
    Q_OBJECT
public:
    // tabWidth in design pixels.
    TTabControl(const QStringList& tabs, int tabWidth, QWidget* parent = nullptr);

    int TabIndex() const;
    // Selects a tab without raising changed().
    void setTabIndex(int index);

    QTabBar* tabBar() const { return m_tabBar; }
    // Where the controls shown under the tabs go.
    QWidget* page() const { return m_page; }

signals:
    // The user selected another tab.
    void changed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect paneRect() const;

    QTabBar* m_tabBar = nullptr;
    QWidget* m_page = nullptr;
};
