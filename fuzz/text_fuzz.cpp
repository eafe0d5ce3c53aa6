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
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const TextFileText loaded = DecodeTextFile(bytes);
    const std::string& text = loaded.text;
    require(DetectEncoding(text) == TextEncoding::Utf8);
    require(text.find('\r') == std::string::npos);

    // What a save writes reads back as the same text.
    const std::string saved = EncodeTextFile(text, loaded.encoding);
    if (loaded.encoding == TextEncoding::Windows1252)
        require(DecodeTextFile(saved).text == text);

    // A file whose every CR is followed by LF and every LF preceded by CR is saved unchanged.
    if (LfToCrLf(LineEndsToLf(bytes)) == bytes)
        require(saved == bytes);

    try {
        const TColor color = TextToColor(bytes);
        (void)ColorToText(color);
    } catch (const EConvertError&) {
    }
    return 0;
}
