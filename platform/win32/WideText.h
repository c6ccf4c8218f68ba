#pragma once

// UTF-8 (the program's texts) to UTF-16 (the Win32 calls) and back.

#include <string>

namespace spw::win32 {

std::wstring widen(const std::string& utf8);
std::string narrow(const wchar_t* utf16, int length);

} // namespace spw::win32
