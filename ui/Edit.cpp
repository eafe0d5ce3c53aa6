#include "ui/Edit.h"

#include "core/Errors.h"
#include "core/FileRead.h"
#include "core/FileReplace.h"
#include "core/FileStamp.h"
#include "core/OwnFiles.h"
#include "core/Settings.h"
#include "core/TextFile.h"
#include "ui/Dialogs.h"
#include "ui/FileNames.h"
#include "ui/Geometry.h"
#include "ui/Guards.h"
#include "ui/Values.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScrollBar>
#include <QSessionManager>
#include <QShowEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include <cerrno>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <utility>

void setDesignedEditorFont(TextArea& text)
{
    text.setFontFace(QStringLiteral("Courier New"));
    QFont font = text.font();
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(designPx(17));
    text.setFont(font);
}

namespace {
QString editorCaption(const QString& file)
{
    return TfrmEdit::tr("Text Editor - %1").arg(file);
}

QString bareFileName(const QString& name)
{
    return nameText(BareFileName(nameBytes(name)));
}

QString changeFileExt(const QString& name, std::string_view ext)
{
    return nameText(ChangeFileExt(nameBytes(name), ext));
}

// Where unsaved text is kept: "Verse.unsaved.txt", then "Verse.unsaved-2.txt" and on.
QString keptTextName(const QString& curFile, int number)
{
    const std::string ext = number == 1 ? ".unsaved.txt" : ".unsaved-" + std::to_string(number) + ".txt";
    return changeFileExt(curFile, ext);
}
constexpr int keptTextNames = 100;

bool isFocusKey(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    return tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

// Qt's own paste takes a clipboard with no format at all (an empty clipboard) down with it; the
// keys, the context menu and the middle button all paste through here.
class EditArea : public TextArea {
public:
    using TextArea::TextArea;

protected:
    void insertFromMimeData(const QMimeData* source) override
    {
        if (source && source->hasText())
            TextArea::insertFromMimeData(source);
    }

    // Qt's Shift+Enter puts a line separator inside the line, which a save would write as that
    // character rather than as a line end.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::InsertLineSeparator) && !isReadOnly()) {
            insertPlainText(QStringLiteral("\n"));
            return;
        }
        TextArea::keyPressEvent(event);
    }
};

// Always present, usable only when there is something to scroll.
void showScrollBarAlways(QScrollBar* bar)
{
    bar->setEnabled(bar->maximum() > bar->minimum());
    QObject::connect(bar, &QScrollBar::rangeChanged, bar, [bar](int min, int max) { bar->setEnabled(max > min); });
}
}

