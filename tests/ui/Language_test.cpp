#include "core/Clock.h"
#include "support/Program.h"
#include "support/Support.h"
#include "translations/Language.h"
#include "ui/About.h"
#include "ui/Cal.h"
#include "ui/Edit.h"
#include "ui/Main.h"
#include "ui/Options.h"
#include "ui/Panels.h"
#include "ui/Program.h"
#include "ui/TextArea.h"
#include "ui/Values.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>

// Every window of the real program in the language of the locale: under es_ES.UTF-8 no text of
// the program's own (nor of Qt's dialogs) is English, under C none is Spanish, and each window
// shows its captions in the language asked for. Qt reads the locale once in a process, so each
// language is a child process of this test run; the child runs LanguageChild alone.
namespace {
constexpr const char* languageVariable = "QUILLDAY_TEST_LANGUAGE";

struct Message {
    QString source;
    QString translation;
};

// The catalogue's messages, as its translator wrote them.
std::vector<Message> catalogue()
{
    QFile file(QStringLiteral(QUILLDAY_TS_FILE));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    std::vector<Message> messages;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("source"))
            messages.push_back({xml.readElementText(), {}});
        else if (xml.isStartElement() && xml.name() == QLatin1String("translation"))
            messages.back().translation = xml.readElementText();
    }
    return messages;
}

QString withoutAccessKeys(QString text)
{
    return text.replace(QRegularExpression(QStringLiteral("&(?=\\S)")), QString());
}

// A word or phrase on its own in a text, not as part of a longer word.
bool containsWord(const QString& text, const QString& word)
{
    return text.contains(QRegularExpression(QStringLiteral("(?<!\\w)%1(?!\\w)").arg(QRegularExpression::escape(word))));
}

QString textIn(const Message& m, bool spanish)
{
    QString text = withoutAccessKeys(spanish ? m.translation : m.source);
    // A colour's English name is its identifier without "cl".
    return !spanish && text.startsWith(QLatin1String("cl")) ? text.mid(2) : text;
}

// The words and phrases of the other language's translated messages, each message cut at its
// arguments ("%1") and its punctuation, that no message of this language uses itself (such as the
// tool's name, the month tab "May" or "bytes").
std::set<QString> foreignTo(bool spanish)
{
    const std::vector<Message> messages = catalogue();
    std::set<QString> foreign;
    for (const Message& m : messages) {
        if (m.source == m.translation)
            continue;
        for (QString part : textIn(m, !spanish).split(QRegularExpression(QStringLiteral("%\\d|\\n|[():.,?¿;«»'-]")))) {
            part = part.trimmed();
            if (!part.contains(QRegularExpression(QStringLiteral("\\w{2,}"))))
                continue;
            const auto ownToo = [&](const Message& own) { return containsWord(textIn(own, spanish), part); };
            if (std::none_of(messages.begin(), messages.end(), ownToo))
                foreign.insert(part);
        }
    }
    return foreign;
}

// Words a user meets in Qt's own dialogs when they are not translated.
const QStringList qtEnglish{"Look in", "File name", "Files of type", "Cancel", "Open", "Font style", "Size",
                            "Effects", "Strikeout", "Underline", "Writing System", "Yes"};

// Everything a user reads in a window, or hears of it: the accessible names and descriptions of
// its tree, the values of its combo boxes, its caption, every tool tip and every menu item.
QStringList textsOf(QWidget* window)
{
    QStringList texts{window->windowTitle()};
    const std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* object) {
        texts << object->text(QAccessible::Name) << object->text(QAccessible::Description);
        if (object->role() == QAccessible::ComboBox)
            texts << object->text(QAccessible::Value);
        for (int i = 0; i < object->childCount(); ++i)
            if (QAccessibleInterface* child = object->child(i))
                walk(child);
    };
    walk(QAccessible::queryAccessibleInterface(window));
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        texts << widget->toolTip();
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            texts << label->text();
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            texts << button->text();
    }
    for (const QAction* action : window->findChildren<QAction*>())
        texts << action->text() << action->iconText();
    for (const QMenu* menu : window->findChildren<QMenu*>())
        texts << menu->title();
    texts.removeAll(QString());
    return texts;
}

// Names of files and folders are the user's own and are not translated.
QString withoutFileNames(QString text)
{
    return text.replace(QRegularExpression(QStringLiteral("[^\\s\"]*(\\.txt|/)[^\\s\"]*")), QString());
}

