#include "core/Autostart.h"

#include "core/Ascii.h"
#include "core/Errors.h"
#include "core/FileRead.h"
#include "core/OwnFiles.h"

#include <cerrno>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr std::string_view entryGroup = "[Desktop Entry]";

// The lines of a desktop entry file, without their line ends.
std::vector<std::string_view> linesOf(std::string_view bytes)
{
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        const auto end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    }
    return lines;
}

bool isGroupHeader(std::string_view line)
{
    return !line.empty() && line.front() == '[';
}

bool isKeyLine(std::string_view line)
{
    return !line.empty() && line.front() != '#' && !isGroupHeader(line) && line.find('=') != std::string_view::npos;
}

// Blanks around the equals sign do not count.
std::string_view keyOf(std::string_view line)
{
    return TrimBlanks(line.substr(0, line.find('=')));
}

std::string_view valueOf(std::string_view line)
{
    return TrimBlanks(line.substr(line.find('=') + 1));
}

// The escapes of every string value, which a reader undoes before anything else.
std::string escapedString(std::string_view text)
{
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '\\': escaped += "\\\\"; break;
        case '\n': escaped += "\\n"; break;
        case '\t': escaped += "\\t"; break;
        case '\r': escaped += "\\r"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

std::string entryIn(const std::string& folder)
{
    return folder + "/" + std::string(LogOnEntryName);
}

// Whether the entry of this name starts the program; nothing when the session cannot read it,
// so that it does not stand in for the entries further down.
std::optional<bool> entryStarts(const std::string& name)
{
    const WholeFile entry = ReadWholeFile(name);
    if (entry.status != WholeFile::Status::Read)
        return std::nullopt;
    return StartsAtLogOn(entry.bytes);
}

bool systemEntryStarts(const LogOnFolders& folders)
{
    for (const std::string& folder : folders.system)
        if (const auto starts = entryStarts(entryIn(folder)))
            return *starts;
    return false;
}

// The folder and those missing on its way, private as the XDG rules ask of folders they make.
bool makeFolders(const std::string& folder)
{
    for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        const std::string prefix = folder.substr(0, end);
        struct stat info {};
        if (::mkdir(prefix.c_str(), 0700) != 0 && !(errno == EEXIST && ::stat(prefix.c_str(), &info) == 0
                                                     && S_ISDIR(info.st_mode)))
            return false;
        if (end == std::string::npos)
            return true;
    }
}
}

bool StartsAtLogOn(std::string_view entry)
{
    bool inEntryGroup = false;
    for (const std::string_view line : linesOf(entry)) {
        if (isGroupHeader(line)) {
            // The first group of a desktop entry file is its [Desktop Entry].
            if (inEntryGroup)
                break;
            if (line != entryGroup)
                return false;
            inEntryGroup = true;
        } else if (isKeyLine(line)) {
            if (!inEntryGroup)
                return false;
            const std::string_view key = keyOf(line);
            if ((key == "Hidden" && valueOf(line) == "true")
                || (key == "X-GNOME-Autostart-enabled" && valueOf(line) == "false"))
                return false;
        }
    }
    return inEntryGroup;
}

std::string ExecValue(std::string_view program)
{
    constexpr std::string_view reserved = " \t\n\"'\\><~|&;$*?#()`";
    const bool quoted = program.find_first_of(reserved) != std::string_view::npos;
    std::string argument;
    if (quoted)
        argument += '"';
    for (const char c : program) {
        if (quoted && (c == '"' || c == '`' || c == '$' || c == '\\'))
            argument += '\\';
        // A lone % begins a field code.
        if (c == '%')
            argument += '%';
        argument += c;
    }
    if (quoted)
        argument += '"';
    return escapedString(argument);
}

std::string LogOnEntry(std::string_view launcher, std::string_view program, bool hidden)
{
    const std::string exec = "TryExec=" + escapedString(program) + "\nExec=" + ExecValue(program) + "\n";
    std::string entry;
    bool inEntryGroup = false;
    bool execWritten = false;
    const auto endEntryGroup = [&] {
        if (!execWritten)
            entry += exec;
        entry += hidden ? "Hidden=true\n" : "X-GNOME-Autostart-enabled=true\n";
        inEntryGroup = false;
    };
    for (const std::string_view line : linesOf(launcher)) {
        if (isGroupHeader(line)) {
            if (inEntryGroup)
                endEntryGroup();
            inEntryGroup = line == entryGroup;
        } else if (inEntryGroup && isKeyLine(line)) {
            const std::string_view key = keyOf(line);
            if (key == "Exec") {
                entry += exec;
                execWritten = true;
                continue;
            }
            if (key == "TryExec" || key == "Hidden" || key == "X-GNOME-Autostart-enabled")
                continue;
        }
        entry += line;
        entry += '\n';
    }
    if (inEntryGroup)
        endEntryGroup();
    return entry;
}

bool FindStartAtLogOn(const LogOnFolders& folders)
{
    if (const auto starts = entryStarts(entryIn(folders.user)))
        return *starts;
    return systemEntryStarts(folders);
}

void SetStartAtLogOn(const LogOnFolders& folders, bool on, std::string_view launcher, std::string_view program)
{
    const std::string name = entryIn(folders.user);
    const bool hide = !on && systemEntryStarts(folders);
    if (!on && !hide) {
        if (::unlink(name.c_str()) != 0 && errno != ENOENT)
            throw Exception(UserText("Exception", "Cannot delete file %1"), name);
        return;
    }
    if (!makeFolders(folders.user))
        throw Exception(UserText("Exception", "Cannot create file %1"), name);
    // The entry is the program's own: a link in its place, or a file another name shares, is
    // replaced by a new file, never written through.
    const std::string entry = LogOnEntry(launcher, program, hide);
    if (!WriteOwnFile(name, [&entry](ByteSink& file) { return file.write(entry); }, name, OwnFile::Claim))
        throw Exception(UserText("Exception", "Cannot create file %1"), name);
}