TfrmEdit::TfrmEdit(TAppSettings& settings) : m_settings(settings)
{
    setObjectName(QStringLiteral("frmEdit"));
    setWindowTitle(tr("Text Editor"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    resize(designRect(256, 169, 435, 300).size());
    createEditor();
    createMenu();
    createLayout();
    watchSessionEnd();
}

void TfrmEdit::createEditor()
{
    RichEdit1 = new EditArea(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setAccessibleName(tr("Text"));
    RichEdit1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    RichEdit1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    showScrollBarAlways(RichEdit1->horizontalScrollBar());
    showScrollBarAlways(RichEdit1->verticalScrollBar());
    RichEdit1->setTabChangesFocus(true);
    // The selection is drawn with the inactive colours while the area has no focus; no brush hides it.
    QPalette palette = RichEdit1->palette();
    palette.setBrush(QPalette::Inactive, QPalette::Highlight, QBrush());
    palette.setBrush(QPalette::Inactive, QPalette::HighlightedText, QBrush());
    RichEdit1->setPalette(palette);
    setDesignedEditorFont(*RichEdit1);
    RichEdit1->setPlainText(QStringLiteral("RichEdit1"));
    RichEdit1->document()->setModified(false);
    RichEdit1->installEventFilter(this);
    // Any change, an undo included, and the loaded bytes no longer stand for the text.
    connect(RichEdit1->document(), &QTextDocument::contentsChange, this, [this] { m_loadedBytes.reset(); });
}

void TfrmEdit::createMenu()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    MainMenu1->setAccessibleName(tr("Menu bar"));
    createFileMenu();
    createEditMenu();
}

void TfrmEdit::createFileMenu()
{
    File1 = MainMenu1->addMenu(tr("&File"));
    File1->setObjectName(QStringLiteral("File1"));
    Open1 = addItem(File1, "Open1", tr("&Open..."), &TfrmEdit::Open1Click, Qt::CTRL | Qt::Key_O);
    File1->addSeparator()->setObjectName(QStringLiteral("N2"));
    Save1 = addItem(File1, "Save1", tr("&Save"), &TfrmEdit::Save1Click, Qt::CTRL | Qt::Key_S);
    SaveAs1 = addItem(File1, "SaveAs1", tr("Save &As..."), &TfrmEdit::SaveAs1Click);
    File1->addSeparator()->setObjectName(QStringLiteral("N1"));
    SetAsDefault1 = addItem(File1, "SetAsDefault1", tr("Set As &Default"), &TfrmEdit::SetAsDefault1Click);
    File1->addSeparator()->setObjectName(QStringLiteral("N4"));
    Close1 = addItem(File1, "Close1", tr("&Close"), &TfrmEdit::Close1Click);
}

void TfrmEdit::createEditMenu()
{
    Edit1 = MainMenu1->addMenu(tr("&Edit"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    connect(Edit1, &QMenu::aboutToShow, this, guarded([this] { Edit1Click(); }));
    Cut1 = addItem(Edit1, "Cut1", tr("Cu&t"), &TfrmEdit::Cut1Click, Qt::CTRL | Qt::Key_X);
    Copy1 = addItem(Edit1, "Copy1", tr("&Copy"), &TfrmEdit::Copy1Click, Qt::CTRL | Qt::Key_C);
    Paste1 = addItem(Edit1, "Paste1", tr("&Paste"), &TfrmEdit::Paste1Click, Qt::CTRL | Qt::Key_V);
    Delete1 = addItem(Edit1, "Delete1", tr("&Delete"), &TfrmEdit::Delete1Click, Qt::CTRL | Qt::Key_Delete);
    Edit1->addSeparator()->setObjectName(QStringLiteral("N3"));
    SelectAll1 = addItem(Edit1, "SelectAll1", tr("Select A&ll"), &TfrmEdit::SelectAll1Click);
    SelectNone1 = addItem(Edit1, "SelectNone1", tr("Select &None"), &TfrmEdit::SelectNone1Click);
    // The items follow the selection and the clipboard as they change, so that a shortcut finds
    // its item as the menu would show it.
    connect(RichEdit1, &QPlainTextEdit::copyAvailable, this, &TfrmEdit::followSelection);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TfrmEdit::followClipboard);
}

QAction* TfrmEdit::addItem(QMenu* menu, const char* name, const QString& caption, void (TfrmEdit::*handler)(),
                           const QKeySequence& shortcut)
{
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    connect(action, &QAction::triggered, this, guarded([this, handler] { (this->*handler)(); }));
    menu->addAction(action);
    return action;
}

void TfrmEdit::createLayout()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(MainMenu1);
    layout->addWidget(RichEdit1);
}

// Logging off asks every window whether it may close, hidden ones included.
void TfrmEdit::watchSessionEnd()
{
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager& manager) { commitData(manager); });
}

// The answer stands for the whole log-off: Yes and No close the window as they do at its close
// box, so the session's end, which closes the windows that are open, finds nothing to ask.
void TfrmEdit::commitData(QSessionManager& manager)
{
    if (!RichEdit1->document()->isModified() || !manager.allowsInteraction())
        return;
    const bool mayEnd = guardedCloseQuery();
    manager.release();
    if (mayEnd)
        hide();
    else
        manager.cancel();
}

void TfrmEdit::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A window restored by the window system is not a new showing. Its Edit items start as
    // the menu would show them; from then on they follow what changes.
    if (!event->spontaneous()) {
        Edit1Click();
        runGuarded([this] { FormActivate(); });
    }
}

void TfrmEdit::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // Later showings keep where the user left the window.
    if (!event->spontaneous())
        setAttribute(Qt::WA_Moved);
}

void TfrmEdit::closeEvent(QCloseEvent* event)
{
    event->setAccepted(guardedCloseQuery());
}