QStringList foreignWords(const QStringList& texts, const std::set<QString>& foreign)
{
    QStringList found;
    for (const QString& text : texts) {
        const QString plain = withoutFileNames(withoutAccessKeys(text));
        for (const QString& word : foreign)
            if (containsWord(plain, word))
                found << QStringLiteral("\"%1\" in \"%2\"").arg(word, text);
    }
    return found;
}

// Each item of a menu, and each button of a box, has its own access key.
QStringList repeatedAccessKeys(const QString& where, const QStringList& captions)
{
    QStringList faults;
    std::map<QChar, QString> taken;
    for (const QString& caption : captions) {
        const qsizetype at = caption.indexOf(QRegularExpression(QStringLiteral("&(?=\\S)")));
        if (at < 0) {
            faults << where + QStringLiteral(": no access key in \"%1\"").arg(caption);
            continue;
        }
        const QChar key = caption.at(at + 1).toLower();
        if (taken.count(key))
            faults << where + QStringLiteral(": \"%1\" and \"%2\" share '%3'").arg(taken[key], caption, key);
        taken[key] = caption;
    }
    return faults;
}

QStringList menuFaults(QWidget* window)
{
    QStringList faults;
    for (const QMenuBar* bar : window->findChildren<QMenuBar*>()) {
        QStringList titles;
        for (const QAction* action : bar->actions())
            titles << action->text();
        faults << repeatedAccessKeys(window->objectName() + QStringLiteral(" menu bar"), titles);
        for (const QAction* item : bar->actions()) {
            QStringList captions;
            for (const QAction* action : item->menu()->actions())
                if (!action->isSeparator())
                    captions << action->text();
            faults << repeatedAccessKeys(window->objectName() + QLatin1Char(' ') + item->text(), captions);
        }
    }
    return faults;
}

// Hands the next modal box to look once it is up; look closes it. seen tells when it came.
void whenBoxComes(const std::function<void(QWidget*)>& look, const std::shared_ptr<bool>& seen)
{
    QWidget* before = QApplication::activeModalWidget();
    const auto poll = std::make_shared<std::function<void()>>();
    *poll = [before, look, seen, poll] {
        QWidget* box = QApplication::activeModalWidget();
        if (box && box != before && box->isVisible()) {
            *seen = true;
            look(box);
            *poll = {};
        } else {
            QTimer::singleShot(10, *poll);
        }
    };
    QTimer::singleShot(0, *poll);
}

// Runs act, which opens a modal box and returns when it is closed, and hands the box to look.
void withModal(const std::function<void()>& act, const std::function<void(QWidget*)>& look)
{
    const auto seen = std::make_shared<bool>(false);
    whenBoxComes(look, seen);
    act();
    EXPECT_TRUE(*seen) << "no box came up";
}

struct Window {
    const char* name;
    QStringList english;   // texts it shows under C, byte for byte
    QStringList spanish;   // the same under es_ES.UTF-8
};

// What each window says, in each language; the test opens each one as the user does.
const Window windows[] = {
    {"main window",
     {"Quillday97", "&File", "O&ptions...", "E&xit", "&Verse", "&Today", "&Calendar", "&Edit Verses...", "&About",
      "&About...", "December", "Month", "Day", "Year", "Time", "Verse", "Status", "Menu"},
     {"Quillday97", "&Archivo", "&Opciones...", "&Salir", "&Versículo", "&Hoy", "&Calendario", "&Editar versículos...",
      "A&cerca de", "&Acerca de...", "Diciembre", "Mes", "Día", "Año", "Hora", "Versículo", "Estado", "Menú"}},
    {"calendar",
     {"Calendar", "Jan", "Mar", "Dec", "Sun", "Tue", "Sat", "Month", "Year", "Year and Today", "Show today's verse",
      "Up and Down step it"},
     {"Calendario", "Ene", "Mar", "Dic", "dom", "mar", "sáb", "Mes", "Año", "Año y Hoy", "Mostrar el versículo de hoy",
      "Las flechas arriba y abajo lo cambian"}},
    {"editor",
     {"Text Editor - Verse.txt", "&File", "&Open...", "&Save", "Save &As...", "Set As &Default", "&Close", "&Edit",
      "Cu&t", "&Copy", "&Paste", "&Delete", "Select A&ll", "Select &None", "Verse.txt", "Menu bar"},
     {"Editor de texto - Verse.txt", "&Archivo", "&Abrir...", "&Guardar", "Guardar &como...",
      "Establecer como &predeterminado", "C&errar", "&Edición", "Cor&tar", "&Copiar", "&Pegar", "&Eliminar",
      "Seleccionar t&odo", "Seleccionar &nada", "Verse.txt", "Barra de menús"}},
    {"options",
     {"Options", "Sample", "Main Font", "Editor Font", "Color", "Main display color", "Editor color", "White",
      "Save Settings On Exit", "Save Settings Now", "OK", "Start At Log-On"},
     {"Opciones", "Muestra", "Letra principal", "Letra del editor", "Color", "Color de la vista principal",
      "Color del editor", "Blanco", "Guardar al salir", "Guardar ajustes ahora", "Aceptar", "Iniciar con la sesión"}},
    {"about box",
     {"About", "Quillday 97 v2.0", "26 April 1997", "Program and version", "Release date", "OK", "User guide"},
     {"Acerca de", "Quillday 97 v2.0", "26 de abril de 1997", "Programa y versión", "Fecha de publicación", "Aceptar",
      "Guía del usuario"}},
    {"confirmation box", {"Confirm", "Save changes to Verse.txt?", "&Yes", "&No", "Cancel"},
     {"Confirmar", "¿Desea guardar los cambios de Verse.txt?", "&Sí", "&No", "Cancelar"}},
    {"file dialog", {"Text Files (*.txt)"}, {"Archivos de texto (*.txt)", "Cancelar"}},
    {"error box", {"Quillday97", "Cannot open file %1/missing.txt."},
     {"Quillday97", "No se puede abrir el archivo %1/missing.txt."}},
    {"font chooser", {"Font", "&Color:", "Black", "OK", "Cancel"},
     {"Tipo de letra", "&Color:", "Negro", "Aceptar", "Cancelar"}},
};

