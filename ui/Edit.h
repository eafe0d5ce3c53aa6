#pragma once

#include "core/Encoding.h"
#include "core/FileRead.h"
#include "core/FileReplace.h"
#include "core/Settings.h"
#include "ui/Dialogs.h"
#include "ui/TextArea.h"

#include <QCoreApplication>
#include <QDialog>
#include <QKeySequence>
#include <QString>

#include <optional>
#include <string>

class QAction;
class QMenu;
class QMenuBar;
class QSessionManager;

class TfrmEdit : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(TfrmEdit)

public:
    explicit TfrmEdit(TAppSettings& settings);

    QMenuBar* MainMenu1 = nullptr;
    QMenu* File1 = nullptr;
    QAction* Open1 = nullptr;
    QAction* Save1 = nullptr;
    QAction* SaveAs1 = nullptr;
    QAction* SetAsDefault1 = nullptr;
    QAction* Close1 = nullptr;
    QMenu* Edit1 = nullptr;
    QAction* Cut1 = nullptr;
    QAction* Copy1 = nullptr;
    QAction* Paste1 = nullptr;
    QAction* Delete1 = nullptr;
    QAction* SelectAll1 = nullptr;
    QAction* SelectNone1 = nullptr;
    TextArea* RichEdit1 = nullptr;

    QString CurFile;   // where Save writes; shown in the caption and the close question

    void FormActivate();
    // Whether the window may close; asks about unsaved changes.
    bool FormCloseQuery();
    void Open1Click();
    void Save1Click();
    void SaveAs1Click();
    void SetAsDefault1Click();
    void Close1Click();
    void Edit1Click();
    void Cut1Click();
    void Copy1Click();
    void Paste1Click();
    void Delete1Click();
    void SelectAll1Click();
    void SelectNone1Click();
    void MakeTempCopy();
    void TempToBackup();
    // Puts unsaved text where it overwrites nothing, for the next showing to offer back: a new
    // file beside CurFile, "<name>.unsaved.txt" (or "-2", "-3" ... before ".txt" when taken), with
    // CurFile's permissions. The name it went to; nothing when there was no unsaved text or it
    // could not be kept.
    std::optional<QString> keepUnsavedText();

    // The whole file replaces the text, caret at the start, modified flag clear; throws
    // "Cannot open file <name>" before anything changes.
    void loadFromFile(const QString& name);
    // Writes the text with CR LF line ends in the encoding of the last load (the loaded bytes
    // themselves while they stand for it); the old file stays whole unless the new one is
    // complete, and keeps everything but its bytes. Throws "Cannot create file <name>".
    void saveToFile(const QString& name);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TAppSettings& m_settings;   // the editor's style and the verse file it opens and sets
    void createEditor();
    void createMenu();
    void createFileMenu();
    void createEditMenu();
    void createLayout();
    void watchSessionEnd();
    void commitData(QSessionManager& manager);
    QAction* addItem(QMenu* menu, const char* name, const QString& caption, void (TfrmEdit::*handler)(),
                     const QKeySequence& shortcut = {});
    QAction* editShortcutFor(const QEvent* event) const;
    void followSelection(bool selected);
    void followClipboard();
    bool guardedCloseQuery();
    std::optional<QString> chooseFile(FileDialogMode mode, QString& filter);
    void caretToStart();
    bool mayDropText();
    bool saveCurFile();
    std::optional<QString> questionBeforeSave() const;
    // A copy the program names itself, with CurFile's permissions; throws "Cannot create file <name>".
    void writeOwnCopy(const QString& name) const;
    bool writeText(ByteSink& file) const;
    void nameTextByFile();
    void offerKeptText();
    void loadText(WholeFile file);

    TextEncoding m_encoding = TextEncoding::Utf8;   // of the last load; saves write the same
    // The file as loaded, while the text has not changed since and encodes back to exactly these
    // bytes: a save writes them as they are.
    std::optional<std::string> m_loadedBytes;
    // CurFile as it was when loaded or last saved: a save that finds it otherwise asks first.
    std::optional<FileStamp> m_stamp;
    QString m_keptName;   // kept unsaved text brought back, removed once saved to CurFile
    // The file the last snapshot copies, whose permissions its backup takes: CurFile as it was
    // then, since Save As moves CurFile on but not the snapshot. Nothing before the first.
    std::optional<QString> m_snapshotOf;
    // The snapshot's name: m_snapshotOf with ".tmp" (an empty one gives ".tmp"); the backup's,
    // BakName, is TmpName with ".bak".
    QString TmpName() const;
    QString m_openFilter;                           // the filter chosen at the last OK of each dialog
    QString m_saveFilter;
};

// The editor's text as designed, before its first showing applies the settings: Courier New (a
// typewriter face where that is missing) at 17 design pixels.
void setDesignedEditorFont(TextArea& text);
