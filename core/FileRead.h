#pragma once

#include "core/FileStamp.h"
#include "core/Posix.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// Which files a reader takes. The desktop program takes regular files only: the open of a FIFO
// waits for a writer that may never come, and a device such as /dev/zero never ends. A terminal
// user can interrupt a wait, so the terminal tool also takes pipes (`<(zcat verses.gz)`).
enum class FileKinds { Regular, RegularOrPipe };

// Opens name for reading, or holds -1 when it cannot be opened or is not of the kinds taken (a folder,
// a device, a socket). A file of another kind is never opened at all, and nothing here waits,
// but for a pipe that the caller takes: that open waits for a writer, as `cat` does.
Descriptor OpenForReading(const std::string& name, FileKinds kinds);

// The whole of a file read by name.
struct WholeFile {
    enum class Status { Read, Missing, Unreadable };
    Status status = Status::Missing;
    std::string bytes;
    FileStamp stamp;   // of the file read, when Read
};
// Regular files only; Missing when there is no such file (or no such folder on its way).
WholeFile ReadWholeFile(const std::string& name);
// The whole of the file fd, open for reading, from where it stands.
WholeFile ReadOpenFile(const Descriptor& fd);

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
    FileSource(const std::string& fileName, FileKinds kinds);

    bool isOpen() const { return m_fd.get() >= 0; }
    std::optional<FileStamp> stamp() const { return StampOf(m_fd.get()); }
    // Reading goes on from offset bytes after the file's start; false when it cannot.
    bool seek(std::uint64_t offset);
    std::size_t read(char* buffer, std::size_t size) override;

private:
    Descriptor m_fd;
};