class LanguageChild : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty(languageVariable))
            GTEST_SKIP() << "started by the Language tests in the language's environment";
        spanish = qEnvironmentVariable(languageVariable) == QLatin1String("es");
        useInterfaceLanguage();
        removeProfile();
        folder.write(QStringLiteral("Verse.txt"), "[1220]\r\nA verse\r\n[end]\r\n");
        SetClock([] { return TDateTime{2026, 12, 20, 23, 15, 4}; });
        createWindows();
    }

    void TearDown() override
    {
        if (frmMain)
            destroyWindows();
        SetClock({});
        removeProfile();
    }

    static void open(QWidget* window) { ASSERT_TRUE(showActive(window)) << window->objectName().toStdString(); }

    // The texts of each window, opened as the user opens it; the boxes are the real ones.
    std::map<QString, QStringList> readWindows()
    {
        std::map<QString, QStringList> texts;
        const auto keep = [&texts](const char* name, QWidget* window) {
            texts[QString::fromLatin1(name)] = textsOf(window);
            menus << menuFaults(window);
        };
        open(frmMain);
        keep("main window", frmMain);
        open(&frmMain->calendarWindow());
        keep("calendar", frmMain->frmCal());
        frmMain->frmCal()->hide();
        open(&frmMain->optionsDialog());
        keep("options", frmMain->frmOptions());
        withModal([] { frmMain->frmOptions()->Button2->click(); },
                  [&keep](QWidget* chooser) {
                      keep("font chooser", chooser);
                      qobject_cast<QDialog*>(chooser)->reject();
                  });
        frmMain->frmOptions()->hide();
        open(&frmMain->aboutBox());
        keep("about box", frmMain->frmAbout());
        frmMain->frmAbout()->hide();
        TfrmEdit* editor = &frmMain->textEditor();
        open(editor);
        keep("editor", editor);
        const auto errorSeen = std::make_shared<bool>(false);
        withModal([editor] { editor->Open1->trigger(); },
                  [&keep, errorSeen](QWidget* box) {
                      keep("file dialog", box);
                      auto* dialog = qobject_cast<QFileDialog*>(box);
                      ASSERT_NE(dialog, nullptr);
                      dialog->selectFile(QStringLiteral("missing.txt"));
                      static_cast<QDialog*>(dialog)->accept();
                      // The missing file is the error box that comes next.
                      whenBoxComes(
                          [&keep](QWidget* error) {
                              keep("error box", error);
                              qobject_cast<QDialog*>(error)->reject();
                          },
                          errorSeen);
                  });
        EXPECT_TRUE(*errorSeen) << "no error box came up";
        editor->RichEdit1->insertPlainText(QStringLiteral("changed"));
        withModal([editor] { editor->close(); },
                  [&keep](QWidget* box) {
                      keep("confirmation box", box);
                      QStringList buttons;
                      for (const QAbstractButton* button : box->findChildren<QAbstractButton*>())
                          if (button->isVisible() && button->text() != QStringLiteral("Cancel")
                              && button->text() != QStringLiteral("Cancelar"))
                              buttons << button->text();
                      menus << repeatedAccessKeys(QStringLiteral("confirmation box"), buttons);
                      qobject_cast<QDialog*>(box)->reject();
                  });
        return texts;
    }

    bool spanish = false;
    static inline QStringList menus;
    ScratchFolder folder;
};

