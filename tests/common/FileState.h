#pragma once

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

// Everything of a file that a save may change: its bytes (or a link's target), its identity and
// links, owner, group, mode and extended attributes (the access list among them, as
// system.posix_acl_access). Tests take the state of a whole folder before and after, change in
// the first only what should have changed, and compare.
struct FileState {
    char kind = '?';   // f file, d folder, l link
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    nlink_t links = 0;
    ino_t inode = 0;
    std::string bytes;   // a file's bytes, a link's target
    std::map<std::string, std::string> attributes;
    bool operator==(const FileState&) const = default;
};

inline void PrintTo(const FileState& state, std::ostream* out)
{
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", unsigned(state.mode & 07777));
    *out << state.kind << ' ' << mode << ' ' << state.owner << ':' << state.group << " links " << state.links
         << " inode " << state.inode << " \"" << state.bytes.substr(0, 60) << (state.bytes.size() > 60 ? "...\"" : "\"")
         << " (" << state.bytes.size() << " bytes)";
    for (const auto& [name, value] : state.attributes)
        *out << ' ' << name << '=' << value.size() << " bytes";
}

using FolderState = std::map<std::string, FileState>;   // by path inside the folder

inline void PrintTo(const FolderState& folder, std::ostream* out)
{
    for (const auto& [path, state] : folder) {
        *out << "\n  " << path << ": ";
        PrintTo(state, out);
    }
}

inline FileState fileState(const std::string& path)
{
    FileState state;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return state;
    state.kind = S_ISREG(info.st_mode) ? 'f' : S_ISDIR(info.st_mode) ? 'd' : S_ISLNK(info.st_mode) ? 'l' : 'o';
    state.mode = info.st_mode & 07777;
    state.owner = info.st_uid;
    state.group = info.st_gid;
    state.links = info.st_nlink;
    state.inode = info.st_ino;
    if (state.kind == 'f') {
        std::ifstream in(path, std::ios::binary);
        state.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } else if (state.kind == 'l') {
        state.bytes = std::filesystem::read_symlink(path).string();
    }
    if (state.kind != 'l') {
        std::vector<char> names(65536);
        const ssize_t size = ::llistxattr(path.c_str(), names.data(), names.size());
        for (const char* name = names.data(); size > 0 && name < names.data() + size; name += std::string(name).size() + 1) {
            std::string value(65536, '\0');
            const ssize_t got = ::lgetxattr(path.c_str(), name, value.data(), value.size());
            value.resize(std::size_t(std::max<ssize_t>(got, 0)));
            state.attributes[name] = value;
        }
    }
    return state;
}

// The folder itself as "." and everything in it, at any depth.
inline FolderState folderState(const std::string& root)
{
    FolderState folder{{".", fileState(root)}};
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        folder[std::filesystem::relative(entry.path(), root).string()] = fileState(entry.path().string());
    return folder;
}
