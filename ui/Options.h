#pragma once

#include "core/Settings.h"

#include <QDialog>
#include <QLabel>
#include <QPointer>

#include <deque>
#include <exception>

class QCheckBox;
class QComboBox;
class QPushButton;
class QTimer;

// A panel with a lowered inner bevel and a centred caption. Its background and text colours are
// colour values, resolved at each paint so that system colours follow the palette.
class TPanel : public QLabel {
public:
    TPanel(const QString& caption, QWidget* parent);

    void setColor(TColor color);
    TColor color() const { return m_color; }
    void setFontColor(TColor color);
    TColor fontColor() const { return m_fontColor; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TColor m_color;
    TColor m_fontColor;
};

// A line drawn lowered along one edge of its box.
class TBevel : public QWidget {
public:
    enum class Edge { Left, Bottom };
    TBevel(Edge edge, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Edge m_edge;
};

class TfrmOptions : public QDialog {
public:
    TfrmOptions();

    TPanel* Panel1 = nullptr;
    TPanel* Panel2 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button4 = nullptr;
    TPanel* Panel3 = nullptr;
    TPanel* Panel4 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    TBevel* Bevel3 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QPushButton* Button3 = nullptr;
    TBevel* Bevel2 = nullptr;
    QPushButton* Button1 = nullptr;

    void FormActivate();
    void ComboBox1Change();
    void ComboBox2Change();
    void Button2Click();
    void Button4Click();
    void Button3Click();
    void Button1Click();
    void FormClose();

    // Every way of closing (OK, the close button, Esc) ends here.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createSamples();
    void createFontButtons();
    void createColorBoxes();
    void createSaveControls();
    void orderTabs();
    void createErrorTimer();
    QComboBox* createColorBox(const QString& name, int left, void (TfrmOptions::*change)());
    void runColorChange(QComboBox* box, void (TfrmOptions::*change)());
    void showPendingErrors();

    // Errors of colour names typed, waiting until the keystroke that raised them has been handled.
    std::deque<std::exception_ptr> m_pendingErrors;
    QPointer<QComboBox> m_erringBox;
    QTimer* m_errorTimer = nullptr;
    bool m_showingErrors = false;
};

extern TfrmOptions* frmOptions;

// The colour text a combo box shows: ColorToText less its first two characters, at most 12.
QString colorBoxText(TColor color);
