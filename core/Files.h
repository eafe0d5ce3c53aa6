#pragma once

#include "core/Posix.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Which files a reader takes. The desktop program takes regular files only: the open of a FIFO
// waits for a writer that may never come, and a device such as /dev/zero never ends. A terminal
// user can interrupt a wait, so the terminal tool also takes pipes (`<(zcat verses.gz)`).
enum class FileKinds { Regular, RegularOrPipe };

// Opens name for reading, or holds -1 when it cannot be opened or is not of the kinds taken (a folder,
// a device, a socket). A file of another kind is never opened at all, and nothing here waits,
// but for a pipe that the caller takes: that open waits for a writer, as `cat` does.
Descriptor OpenForReading(const std::string& name, FileKinds kinds);

// What tells one state of a file from another: the file (device and inode), its size, the time of its
// last write and the time of its last change of any kind, both to the nanosecond. Any write by another
// program, and any file put in its place, gives another stamp; a program can set the time of the
// write back, but not that of the change.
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

// Where a name leads now, followed by the kernel as it follows it for this user (its protection of
// links in sticky folders included), never by reading links here.
struct NameTarget {
    int error = 0;                    // 0, or why the name cannot be followed (ENOENT: nothing there)
    std::optional<FileStamp> stamp;   // of the regular file it leads to
    std::string path;                 // the file it leads to, as the kernel names it
};
NameTarget LookUpName(const std::string& name);

// The whole of a file read by name.
struct WholeFile {
    enum class Status { Read, Missing, Unreadable };
    Status status = Status::Missing;
    std::string bytes;
    FileStamp stamp;   // of the file read, when Read
};
// Regular files only; Missing when there is no such file (or no such folder on its way).
WholeFile ReadWholeFile(const std::string& name);
// A file the program made itself, read back: Missing unless name is a regular file of the user's
// own with that one name (not a link, nor a file another name shares).
WholeFile ReadOwnFile(const std::string& name);

// Where the verse reader's bytes come from. read() returns how many bytes it put into buffer:
// 0 at the end and on a read error, which the reader takes as the end of the text.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::size_t read(char* buffer, std::size_t size) = 0;
};

// A file opened for reading by name; a file of another kind than those taken (a folder, say) is a
// file that cannot be opened.
class FileSource final : public ByteSource {
public:
    explicit FileSource(const std::string& fileName, FileKinds kinds);

    bool isOpen() const { return m_fd.get() >= 0; }
    std::optional<FileStamp> stamp() const { return StampOf(m_fd.get()); }
    // Reading goes on from offset bytes after the file's start; false when it cannot.
    bool seek(std::uint64_t offset);
    std::size_t read(char* buffer, std::size_t size) override;

private:
    Descriptor m_fd;
};

// Takes bytes piece by piece; false when a piece could not be taken whole.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual bool write(std::string_view bytes) = 0;
};

// How ReplaceFile put the bytes in place, if it did.
enum class SaveWay {
    Failed,    // nothing changed
    Renamed,   // a new file, made everything the old one was, took its name
    InPlace,   // the old file itself holds the new bytes
};
struct Replaced {
    SaveWay way = SaveWay::Failed;
    FileStamp stamp;       // of the file that holds the new bytes, when it worked
    // Where the old bytes are, when an in-place save failed and they could not be put back.
    std::string keptCopy;
    explicit operator bool() const { return way != SaveWay::Failed; }
};

// Puts bytes in place of the file name and changes nothing else of it: its owner, group, mode,
// access list, extended attributes, file flags (chattr) and hard links stay, and a symbolic link
// stays a link whose target is the file replaced. The name is followed as the kernel follows it,
// so a link the kernel refuses to follow is a file that cannot be written. Where the new file can
// be all the old one was, the bytes go to a new file beside it, reach the disk, and only then take
// the old name, so that a full disk, a crash or a power cut leaves the old file or the new one,
// whole. Otherwise (a second hard link, a file of another owner, a group, an attribute or a flag
// the user may not give, a folder the user may not write) the old file is written in place: its
// new size reserved where the disk can reserve it, then its bytes copied whole to the disk (beside
// it as "<name>.old-XXXXXX", or in /var/tmp where its folder takes no new file), and only then
// overwritten; the copy goes once the new bytes are on the disk. Should a step fail the old bytes
// are put back from the copy; where even that fails, keptCopy names it. Failed, and nothing
// changed, when any step fails, when the file may not be written (nor, to be written in place,
// read), or when the name belongs to something other than a regular file. A file that does not exist is made, with the umask's mode.
Replaced ReplaceFile(const std::string& name, std::string_view bytes);
// The same with the bytes that writeBytes hands to the new file, piece by piece, so that a writer
// that makes them as it goes needs no room for them all; writeBytes returns false when it fails.
Replaced ReplaceFile(const std::string& name, const std::function<bool(ByteSink& file)>& writeBytes);

// Names the program makes itself (a snapshot, a backup, kept text) are not the user's: a link, a
// file with another name besides (a hard link) or another user's file found there is never
// followed, read back nor replaced, which in a folder that others may write to (a sticky one such
// as /tmp) is what keeps a planted link from redirecting the write.
enum class OwnFile {
    Replace,   // a regular file of the user's own under the name is replaced; the name may be free
    New,       // the name must be free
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
