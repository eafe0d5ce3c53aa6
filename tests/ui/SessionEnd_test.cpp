#include "core/Settings.h"
#include "support/Support.h"
#include "ui/Edit.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSessionManager>
#include <QTest>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/private/qsessionmanager_p.h>
#include <QtGui/qpa/qplatformsessionmanager.h>

#include <gtest/gtest.h>

#include <array>

namespace {
// The desktop's session manager as the program meets it through Qt: it may let the program ask the
// user, and it hears when the program is done asking and whether it stops the log-off.
class DesktopSession : public QPlatformSessionManager {
public:
    explicit DesktopSession(QStringList& log) : QPlatformSessionManager(QString(), QString()), m_log(log) {}
    bool allowsInteraction() override { return interaction; }
    void release() override { m_log << QStringLiteral("release"); }
    void cancel() override { m_log << QStringLiteral("cancel"); }

    bool interaction = true;

private:
    QStringList& m_log;
};

// The confirmation box, written into the same log as the session's answers.
class LoggedDialogs : public FakeDialogs {
public:
    explicit LoggedDialogs(QStringList& log) : m_log(log) {}
    ConfirmAnswer confirm(const QString& message) override
    {
        m_log << message;
        return FakeDialogs::confirm(message);
    }

private:
    QStringList& m_log;
};

// The editor at the end of a desktop session, reached the way the window system reaches it: Qt's
// own commitData, with the session manager behind QSessionManager stood in for.
struct SessionEnd : ::testing::Test {
    void SetUp() override
    {
        AppSettings.VerseName = "Verse.txt";
        manager = QGuiApplicationPrivate::instance()->session_manager;
        ASSERT_NE(manager, nullptr) << "Qt made no session manager";
        auto* d = static_cast<QSessionManagerPrivate*>(QObjectPrivate::get(manager));
        original = std::exchange(d->platformSessionManager, &session);
    }

    void TearDown() override
    {
        if (manager)
            static_cast<QSessionManagerPrivate*>(QObjectPrivate::get(manager))->platformSessionManager = original;
    }

    void endSession() { QGuiApplicationPrivate::instance()->commitData(); }

    void type(const QString& keys) const
    {
        for (QChar c : keys)
            QTest::sendKeyEvent(QTest::Click, editor.RichEdit1, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    QStringList log;
    DesktopSession session{log};
    LoggedDialogs fake{log};
    QSessionManager* manager = nullptr;
    QPlatformSessionManager* original = nullptr;
    ScratchFolder folder;
    TAppSettings AppSettings;
    TfrmEdit editor{AppSettings};
};

struct EndCase {
    const char* name;
    bool typed;
    bool interaction;      // the session manager lets the program ask
    ConfirmAnswer answer;
    bool saveFails;
    QStringList log;       // the question and the program's answers to the session, in order
    const char* verse;     // Verse.txt afterwards
};

TEST_F(SessionEnd, AsksForUnsavedTextOnlyAndStopsTheLogOffOnlyWhenTheTextWouldBeLost)
{
    const QString question = QStringLiteral("Save changes to Verse.txt?");
    const std::array<EndCase, 6> cases{{
        {"unmodified", false, true, ConfirmAnswer::Yes, false, {}, "verse\r\n"},
        {"no asking allowed", true, false, ConfirmAnswer::Yes, false, {}, "verse\r\n"},
        {"Yes", true, true, ConfirmAnswer::Yes, false, {question, "release"}, "xverse\r\n"},
        {"No", true, true, ConfirmAnswer::No, false, {question, "release"}, "verse\r\n"},
        {"Cancel", true, true, ConfirmAnswer::Cancel, false, {question, "release", "cancel"}, "verse\r\n"},
        {"Yes with a failing save", true, true, ConfirmAnswer::Yes, true, {question, "release", "cancel"}, nullptr},
    }};
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder own;
        own.write(QStringLiteral("Verse.txt"), "verse\r\n");
        editor.show();
        if (c.typed)
            type(QStringLiteral("x"));
        editor.hide();   // the window was closed with No before; the text is still unsaved
        if (c.saveFails) {
            ASSERT_TRUE(QFile::remove(own.file(QStringLiteral("Verse.txt"))));
            ASSERT_TRUE(QDir(own.path()).mkdir(QStringLiteral("Verse.txt")));
        }
        log.clear();
        fake.errors.clear();
        fake.confirmAnswers = {c.answer};
        session.interaction = c.interaction;
        endSession();
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(fake.errors.isEmpty(), !c.saveFails);
        if (c.verse) {
            EXPECT_EQ(own.read(QStringLiteral("Verse.txt")), c.verse);
        }
        editor.RichEdit1->document()->setModified(false);
    }
}

struct OpenEditorCase {
    const char* name;
    ConfirmAnswer answer;
    bool logOffGoesOn;
    const char* verse;
};

// The editor open at the log-off, as the user left it. Once the user has answered, the session's
// end ("die": Qt closes every window that is open) asks nothing more and closes what is left.
TEST_F(SessionEnd, TheAnswerAtTheLogOffIsTheOnlyQuestionEvenWithTheEditorOpen)
{
    const QString question = QStringLiteral("Save changes to Verse.txt?");
    const std::array<OpenEditorCase, 3> cases{{
        {"Yes", ConfirmAnswer::Yes, true, "xverse\r\n"},
        {"No", ConfirmAnswer::No, true, "verse\r\n"},
        {"Cancel", ConfirmAnswer::Cancel, false, "verse\r\n"},
    }};
    for (const OpenEditorCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder own;
        own.write(QStringLiteral("Verse.txt"), "verse\r\n");
        editor.show();
        type(QStringLiteral("x"));
        log.clear();
        fake.confirmAnswers = {c.answer};
        endSession();
        QStringList expected{question, QStringLiteral("release")};
        if (!c.logOffGoesOn)
            expected << QStringLiteral("cancel");
        EXPECT_EQ(log, expected);
        EXPECT_EQ(editor.isVisible(), !c.logOffGoesOn) << "the window stays open only while the log-off is stopped";
        if (c.logOffGoesOn) {
            QEvent die(QEvent::Quit);
            QCoreApplication::sendEvent(qApp, &die);
            EXPECT_EQ(log, expected) << "the session's end asked again";
            EXPECT_FALSE(editor.isVisible());
        }
        EXPECT_EQ(own.read(QStringLiteral("Verse.txt")), c.verse);
        editor.hide();
        editor.RichEdit1->document()->setModified(false);
    }
}
}
