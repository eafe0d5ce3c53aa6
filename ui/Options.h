#pragma once

#include "core/Settings.h"

#include <QCoreApplication>
#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QPushButton;
class TBevel;
class TMemo;
class TPanel;
class TextArea;
class TypingErrors;

// The options dialog styles display, the main display, and the editor's text, which madeEditorText
// gives while the editor is made (null before); saveSettings saves the settings as they stand.
class TfrmOptions : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(TfrmOptions)

public:
    TfrmOptions(TAppSettings& settings, TMemo& display, std::function<TextArea*()> madeEditorText,
                std::function<void()> saveSettings);
    ~TfrmOptions() override;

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
    QCheckBox* CheckBox2 = nullptr;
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
    void CheckBox2Click();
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
    void createLogOnControl();
    // The box shows whether the program starts at the next log-on, as the autostart folders say.
    void showLogOnState();
    void orderTabs();
    QComboBox* createColorBox(const QString& name, TPanel* label, void (TfrmOptions::*change)());
    void describeFonts();
    // The editor's text: the editor's own once it is made; before, a stand-in made as the
    // editor's text is designed, which takes what the dialog sets until the editor is made.
    TextArea& editorText();

    TAppSettings& m_settings;
    TMemo& m_display;
    std::function<TextArea*()> m_madeEditorText;
    std::function<void()> m_saveSettings;
    TypingErrors* m_typingErrors = nullptr;
    std::unique_ptr<TextArea> m_unmadeEditorText;
};
