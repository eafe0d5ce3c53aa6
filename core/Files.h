#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Which files a reader takes. The desktop program takes regular files only: the open of a FIFO
// waits for a writer that may never come, and a device such as /dev/zero never ends. A terminal
// user can interrupt a wait, so the terminal tool also takes pipes (`<(zcat verses.gz)`).
enum class FileKinds { Regular, RegularOrPipe };

// Opens name for reading, or -1 when it cannot be opened or is not of the kinds taken (a folder,
// a device, a socket). A file of another kind is never opened at all, and nothing here waits,
// but for a pipe that the caller takes: that open waits for a writer, as `cat` does.
int OpenForReading(const std::string& name, FileKinds kinds);

// What tells one state of a file from another: the file (device and inode), its size, the time of its
// last write and the time of its last change of any kind, both to the nanosecond. A program can set
// the time of the write back, but not that of the change.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modified = 0;  // nanoseconds since the epoch
    std::int64_t changed = 0;

    bool operator==(const FileStamp&) const = default;
};
// The stamp of the open file fd; nothing when it cannot be had.
std::optional<FileStamp> StampOf(int fd);

// The whole of a file read by name.
struct WholeFile {
    enum class Status { Read, Missing, Unreadable };
    Status status = Status::Missing;
    std::string bytes;
};
// Regular files only; Missing when there is no such file (or no such folder on its way).
WholeFile ReadWholeFile(const std::string& name);

// Takes bytes piece by piece; false when a piece could not be taken whole.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual bool write(std::string_view bytes) = 0;
};

// Puts bytes in place of the file name, all at once: they go to a new file beside it, reach the
// disk, and only then take the old name, so that a full disk, a crash or a power cut leaves the
// old file or the new one, whole. A symbolic link stays a link; the file it points at is replaced
// and keeps its permissions. False, and nothing changed, when any step fails, when the file may not
// be written, or when the name belongs to something other than a regular file.
bool ReplaceFile(const std::string& name, std::string_view bytes);
// The same with the bytes that writeBytes hands to the new file, piece by piece, so that a writer
// that makes them as it goes needs no room for them all; writeBytes returns false when it fails.
bool ReplaceFile(const std::string& name, const std::function<bool(ByteSink& file)>& writeBytes);

// Renames without ever replacing a file: false, and nothing changed, when newName exists or
// oldName does not.
bool RenameNoReplace(const std::string& oldName, const std::string& newName);
