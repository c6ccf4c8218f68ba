#pragma once

// A main window on the simulated desktop with a scripted game, its timers on the desktop's manual
// clock, and its settings file in a folder of its own.

#include "app/CBaseTemplateDlg.h"
#include "app/Sound.h"
#include "locate/WindowDiscovery.h"
#include "platform/sim/SimDesktop.h"
#include "settings/Settings.h"
#include "tests/app/FakeGame.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace spw::test {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        setDesktop(&sim);
        settings() = defaultSettings();
        // The status texts of an X11 session, whatever session the tests run in; a test of the
        // Wayland session's texts sets these itself.
        session.set("WAYLAND_DISPLAY", nullptr);
        session.set("XDG_SESSION_TYPE", nullptr);
        setSoundPlayer([this](const std::string& path) { soundsPlayed.push_back(path); });
    }
    void TearDown() override {
        window.reset();
        setSoundPlayer({});
        setMainWindowHandle(0);
        setDesktop(nullptr);
    }

    std::string settingsPath() const { return folder.file("Corvell.ini"); }

    // Makes and initialises the window; `dpi` feeds the high-resolution sizing rule.
    CBaseTemplateDlg& open(int dpi = 96) {
        auto owned = std::make_unique<FakeGame>();
        game = owned.get();
        MainWindowOptions options;
        options.settingsPath = settingsPath();
        options.dpi = dpi;
        options.useTray = false;
        window = std::make_unique<CBaseTemplateDlg>(std::move(owned), nullptr, options);
        window->timers().setClocked(true);
        window->OnInitDialog();
        return *window;
    }

    // Moves the clock on by `ms`, firing every timer as its tick comes, in order.
    void runFor(std::uint32_t ms) {
        const std::uint32_t end = sim.tickCount() + ms;
        for (;;) {
            const auto due = window->timers().nextDue();
            if (!due || static_cast<std::int32_t>(due->tick - end) > 0)
                break;
            sim.setTick(due->tick);
            window->timers().fire(due->id);
        }
        sim.setTick(end);
    }

    std::string status() const { return window->slotText(0).toStdString(); }

    SimDesktop sim;
    ScopedEnvironment session;
    ScratchFolder folder;
    FakeGame* game = nullptr;
    std::unique_ptr<CBaseTemplateDlg> window;
    std::vector<std::string> soundsPlayed;
};

} // namespace spw::test
