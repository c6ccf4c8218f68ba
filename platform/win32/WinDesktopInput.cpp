#include "platform/win32/WinDesktop.h"

namespace spw::win32 {

namespace {

void sendInput(INPUT input) {
    SendInput(1, &input, sizeof(INPUT));
}

DWORD buttonFlag(MouseButton button, bool down) {
    switch (button) {
    case MouseButton::Left:
        return down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    case MouseButton::Right:
        return down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP;
    case MouseButton::Middle:
        return down ? MOUSEEVENTF_MIDDLEDOWN : MOUSEEVENTF_MIDDLEUP;
    }
    return 0;
}

WORD virtualKey(Key key) {
    switch (key) {
    case Key::Control:
        return VK_CONTROL;
    case Key::Digit0:
        return '0';
    case Key::Plus:
        return VK_OEM_PLUS;
    case Key::Minus:
        return VK_OEM_MINUS;
    }
    return 0;
}

int virtualButton(MouseButton button) {
    switch (button) {
    case MouseButton::Left:
        return VK_LBUTTON;
    case MouseButton::Right:
        return VK_RBUTTON;
    case MouseButton::Middle:
        return VK_MBUTTON;
    }
    return 0;
}

std::size_t slot(MouseButton button) {
    return static_cast<std::size_t>(button);
}

} // namespace

void WinDesktop::sendMouseMove(int normalisedX, int normalisedY) {
    // SendInput's absolute coordinates are the same 0..65535 range over the primary monitor.
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = normalisedX;
    input.mi.dy = normalisedY;
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    sendInput(input);
}

void WinDesktop::sendMouseButton(MouseButton button, bool down) {
    bool& held = m_buttonsDown[slot(button)];
    // The release of a press that was never made (the click guard refused it) is not sent either,
    // so no stray release reaches whatever is under the pointer now.
    if (!down && !held)
        return;
    // The events name the physical buttons: Windows swaps them itself for a left-handed user.
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = buttonFlag(button, down);
    sendInput(input);
    held = down;
    if (down)
        ++m_pressesSent;
}

void WinDesktop::sendKey(Key key, bool down) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey(key);
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(input.ki.wVk, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    sendInput(input);
    m_keysDown[static_cast<std::size_t>(key)] = down;
}

void WinDesktop::setCursorPos(Point screen) {
    SetCursorPos(screen.x, screen.y);
}

Point WinDesktop::cursorPos() {
    POINT at{};
    if (!GetCursorPos(&at))
        return {-1, -1};
    return {at.x, at.y};
}

bool WinDesktop::buttonsSwapped() {
    return GetSystemMetrics(SM_SWAPBUTTON) != 0;
}

bool WinDesktop::isButtonHeld(MouseButton button) {
    // GetAsyncKeyState reads the physical buttons, whatever the swap setting.
    return (GetAsyncKeyState(virtualButton(button)) & 0x8000) != 0;
}

void WinDesktop::releaseHeldInput() {
    for (MouseButton button : {MouseButton::Left, MouseButton::Right, MouseButton::Middle})
        if (m_buttonsDown[slot(button)])
            sendMouseButton(button, false);
    for (Key key : {Key::Plus, Key::Minus, Key::Digit0, Key::Control})
        if (m_keysDown[static_cast<std::size_t>(key)])
            sendKey(key, false);
}

} // namespace spw::win32
