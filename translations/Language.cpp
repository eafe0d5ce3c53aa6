/*
 * Loads the program's catalogue and records its language only once that succeeds; interfaceLocale
 * later reads the record to choose between the system's locale and the language's own.
 */
#include "translations/Language.h"

#include "core/BundledVerses.h"
#include "ui/FileNames.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {
const QString English = QStringLiteral("en");

QString& languageInUse()
{
    static QString language = English;
    return language;
}

bool loadOwn(QTranslator& translator, const QString& language)
{
    const QString name = QStringLiteral("quillday97_") + language;
    const std::string programFolder = nameBytes(QCoreApplication::applicationDirPath());
    return translator.load(name, nameText(TranslationFolder(programFolder)));
}
}

QString installTranslations(const QString& language)
{
    // They serve until the program ends.
    static QTranslator own;
    static QTranslator qt;
    // Returns before anything is installed, so English is never mixed with Qt texts in another
    // language.
    if (language == English || language.isEmpty() || !loadOwn(own, language))
        return English;
    QCoreApplication::installTranslator(&own);
    // Qt's catalogue is optional: if it fails to load, the language still counts as in use.
    if (qt.load(QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qt);
    languageInUse() = language;
    return language;
}

QString interfaceLanguage()
{
    return languageInUse();
}

QLocale interfaceLocale()
{
    const QLocale system;
    const QString systemLanguage = QLocale::languageToCode(system.language(), QLocale::ISO639Part1);
    // With "es" in use, an es_MX system keeps its own locale, while a de_DE one gets
    // QLocale("es").
    if (systemLanguage == interfaceLanguage() || (interfaceLanguage() == English && system.language() == QLocale::C))
        return system;
    return QLocale(interfaceLanguage());
}
