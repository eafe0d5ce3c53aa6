/*
 * Draws a strip of equal-width tabs above a framed page area and describes the strip to screen
 * readers. The control lays the bar across its top and the page below it, and paints only the
 * pane, while the bar paints its own tabs. A tab picked by mouse, key or reader reaches the
 * control as the bar's currentChanged, which repaints the pane and goes on as changed();
 * setTabIndex() switches without that signal. For readers, a factory wraps the bar in a tab list,
 * whose tabs know only the bar and their index.
 */
#include "ui/TabControl.h"

#include "ui/AccessibleParts.h"
#include "ui/Geometry.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPointer>
#include <QStyleOptionFocusRect>
#include <QStyleOptionTab>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTabBar>
#include <QTimer>

namespace {
// Tabs of one fixed width, whatever their captions. The style's padding inside a tab would leave a
// narrow tab no room for its caption, so the caption is centred over the whole tab.
class FixedWidthTabBar : public QTabBar {
public:
    FixedWidthTabBar(int width, QWidget* parent) : QTabBar(parent), m_width(width) {}

protected:
    QSize tabSizeHint(int index) const override { return {m_width, QTabBar::tabSizeHint(index).height()}; }

    // Qt announces the bar itself once this handler returns; the selected tab's announcement is
    // queued to follow it, so a reader ends on the tab after the strip's name.
    void focusInEvent(QFocusEvent* event) override
    {
        QTabBar::focusInEvent(event);
        QTimer::singleShot(0, this, [this] {
            // The call runs from the event loop, when the focus may have moved on or the tabs may
            // be gone, so both are checked again.
            if (!QAccessible::isActive() || !hasFocus() || currentIndex() < 0)
                return;
            QAccessibleEvent focus(this, QAccessible::Focus);
            focus.setChild(currentIndex());
            QAccessible::updateAccessibility(&focus);
        });
    }
    // The same as the full hint, so the layout cannot squeeze a tab below the fixed width.
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }

    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        // The selected tab overlaps its neighbours, so it comes last.
        for (int i = 0; i < count(); ++i)
            if (i != currentIndex())
                paintTab(painter, i);
        if (currentIndex() >= 0)
            paintTab(painter, currentIndex());
    }

private:
    void paintTab(QStylePainter& painter, int index) const
    {
        QStyleOptionTab tab;
        initStyleOption(&tab, index);
        // Tabs scrolled out of the bar are not drawn.
        if (!tab.rect.intersects(rect()))
            return;
        painter.drawControl(QStyle::CE_TabBarTabShape, tab);
        // An unselected tab's caption box starts 2 pixels lower, so its centred caption sits 1
        // pixel lower: in a tab 20 high the centre moves from 10 to 11, and the selected caption
        // looks raised.
        const QRect label = tab.rect.adjusted(0, tab.state & QStyle::State_Selected ? 0 : 2, 0, 0);
        painter.drawItemText(label, Qt::AlignCenter | Qt::TextShowMnemonic, tab.palette, true, tab.text,
                             QPalette::WindowText);
        if (tab.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = painter.fontMetrics().boundingRect(label, Qt::AlignCenter, tab.text).adjusted(-2, -1, 2, 1);
            painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
    }

private:
    int m_width;
};

// One tab for screen readers: its caption, and the selection.
class TabAccessible : public AccessiblePart, public QAccessibleActionInterface {
public:
    TabAccessible(QTabBar* bar, int index) : m_bar(bar), m_index(index) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast comes before the conversion to void*: the action interface is a second base, at
        // another address than the object itself.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    // The part holds an index, not a tab: once tabs are removed it describes whichever tab has
    // that index now, or turns invalid.
    bool isValid() const override { return m_bar && m_index < m_bar->count(); }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_bar); }
    QAccessible::Role role() const override { return QAccessible::PageTab; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid() || t != QAccessible::Name)
            return {};
        // The mnemonic mark is not read out: "&Notes" becomes "Notes".
        return m_bar->tabText(m_index).remove(QLatin1Char('&'));
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect local = m_bar->tabRect(m_index);
        return QRect(m_bar->mapToGlobal(local.topLeft()), local.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid())
            return s;
        s.selectable = s.focusable = true;
        s.selected = m_index == m_bar->currentIndex();
        s.focused = s.selected && m_bar->hasFocus();
        // A tab scrolled out of the bar counts as invisible too.
        s.invisible = !m_bar->isVisible() || !m_bar->rect().intersects(m_bar->tabRect(m_index));
        return s;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        // Goes through the bar with its signals on, so a reader's press leads to changed() as a
        // click does.
        if (action == pressAction() && isValid())
            m_bar->setCurrentIndex(m_index);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    int index() const { return m_index; }

private:
    // Becomes null when the bar is destroyed, which isValid() tests before the bar is used.
    QPointer<QTabBar> m_bar;
    int m_index;
};

// The bar as a tab list named as its strip is, whose tabs say their captions. Qt's own names the
// list by its selected tab, which leaves no name for the strip.
class TabBarAccessible : public QAccessibleWidget {
public:
    explicit TabBarAccessible(QTabBar* bar) : QAccessibleWidget(bar, QAccessible::PageTabList) {}

