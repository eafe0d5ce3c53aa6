// Arbitrary bytes as a profile file: read keys, write one, read the file again.
#include "core/Integer.h"
#include "core/ProfileFile.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {
// Plain arrays, so that they outlive the clean-up at exit.
char profileFolder[] = "/tmp/quillday-profile-fuzz-XXXXXX";
// An empty first byte means that no folder has been made yet. The 16 spare bytes take
// "/Quillday97.ini", which is 15 long; a longer file name needs more, or snprintf cuts the path.
char profileFile[sizeof profileFolder + 16];

// The file goes first, since rmdir takes only an empty folder.
void removeProfileFolder()
{
    std::remove(profileFile);
    rmdir(profileFolder);
}

// The first call makes the folder, mkdtemp filling in the template in place; later calls return
// the same path, so one run uses one file for all its inputs.
const char* profilePath()
{
    if (!profileFile[0]) {
        if (!mkdtemp(profileFolder))
            std::abort();
        std::snprintf(profileFile, sizeof profileFile, "%s/Quillday97.ini", profileFolder);
        std::atexit(removeProfileFolder);
    }
    return profileFile;
}

struct Key {
    const char* section;
    const char* key;
};

// No pair may name Top in Calendar in any case: the target writes that key and then expects all of
// these to read as before.
constexpr std::array keys = {
    Key{"Properties", "VerseName"}, Key{"Properties", "MainColor"}, Key{"properties", "TOP"},
    Key{"Editor", "EditorFont"},    Key{"Calendar", "Maximized"},   Key{"", ""},
};

void writeInput(std::string_view bytes)
{
    std::FILE* file = std::fopen(profilePath(), "wb");
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fclose(file) != 0)
        std::abort();
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto plain = ParseInteger(input);
    const auto profileValue = ParseProfileInteger(input);
    // Only an input of three bytes or more that starts with 0x or 0X may read differently: "0x1"
    // may, a bare "0x" may not.
    if (!(input.size() > 2 && input[0] == '0' && (input[1] == 'x' || input[1] == 'X')) && plain != profileValue)
        std::abort();

    writeInput(input);
    ProfileFile profile(profilePath(), "Quillday97.ini");
    std::array<std::string, keys.size()> before;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        before[i] = profile.ReadString(keys[i].section, keys[i].key, "\x01missing");
        if (before[i].size() > 1023)
            std::abort();
        // The two results are dropped: these reads only have to get through whatever the value
        // holds.
        profile.ReadInteger(keys[i].section, keys[i].key, 7);
        profile.ReadBool(keys[i].section, keys[i].key, true);
    }

    // The written key reads back; every other key reads as it did.
    const std::string value = "fuzz " + std::to_string(size);
    profile.WriteString("Calendar", "Top", value);
    const ProfileFile reread(profilePath(), "Quillday97.ini");
    if (reread.ReadString("calendar", "top", "") != value)
        std::abort();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (reread.ReadString(keys[i].section, keys[i].key, "\x01missing") != before[i])
            std::abort();
    }
    return 0;
}