// Esc closes through the same question as the close box.
void TfrmEdit::reject()
{
    close();
}

bool TfrmEdit::eventFilter(QObject* watched, QEvent* event)
{
    // Tab never inserts a tab character, also when there is no other control to move to.
    if (watched == RichEdit1 && isFocusKey(event)) {
        focusNextPrevChild(static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab);
        return true;
    }
    // The text area handles these keys itself, even where our item is disabled; only our
    // actions may act on them.
    if (watched == RichEdit1 && editShortcutFor(event)) {
        event->ignore();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

QAction* TfrmEdit::editShortcutFor(const QEvent* event) const
{
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return nullptr;
    const auto* key = static_cast<const QKeyEvent*>(event);
    const QKeySequence pressed(QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
    for (QAction* action : {Cut1, Copy1, Paste1, Delete1})
        if (action->shortcut() == pressed)
            return action;
    return nullptr;
}

bool TfrmEdit::guardedCloseQuery()
{
    bool mayClose = false;   // a save that fails keeps the window open
    runGuarded([this, &mayClose] { mayClose = FormCloseQuery(); });
    return mayClose;
}

void TfrmEdit::FormActivate()
{
    RichEdit1->apply(m_settings.Editor);
    const QString verseName = nameText(m_settings.VerseName);
    loadFromFile(verseName);
    setWindowTitle(editorCaption(verseName));
    CurFile = verseName;
    nameTextByFile();
    MakeTempCopy();
    offerKeptText();
}

// A screen reader names the text by the file it holds, as the caption does.
void TfrmEdit::nameTextByFile()
{
    RichEdit1->setAccessibleName(CurFile.isEmpty() ? tr("Text") : bareFileName(CurFile));
}

// Text kept when the program was ended with unsaved changes is offered back whenever its file is
// loaded, by a showing or by Open; it stays where it is until it is brought back and saved. Only
// a file the program could have made is read back: a link or a file another name shares, which
// someone else may have planted there, is no kept text.
void TfrmEdit::offerKeptText()
{
    for (int number = 1; number <= keptTextNames; ++number) {
        const QString kept = keptTextName(CurFile, number);
        WholeFile file = ReadOwnFile(nameBytes(kept));
        if (file.status != WholeFile::Status::Read)
            continue;
        const QString question = tr("Unsaved changes to %1 were kept in %2 when the program was ended. "
                                    "Restore them?")
                                     .arg(CurFile, kept);
        if (dialogs().confirm(question) != ConfirmAnswer::Yes)
            return;
        const std::optional<FileStamp> stamp = m_stamp;
        loadText(std::move(file));
        m_stamp = stamp;
        m_keptName = kept;
        RichEdit1->document()->setModified(true);
        return;
    }
}

bool TfrmEdit::FormCloseQuery()
{
    return mayDropText();
}

// Asks about unsaved changes: Yes saves them (a save that fails, or is declined, keeps them and
// answers false), No lets them go, Cancel keeps them.
bool TfrmEdit::mayDropText()
{
    if (!RichEdit1->document()->isModified())
        return true;
    switch (dialogs().confirm(tr("Save changes to %1?").arg(CurFile))) {
    case ConfirmAnswer::Yes:
        return saveCurFile();
    case ConfirmAnswer::No:
        return true;
    case ConfirmAnswer::Cancel:
        break;
    }
    return false;
}

void TfrmEdit::Open1Click()
{
    // The load would throw unsaved text away: it is asked about first, as closing asks.
    if (!mayDropText())
        return;
    // After Cancel CurFile stays as it is, folder included, so later saves still reach the file
    // being edited.
    const std::optional<QString> chosen = chooseFile(FileDialogMode::Open, m_openFilter);
    if (chosen) {
        loadFromFile(*chosen);
        CurFile = bareFileName(*chosen);
        nameTextByFile();
    }
    setWindowTitle(editorCaption(CurFile));
    MakeTempCopy();
    if (chosen)
        offerKeptText();
}

void TfrmEdit::Save1Click()
{
    saveCurFile();
}

// False when the user chose to keep a change that another program made to the file: then nothing
// is written, and the text and its modified flag stay.
bool TfrmEdit::saveCurFile()
{
    if (!CurFile.isEmpty()) {
        if (const std::optional<QString> question = questionBeforeSave();
            question && dialogs().confirm(*question) != ConfirmAnswer::Yes)
            return false;
        saveToFile(CurFile);
        RichEdit1->document()->setModified(false);
        if (!m_keptName.isEmpty())
            RemoveOwnFile(nameBytes(std::exchange(m_keptName, QString())));
    }
    TempToBackup();
    return true;
}

// The question to ask before a save when CurFile is no longer the file as loaded or last saved:
// another program changed it, or the name now leads to another file (a link put in its place,
// which may lead to any file of the user's), or it cannot be followed at all. A file deleted
// since is no change to keep: the save makes it anew; what is no file at all fails the save.
std::optional<QString> TfrmEdit::questionBeforeSave() const
{
    if (!m_stamp)
        return std::nullopt;
    const NameTarget now = LookUpName(nameBytes(CurFile));
    if (now.error == ENOENT)
        return std::nullopt;
    if (now.error != 0)
        return tr("%1 cannot be followed to the file that was opened (%2). Save anyway?")
            .arg(CurFile, QString::fromLocal8Bit(std::strerror(now.error)));
    if (!now.stamp)
        return std::nullopt;
    if (now.stamp->device != m_stamp->device || now.stamp->inode != m_stamp->inode)
        return tr("%1 now leads to %2, not to the file that was opened. Save anyway?")
            .arg(CurFile, nameText(now.path));
    if (*now.stamp != *m_stamp)
        return tr("%1 was changed by another program since it was opened. Save anyway?").arg(CurFile);
    return std::nullopt;
}

void TfrmEdit::SaveAs1Click()
{
    if (const std::optional<QString> chosen = chooseFile(FileDialogMode::Save, m_saveFilter)) {
        CurFile = *chosen;
        nameTextByFile();
        m_stamp.reset();   // Save As replaces the chosen file without a question
        setWindowTitle(bareFileName(CurFile));
        saveToFile(CurFile);
        RichEdit1->document()->setModified(false);
    }
    TempToBackup();
}

void TfrmEdit::SetAsDefault1Click()
{
    if (!CurFile.isEmpty())
        m_settings.VerseName = nameBytes(CurFile);
}

void TfrmEdit::Close1Click()
{
    close();
}

void TfrmEdit::Edit1Click()
{
    followSelection(RichEdit1->textCursor().hasSelection());
    followClipboard();
}

void TfrmEdit::followSelection(bool selected)
{
    Cut1->setEnabled(selected);
    Copy1->setEnabled(selected);
    Delete1->setEnabled(selected);
}

void TfrmEdit::followClipboard()
{
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    Paste1->setEnabled(clipboard && clipboard->hasText());
}

void TfrmEdit::Cut1Click()
{
    RichEdit1->cut();
}

void TfrmEdit::Copy1Click()
{
    RichEdit1->copy();
}

void TfrmEdit::Paste1Click()
{
    RichEdit1->paste();
}

void TfrmEdit::Delete1Click()
{
    QTextCursor cursor = RichEdit1->textCursor();
    cursor.removeSelectedText();
    RichEdit1->setTextCursor(cursor);
}

void TfrmEdit::SelectAll1Click()
{
    RichEdit1->selectAll();
}

void TfrmEdit::SelectNone1Click()
{
    QTextCursor cursor = RichEdit1->textCursor();
    cursor.setPosition(cursor.selectionStart());
    RichEdit1->setTextCursor(cursor);
}

QString TfrmEdit::TmpName() const
{
    return m_snapshotOf ? changeFileExt(*m_snapshotOf, ".tmp") : QString();
}

void TfrmEdit::MakeTempCopy()
{
    m_snapshotOf = CurFile;
    writeOwnCopy(TmpName());
}

void TfrmEdit::TempToBackup()
{
    const QString snapshot = TmpName();
    const QString BakName = changeFileExt(snapshot, ".bak");
    // A backup that exists is kept, and a missing snapshot is no error: neither is reported. A link
    // or another user's file under the snapshot's name is not the snapshot and stays. The backup
    // is readable by no more users than its file is now.
    RenameNoReplace(nameBytes(snapshot), nameBytes(BakName), nameBytes(m_snapshotOf.value_or(QString())));
}

// Each dialog starts at CurFile with the filter of its own last OK. OK makes the chosen file's
// folder the current folder, where the bare name that Open keeps is found again.
std::optional<QString> TfrmEdit::chooseFile(FileDialogMode mode, QString& filter)
{
    const QStringList filters{tr("Text Files (*.txt)"), tr("All Files (*.*)")};
    const std::optional<FileChoice> chosen = dialogs().chooseFile(this, mode, CurFile, filters, filter);
    if (!chosen)
        return std::nullopt;
    filter = chosen->filter;
    QDir::setCurrent(QFileInfo(chosen->path).absolutePath());
    return chosen->path;
}

void TfrmEdit::loadFromFile(const QString& name)
{
    WholeFile file = ReadWholeFile(nameBytes(name));
    if (file.status != WholeFile::Status::Read)
        throw Exception(QT_TRANSLATE_NOOP("Exception", "Cannot open file %1"), name.toStdString());
    loadText(std::move(file));
}

void TfrmEdit::loadText(WholeFile file)
{
    m_loadedBytes.reset();   // their text is about to go; freed now, they stay out of the load's peak
    // Decoded straight into the string the document takes over: a copy on the way would cost as
    // much again, most of it the first touch of its fresh memory.
    QString text(qsizetype(file.bytes.size()), Qt::Uninitialized);
    const TextFileFacts loaded
        = DecodeTextFile(file.bytes, std::span(reinterpret_cast<char16_t*>(text.data()), file.bytes.size()));
    text.truncate(qsizetype(loaded.length));
    RichEdit1->setPlainText(text);
    m_encoding = loaded.encoding;
    m_stamp = file.stamp;
    m_loadedBytes = loaded.roundTrips ? std::optional(std::move(file.bytes)) : std::nullopt;
    caretToStart();
    RichEdit1->document()->setModified(false);
}

// Writes the document's raw text, which separates its lines with U+2029, as the file's bytes; its
// plain text would also turn non-breaking spaces into blanks, which would break the byte-for-byte
// round trip.
bool TfrmEdit::writeText(ByteSink& file) const
{
    if (m_loadedBytes)
        return file.write(*m_loadedBytes);
    const QString text = RichEdit1->document()->toRawText();
    return EncodeTextFile(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())),
                          m_encoding, file);
}

void TfrmEdit::saveToFile(const QString& name)
{
    // ReplaceFile renames a new file into place where it can be everything the old one was, and
    // writes the old one in place where it cannot (see there); either way only the bytes change.
    const Replaced saved = ReplaceFile(nameBytes(name), [this](ByteSink& file) { return writeText(file); });
    if (!saved.keptCopy.empty())
        throw Exception(QT_TRANSLATE_NOOP("Exception", "Cannot create file %1; the text it held is kept in %2"),
                        {name.toStdString(), saved.keptCopy});
    if (!saved)
        throw Exception(QT_TRANSLATE_NOOP("Exception", "Cannot create file %1"), name.toStdString());
    m_stamp = saved.stamp;
}

// The snapshot's and the kept text's names are the program's own: never written through a link
// or over another user's file, and never readable by more users than CurFile.
void TfrmEdit::writeOwnCopy(const QString& name) const
{
    if (!WriteOwnFile(nameBytes(name), [this](ByteSink& file) { return writeText(file); }, nameBytes(CurFile),
                      OwnFile::Replace))
        throw Exception(QT_TRANSLATE_NOOP("Exception", "Cannot create file %1"), name.toStdString());
}

std::optional<QString> TfrmEdit::keepUnsavedText()
{
    if (!RichEdit1->document()->isModified())
        return std::nullopt;
    for (int number = 1; number <= keptTextNames; ++number) {
        const QString kept = keptTextName(CurFile, number);
        if (WriteOwnFile(nameBytes(kept), [this](ByteSink& file) { return writeText(file); }, nameBytes(CurFile),
                         OwnFile::New))
            return QFileInfo(kept).absoluteFilePath();
        if (errno != EEXIST)
            break;
    }
    return std::nullopt;
}

void TfrmEdit::caretToStart()
{
    RichEdit1->moveCursor(QTextCursor::Start);
}
