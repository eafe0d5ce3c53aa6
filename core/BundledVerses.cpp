#include "core/BundledVerses.h"

#include <cstdlib>

const BundledVerseFile& UserVerseSource(std::string_view language)
{
    for (const BundledVerseFile& file : BundledVerseFiles)
        if (file.language == language)
            return file;
    return BundledVerseFiles[0];
}

namespace {
std::string_view variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// "es" of "es_ES.UTF-8@euro" or "es-MX", in lower case as Qt compares language codes.
std::string languagePart(std::string_view name)
{
    std::string part(name.substr(0, name.find_first_of("_-.@")));
    for (char& c : part)
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return part;
}
}

std::string MessagesLanguage(std::string_view lcAll, std::string_view lcMessages, std::string_view lang,
                             std::string_view language)
{
    const std::string_view name = !lcAll.empty() ? lcAll : !lcMessages.empty() ? lcMessages : lang;
    if (name.empty() || name == "C" || name == "POSIX")
        return {};
    // Qt looks at the first entry of LANGUAGE only, and takes it where it names another language.
    const std::string_view first = language.substr(0, language.find(':'));
    return languagePart(first.empty() ? name : first);
}

std::string EnvironmentLanguage()
{
    return MessagesLanguage(variable("LC_ALL"), variable("LC_MESSAGES"), variable("LANG"), variable("LANGUAGE"));
}

std::string BundledVerseFolder(std::string_view programFolder)
{
    return std::string(programFolder) + "/../share/quillday97/verses";
}

std::string TranslationFolder(std::string_view programFolder)
{
    return std::string(programFolder) + "/../share/quillday97/translations";
}
