#pragma once

// UTF-8 as the program keeps every text and path, UTF-16 as the Windows calls take them. Only the
// platform layer's Windows files include this.

#include <string>
#include <string_view>

namespace spw {

// The UTF-16 form of UTF-8 text; invalid bytes become U+FFFD.
std::wstring toUtf16(std::string_view text);
// The UTF-8 form of UTF-16 text; unpaired surrogates become U+FFFD.
std::string toUtf8(std::wstring_view text);

// The message of a Windows error code, as one line without the trailing full stop.
std::string windowsErrorText(unsigned long code);

} // namespace spw
