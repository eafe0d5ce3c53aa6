/*
 * Turns the arguments into either an exit status or leave to start, using Qt's parser without an
 * application object. readCommandLine tests in a fixed order: parse errors, help, full help,
 * version, stray arguments. The first that applies prints its answer and sets the status;
 * otherwise the status stays empty and only the new-instance flag goes on. Qt's own options are
 * declared so that the parser accepts and lists them, but their values are not used here.
 */
#include "ui/CommandLine.h"

#include "core/Version.h"

#include <QCommandLineParser>
#include <QStringList>

#include <cstdio>

namespace {
constexpr int UsageError = 2;

struct QtOption {
    const char* name;
    const char* valueName;   // nullptr: a flag
    const char* description;
};

// The options that QGuiApplication, QApplication and the X11 plugin take out of argv themselves,
// shown by --help-all only.
constexpr QtOption qtOptions[] = {
    {"platform", "name[:options]", "The platform plugin: xcb, wayland, offscreen..."},
    {"platformpluginpath", "path", "Where to look for platform plugins."},
    {"platformtheme", "name", "The platform theme."},
    {"plugin", "plugin", "Loads another plugin, such as an input driver."},
    {"qwindowgeometry", "geometry", "The main window's geometry, as WIDTHxHEIGHT+X+Y."},
    {"geometry", "geometry", "The same, on X11."},
    {"qwindowtitle", "title", "The main window's title."},
    {"title", "title", "The same, on X11."},
    {"qwindowicon", "icon", "The windows' icon."},
    {"icon", "icon", "The same, on X11."},
    {"display", "display", "The X11 display, in place of $DISPLAY."},
    {"name", "name", "The X11 resource name of the windows."},
    {"visual", "id", "The X11 visual of the windows."},
    {"nograb", nullptr, "Never grab the mouse or the keyboard on X11."},
    {"dograb", nullptr, "Grab them even under a debugger."},
    {"style", "style", "The widget style: Fusion, Windows..."},
    {"stylesheet", "file", "A Qt style sheet for the windows."},
    {"reverse", nullptr, "Lays the windows out from right to left."},
    {"session", "id", "The session to restore; the session manager gives it."},
    {"widgetcount", nullptr, "Counts the widgets left at the end, for debugging."},
    {"testability", nullptr, "Loads the testability plugin."},
    {"qmljsdebugger", "options", "The QML debugger, unused here."},
};

// Members are built in the order declared, and the initialisers of help and version call into
// parser, so parser must stay first.
struct Parser {
    QCommandLineParser parser;
    QCommandLineOption help;
    QCommandLineOption version;
    QCommandLineOption newInstance{QStringLiteral("new-instance"),
                                   QStringLiteral("Start a copy even when one runs in this session.")};

    explicit Parser(bool withQtOptions) : help(parser.addHelpOption()), version(parser.addVersionOption())
    {
        parser.setApplicationDescription(
            QStringLiteral("Shows today's verse in a window. A second start in the same desktop\n"
                           "session brings the running window to the front and ends."));
        // Qt's own options begin with one dash, as in "-platform offscreen".
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addOption(newInstance);
        for (const QtOption& qt : qtOptions) {
            QCommandLineOption option(QString::fromLatin1(qt.name), QString::fromLatin1(qt.description));
            // A value name makes the parser take the next argument as the value. Without it,
            // "offscreen" in "-platform offscreen" would be left over and refused as an unexpected
            // argument.
            if (qt.valueName)
                option.setValueName(QString::fromLatin1(qt.valueName));
            // Hiding affects the help text only; the option is still accepted.
            if (!withQtOptions)
                option.setFlags(QCommandLineOption::HiddenFromHelp);
            parser.addOption(option);
        }
    }

    // Without an application object Qt cannot know the program's name.
    QString helpText() const
    {
        return parser.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral("quillday97"));
    }
};

void print(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// The unknown option as it was typed, dashes included.
QString typed(const QString& name, const QStringList& arguments)
{
    // The parser reports a bare name. For "--colour=red" it gives "colour"; cutting at the equals
    // sign and stripping the dashes finds that argument again, and "--colour" is returned.
    for (const QString& argument : arguments) {
        QString bare = argument.section(u'=', 0, 0);
        while (bare.startsWith(u'-'))
            bare.remove(0, 1);
        // The dash is required so that a plain argument spelled like the option is not taken for
        // it.
        if (argument.startsWith(u'-') && bare == name)
            return argument.section(u'=', 0, 0);
    }
    return name;
}

// Returns the status so that a caller can print the message and build its result in one
// expression.
int wrong(const QString& what)
{
    print(stderr, QStringLiteral("quillday97: %1; try 'quillday97 --help'\n").arg(what));
    return UsageError;
}
}

CommandLine readCommandLine(int argc, char** argv)
{
    QStringList arguments;
    // The program's name in argv[0] is included, because parse() expects it and skips it.
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    Parser command(false);
    QCommandLineParser& parser = command.parser;
    // parse() only reports a failure, whereas process() would print and exit by itself.
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            return {wrong(QStringLiteral("unknown option '%1'").arg(typed(unknown.first(), arguments))), false};
        QString error = parser.errorText();   // "Missing value after '-platform'."
        // The message follows "quillday97: " and precedes a semicolon, so it loses its capital and
        // its full stop: "missing value after '-platform'".
        error[0] = error[0].toLower();
        return {wrong(error.chopped(error.endsWith(u'.') ? 1 : 0)), false};
    }
    if (parser.isSet(command.help)) {
        print(stdout, command.helpText());
        return {0, false};
    }
    // addHelpOption() registers this option along with --help but returns only the latter, so it
    // is looked up by name.
    if (parser.isSet(QStringLiteral("help-all"))) {
        // The first parser has Qt's options hidden, so the full text comes from a second one.
        print(stdout, Parser(true).helpText());
        return {0, false};
    }
    if (parser.isSet(command.version)) {
        std::printf("quillday97 %s\n%s", ProgramVersion, VersionNotice);
        return {0, false};
    }
    // Tested last, so that --help or --version is answered even beside a stray argument.
    if (!parser.positionalArguments().isEmpty())
        return {wrong(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first())), false};
    return {std::nullopt, parser.isSet(command.newInstance)};
}
