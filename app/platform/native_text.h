#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace orlivo {

// File paths travel through the application as UTF-8 text; these are its crossings to the
// operating system's own form. On Windows a path is UTF-16, and a narrow string handed to the
// C or C++ library would be read in the ANSI code page, which holds few of the names users give
// their presets; elsewhere the bytes pass unchanged. On Windows, malformed UTF-8 and lone
// surrogates become U+FFFD rather than an exception.
std::filesystem::path pathFromUtf8(std::string_view utf8);
std::string utf8FromPath(const std::filesystem::path& path);

#ifdef _WIN32
// UTF-16 text of the Windows API and UTF-8, both ways, with the same replacement rule; a strict
// conversion from UTF-16 gives an empty string instead of a replaced character.
std::wstring wideFromUtf8(std::string_view utf8);
std::string utf8FromWide(std::wstring_view wide, bool strict = false);
#endif

}  // namespace orlivo
