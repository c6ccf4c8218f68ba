#pragma once

// The dialogs of the Windows window: the options dialog, the About box, message boxes and the two
// choosers (a sound file, a template pack's folder). Texts and paths are UTF-8 here and UTF-16 at
// the Windows calls. User-interface thread only.

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

namespace spw {

// The "Program options" dialog, modal over `owner`, showing the settings in memory (settings()).
// OK writes them to the settings file (`settingsPath`, empty for settingsFilePath()) and makes the
// engine analyse afresh; the answer is true then, and the caller reloads the settings
// (loadSettings) and applies "Always on top". Cancel, Escape and the close box change nothing, in
// memory or in the file, and answer false. A save that fails tells the user why, over the dialog,
// and keeps the dialog open with every choice in it. While the dialog is open already (opened again
// from the tray), that one comes to the front and the answer is false at once.
bool runOptionsDialog(HWND owner, const std::string& settingsPath = {});

// The About box, modal over `owner`: the program's name and version, the copyright, the two links
// (opened in the default browser) and the notices. OK, Escape or the close box end it. While it is
// open already, it comes to the front instead.
void runAboutBox(HWND owner);

enum class MessageKind { Information, Warning, Error };

// A message box with an OK button, modal over `owner` (null: a window of its own), with the icon of
// its kind. It stays in front of a topmost owner.
void showMessage(HWND owner, MessageKind kind, const std::string& title, const std::string& text);

// Opens a web address (or a file) in the default browser through the shell's "open" verb, and
// returns at once. When the shell cannot open it, a message over `owner` says so and shows the
// address.
void openAddress(HWND owner, const std::string& address);

// The system's file-open dialog for the start-up sound: a ".wav" file, starting at "*.wav". The
// full path chosen, or nothing when the user cancelled.
std::optional<std::string> chooseSoundFile(HWND owner);

// The system's folder chooser for a template pack, starting at `current` when it names a folder.
// The folder chosen, or nothing when the user cancelled.
std::optional<std::string> choosePackFolder(HWND owner, const std::string& current);

// Ends the options dialog and the About box with Cancel where one is open (the program is asked to
// end: the session ends, or the console is closed). A message box over them closes with them.
void closeOpenDialogs();

// --- for tests -----------------------------------------------------------------------------------
// Each replaces what the dialogs call; an empty function puts the system's own back.

// The browse buttons' choosers (answer nothing for a cancelled chooser).
void setSoundFileChooser(std::function<std::optional<std::string>(HWND owner)> chooser);
void setPackFolderChooser(
    std::function<std::optional<std::string>(HWND owner, const std::string& current)> chooser);
// What the About box's links and openAddress open.
void setAddressOpener(std::function<void(const std::string& address)> opener);
// What the options dialog's play button plays (the resolved path of the sound file).
void setDialogSoundPlayer(std::function<void(const std::string& path)> player);

} // namespace spw
