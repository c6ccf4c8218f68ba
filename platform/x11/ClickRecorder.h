#pragma once

// Every mouse button press and release an X server sees, whoever made it (a person, XTest, a
// program under test), with the top-level window it landed on. For tools and tests that watch a
// program click: the recorder never sends anything and needs nothing from the program it watches.
// This header includes no X11 header.

#include "platform/Desktop.h"
#include "platform/Geometry.h"

#include <memory>
#include <string>
#include <vector>

namespace spw {

struct RecordedClick {
    bool press = true;            // ButtonPress, else ButtonRelease
    int button = 0;               // the physical button (1 left, 2 middle, 3 right, 4/5 wheel)
    Point root;                   // where on the screen
    unsigned long serverTime = 0; // the server's timestamp of the event, in milliseconds
    // The top-level client window under the point just after the event (a window manager's frame
    // is looked through to the window it holds), 0 when only the root was there, with its inside
    // in screen coordinates (right and bottom exclusive) and its title.
    WindowId window = 0;
    Rect windowRect;
    std::string windowTitle;
};

class ClickRecorder {
public:
    // Starts recording on the display (the DISPLAY variable when null). Null, with the reason in
    // `error`, when there is no server or it lacks the RECORD extension.
    static std::unique_ptr<ClickRecorder> start(const char* display, std::string& error);
    // Stops recording.
    virtual ~ClickRecorder() = default;

    // The clicks recorded so far, oldest first.
    virtual std::vector<RecordedClick> clicks() const = 0;
    // How many there are, without copying them.
    virtual std::size_t count() const = 0;
    // A top-level window's inside in screen coordinates, measured as for a click's window; an
    // empty rectangle when the window is gone.
    virtual Rect insideRect(WindowId window) const = 0;

protected:
    ClickRecorder() = default;
};

// Whether the click landed inside the rectangle (screen coordinates, right and bottom exclusive)
// of the given window; window 0 takes the rectangle alone.
bool clickLandedIn(const RecordedClick& click, WindowId window, const Rect& rect);

} // namespace spw
