#pragma once

#include <string>
#include <string_view>

// The X display a $DISPLAY value names, written one way: ":N" for the local server N (reached by
// its socket), "HOST:N" for a server reached over TCP. The screen number is dropped, since every
// screen belongs to the one server, and so is the protocol. A local name is "" or "unix" before
// the colon; every other host, "localhost" among them, stays: a display reached over TCP may be
// another machine's, as ssh forwards one to "localhost:10", which is not the local server :10.
// A value that is no display name comes back as it is.
std::string CanonicalXDisplay(std::string_view display);
