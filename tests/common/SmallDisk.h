#pragma once

#include <algorithm>
#include <cerrno>
#include <cstdlib>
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

// A filesystem of its own, small enough to fill: a tmpfs mounted on a fresh folder. A full disk
// fails a write late (at the sync, or at the page after the one in hand), which no imitation shows.
// Only root may mount; elsewhere mounted() is false and why() says so, for the test to skip.
class SmallDisk {
public:
    explicit SmallDisk(std::size_t bytes = 1024 * 1024)
    {
        if (::geteuid() != 0) {
            m_why = "mounting a small disk needs root; run the tests as root to fill a real disk";
            return;
        }
        std::string pattern = (std::filesystem::temp_directory_path() / "quillday-disk-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
        if (::mount("tmpfs", m_path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
            m_why = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
            ::rmdir(m_path.c_str());
            m_path.clear();
        }
    }
    ~SmallDisk()
    {
        if (m_path.empty())
            return;
        ::umount2(m_path.c_str(), MNT_DETACH);
        ::rmdir(m_path.c_str());
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return m_why.empty(); }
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
        const int fd = ::open(file(".filler").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0)
            throw std::runtime_error("cannot create the filler");
        const std::string page(4096, '\0');
        while (::write(fd, page.data(), page.size()) > 0) {
        }
        while (::write(fd, page.data(), 1) > 0) {
        }
        const bool full = errno == ENOSPC;
        struct statvfs info {};
        const bool none = ::statvfs(m_path.c_str(), &info) == 0 && info.f_bavail == 0;
        struct stat filler {};
        const bool freed = ::fstat(fd, &filler) == 0 && ::ftruncate(fd, filler.st_size - off_t(room)) == 0;
        ::close(fd);
        if (!full || !none || !freed)
            throw std::runtime_error("the small disk did not fill up");
    }
    void makeRoom() const { std::filesystem::remove(file(".filler")); }

private:
    std::string m_path;
    std::string m_why;
};
