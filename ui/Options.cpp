#include "ui/Options.h"

#include "core/Autostart.h"
#include "core/Colors.h"
#include "core/UserFolders.h"
#include "core/Verse.h"
#include "ui/Dialogs.h"
#include "ui/Edit.h"
#include "ui/FileNames.h"
#include "ui/Fonts.h"
#include "ui/Geometry.h"
#include "ui/Guards.h"
#include "ui/Panels.h"
#include "ui/TextArea.h"
#include "ui/TypingErrors.h"
#include "ui/Values.h"
#include "ui/VerseDisplay.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QSignalBlocker>

namespace {
QPushButton* createButton(QWidget* parent, const QString& name, const QString& caption, const QRect& bounds)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // The dialog has no default button, so none is drawn as one while the focus is elsewhere.
    button->setAutoDefault(false);
    button->setAccessibleName(caption);
    button->setGeometry(bounds);
    return button;
}

TPanel* createPanel(QWidget* parent, const QString& name, const QString& caption, const QRect& bounds)
{
    auto* panel = new TPanel(caption, parent);
    panel->setObjectName(name);
    panel->setGeometry(bounds);
    return panel;
}

void showColorText(QComboBox* box, TColor color)
{
    const QString text = colorBoxText(color);
    box->setCurrentIndex(box->findText(text));
    box->setEditText(text);
}

// The display and the sample take the colour as named, so a system colour keeps following the
// palette; the setting takes its RGB value of the moment.
void applyColorName(const QComboBox* box, TextArea& display, TPanel& sample, TextStyle& setting)
{
    if (box->currentText().isEmpty())
        return;
    const TColor color = boxTextColor(box->currentText());
    display.setColor(color);
    sample.setColor(color);
    setting.Color = ResolveColor(sample.color(), systemColorRgb);
}

void copyFont(const TextArea& display, TPanel& sample)
{
    sample.setFont(display.font());
    sample.setFontColor(display.fontColor());
}

int pointsOf(const QFont& font)
{
    return font.pointSize() > 0 ? font.pointSize() : QFontInfo(font).pointSize();
}

// A font in words: its face, its size and the styles it has.
QStringList fontWords(const QFont& font)
{
    QStringList words{font.family(), TfrmOptions::tr("%1 pt").arg(pointsOf(font))};
    const std::pair<bool, const char*> styles[] = {
        {font.bold(), QT_TRANSLATE_NOOP("TfrmOptions", "bold")},
        {font.italic(), QT_TRANSLATE_NOOP("TfrmOptions", "italic")},
        {font.underline(), QT_TRANSLATE_NOOP("TfrmOptions", "underline")},
        {font.strikeOut(), QT_TRANSLATE_NOOP("TfrmOptions", "strikeout")},
    };
    for (const auto& [on, style] : styles)
        if (on)
            words << TfrmOptions::tr(style);
    return words;
}

// A sample shows its font and colours; a screen reader hears them in words, after the sample's
// own text.
void describeSample(TPanel& sample, const QString& display)
{
    const QString colors = TfrmOptions::tr("%1 on %2").arg(colorBoxText(sample.fontColor()), colorBoxText(sample.color()));
    const QStringList words = fontWords(sample.font()) << colors;
    sample.setAccessibleDescription(display + QStringLiteral(": ") + words.join(QStringLiteral(", ")));
}

// The autostart folders: the user's in the configuration folder that also holds the profile, and
// the system's after it.
LogOnFolders logOnFolders()
{
    const std::string user = ConfigHome();
    LogOnFolders folders{user + "/autostart", {}};
    for (const std::string& folder : SystemConfigFolders())
        if (folder != user)
            folders.system.push_back(folder + "/autostart");
    return folders;
}

// The entry starts the program file that runs now: the installed one, or a build's own.
void startAtLogOn(bool on)
{
    QFile launcher(QStringLiteral(":/org.quillday.quillday97.desktop"));
    launcher.open(QIODevice::ReadOnly);
    SetStartAtLogOn(logOnFolders(), on, launcher.readAll().toStdString(),
                    nameBytes(QCoreApplication::applicationFilePath()));
}

// The keyboard reaches the font button, not the sample: the button says the font it holds, the
// face, size and colour of its display.
void describeFontButton(QPushButton& button, const TextArea& display)
{
    const QStringList words = fontWords(display.font()) << colorBoxText(display.fontColor());
    button.setAccessibleDescription(words.join(QStringLiteral(", ")));
}

