#include "core/VerseIndex.h"

#include "core/DayKey.h"
#include "core/Verse.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdint>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
// Lines before the first key, which every lookup passes over: the files are large enough that a
// lookup by the kept offsets, which reads from its verse on, reads less than half of one.
const std::string preamble = [] {
    std::string lines;
    for (int i = 0; i < 8192; ++i)
        lines += "no key on this line\r\n";
    return lines;
}();

// The bytes this process has read so far, as the kernel counts them.
std::uint64_t bytesRead()
{
    std::ifstream io("/proc/self/io");
    std::string field;
    std::uint64_t value = 0;
    while (io >> field >> value)
        if (field == "rchar:")
            return value;
    ADD_FAILURE() << "no rchar in /proc/self/io";
    return 0;
}

// An index whose scans are counted from outside: a lookup that reads at least half the file read
// it whole.
class CountedIndex {
public:
    std::optional<VerseLines> lookUp(const std::string& name, std::string_view key)
    {
        struct stat info {};
        const bool there = ::stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode);
        const std::uint64_t before = bytesRead();
        std::optional<VerseLines> lines = m_index.lookUp(name, key);
        if (there && bytesRead() - before >= std::uint64_t(info.st_size) / 2)
            ++m_scans;
        return lines;
    }
    std::size_t scans() const { return m_scans; }

private:
    VerseIndex m_index;
    std::size_t m_scans = 0;
};

// Every day of a leap year, some with their verse indented or across blank lines; then keys no
// calendar asks for.
std::vector<std::string> allKeys()
{
    std::vector<std::string> keys;
    for (std::size_t day = 0; day < YearDays; ++day)
        keys.push_back(DayKey(day));
    keys.insert(keys.end(), {"[0000]", "[9999]", "[0230]"});
    return keys;
}

std::string verseFile(const std::string& tag)
{
    std::string file = "Verses " + tag + "\r\n" + preamble;
    int n = 0;
    for (const std::string& key : allKeys()) {
        if (++n % 7 == 0)
            continue;  // a day without a verse
        file += (n % 5 ? "" : "  ") + key + (n % 3 ? "\r\n" : "\r") + "  verse " + tag + " " + key + "\r\n\r\n  more\r\n";
        file += n % 11 ? "[end]\r\n" : "";
    }
    return file;
}

// A change within one tick of the file system's clock keeps the stamp: the next tick comes first.
// The same bytes but for two days whose keys trade places: a file of the same size whose offsets
// differ.
std::string keysSwapped(std::string bytes)
{
    const std::size_t first = bytes.find("[0101]");
    const std::size_t second = bytes.find("[0102]");
    bytes.replace(first, 6, "[0102]");
    bytes.replace(second, 6, "[0101]");
    return bytes;
}

void nextTick()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
}

void setModified(const std::string& name, const timespec& time)
{
    const timespec times[2] = {time, time};
    ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), times, 0), 0);
}

timespec modifiedOf(const std::string& name)
{
    struct stat info {};
    ::stat(name.c_str(), &info);
    return info.st_mtim;
}

void expectAsAFullLookup(CountedIndex& index, const std::string& name, const std::string& what)
{
    for (const std::string& key : allKeys())
        EXPECT_EQ(index.lookUp(name, key), TryReadVerseLines(name, FileKinds::Regular, key)) << key << ", " << what;
}

struct Change {
    const char* name;
    std::function<void(const TempFolder& folder, const std::string& name)> change;
};

// Each change keeps what a careless check would look at: the size, or the time, or both.
const Change changes[] = {
    {"bytes appended", [](const TempFolder&, const std::string& name) {
         std::FILE* file = std::fopen(name.c_str(), "ab");
         std::fputs("[0107]\r\nappended\r\n[end]\r\n", file);
         std::fclose(file);
     }},
    {"rewritten in place, same size and time", [](const TempFolder&, const std::string& name) {
         const timespec time = modifiedOf(name);
         const std::string bytes = keysSwapped(verseFile("A"));
         const int fd = ::open(name.c_str(), O_WRONLY);
         ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
         ::close(fd);
         setModified(name, time);
     }},
    {"truncated", [](const TempFolder&, const std::string& name) {
         ASSERT_EQ(::truncate(name.c_str(), 4000), 0);
     }},
    {"renamed over, same size and time", [](const TempFolder& folder, const std::string& name) {
         const timespec time = modifiedOf(name);
         folder.write("new.txt", keysSwapped(verseFile("A")));
         setModified(folder.file("new.txt"), time);
         ASSERT_EQ(::rename(folder.file("new.txt").c_str(), name.c_str()), 0);
     }},
    {"removed", [](const TempFolder&, const std::string& name) { ::unlink(name.c_str()); }},
};