    int childCount() const override { return bar()->count(); }

    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        return m_tabs.part(index, [this, index] { return new TabAccessible(bar(), index); });
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto* tab = dynamic_cast<const TabAccessible*>(child);
        // A part of another bar may have a fitting index, so the parent must match as well.
        return tab && tab->parent() == this ? tab->index() : -1;
    }

    QAccessibleInterface* focusChild() const override
    {
        // With no tab selected the index is -1, which child() turns into null.
        return bar()->hasFocus() ? child(bar()->currentIndex()) : nullptr;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        const int index = bar()->tabAt(bar()->mapFromGlobal(QPoint(x, y)));
        return index < 0 ? nullptr : child(index);
    }

private:
    QTabBar* bar() const { return static_cast<QTabBar*>(widget()); }

    mutable AccessibleParts m_tabs;
};

QAccessibleInterface* tabBarAccessibleFactory(const QString&, QObject* object)
{
    // FixedWidthTabBar has no Q_OBJECT, so its class name reads QTabBar like any other; only the
    // cast tells it apart. Null leaves the object to the other factories.
    if (auto* bar = dynamic_cast<FixedWidthTabBar*>(object))
        return new TabBarAccessible(bar);
    return nullptr;
}

// The page area lies this far inside the pane's edges.
constexpr int pageMargin = 4;
}

TTabControl::TTabControl(const QStringList& tabs, int tabWidth, QWidget* parent)
    : QWidget(parent), m_tabBar(new FixedWidthTabBar(designPx(tabWidth), this)), m_page(new QWidget(this))
{
    // A static initialiser runs once, so further controls do not install the factory again.
    [[maybe_unused]] static const bool factoryInstalled = (QAccessible::installFactory(tabBarAccessibleFactory), true);
    m_tabBar->setDrawBase(false);
    // Expanding tabs would stretch to fill the bar and lose their fixed width.
    m_tabBar->setExpanding(false);
    m_tabBar->setElideMode(Qt::ElideNone);
    // A window narrower than the tabs scrolls them.
    m_tabBar->setUsesScrollButtons(true);
    m_tabBar->setFocusPolicy(Qt::StrongFocus);
    for (const QString& tab : tabs)
        m_tabBar->addTab(tab);
    setFocusProxy(m_tabBar);
    setFocusPolicy(Qt::StrongFocus);
    // Connected after the tabs are added: the first one added becomes current and would otherwise
    // emit changed() during construction.
    connect(m_tabBar, &QTabBar::currentChanged, this, [this] {
        update();   // the pane joins the selected tab
        emit changed();
    });
}

int TTabControl::TabIndex() const
{
    return m_tabBar->currentIndex();
}

void TTabControl::setTabIndex(int index)
{
    // With the bar's signals blocked the lambda above does not run, so the pane is repainted here.
    const QSignalBlocker blocker(m_tabBar);
    m_tabBar->setCurrentIndex(index);
    update();
}

// Ctrl+Tab and Ctrl+Shift+Tab select the next and previous tab from any control on the page.
void TTabControl::keyPressEvent(QKeyEvent* event)
{
    const bool control = event->modifiers() & Qt::ControlModifier;
    if (control && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)) {
        // Shift+Tab may arrive as Backtab or as Tab with Shift held; both go back.
        const bool back = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
        const int count = m_tabBar->count();
        // Going back adds count - 1, which keeps the sum from turning negative: with 4 tabs, 0
        // goes back to 3 % 4 = 3, and 3 goes forward to 4 % 4 = 0.
        m_tabBar->setCurrentIndex((TabIndex() + (back ? count - 1 : 1)) % count);
        return;
    }
    QWidget::keyPressEvent(event);
}

QRect TTabControl::paneRect() const
{
    const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
    // The pane starts under the bar's lower edge, so the selected tab can cover its border: a bar
    // 24 high with an overlap of 2 puts the top at 22.
    return rect().adjusted(0, m_tabBar->height() - overlap, 0, 0);
}

void TTabControl::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionTabWidgetFrame option;
    option.initFrom(this);
    option.rect = paneRect();
    option.shape = QTabBar::RoundedNorth;
    option.tabBarSize = m_tabBar->size();
    option.tabBarRect = m_tabBar->geometry();
    // tabRect() is in the bar's coordinates, the frame in the control's.
    option.selectedTabRect = m_tabBar->tabRect(TabIndex()).translated(m_tabBar->pos());
    painter.drawPrimitive(QStyle::PE_FrameTabWidget, option);
}

void TTabControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The bar comes first, since the page is placed from its new height. At 200 by 150, with a bar
    // of 24 and a margin of 4, the page lies at (4, 28) and measures 192 by 118.
    m_tabBar->setGeometry(0, 0, width(), m_tabBar->sizeHint().height());
    const int margin = designPx(pageMargin);
    m_page->setGeometry(rect().adjusted(margin, m_tabBar->height() + margin, -margin, -margin));
}
