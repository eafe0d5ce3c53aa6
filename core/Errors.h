#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Marks an English text for the translators: lupdate reads UserText("Context", "text") as it reads
// QT_TRANSLATE_NOOP, and the windows look the text up in that context when they show it.
constexpr const char* UserText(const char* /*context*/, const char* text)
{
    return text;
}

// A message made from its text: "%1" to "%9" replaced by the arguments, each as the bytes it is
// (an argument's own "%2" stays as it is).
inline std::string FillIn(std::string_view text, const std::vector<std::string>& arguments)
{
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (text[i] == '%' && next >= '1' && next <= '9' && std::size_t(next - '1') < arguments.size()) {
            result += arguments[std::size_t(next - '1')];
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

// A failure that reaches the user: its what() is the English message text, without the closing
// full stop. A message made from text() ("%1" where the argument goes, marked with
// UserText("Exception", ...)) is shown in the user's language; one made whole is shown as it is.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    Exception(const char* text, std::vector<std::string> arguments)
        : std::runtime_error(FillIn(text, arguments)), m_text(text), m_arguments(std::move(arguments))
    {
    }
    Exception(const char* text, const std::string& argument) : Exception(text, std::vector<std::string>{argument}) {}
    const char* text() const noexcept { return m_text; }   // nullptr for a message made whole
    const std::vector<std::string>& arguments() const noexcept { return m_arguments; }

private:
    const char* m_text = nullptr;
    std::vector<std::string> m_arguments;
};

// A date that does not exist, or a text that is neither a colour name nor an integer.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// The system could not give the program something it cannot run without.
class EOutOfResources : public Exception {
public:
    using Exception::Exception;
};
