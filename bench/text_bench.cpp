// The editor's text conversions on a generated text, each beside a memcpy of its own input.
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
    const std::string cp1252 = Utf8ToWindows1252(utf8);
    const std::string lfText = LineEndsToLf(utf8);
    if (DetectEncoding(utf8) != TextEncoding::Utf8 || Windows1252ToUtf8(cp1252) != utf8 ||
        LfToCrLf(lfText) != utf8) {
        std::puts("the generated text does not round-trip");
        return 1;
    }

    std::vector<Series> series{
        {"DetectEncoding (UTF-8)", utf8, [&] { return std::size_t(DetectEncoding(utf8)); }, {}, {}},
        {"Windows1252ToUtf8", cp1252, [&] { return Windows1252ToUtf8(cp1252).size(); }, {}, {}},
        {"Utf8ToWindows1252", utf8, [&] { return Utf8ToWindows1252(utf8).size(); }, {}, {}},
        {"DecodeToUtf8 (UTF-8)", utf8, [&] { return DecodeToUtf8(utf8).size(); }, {}, {}},
        {"DecodeToUtf8 (1252)", cp1252, [&] { return DecodeToUtf8(cp1252).size(); }, {}, {}},
        {"LineEndsToLf", utf8, [&] { return LineEndsToLf(utf8).size(); }, {}, {}},
        {"LfToCrLf", lfText, [&] { return LfToCrLf(lfText).size(); }, {}, {}},
        {"DecodeTextFile (UTF-8)", utf8, [&] { return DecodeTextFile(utf8).text.size(); }, {}, {}},
        {"DecodeTextFile (1252)", cp1252, [&] { return DecodeTextFile(cp1252).text.size(); }, {}, {}},
        {"EncodeTextFile (UTF-8)", lfText, [&] { return EncodeTextFile(lfText, TextEncoding::Utf8).size(); }, {}, {}},
        {"EncodeTextFile (1252)", lfText,
         [&] { return EncodeTextFile(lfText, TextEncoding::Windows1252).size(); }, {}, {}},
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