// The chooser's outcome is not consulted: after a cancel it holds the font it was given. Its style
// shows in the sample only.
void chooseFont(QWidget* parent, TextArea& display, TPanel& sample, TextStyle& setting)
{
    // The chooser takes and gives the face by the name the settings hold; the sample is drawn
    // in the face that stands in for it.
    const FontChoice chosen = dialogs().chooseFont(parent, {display.designedFont(), display.fontColor(), display.color()});
    QFont drawn = chosen.font;
    drawn.setFamily(drawnFace(drawn.family()));
    sample.setFont(drawn);
    sample.setFontColor(chosen.color);
    setting.Font = keptFace(chosen.font.family()).toStdString();
    setting.FontSize = pointsOf(chosen.font);
    setting.FontColor = ResolveColor(chosen.color, systemColorRgb);
    display.applyFont(setting);
}
}

TfrmOptions::TfrmOptions(TAppSettings& settings, TMemo& display, std::function<TextArea*()> madeEditorText,
                         std::function<void()> saveSettings)
    : m_settings(settings), m_display(display), m_madeEditorText(std::move(madeEditorText)), m_saveSettings(std::move(saveSettings))
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(tr("Options"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(designPx(425), designPx(207));
    QFont dialogFont = designedFont(QStringLiteral("MS Sans Serif"), 8);
    dialogFont.setPixelSize(designPx(13));
    setFont(dialogFont);

    m_typingErrors = new TypingErrors(this);
    createSamples();
    createFontButtons();
    createColorBoxes();
    createSaveControls();
    createLogOnControl();
    orderTabs();
    Button1->setFocus();
}

TfrmOptions::~TfrmOptions() = default;

TextArea& TfrmOptions::editorText()
{
    if (TextArea* made = m_madeEditorText()) {
        m_unmadeEditorText.reset();
        return *made;
    }
    if (!m_unmadeEditorText) {
        m_unmadeEditorText = std::make_unique<TextArea>();
        setDesignedEditorFont(*m_unmadeEditorText);
    }
    return *m_unmadeEditorText;
}

void TfrmOptions::createSamples()
{
    Panel1 = createPanel(this, QStringLiteral("Panel1"), tr("Sample"), designRect(8, 8, 105, 33));
    Panel2 = createPanel(this, QStringLiteral("Panel2"), tr("Sample"), designRect(120, 8, 105, 33));
    const TColor white = TextToColor("clWhite");
    Panel1->setColor(white);
    Panel2->setColor(white);
}

// Each showing and each choice says the fonts and colours again.
void TfrmOptions::describeFonts()
{
    describeSample(*Panel1, tr("Main display"));
    describeSample(*Panel2, tr("Editor"));
    describeFontButton(*Button2, m_display);
    describeFontButton(*Button4, editorText());
}

void TfrmOptions::createFontButtons()
{
    Button2 = createButton(this, QStringLiteral("Button2"), tr("Main Font"), designRect(8, 48, 105, 25));
    Button4 = createButton(this, QStringLiteral("Button4"), tr("Editor Font"),
                           designRect(120, 48, 105, 25));
    connect(Button2, &QPushButton::clicked, this, guarded([this] { Button2Click(); }));
    connect(Button4, &QPushButton::clicked, this, guarded([this] { Button4Click(); }));
}

void TfrmOptions::createColorBoxes()
{
    // Each label says which colour its column sets, as the column's place under its font button
    // shows on the screen.
    Panel3 = createPanel(this, QStringLiteral("Panel3"), tr("Color"), designRect(8, 88, 105, 21));
    Panel4 = createPanel(this, QStringLiteral("Panel4"), tr("Color"), designRect(120, 88, 105, 21));
    Panel3->setAccessibleName(tr("Main display color"));
    Panel4->setAccessibleName(tr("Editor color"));
    ComboBox1 = createColorBox(QStringLiteral("ComboBox1"), Panel3, &TfrmOptions::ComboBox1Change);
    ComboBox2 = createColorBox(QStringLiteral("ComboBox2"), Panel4, &TfrmOptions::ComboBox2Change);
}

QComboBox* TfrmOptions::createColorBox(const QString& name, TPanel* label, void (TfrmOptions::*change)())
{
    auto* box = new QComboBox(this);
    box->setObjectName(name);
    box->setGeometry(label->x(), designPx(112), label->width(), designPx(24));   // under its label
    box->setEditable(true);
    // A screen reader reads a combo box by its text and names it by the label tied to it; the
    // edit, where the focus lands, carries the label's name itself.
    label->setBuddy(box);
    box->setAccessibleName(label->accessibleName());
    box->lineEdit()->setAccessibleName(label->accessibleName());
    box->setInsertPolicy(QComboBox::NoInsert);
    // Each letter typed reaches the change handler as typed, not completed to a list entry.
    box->setCompleter(nullptr);
    for (std::size_t row = 0; row < 16; ++row) {
        box->addItem(colorBoxText(ColorIdents[row].value));
        box->setItemData(int(row), QSize(0, designPx(16)), Qt::SizeHintRole);
    }
    // White as designed, with the black text that goes with it whatever the palette's text colour.
    QPalette p = box->palette();
    p.setColor(QPalette::Base, toQColor(TextToColor("clWhite")));
    p.setColor(QPalette::Text, toQColor(TextToColor("clBlack")));
    box->setPalette(p);
    // A pick from the list and every edit by the user run the handler; text set here does not.
    const auto handle = [this, box, change] { m_typingErrors->run(box, [this, change] { (this->*change)(); }); };
    connect(box, &QComboBox::textActivated, this, handle);
    connect(box->lineEdit(), &QLineEdit::textEdited, this, handle);
    return box;
}

void TfrmOptions::createSaveControls()
{
    Bevel3 = new TBevel(TBevel::Edge::Left, this);
    Bevel3->setObjectName(QStringLiteral("Bevel3"));
    Bevel3->setGeometry(designRect(240, 8, 9, 137));

    CheckBox1 = new QCheckBox(tr("Save Settings On Exit"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setAccessibleName(CheckBox1->text());
    CheckBox1->setGeometry(designRect(266, 48, 151, 17));

    Button3 = createButton(this, QStringLiteral("Button3"), tr("Save Settings Now"),
                           designRect(260, 112, 153, 25));
    connect(Button3, &QPushButton::clicked, this, guarded([this] { Button3Click(); }));

    Bevel2 = new TBevel(TBevel::Edge::Bottom, this);
    Bevel2->setObjectName(QStringLiteral("Bevel2"));
    Bevel2->setGeometry(designRect(8, 144, 409, 9));

    Button1 = createButton(this, QStringLiteral("Button1"), tr("OK"), designRect(175, 168, 75, 25));
    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
}

// The box takes effect at once, as the colours and fonts do: the autostart folder is the record of
// its state.
void TfrmOptions::createLogOnControl()
{
    CheckBox2 = new QCheckBox(tr("Start At Log-On"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox2->setAccessibleName(CheckBox2->text());
    CheckBox2->setGeometry(designRect(266, 76, 151, 17));
    // Toggled, not clicked: a screen reader's toggle action changes the box without a click.
    connect(CheckBox2, &QCheckBox::toggled, this, guarded([this] { CheckBox2Click(); }));
}

void TfrmOptions::showLogOnState()
{
    const QSignalBlocker quiet(CheckBox2);
    CheckBox2->setChecked(FindStartAtLogOn(logOnFolders()));
}

void TfrmOptions::orderTabs()
{
    QWidget* const order[] = {Button1, CheckBox1, CheckBox2, Button3, ComboBox1, ComboBox2, Button2, Button4};
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void TfrmOptions::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        centreOnScreen(this);
        runGuarded([this] { FormActivate(); });
    }
    QDialog::showEvent(event);
}

// No button is the dialog's default: Enter presses only a button that has the focus, so Enter in
// a colour box or on the check box saves nothing and closes nothing.
void TfrmOptions::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()))
            button->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmOptions::done(int result)
{
    runGuarded([this] { FormClose(); });
    QDialog::done(result);
}

void TfrmOptions::FormActivate()
{
    CheckBox1->setChecked(m_settings.SaveOnExit);
    showLogOnState();
    Panel1->setColor(m_settings.Main.Color);
    Panel2->setColor(m_settings.Editor.Color);
    copyFont(editorText(), *Panel2);
    copyFont(m_display, *Panel1);
    showColorText(ComboBox1, m_settings.Main.Color);
    showColorText(ComboBox2, m_settings.Editor.Color);
    describeFonts();
}

void TfrmOptions::ComboBox1Change()
{
    applyColorName(ComboBox1, m_display, *Panel1, m_settings.Main);
    describeFonts();
}

void TfrmOptions::ComboBox2Change()
{
    applyColorName(ComboBox2, editorText(), *Panel2, m_settings.Editor);
    describeFonts();
}

void TfrmOptions::Button2Click()
{
    chooseFont(this, m_display, *Panel1, m_settings.Main);
    describeFonts();
}

void TfrmOptions::Button4Click()
{
    chooseFont(this, editorText(), *Panel2, m_settings.Editor);
    describeFonts();
}

// CheckBox1 is applied only on closing, so the file receives SaveOnExit as it stood at opening.
void TfrmOptions::Button3Click()
{
    m_saveSettings();
}

void TfrmOptions::Button1Click()
{
    accept();
}

// Whether the change is made or fails, the box shows what the autostart folder then holds.
void TfrmOptions::CheckBox2Click()
{
    const auto showFound = qScopeGuard([this] { showLogOnState(); });
    startAtLogOn(CheckBox2->isChecked());
}

void TfrmOptions::FormClose()
{
    m_settings.SaveOnExit = CheckBox1->isChecked();
    m_display.ShowVerse(Now());
}
