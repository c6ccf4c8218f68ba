#pragma once

// One session of the desktop portal on the session bus (sd-bus): a RemoteDesktop session with the
// monitor as its screen-cast source (frames and input), or a ScreenCast session alone (frames
// only, its permission kept with a restore token). The handshake runs without blocking: each call
// of pump() handles what the bus has brought, so the program's window stays alive while the user
// answers the portal's dialog.

#include "platform/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>

namespace spw {

enum class PortalState {
    Idle,    // nothing asked yet
    Asking,  // the handshake runs; the portal's dialog may be open
    Active,  // the stream's node and PipeWire's file descriptor are known
    Refused, // the user said no (or closed the dialog)
    Closed,  // the compositor or the user ended the session
    Failed,  // no portal, or it answered with an error
};

struct PortalStream {
    std::uint32_t node = 0;
    Point position;
    Size size;
};

class PortalSession {
public:
    // Whether the session bus has a desktop portal that offers a screen cast and, with input, a
    // remote desktop too (asked with a short timeout; the bus starts the portal when it must).
    static bool offered(bool input);
    // Connects to the session bus; null with the reason when there is none.
    static std::unique_ptr<PortalSession> connect(std::string& error);
    virtual ~PortalSession() = default;

    // Starts the handshake: with input, a RemoteDesktop session (pointer and keyboard); without,
    // a ScreenCast session alone that offers to remember the choice and, with a restore token
    // from an earlier run, comes back without asking.
    virtual void begin(bool input, const std::string& restoreToken) = 0;
    // Handles what the bus brought, without waiting.
    virtual void pump() = 0;
    virtual PortalState state() const = 0;
    // Why the session failed or ended, in plain words (empty while all is well).
    virtual const std::string& reason() const = 0;
    virtual bool hasInput() const = 0;
    virtual const PortalStream& stream() const = 0;
    // The restore token the portal gave at the start (empty when none).
    virtual const std::string& restoreToken() const = 0;
    // PipeWire's file descriptor for the stream, for the caller to own; -1 on failure.
    virtual int openPipeWireRemote() = 0;
    // Whether the cursor comes as metadata beside the frames (not drawn into them).
    virtual bool cursorAsMetadata() const = 0;

    // Input on the stream (Active sessions with input only); sent at once, without waiting.
    virtual void pointerMotion(double x, double y) = 0;
    virtual void pointerButton(int evdevButton, bool down) = 0;
    virtual void keysym(int keysym, bool down) = 0;

    // Ends the session (safe to call twice).
    virtual void close() = 0;
};

} // namespace spw
