#pragma once

#include <QString>

#include <functional>

namespace spw {

// Opens a web address (or a file: URL) in the desktop's default browser through Qt, never through
// a shell. An address that cannot be opened fails silently.
void openAddress(const QString& address);

// Replaces what openAddress does (tests record the addresses); an empty function puts the
// desktop's opener back.
void setAddressOpener(std::function<void(const QString& address)> opener);

} // namespace spw
