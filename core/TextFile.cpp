#include "core/TextFile.h"

std::string LineEndsToLf(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    std::size_t pos = 0;
    for (std::size_t cr; (cr = bytes.find('\r', pos)) != std::string_view::npos;) {
        text.append(bytes.substr(pos, cr - pos));
        text += '\n';
        pos = cr + 1;
        if (pos < bytes.size() && bytes[pos] == '\n')
            ++pos;
    }
    text.append(bytes.substr(pos));
    return text;
}

std::string LfToCrLf(std::string_view text)
{
    std::string bytes;
    bytes.reserve(text.size() + text.size() / 16);
    std::size_t pos = 0;
    for (std::size_t lf; (lf = text.find('\n', pos)) != std::string_view::npos; pos = lf + 1) {
        bytes.append(text.substr(pos, lf - pos));
        bytes.append("\r\n");
    }
    bytes.append(text.substr(pos));
    return bytes;
}

TextFileText DecodeTextFile(std::string_view bytes)
{
    const TextEncoding encoding = DetectEncoding(bytes);
    std::string lines = LineEndsToLf(bytes);
    if (encoding == TextEncoding::Windows1252)
        lines = Windows1252ToUtf8(lines);
    return {std::move(lines), encoding};
}

std::string EncodeTextFile(std::string_view text, TextEncoding encoding)
{
    if (encoding == TextEncoding::Utf8)
        return LfToCrLf(text);
    return LfToCrLf(Utf8ToWindows1252(text));
}

std::string BareFileName(std::string_view name)
{
    const std::size_t slash = name.rfind('/');
    return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

std::string ChangeFileExt(std::string_view name, std::string_view ext)
{
    const std::size_t found = name.find_last_of("./");
    if (found != std::string_view::npos && name[found] == '.')
        name = name.substr(0, found);
    return std::string(name) + std::string(ext);
}
