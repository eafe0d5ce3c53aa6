#pragma once

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

// A filesystem of its own, small enough to fill: a tmpfs mounted on a fresh folder, or a loop
// image made with mkfs of a kind (ext2, ext4, xfs, btrfs), each of which runs out in its own way.
// A full disk fails a write late (at the sync, or at the page after the one in hand), which no
// imitation shows. Only root may mount; elsewhere mounted() is false and why() says so, for the
// test to skip.
class SmallDisk {
public:
    // The filesystem kinds a loop image is made with, and the smallest each takes.
    static constexpr std::array<const char*, 4> loopKinds{"ext2", "ext4", "xfs", "btrfs"};
    static std::size_t smallestOf(const std::string& kind)
    {
        return kind == "xfs" ? 32 << 20 : kind == "btrfs" ? 16 << 20 : 8 << 20;
    }

    SmallDisk(const std::string& kind, std::size_t bytes)
    {
        if (::geteuid() != 0) {
            m_why = "a loop image of " + kind + " needs root; run the tests as root to fill a real disk";
            return;
        }
        const std::string tool = "/usr/sbin/mkfs." + kind;
        if (::access(tool.c_str(), X_OK) != 0) {
            m_why = tool + " is missing; bash scripts/test.sh installs it";
            return;
        }
        makeFolder();
        m_image = m_path + ".img";
        const int fd = ::open(m_image.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        const bool sized = fd >= 0 && ::ftruncate(fd, off_t(bytes)) == 0;
        if (fd >= 0)
            ::close(fd);
        // No blocks kept for root, who runs the tests; xfs takes a disk this small only for its own tests.
        const std::string options = kind == "btrfs" ? "-q --mixed" : kind == "xfs" ? "-q -f" : "-q -F -m 0";
        const std::string quiet = " >/dev/null 2>&1";
        if (!sized || std::system(("TEST_DIR=1 TEST_DEV=1 QA_CHECK_FS=1 " + tool + " " + options + " " + m_image + quiet).c_str()) != 0) {
            m_why = "cannot make a " + kind + " image";
            return;
        }
        if (FILE* loop = ::popen(("losetup --find --show " + m_image + " 2>/dev/null").c_str(), "r")) {
            char name[64] = {};
            if (std::fgets(name, sizeof name, loop))
                m_loop = std::string(name, std::strcspn(name, "\n"));
            ::pclose(loop);
        }
        if (m_loop.empty() || ::mount(m_loop.c_str(), m_path.c_str(), kind.c_str(), MS_NOSUID | MS_NODEV, nullptr) != 0
            || ::chmod(m_path.c_str(), 0777) != 0) {
            m_why = "cannot mount the " + kind + " image " + (m_loop.empty() ? "(losetup)" : m_loop) + ": "
                    + std::strerror(errno);
            return;
        }
        m_mounted = true;
    }

    explicit SmallDisk(std::size_t bytes = 1024 * 1024)
    {
        if (::geteuid() != 0) {
            m_why = "mounting a small disk needs root; run the tests as root to fill a real disk";
            return;
        }
        makeFolder();
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
        if (::mount("tmpfs", m_path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
            m_why = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
        else
            m_mounted = m_tmpfs = true;
    }
    // Unmounted, its loop device let go and its image removed, whatever the test did.
    ~SmallDisk()
    {
        if (m_mounted && ::umount2(m_path.c_str(), 0) != 0)
            ::umount2(m_path.c_str(), MNT_DETACH);
        if (!m_loop.empty())
            (void)!std::system(("losetup -d " + m_loop + " >/dev/null 2>&1").c_str());
        if (!m_image.empty())
            ::unlink(m_image.c_str());
        if (!m_path.empty())
            ::rmdir(m_path.c_str());
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

private:
    void makeFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillday-disk-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }

public:
    bool mounted() const { return m_mounted; }
    const std::string& why() const { return m_why; }
    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

    void write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream out(file(name), std::ios::binary);
        if (!(out << bytes) || !out.flush())
            throw std::runtime_error("cannot write " + name + " to the small disk");
    }
    std::string read(const std::string& name) const
    {
        std::ifstream in(file(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(file(name)); }

    // Names on the disk, sorted, hidden ones included, so a test can see that nothing was left behind.
    std::string listing() const
    {
        std::vector<std::string> sorted;
        for (const auto& entry : std::filesystem::directory_iterator(m_path))
            sorted.push_back(entry.path().filename().string());
        std::sort(sorted.begin(), sorted.end());
        std::string names;
        for (const auto& name : sorted)
            names += name + "\n";
        return names;
    }

    // Writes a filler file to the last byte the disk takes, pages while they fit, then bytes; then
    // gives back room bytes of it.
    void fill(std::size_t room = 0) const
    {
        // btrfs cannot even cut a file on a full disk: its room is a file of its own, removed after.
        const bool roomFile = room > 0 && !m_tmpfs;
        if (roomFile)
            write(".room", std::string(room, '\0'));
        const int fd = ::open(file(".filler").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0)
            throw std::runtime_error("cannot create the filler");
        const std::string page(4096, '\0');
        while (::write(fd, page.data(), page.size()) > 0) {
        }
        while (::write(fd, page.data(), 1) > 0) {
        }
        const bool full = errno == ENOSPC;
        // A tmpfs tells its last page exactly; other filesystems keep some room they give no file.
        struct statvfs info {};
        const bool none = !m_tmpfs || (::statvfs(m_path.c_str(), &info) == 0 && info.f_bavail == 0);
        struct stat filler {};
        const bool freed = room == 0 || roomFile
                           || (::fstat(fd, &filler) == 0 && ::ftruncate(fd, filler.st_size - off_t(room)) == 0);
        ::close(fd);
        if (roomFile) {
            std::filesystem::remove(file(".room"));
            ::sync();   // btrfs gives the room back at the end of its transaction
        }
        if (!full || !none || !freed)
            throw std::runtime_error("the small disk did not fill up");
    }
    void makeRoom() const { std::filesystem::remove(file(".filler")); }

private:
    std::string m_path;
    std::string m_why;
    std::string m_image;
    std::string m_loop;
    bool m_mounted = false;
    bool m_tmpfs = false;
};
