/*
 * Runs the opening and whole-file reading calls against real entries in a new temporary folder:
 * regular files, FIFOs, a folder, names that lead nowhere, and /dev/zero. The expected result
 * stands beside each name in a table, or is the text a writer thread sends. A plain open of a FIFO
 * can wait without end and /dev/zero has no end to reach, so each test sets up its StuckGuard
 * before the first call that could hang.
 */
#include "core/FileRead.h"

#include "TempFolder.h"
#include "tests/common/Stuck.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {
TEST(OpenForReading, TakesOnlyTheKindsAskedForAndNeverWaits)
{
    TempFolder folder;
    folder.write("Verse.txt", "verse");
    ASSERT_EQ(::mkfifo(folder.file("fifo").c_str(), 0600), 0);
    struct Case {
        std::string name;
        bool regular;  // taken with FileKinds::Regular
    };
    const std::array cases{
        Case{folder.file("Verse.txt"), true}, Case{folder.file("fifo"), false}, Case{"/dev/zero", false},
        Case{folder.path(), false},           Case{folder.file("absent"), false},
    };
    const StuckGuard guard(10, "OpenForReading of a FIFO with no writer");
    for (const Case& c : cases) {
        const Descriptor fd = OpenForReading(c.name, FileKinds::Regular);
        EXPECT_EQ(fd.get() >= 0, c.regular) << c.name;
    }
}

TEST(OpenForReading, ThePipeKindReadsAFifoFromItsWriter)
{
    TempFolder folder;
    const std::string fifo = folder.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const StuckGuard guard(10, "reading a FIFO whose writer comes later");
    // The delay lets the reader's open normally come first. The temporary ofstream closes at the
    // end of its statement, which gives the reader its end of file.
    std::thread writer([&fifo] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::ofstream(fifo, std::ios::binary) << "from the writer";
    });
    const Descriptor fd = OpenForReading(fifo, FileKinds::RegularOrPipe);
    std::string bytes;
    char block[64];
    for (ssize_t got; fd.get() >= 0 && (got = ::read(fd.get(), block, sizeof block)) > 0;)
        bytes.append(block, std::size_t(got));
    // Joined before the ASSERT below: returning with a joinable std::thread would terminate the
    // whole program.
    writer.join();
    ASSERT_GE(fd.get(), 0);
    EXPECT_EQ(bytes, "from the writer");
    EXPECT_LT(OpenForReading("/dev/zero", FileKinds::RegularOrPipe).get(), 0);
}

TEST(ReadWholeFile, ReadsRegularFilesAndTellsMissingFromUnreadable)
{
    TempFolder folder;
    // The length is given because the text holds a NUL; without it the string would end after "a".
    folder.write("Verse.txt", std::string("a\0b\r\n", 5));
    folder.write("plain", "not a folder");
    ASSERT_EQ(::mkfifo(folder.file("fifo").c_str(), 0600), 0);
    using Status = WholeFile::Status;
    struct Case {
        std::string name;
        Status status;
    };
    // "plain/x" goes through a regular file, which must count as Missing just as an absent name
    // does.
    const std::array cases{
        Case{folder.file("Verse.txt"), Status::Read}, Case{folder.file("absent"), Status::Missing},
        Case{folder.file("plain/x"), Status::Missing}, Case{folder.path(), Status::Unreadable},
        Case{folder.file("fifo"), Status::Unreadable}, Case{"/dev/zero", Status::Unreadable},
    };
    const StuckGuard guard(10, "ReadWholeFile of a FIFO or /dev/zero");
    for (const Case& c : cases) {
        const WholeFile file = ReadWholeFile(c.name);
        EXPECT_EQ(file.status, c.status) << c.name;
        EXPECT_EQ(file.bytes, c.status == Status::Read ? std::string("a\0b\r\n", 5) : "") << c.name;
    }
}
}
