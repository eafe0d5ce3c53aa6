#pragma once

#include <fstream>
#include <string>

// A kernel setting (/proc/sys) set for a test and given back its value afterwards, also when the
// test fails: other tests on the same machine see the system as it was. Only root may set one;
// set() is false otherwise.
class Sysctl {
public:
    explicit Sysctl(const std::string& name) : m_path("/proc/sys/" + name)
    {
        std::ifstream(m_path) >> m_was;
    }
    ~Sysctl()
    {
        if (m_changed)
            std::ofstream(m_path) << m_was;
    }
    Sysctl(const Sysctl&) = delete;
    Sysctl& operator=(const Sysctl&) = delete;

    bool set(const std::string& value)
    {
        std::ofstream out(m_path);
        m_changed = !m_was.empty();
        return m_changed && (out << value) && out.flush();
    }

private:
    std::string m_path;
    std::string m_was;
    bool m_changed = false;
};
