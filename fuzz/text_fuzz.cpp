// The editor's reading of any file: detection, decoding and line ends. An unchanged file must
// come back byte for byte when it has CR LF line ends, in either encoding, and colour texts typed
// by the user must either read or fail with the conversion error.
#include "core/Colors.h"
#include "core/Encoding.h"
#include "core/Errors.h"
#include "core/TextFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {
void require(bool condition)
{
    if (!condition)
        std::abort();
}

std::string encodeAs(TextEncoding encoding, std::string_view utf8)
{
    return encoding == TextEncoding::Utf8 ? std::string(utf8) : Utf8ToWindows1252(utf8);
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const TextEncoding encoding = DetectEncoding(bytes);
    const std::string text = LineEndsToLf(DecodeToUtf8(bytes));
    require(DetectEncoding(text) == TextEncoding::Utf8);
    require(text.find('\r') == std::string::npos);

    // What a save writes reads back as the same text.
    const std::string saved = LfToCrLf(encodeAs(encoding, text));
    if (encoding == TextEncoding::Windows1252)
        require(LineEndsToLf(Windows1252ToUtf8(saved)) == text);

    // A file whose every CR is followed by LF and every LF preceded by CR is saved unchanged.
    const std::string crlf = LfToCrLf(LineEndsToLf(bytes));
    if (crlf == bytes)
        require(LfToCrLf(encodeAs(encoding, LineEndsToLf(DecodeToUtf8(bytes)))) == bytes);

    try {
        const TColor color = TextToColor(bytes);
        (void)ColorToText(color);
    } catch (const EConvertError&) {
    }
    return 0;
}
