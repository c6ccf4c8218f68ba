#pragma once

// What the dialogs share among themselves: control texts in UTF-8, the list of open dialogs that
// closeOpenDialogs ends, and the replaceable system calls.

#include <windows.h>

#include <string>

namespace spw::dialogs {

std::string controlText(HWND dialog, int id);
void setControlText(HWND dialog, int id, const std::string& text);

// A dialog registers itself while it is open (WM_INITDIALOG to WM_DESTROY).
void registerOpenDialog(HWND dialog);
void unregisterOpenDialog(HWND dialog);

// The sound file chooser, the pack folder chooser and the sound player as the dialogs call them:
// the test's replacement when one is set, otherwise the system's.
std::string chosenSoundFile(HWND owner);
std::string chosenPackFolder(HWND owner, const std::string& current);
void playDialogSound(const std::string& path);

} // namespace spw::dialogs
