#pragma once

#include "core/FileRead.h"

#include <algorithm>
#include <cstring>
#include <string_view>

// Bytes already in memory, fed to the verse reader as a file would feed it: the tests and the fuzz
// targets read through this.
class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::string_view bytes) : m_rest(bytes) {}
    std::size_t read(char* buffer, std::size_t size) override
    {
        const std::size_t count = std::min(size, m_rest.size());
        std::memcpy(buffer, m_rest.data(), count);
        m_rest.remove_prefix(count);
        return count;
    }

private:
    std::string_view m_rest;
};