TEST(VerseIndex, ShowsWhatAFullLookupShowsThroughEveryChange)
{
    for (const Change& c : changes) {
        TempFolder folder;
        const std::string name = folder.file("Verse.txt");
        folder.write("Verse.txt", verseFile("A"));
        nextTick();
        CountedIndex index;
        expectAsAFullLookup(index, name, "before");
        EXPECT_EQ(index.scans(), 1u) << "one scan serves every day of an unchanged file";
        c.change(folder, name);
        expectAsAFullLookup(index, name, c.name);
        // Once the change has its own tick, one more scan serves every day again.
        nextTick();
        const std::size_t scans = index.scans();
        expectAsAFullLookup(index, name, std::string(c.name) + ", a tick later");
        EXPECT_LE(index.scans(), scans + 1) << c.name;
    }
}

TEST(VerseIndex, AChangedFileIsReadAgain)
{
    TempFolder folder;
    const std::string name = folder.file("Verse.txt");
    folder.write("Verse.txt", preamble + "[0101]\r\nold\r\n[end]\r\n");
    nextTick();
    CountedIndex index;
    EXPECT_EQ(index.lookUp(name, "[0101]"), VerseLines{"old"});
    const timespec time = modifiedOf(name);
    nextTick();
    folder.write("Verse.txt", preamble + "[0101]\r\nnew\r\n[end]\r\n");
    setModified(name, time);
    EXPECT_EQ(index.lookUp(name, "[0101]"), VerseLines{"new"});
    EXPECT_EQ(index.scans(), 2u);
    nextTick();
    EXPECT_EQ(index.lookUp(name, "[0101]"), VerseLines{"new"});
    const std::size_t scans = index.scans();
    EXPECT_EQ(index.lookUp(name, "[0101]"), VerseLines{"new"});
    EXPECT_EQ(index.scans(), scans);
}

// Written, looked up and written again within one tick, the file keeps its stamp: the first scan
// must not be trusted.
TEST(VerseIndex, AFileChangedInTheTickOfItsScanIsReadAgain)
{
    TempFolder folder;
    const std::string name = folder.file("Verse.txt");
    CountedIndex index;
    for (int round = 0; round < 20; ++round) {
        const std::string verse = round % 2 ? "odd" : "even";
        folder.write("Verse.txt", "[0101]\r\n" + verse + "\r\n[end]\r\n");
        EXPECT_EQ(index.lookUp(name, "[0101]"), VerseLines{verse}) << "round " << round;
    }
}

TEST(VerseIndex, AnotherFileOrNoneIsNoneOfTheOld)
{
    TempFolder folder;
    folder.write("a.txt", preamble + "[0101]\r\na\r\n[end]\r\n");
    folder.write("b.txt", preamble + "[0101]\r\nb\r\n[end]\r\n");
    ::link(folder.file("a.txt").c_str(), folder.file("link.txt").c_str());
    nextTick();
    CountedIndex index;
    EXPECT_EQ(index.lookUp(folder.file("a.txt"), "[0101]"), VerseLines{"a"});
    EXPECT_EQ(index.lookUp(folder.file("b.txt"), "[0101]"), VerseLines{"b"});
    EXPECT_EQ(index.lookUp(folder.file("absent.txt"), "[0101]"), std::nullopt);
    EXPECT_EQ(index.lookUp(folder.path(), "[0101]"), std::nullopt);
    EXPECT_EQ(index.lookUp(folder.file("a.txt"), "[0101]"), VerseLines{"a"});
    // A second name of the same file is the same file.
    const std::size_t scans = index.scans();
    EXPECT_EQ(index.lookUp(folder.file("link.txt"), "[0101]"), VerseLines{"a"});
    EXPECT_EQ(index.scans(), scans);
    // A key of another shape is looked up in full, as the search would.
    EXPECT_EQ(index.lookUp(folder.file("a.txt"), "[101]"), VerseLines{""});
}
}
