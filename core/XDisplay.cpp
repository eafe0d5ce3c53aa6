#include "core/XDisplay.h"

#include <algorithm>

namespace {
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
}

// The form is [PROTOCOL/][HOST]:NUMBER[.SCREEN], as Xlib and xcb read it.
std::string CanonicalXDisplay(std::string_view display)
{
    const std::size_t colon = display.rfind(':');
    if (colon == std::string_view::npos)
        return std::string(display);
    std::string_view number = display.substr(colon + 1);
    number = number.substr(0, std::min(number.find('.'), number.size()));
    const std::string_view screen = display.substr(colon + 1 + number.size());
    const auto digits = [](std::string_view part) { return std::all_of(part.begin(), part.end(), isDigit); };
    if (number.empty() || !digits(number) || (!screen.empty() && (screen.size() < 2 || !digits(screen.substr(1)))))
        return std::string(display);
    std::string_view host = display.substr(0, colon);
    std::string_view protocol;
    // A socket path in place of the host is no protocol.
    if (const std::size_t slash = host.find('/'); slash != std::string_view::npos && host.front() != '/') {
        protocol = host.substr(0, slash);
        host = host.substr(slash + 1);
    }
    if (protocol == "unix" || host == "unix")
        host = {};
    else if (!protocol.empty() && host.empty())
        host = "localhost";   // TCP with no host is TCP to this machine
    return std::string(host) + ':' + std::string(number);
}
