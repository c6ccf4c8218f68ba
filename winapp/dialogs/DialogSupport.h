#pragma once

// What the dialogs share among themselves: control texts in UTF-8, the list of open dialogs that
// closeOpenDialogs ends, and the replaceable system calls.

#include <windows.h>

#include <string>

namespace spw::dialogs {

std::string controlText(HWND dialog, int id);
void setControlText(HWND dialog, int id, const std::string& text);

// A dialog registers itself, under its template's id, while it is open (WM_INITDIALOG to
// WM_DESTROY).
void registerOpenDialog(HWND dialog, int templateId);
void unregisterOpenDialog(HWND dialog);
// Brings the open dialog of that template to the front; false when none is open. The options
// dialog and the About box are opened once at a time: a second options dialog over the first
// would save over its choices.
bool bringOpenDialogForward(int templateId);

// The sound file chooser, the pack folder chooser and the sound player as the dialogs call them:
// the test's replacement when one is set, otherwise the system's.
std::string chosenSoundFile(HWND owner);
std::string chosenPackFolder(HWND owner, const std::string& current);
void playDialogSound(const std::string& path);

} // namespace spw::dialogs
