#pragma once

#include <QCoreApplication>
#include <QDialog>

class QPushButton;
class TPanel;
class TextArea;

// The about box: name, version, release date and the user guide. Created once, hidden between
// showings; it holds no state of its own.
class TfrmAbout : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(TfrmAbout)

public:
    TfrmAbout();

    TPanel* Panel1 = nullptr;
    TPanel* Panel2 = nullptr;
    QPushButton* Button1 = nullptr;
    TextArea* Memo2 = nullptr;

    void FormActivate();
    void Button1Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void createPanels();
    void createOkButton();
    void createGuide();
};
