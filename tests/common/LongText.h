#pragma once

#include <cstddef>
#include <string>

// A text of size bytes in lines of fill, each ended with CR LF, as a long verse file holds them.
inline std::string textOf(std::size_t size, char fill)
{
    std::string text;
    while (text.size() < size)
        text += std::string(70, fill) + "\r\n";
    text.resize(size);
    return text;
}
