#include "play/MouseInput.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace spw {

namespace {

struct InputState {
    // The generator's state; 1 until the first seed, like the C library's.
    std::uint32_t randomState = 1;
    // Toggled by every RandomBelow call, so two calls in the same second answer r and its mirror.
    bool randomMirror = false;
};
InputState g_input;

constexpr int RandomBelowLimit = 30000;

// Sleeps of a negative length would turn into a wait of nearly 50 days once made unsigned.
std::uint32_t milliseconds(int ms) {
    return static_cast<std::uint32_t>(std::max(ms, 0));
}

int normalise(int pixel, int extent) {
    if (extent < 2)
        return 0;
    const double scaled = (65535.0 / (extent - 1)) * pixel;
    // The pointer cannot leave the screen, so points beyond it go to its edge.
    return static_cast<int>(std::clamp(scaled, 0.0, 65535.0));
}

// The physical button of the codes 0, 1 and 2, once the swap rule has been applied.
bool physicalButton(int buttonCode, MouseButton& out) {
    switch (buttonCode) {
    case 0:
        out = MouseButton::Left;
        return true;
    case 1:
        out = MouseButton::Right;
        return true;
    case 2:
        out = MouseButton::Middle;
        return true;
    default:
        return false;
    }
}

// r mod extent for the click offset; a rectangle without width or height is clicked at its edge.
int offsetWithin(int r, int extent) {
    return extent > 0 ? r % extent : 0;
}

} // namespace

void seedRandom(std::uint32_t seed) {
    g_input.randomState = seed;
}

int nextRandom() {
    g_input.randomState = g_input.randomState * 1103515245u + 12345u;
    return static_cast<int>((g_input.randomState >> 16) & 0x7FFFu);
}

bool ClickInRect(WindowId window, const Rect& rect, int buttonCode, bool restoreCursor,
                 int delayAfterMs, int delayBeforeMs) {
    Desktop& d = desktop();
    // With swapped buttons the left one is the secondary, so code 0 must press the right one to
    // stay a primary click.
    if (buttonCode != 2 && d.buttonsSwapped()) {
        if (buttonCode == 0)
            buttonCode = 1;
        else if (buttonCode == 1)
            buttonCode = 0;
    }
    const int r1 = nextRandom();
    const int r2 = nextRandom();
    const Point p{rect.left + offsetWithin(r1, rect.right - rect.left),
                  rect.top + offsetWithin(r2, rect.bottom - rect.top)};

    MouseButton button = MouseButton::Left;
    if (!d.isWindow(window) || !physicalButton(buttonCode, button))
        return false;

    const Point saved = restoreCursor ? d.cursorPos() : Point{};
    const Point target = WindowToScreen(window, p);
    MoveMouseTo(target.x, target.y);
    d.sleep(milliseconds(delayBeforeMs));
    // The guard sends the press only where it lands on what the user sees of the game's window;
    // a refused click is not played (and the pointer still goes back).
    const bool pressed = d.pressButtonOn(window, button);
    if (pressed) {
        d.sleep(8u + static_cast<std::uint32_t>(nextRandom() % 8));
        d.sendMouseButton(button, false);
    }
    if (restoreCursor) {
        d.sleep(milliseconds(delayAfterMs));
        MoveMouseTo(saved.x, saved.y);
    }
    return pressed;
}

void MoveMouseTo(int screenX, int screenY) {
    const Size screen = desktop().screenSize();
    desktop().sendMouseMove(normalise(screenX, screen.width), normalise(screenY, screen.height));
}

Point WindowToScreen(WindowId window, Point point) {
    const Rect outer = desktop().windowRect(window);
    return {point.x + outer.left, point.y + outer.top};
}

void PumpMessages() {
    desktop().pumpMessages();
}

void WaitPumping(int ms) {
    Desktop& d = desktop();
    const std::uint32_t wait = milliseconds(ms);
    const std::uint32_t start = d.tickCount();
    while (d.tickCount() - start < wait) {
        PumpMessages();
        d.sleep(1);
    }
}

bool IsPrimaryButtonDown() {
    Desktop& d = desktop();
    return d.isButtonHeld(d.buttonsSwapped() ? MouseButton::Right : MouseButton::Left);
}

bool PointInWindow(WindowId window, int x, int y) {
    // A window that is gone holds no point, not even its former corner.
    if (!desktop().isWindow(window))
        return false;
    const Rect outer = desktop().windowRect(window);
    return Rect{0, 0, outer.width(), outer.height()}.containsInclusive({x, y});
}

bool PointsEqual(Point a, Point b) {
    return a.x == b.x && a.y == b.y;
}

float PointDistance(Point a, Point b) {
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

int RandomBelow(int n) {
    if (n < 1 || n > RandomBelowLimit) {
        desktop().messageBox("invalid random input", "bad random");
        // No number lies below 0 or 1; above the limit the answer keeps to the limit's range.
        n = std::clamp(n, 1, RandomBelowLimit);
    }
    seedRandom(static_cast<std::uint32_t>(desktop().calendarTime()));
    const int r = nextRandom() % n;
    const int answer = g_input.randomMirror ? n - 1 - r : r;
    g_input.randomMirror = !g_input.randomMirror;
    return answer;
}

Point RectCentre(const Rect& rect) {
    return rect.centre();
}

} // namespace spw
