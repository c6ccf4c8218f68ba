#pragma once

// A simulated desktop with one browser window and anchor bitmaps of the real sizes, registered
// under the anchor ids, for the location tests.

#include "game/DiagnosisWorker.h"
#include "game/GameScreen.h"
#include "locate/AnchorSearch.h"
#include "locate/WindowDiscovery.h"
#include "platform/sim/SimDesktop.h"
#include "resources/ResourceStore.h"
#include "tests/support/Pictures.h"
#include "vision/Capture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace spw::test {

// The anchor and home-icon sizes the game's bitmaps have.
inline const std::map<int, Size>& anchorSizes() {
    static const std::map<int, Size> sizes = {
        {998, {7, 23}},  {997, {6, 25}},  {996, {7, 25}},  {994, {23, 23}},
        {220, {19, 19}}, {217, {19, 19}}, {209, {15, 15}}, {184, {15, 15}},
        {182, {13, 13}}, {157, {19, 19}}, {210, {21, 21}}, {171, {19, 19}},
        {205, {19, 19}}, {173, {12, 27}}, {174, {12, 27}}, {988, {23, 23}},
    };
    return sizes;
}

// Every channel moved by `amount` towards the middle of its range, so each differs by exactly that.
inline Image shifted(const Image& picture, int amount) {
    Image out = picture;
    const auto move = [amount](int v) { return v < 128 ? v + amount : v - amount; };
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const Pixel p = out.pixel(x, y);
            out.setPixel(x, y,
                         makePixel(move(pixelRed(p)), move(pixelGreen(p)), move(pixelBlue(p))));
        }
    return out;
}

inline void fill(Image& picture, const Rect& inclusive, Pixel colour) {
    for (int y = inclusive.top; y <= inclusive.bottom; ++y)
        for (int x = inclusive.left; x <= inclusive.right; ++x)
            if (picture.contains(x, y))
                picture.setPixel(x, y, colour);
}

class LocateTest : public ::testing::Test {
protected:
    static constexpr Pixel PageGrey = makePixel(128, 128, 128);

    void SetUp() override {
        setDesktop(&sim);
        // The diagnosis runs at once, on this thread, so that its note follows the call that
        // started it (tests/game/DiagnosisHandOffTest.cpp holds a real worker).
        setDiagnosisLauncher([](const std::function<void()>& body) {
            body();
            return true;
        });
        freshStart();
        for (const auto& [id, size] : anchorSizes())
            ResourceStore::registerBitmap(id, bitmap(id));
        browser = addBrowser({100, 100, 1100, 900}, "Chrome_WidgetWin_1");
    }
    void TearDown() override {
        screen.reset();
        forgetLocation();
        setDiagnosisLauncher({});
        ResourceStore::clearRegistered();
        setDesktop(nullptr);
    }

    static void forgetLocation() {
        resetLocationState();
        resetGameWindow();
        setMainWindowHandle(0);
        setMatchTolerance(0);
    }
    // Forgets everything location and discovery hold, and makes a new GameScreen.
    void freshStart() {
        screen.reset();
        forgetLocation();
        screen = std::make_unique<GameScreen>();
    }

    // The registered picture of a bitmap id: noise of its size.
    static Image bitmap(int id) {
        const Size s = anchorSizes().at(id);
        return noise(s.width, s.height, static_cast<std::uint32_t>(id));
    }

    WindowId addBrowser(Rect rect, const std::string& className) {
        SimDesktop::WindowDescription description;
        description.title = "Game portal";
        description.className = className;
        description.rect = rect;
        description.picture = blankPage(rect.width(), rect.height());
        return sim.addWindow(description);
    }

    static Image blankPage(int width, int height) {
        return Image::trueColour(width, height, PageGrey);
    }

    // Puts bitmap `id` into the browser's picture with its centre at (cx, cy), window coordinates.
    void putAt(int id, Point centre, int shift = 0, WindowId window = 0) {
        Image& picture = sim.description(window ? window : browser).picture;
        const Image b = shift ? shifted(bitmap(id), shift) : bitmap(id);
        paste(picture, b, centre.x - b.width() / 2, centre.y - b.height() / 2);
    }

    // Calls Locate until it answers true, at most `calls` times; answers the call that did
    // (1-based) or 0.
    int locateWithin(int calls) {
        for (int i = 1; i <= calls; ++i)
            if (screen->Locate())
                return i;
        return 0;
    }

    SimDesktop sim{{1920, 1080}};
    std::unique_ptr<GameScreen> screen;
    WindowId browser = 0;
};

} // namespace spw::test
