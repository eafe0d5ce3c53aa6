#include "core/OwnFiles.h"

#include "core/FileAttributes.h"
#include "core/Posix.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace {
// A file the program made itself: regular, the user's own, and under no other name.
bool isOwn(const struct stat& info)
{
    return S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && info.st_nlink == 1;
}

bool isOwnFile(const std::string& name)
{
    struct stat info {};
    return ::lstat(name.c_str(), &info) == 0 && isOwn(info);
}

// A file of the user's own opened for reading; holds -1 for anything else. Looked at before the
// open, which acts on a device, and again after, as the name may have changed hands.
Descriptor openOwn(const std::string& name)
{
    if (!isOwnFile(name))
        return Descriptor();
    Descriptor fd(::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
    struct stat info {};
    if (fd.get() >= 0 && (::fstat(fd.get(), &info) != 0 || !isOwn(info)))
        return Descriptor();
    return fd;
}

// Renames without replacing: the name must still be free at the rename itself.
bool renameToFreeName(const std::string& oldName, const std::string& newName)
{
    if (::renameat2(AT_FDCWD, oldName.c_str(), AT_FDCWD, newName.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // Filesystems without the flag: a hard link refuses an existing name just the same.
    if (::link(oldName.c_str(), newName.c_str()) != 0)
        return false;
    if (::unlink(oldName.c_str()) == 0)
        return true;
    ::unlink(newName.c_str());
    return false;
}
}

WholeFile ReadOwnFile(const std::string& name)
{
    const Descriptor fd = openOwn(name);
    return fd.get() < 0 ? WholeFile() : ReadOpenFile(fd);
}

bool WriteOwnFile(const std::string& name, const std::function<bool(ByteSink& file)>& writeBytes,
                  const std::string& like, OwnFile kind)
{
    struct stat there {};
    const bool taken = ::lstat(name.c_str(), &there) == 0;
    const bool own = taken && isOwn(there);
    if (taken && (kind == OwnFile::New || (kind == OwnFile::Replace && !own))) {
        errno = EEXIST;
        return false;
    }
    if (!taken && errno != ENOENT)
        return false;
    std::string temp;
    Descriptor fd = NewFileBeside(name, temp);
    if (fd.get() < 0)
        return false;
    FileSink file(fd.get());
    const bool lendsMode = kind != OwnFile::Claim || own || !taken;
    bool ok = GiveModeOf(fd.get(), lendsMode ? like : std::string()) && writeBytes(file) && ::fsync(fd.get()) == 0;
    ok = fd.close() && ok;
    // The name was looked at a moment ago: a rename replaces whatever came there since without
    // following it, and a free name must still be free.
    ok = ok && (taken ? ::rename(temp.c_str(), name.c_str()) == 0 : renameToFreeName(temp, name));
    if (!ok) {
        const int error = errno;
        ::unlink(temp.c_str());
        errno = error;
        return false;
    }
    return SyncFolderOf(name);
}

bool RenameNoReplace(const std::string& oldName, const std::string& newName, const std::string& like)
{
    const Descriptor fd = openOwn(oldName);
    return fd.get() >= 0 && GiveModeOf(fd.get(), like) && renameToFreeName(oldName, newName);
}

bool RemoveOwnFile(const std::string& name)
{
    return isOwnFile(name) && ::unlink(name.c_str()) == 0;
}
