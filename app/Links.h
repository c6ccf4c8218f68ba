#pragma once

#include <QString>

#include <functional>

namespace spw {

// Opens a web address (or a file: URL) in the desktop's default browser with the desktop's opener
// (xdg-open), never through a shell, and returns at once. When no browser starts (no opener, or
// it finds no program for the address), a message says so and shows the address, without holding
// the window.
void openAddress(const QString& address);

// Replaces what openAddress does (tests record the addresses); an empty function puts the
// desktop's opener back.
void setAddressOpener(std::function<void(const QString& address)> opener);

} // namespace spw
