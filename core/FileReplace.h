#pragma once

#include "core/FileStamp.h"

#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>

// Takes bytes piece by piece; false when a piece could not be taken whole.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual bool write(std::string_view bytes) = 0;
};

// Writes a new file from its start on.
class FileSink final : public ByteSink {
public:
    explicit FileSink(int fd) : m_fd(fd) {}
    bool write(std::string_view bytes) override;

private:
    int m_fd;
    off_t m_at = 0;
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
