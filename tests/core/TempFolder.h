/*
 * Gives a test a private folder on disk and small helpers to fill and inspect it. The constructor
 * makes the folder, the helpers take names relative to it, and the destructor deletes the whole
 * tree, so files last as long as the object does.
 */
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

// A fresh folder under the system's temporary folder, removed with everything in it afterwards.
class TempFolder {
public:
    TempFolder()
    {
        // mkdtemp writes the chosen name over the six X's, so the pattern must be a writable
        // string and not a literal.
        std::string pattern = (std::filesystem::temp_directory_path() / "quillday-test-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }
    ~TempFolder() { std::filesystem::remove_all(m_path); }
    // Two copies would hold one path, and the first to be destroyed would delete the folder under
    // the other.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

    void write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(file(name), std::ios::binary) << bytes;
    }
    // A file that cannot be opened reads as an empty string; exists() tells a missing file from an
    // empty one.
    std::string read(const std::string& name) const
    {
        std::ifstream in(file(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(file(name)); }
    // Names in the folder, sorted, so a test can see that nothing was left behind.
    std::string listing() const
    {
        std::string names;
        std::vector<std::string> sorted;
        for (const auto& entry : std::filesystem::directory_iterator(m_path))
            sorted.push_back(entry.path().filename().string());
        std::sort(sorted.begin(), sorted.end());
        for (const auto& name : sorted)
            names += name + "\n";
        return names;
    }

private:
    std::string m_path;
};
