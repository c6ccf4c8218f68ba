#include "tools/soak/SimGame.h"

#include "tools/artgen/GameLayout.h"

namespace spw::soak {

namespace {
constexpr Pixel BrowserBar = makePixel(222, 225, 230);
} // namespace

SimGame::SimGame(SimDesktop& desktop, std::uint32_t seed, int coins, bool refillDue)
    : m_desktop(desktop), m_game(seed, coins, refillDue) {
    SimDesktop::WindowDescription description;
    description.title = "Demo Slots | loading - Chromium";
    description.className = "Chrome_WidgetWin_1";
    description.rect = {60, 40, 60 + art::PageWidth, 40 + PageOffset.y + art::PageHeight};
    m_window = m_desktop.addWindow(description);
    m_desktop.setForeground(m_window);
    draw();
}

void SimGame::reload(std::uint32_t seed, int coins, bool refillDue) {
    m_game.reload(seed, coins, refillDue);
    draw();
}

void SimGame::handleInput() {
    const Rect outer = m_desktop.windowRect(m_window);
    const auto toPage = [&](Point screen) {
        return Point{screen.x - outer.left - PageOffset.x, screen.y - outer.top - PageOffset.y};
    };
    // A point off the page (another window in front, the browser's bar) is over nothing.
    constexpr Point Nowhere{-1, -1};
    for (const SimDesktop::InputEvent& e : m_desktop.inputLog()) {
        if (e.kind != SimDesktop::InputEvent::Kind::Button &&
            e.kind != SimDesktop::InputEvent::Kind::Move)
            continue;
        const bool onPage = m_desktop.windowAtPoint(e.cursor) == m_window;
        const Point page = onPage ? toPage(e.cursor) : Nowhere;
        if (e.kind == SimDesktop::InputEvent::Kind::Move)
            m_dirty |= m_game.pointerMoved(page);
        else if (e.button == MouseButton::Left)
            m_dirty |= m_game.leftButton(page, e.down);
    }
    m_desktop.clearInputLog();
    const Rect now = m_desktop.windowRect(m_window);
    if (m_dirty || now.width() != m_drawnSize.width || now.height() != m_drawnSize.height)
        draw();
}

void SimGame::draw() {
    const Image page = m_game.picture();
    const Rect outer = m_desktop.windowRect(m_window);
    Image picture = Image::trueColour(outer.width(), outer.height(), BrowserBar);
    for (int y = 0; y < page.height() && y + PageOffset.y < picture.height(); ++y)
        for (int x = 0; x < page.width() && x + PageOffset.x < picture.width(); ++x)
            picture.row(y + PageOffset.y)[x + PageOffset.x] = page.row(y)[x];
    m_desktop.setPicture(m_window, std::move(picture));
    m_drawnSize = {outer.width(), outer.height()};
    m_dirty = false;
    m_desktop.setTitle(m_window, m_game.title() + " - Chromium");
}

} // namespace spw::soak
