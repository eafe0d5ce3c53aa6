/*
 * Works out which verse files a start has to copy, without copying any itself. The environment's
 * locale variables are reduced to a language code, the code picks a row of the bundled table, and
 * the row's name is joined to a folder beside the program. FirstStartCopies then looks at the data
 * folder and returns pairs of source and target for its caller to act on.
 */
#include "core/BundledVerses.h"

#include "core/Ascii.h"
#include "core/Environment.h"
#include "core/Settings.h"
#include "core/UserFolders.h"

#include <algorithm>
#include <iterator>
#include <sys/stat.h>

const BundledVerseFile& UserVerseSource(std::string_view language)
{
    for (const BundledVerseFile& file : BundledVerseFiles)
        if (file.language == language)
            return file;
    // An empty or unlisted code, such as "" or "fr", ends here, so callers need no check of their
    // own.
    return BundledVerseFiles[0];
}

namespace {
// "es" of "es_ES.UTF-8@euro" or "es-MX", in lower case as Qt compares language codes.
std::string languagePart(std::string_view name)
{
    std::string part(name.substr(0, name.find_first_of("_-.@")));
    std::transform(part.begin(), part.end(), part.begin(), AsciiLower);
    return part;
}
}

std::string MessagesLanguage(std::string_view lcAll, std::string_view lcMessages, std::string_view lang,
                             std::string_view language)
{
    // Set means not empty: with LC_ALL "" and LC_MESSAGES "", a LANG of "es_ES.UTF-8" is the name
    // used.
    const std::string_view name = !lcAll.empty() ? lcAll : !lcMessages.empty() ? lcMessages : lang;
    if (name.empty() || name == "C" || name == "POSIX")
        return {};
    // Qt looks at the first entry of LANGUAGE only, and takes it where it names another language.
    const std::string_view first = language.substr(0, language.find(':'));
    // LANGUAGE counts only once the name has passed the test above: "es:en" gives "es" over
    // "en_US", but nothing over "C".
    return languagePart(first.empty() ? name : first);
}

std::string EnvironmentLanguage()
{
    return MessagesLanguage(EnvironmentValue("LC_ALL"), EnvironmentValue("LC_MESSAGES"), EnvironmentValue("LANG"),
                            EnvironmentValue("LANGUAGE"));
}

std::string BundledVerseFolder(std::string_view programFolder)
{
    return std::string(programFolder) + "/../share/quillday97/verses";
}

std::string TranslationFolder(std::string_view programFolder)
{
    return std::string(programFolder) + "/../share/quillday97/translations";
}

namespace {
std::string bundledPath(std::string_view programFolder, std::string_view name)
{
    return BundledVerseFolder(programFolder) + "/" + std::string(name);
}

// A name is taken by a file or a link, a link that leads nowhere too.
bool taken(const std::string& path)
{
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}
}

std::string UserVerseSeed(std::string_view programFolder, std::string_view language)
{
    return bundledPath(programFolder, UserVerseSource(language).name);
}

std::vector<VerseCopy> FirstStartCopies(const std::string& dataFolder, std::string_view programFolder,
                                        std::string_view language)
{
    std::vector<VerseCopy> copies;
    const std::string userFile = NameIn(dataFolder, DefaultVerseName);
    if (!taken(userFile))
        copies.push_back({UserVerseSeed(programFolder, language), userFile});
    const auto inFolder = [&dataFolder](const BundledVerseFile& file) {
        return taken(NameIn(dataFolder, std::string(file.name)));
    };
    // One bundled name still in the folder stops the whole set, which keeps deleted files away.
    // When none is there, every target is free, so the loop needs no test for each file.
    if (std::none_of(std::begin(BundledVerseFiles), std::end(BundledVerseFiles), inFolder)) {
        for (const BundledVerseFile& file : BundledVerseFiles)
            copies.push_back({bundledPath(programFolder, file.name), NameIn(dataFolder, std::string(file.name))});
    }
    return copies;
}
