// The editor's reading and writing of any file: detection, decoding, line ends and the save's
// encoding. A file must come back byte for byte exactly when the load says it will, the text must
// survive a save and a load, and colour texts typed by the user must either read or fail with the
// conversion error.
#include "core/Colors.h"
#include "core/Encoding.h"
#include "core/Errors.h"
#include "core/TextFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace {
void require(bool condition)
{
    if (!condition)
        std::abort();
}

bool endsLine(char16_t unit)
{
    return unit == u'\r' || unit == 0x2029 || unit == 0xFDD0 || unit == 0xFDD1;
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // Into room of exactly one unit a byte, so that a write past it is caught.
    const std::unique_ptr<char16_t[]> room(new char16_t[size]);
    const TextFileFacts facts = DecodeTextFile(bytes, {room.get(), size});
    const std::u16string_view text(room.get(), facts.length);
    require(facts.encoding == DetectEncoding(bytes));
    require(std::none_of(text.begin(), text.end(), endsLine));
    require(DecodeTextFile(bytes).text == text);

    const std::string saved = EncodeTextFile(text, facts.encoding);
    require(facts.roundTrips == (saved == bytes));
    const TextFileText reloaded = DecodeTextFile(saved);
    require(reloaded.text == text && reloaded.facts.encoding == facts.encoding && reloaded.facts.roundTrips);

    // Any units at all, lone surrogates and the document's own separator among them, make a file
    // that reads back in the same encoding.
    const std::u16string_view units(reinterpret_cast<const char16_t*>(data), size / 2);
    for (const TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Windows1252}) {
        const std::string written = EncodeTextFile(units, encoding);
        require(written.size() <= 3 * units.size());
        if (encoding == TextEncoding::Utf8)
            require(DetectEncoding(written) == TextEncoding::Utf8);
    }

    try {
        const TColor color = TextToColor(bytes);
        (void)ColorToText(color);
    } catch (const EConvertError&) {
    }
    return 0;
}
