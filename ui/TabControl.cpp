#include "ui/TabControl.h"

#include "ui/Geometry.h"

#include <QKeyEvent>
#include <QStyleOptionFocusRect>
#include <QStyleOptionTab>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTabBar>

namespace {
// Tabs of one fixed width, whatever their captions. The style's padding inside a tab would leave a
// narrow tab no room for its caption, so the caption is centred over the whole tab.
class FixedWidthTabBar : public QTabBar {
public:
    FixedWidthTabBar(int width, QWidget* parent) : QTabBar(parent), m_width(width) {}

protected:
    QSize tabSizeHint(int index) const override { return {m_width, QTabBar::tabSizeHint(index).height()}; }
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
        if (!tab.rect.intersects(rect()))
            return;
        painter.drawControl(QStyle::CE_TabBarTabShape, tab);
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

// The page area lies this far inside the pane's edges.
constexpr int pageMargin = 4;
}

TTabControl::TTabControl(const QStringList& tabs, int tabWidth, QWidget* parent)
    : QWidget(parent), m_tabBar(new FixedWidthTabBar(designPx(tabWidth), this)), m_page(new QWidget(this))
{
    m_tabBar->setDrawBase(false);
    m_tabBar->setExpanding(false);
    m_tabBar->setElideMode(Qt::ElideNone);
    // A window narrower than the tabs scrolls them.
    m_tabBar->setUsesScrollButtons(true);
    m_tabBar->setFocusPolicy(Qt::StrongFocus);
    for (const QString& tab : tabs)
        m_tabBar->addTab(tab);
    setFocusProxy(m_tabBar);
    setFocusPolicy(Qt::StrongFocus);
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
    const QSignalBlocker blocker(m_tabBar);
    m_tabBar->setCurrentIndex(index);
    update();
}

// Ctrl+Tab and Ctrl+Shift+Tab select the next and previous tab from any control on the page.
void TTabControl::keyPressEvent(QKeyEvent* event)
{
    const bool control = event->modifiers() & Qt::ControlModifier;
    if (control && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)) {
        const bool back = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
        const int count = m_tabBar->count();
        m_tabBar->setCurrentIndex((TabIndex() + (back ? count - 1 : 1)) % count);
        return;
    }
    QWidget::keyPressEvent(event);
}

QRect TTabControl::paneRect() const
{
    const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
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
    option.selectedTabRect = m_tabBar->tabRect(TabIndex()).translated(m_tabBar->pos());
    painter.drawPrimitive(QStyle::PE_FrameTabWidget, option);
}

void TTabControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_tabBar->setGeometry(0, 0, width(), m_tabBar->sizeHint().height());
    const int margin = designPx(pageMargin);
    m_page->setGeometry(rect().adjusted(margin, m_tabBar->height() + margin, -margin, -margin));
}
