#pragma once

// The desktop of a Wayland session, reached through the desktop portal: the frames of one shared
// monitor (ScreenCast over PipeWire) and, unless the program only watches, pointer and keyboard
// input on it (RemoteDesktop). There is no list of windows: the one candidate window is the shared
// monitor, and the game is searched for in it. Nothing can be brought to the front, moved or
// resized. This header includes no portal or PipeWire header.

#include "platform/Desktop.h"
#include "platform/portal/PortalSession.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace spw {

struct PortalOptions {
    // Clicks and keys through RemoteDesktop; off, a ScreenCast session alone (hints only).
    bool input = true;
    // Watching only: the file that keeps the portal's restore token, so that the user is asked
    // once (empty: nothing kept).
    std::string restoreTokenFile;
    // The cap on frames per second the compositor sends.
    int framesPerSecond = 5;
};

// The title and class the shared monitor answers as a window.
inline constexpr const char* SharedMonitorTitle = "Shared monitor (desktop portal)";
inline constexpr const char* SharedMonitorClass = "Wayland monitor";

class PortalDesktop : public Desktop {
public:
    // Whether the portal can be played through here: a Wayland session whose session bus has a
    // desktop portal with a screen cast and, with input, a remote desktop.
    static bool available(bool input = true);

    virtual PortalState sessionState() = 0;
    // What the status line should say about the portal: why there is no picture or no input
    // (waiting for the dialog, refused, ended), empty while all is well.
    virtual std::string statusNote() = 0;
    virtual bool watchOnly() const = 0;
    // Where on the shared monitor (right and bottom exclusive) a click may land: the located
    // game's rectangle, asked for at every press. Without a source, and while it answers an
    // empty rectangle, no click is sent.
    virtual void setClickGuard(std::function<Rect()> allowed) = 0;
    // The button presses the guard held back so far.
    virtual std::uint64_t withheldClicks() const = 0;
    // How many times the pointer was seen moved by someone else than the program (the user).
    virtual std::uint64_t userPointerMoves() = 0;
};

std::unique_ptr<PortalDesktop> openPortalDesktop(const PortalOptions& options, std::string& error);

class FrameStream;
// Opens the frames of a started session: FrameStream::open in the program, a stand-in in tests.
using FrameStreamOpener = std::function<std::unique_ptr<FrameStream>(
    int pipeWireFd, std::uint32_t node, int maxFramesPerSecond, std::string& error)>;
// The portal desktop on a session of the caller's, its frames through `openFrames`.
std::unique_ptr<PortalDesktop> makePortalDesktop(std::unique_ptr<PortalSession> session,
                                                 const PortalOptions& options,
                                                 FrameStreamOpener openFrames);

} // namespace spw
