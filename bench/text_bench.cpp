// The editor's text conversions on a generated text, each beside a memcpy of the file's bytes it
// reads or writes.
// Usage: text_bench [MEGABYTES [ROUNDS]]; default 20 MB, 15 rounds. Run by hand.
#include "core/Encoding.h"
#include "core/TextFile.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {
// Mostly ASCII prose with an accented word or typographic quote now and then, in CR LF lines.
std::string makeText(std::size_t bytes)
{
    constexpr std::array words = {
        "the",  "day",   "that", "light",     "is",    "given", "and",     "we",   "rejoice",
        "in",   "it",    "for",  "morning",   "comes", "after", "evening", "with", "a",
        "song", "caf\xC3\xA9", "na\xC3\xAFve", "\xC3\xA9lan", "\xE2\x80\x9Chope\xE2\x80\x9D",
        "peace", "\xE2\x80\x94",
    };
    std::string text;
    text.reserve(bytes + 100);
    std::uint32_t seed = 1;
    const auto next = [&seed] { return (seed = seed * 1103515245 + 12345) >> 16; };
    while (text.size() < bytes) {
        std::string line = "  ";
        while (line.size() < 60) {
            // One word in five is drawn from the whole list, the others from its ASCII part.
            const std::size_t pick = next() % 5 == 0 ? next() % words.size() : next() % 19;
            line += words[pick];
            line += ' ';
        }
        line.back() = '.';
        text += line + "\r\n";
    }
    return text;
}

// Keeps the compiler from dropping a copy that nothing reads.
void keep(const void* p)
{
    asm volatile("" : : "r"(p) : "memory");
}

// The floor: the same bytes copied into a buffer of their own, as large as the input.
std::size_t copyBytes(std::string_view bytes)
{
    const std::unique_ptr<char[]> buffer(new char[bytes.size()]);
    std::memcpy(buffer.get(), bytes.data(), bytes.size());
    keep(buffer.get());
    return bytes.size();
}

// Where a save's pieces go: one buffer that every round reuses, as a file's pages would be.
class BufferSink final : public ByteSink {
public:
    explicit BufferSink(std::size_t size) : m_buffer(size) {}
    bool write(std::string_view piece) override
    {
        if (piece.size() > m_buffer.size() - m_used)
            return false;
        std::memcpy(m_buffer.data() + m_used, piece.data(), piece.size());
        m_used += piece.size();
        return true;
    }
    std::size_t takeAll()
    {
        keep(m_buffer.data());
        return std::exchange(m_used, 0);
    }

private:
    std::vector<char> m_buffer;
    std::size_t m_used = 0;
};

double millisecondsOf(const std::function<std::size_t()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    volatile std::size_t result = work();
    (void)result;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

struct Series {
    const char* name;
    std::string_view input;
    std::function<std::size_t()> work;
    std::vector<double> ms;
    std::vector<double> memcpyMs;
};

double best(const std::vector<double>& ms)
{
    return *std::min_element(ms.begin(), ms.end());
}
}

int main(int argc, char** argv)
{
    const std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 20;
    const int roundCount = argc > 2 ? std::atoi(argv[2]) : 15;
    const std::string utf8 = makeText(megabytes * 1000 * 1000);
    const TextFileText decoded = DecodeTextFile(utf8);
    const std::u16string& text = decoded.text;
    const std::string cp1252 = EncodeTextFile(text, TextEncoding::Windows1252);
    if (DetectEncoding(utf8) != TextEncoding::Utf8 || !decoded.facts.roundTrips || EncodeTextFile(text, TextEncoding::Utf8) != utf8
        || DecodeTextFile(cp1252).text != text) {
        std::puts("the generated text does not round-trip");
        return 1;
    }
    // The text as the editor's document hands it over, its lines separated by U+2029.
    std::u16string documentText = text;
    std::replace(documentText.begin(), documentText.end(), u'\n', u'\u2029');
    // The editor decodes into the string its document takes over; here one buffer serves every round.
    std::u16string decodeBuffer(utf8.size(), u' ');
    BufferSink saved(utf8.size());

    std::vector<Series> series{
        {"DetectEncoding (UTF-8)", utf8, [&] { return std::size_t(DetectEncoding(utf8)); }, {}, {}},
        {"Windows1252ToUtf8", cp1252, [&] { return Windows1252ToUtf8(cp1252).size(); }, {}, {}},
        {"DecodeToUtf8 (UTF-8)", utf8, [&] { return DecodeToUtf8(utf8).size(); }, {}, {}},
        {"DecodeToUtf8 (1252)", cp1252, [&] { return DecodeToUtf8(cp1252).size(); }, {}, {}},
        {"DecodeTextFile (UTF-8)", utf8, [&] { return DecodeTextFile(utf8, decodeBuffer).length; }, {}, {}},
        {"DecodeTextFile (1252)", cp1252, [&] { return DecodeTextFile(cp1252, decodeBuffer).length; }, {}, {}},
        {"EncodeTextFile (UTF-8)", utf8,
         [&] { return EncodeTextFile(documentText, TextEncoding::Utf8, saved) ? saved.takeAll() : 0; }, {}, {}},
        {"EncodeTextFile (1252)", cp1252,
         [&] { return EncodeTextFile(documentText, TextEncoding::Windows1252, saved) ? saved.takeAll() : 0; }, {}, {}},
    };
    for (int round = 0; round < roundCount; ++round) {
        for (Series& s : series) {
            s.memcpyMs.push_back(millisecondsOf([&s] { return copyBytes(s.input); }));
            s.ms.push_back(millisecondsOf(s.work));
        }
    }

    std::printf("text: %.1f MB UTF-8, %.1f MB Windows-1252; best of %d rounds\n", utf8.size() / 1e6,
                cp1252.size() / 1e6, roundCount);
    std::printf("%-24s %9s %9s %9s\n", "", "ms", "memcpy ms", "ratio");
    for (const Series& s : series)
        std::printf("%-24s %9.2f %9.2f %9.2f\n", s.name, best(s.ms), best(s.memcpyMs), best(s.ms) / best(s.memcpyMs));
    return 0;
}
