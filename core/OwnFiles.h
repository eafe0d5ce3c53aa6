#pragma once

#include "core/FileRead.h"
#include "core/FileReplace.h"

#include <functional>
#include <string>

// Names the program makes itself (a snapshot, a backup, kept text) are not the user's: a link, a
// file with another name besides (a hard link) or another user's file found there is never
// followed, read back nor replaced, which in a folder that others may write to (a sticky one such
// as /tmp) is what keeps a planted link from redirecting the write.
enum class OwnFile {
    Replace,   // a regular file of the user's own under the name is replaced; the name may be free
    New,       // the name must be free
    // Whatever file is under the name (not a folder) is replaced by a new one, never written
    // through: a link or a file another name shares lends it no mode either. For a name in the
    // user's own folder where a link of the user's may stand (the autostart entry).
    Claim,
};
// Writes the file name, whole or not at all, with the permission bits of the file like (and its
// group and access list where the user may give them), so that a copy is never readable by more
// users than the file it copies; with the umask's mode when like does not exist. False, and nothing
// changed, when it cannot be done; errno is then EEXIST when the name was not free to take.
bool WriteOwnFile(const std::string& name, const std::function<bool(ByteSink& file)>& writeBytes,
                  const std::string& like, OwnFile kind);

// Renames a copy of the user's own without ever replacing anything, first given the permission
// bits of the file like as it is now, as WriteOwnFile gives them: false, and nothing renamed, when
// newName exists or oldName does not, or oldName is a link, another user's file or one that
// another name shares.
bool RenameNoReplace(const std::string& oldName, const std::string& newName, const std::string& like);

// Removes name when it is a regular file of the user's own with no other name; anything else stays.
bool RemoveOwnFile(const std::string& name);

// A file the program made itself, read back: Missing unless name is a regular file of the user's
// own with that one name (not a link, nor a file another name shares).
WholeFile ReadOwnFile(const std::string& name);
