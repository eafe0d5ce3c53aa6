#pragma once

#include <string>
#include <string_view>

// The editor's text files: CR LF, a lone CR and a lone LF each end a line when loading;
// a save writes CR LF between lines and nothing else.
std::string LineEndsToLf(std::string_view bytes);
std::string LfToCrLf(std::string_view text);

// The part of a name after its last '/'.
std::string BareFileName(std::string_view name);
// From the end, the first '.' or '/': a dot is replaced with ext, otherwise ext is appended.
std::string ChangeFileExt(std::string_view name, std::string_view ext);