TEST_F(LanguageChild, EveryWindowSpeaksTheLanguageOfTheLocale)
{
    EXPECT_EQ(interfaceLanguage(), spanish ? QStringLiteral("es") : QStringLiteral("en"));
    const std::map<QString, QStringList> shown = readWindows();
    std::set<QString> foreign = foreignTo(spanish);
    if (spanish)
        foreign.insert(qtEnglish.begin(), qtEnglish.end());
    for (const Window& window : windows) {
        SCOPED_TRACE(window.name);
        const auto found = shown.find(QString::fromLatin1(window.name));
        ASSERT_NE(found, shown.end()) << "the window did not come up";
        for (const QString& pattern : spanish ? window.spanish : window.english) {
            const QString text = QString(pattern).replace(QStringLiteral("%1"), folder.path());
            EXPECT_TRUE(found->second.contains(text)) << text.toStdString() << " is not in: "
                                                      << found->second.join(QStringLiteral(" | ")).toStdString();
        }
        const QStringList other = foreignWords(found->second, foreign);
        EXPECT_TRUE(other.isEmpty()) << other.join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_TRUE(menus.isEmpty()) << menus.join(QLatin1Char('\n')).toStdString();
}

// The about box shows the guide in the interface's language where there is one (Guide.es.txt beside
// Guide.txt), else the English one; an English interface always shows the English one.
TEST_F(LanguageChild, TheAboutBoxShowsTheGuideOfItsLanguage)
{
    const QString translated = QStringLiteral(":/Guide.es.txt");
    QFile guide(spanish && QFile::exists(translated) ? translated : QStringLiteral(":/Guide.txt"));
    ASSERT_TRUE(guide.open(QIODevice::ReadOnly));
    const QByteArray bytes = guide.readAll();
    open(&frmMain->aboutBox());
    // The text box keeps one line end of its own.
    const QString text = fromBytes(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    EXPECT_EQ(frmMain->frmAbout()->Memo2->toPlainText(),
              QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// A colour name typed in the options dialog's box is understood in the interface's language and in
// English; what the profile keeps is the colour, whatever the language of its name.
TEST_F(LanguageChild, AColourNameTypedInEitherLanguageIsUnderstood)
{
    struct Typed {
        const char* text;
        bool spanishOnly;   // a Spanish name, no colour to an English interface
        TColor color;
    };
    const Typed typed[] = {
        {"Red", false, 0x0000FF},   {"navy", false, 0x800000}, {"Rojo", true, 0x0000FF},
        {"azul marino", true, 0x800000}, {"CARA DE BOTÓN", true, TColor(0x8000000F)},
    };
    FakeDialogs fake;
    open(&frmMain->optionsDialog());
    QComboBox* box = frmMain->frmOptions()->ComboBox1;
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.text);
        // Each letter is a change of its own; the name is whole with the last.
        const QString name = QString::fromUtf8(t.text);
        box->lineEdit()->clear();
        QTest::keyClicks(box->lineEdit(), name.chopped(1));
        QApplication::processEvents();
        fake.errors.clear();
        QTest::keyClicks(box->lineEdit(), name.right(1));
        QApplication::processEvents();
        if (spanish || !t.spanishOnly) {
            EXPECT_TRUE(fake.errors.isEmpty()) << fake.errors.join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(frmMain->frmOptions()->Panel1->color(), t.color);
        } else {
            EXPECT_FALSE(fake.errors.isEmpty()) << "an English interface took a Spanish name";
        }
    }
}

struct LanguageCase {
    const char* name;
    const char* lang;
    const char* expected;   // "es" or "en"
};

const LanguageCase languageCases[] = {
    {"Spanish", "es_ES.UTF-8", "es"},
    {"C", "C", "en"},
};

TEST(Language, EveryWindowInSpanishAndInC)
{
    for (const LanguageCase& c : languageCases) {
        SCOPED_TRACE(c.name);
        ScratchHome home;
        QProcessEnvironment environment = home.environment();
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("LANG"), QString::fromLatin1(c.lang));
        environment.insert(QString::fromLatin1(languageVariable), QString::fromLatin1(c.expected));
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=LanguageChild.*")});
        const bool ended = child.waitForFinished(60000);
        if (!ended)
            child.kill();
        child.waitForFinished();
        EXPECT_TRUE(ended && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0)
            << child.readAll().toStdString();
    }
}
}
