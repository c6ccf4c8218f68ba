// spinwright-liveplay: the program's core playing a live game on the real Windows desktop, without
// the program's window: the game screen, the move engine and the automatic-play tick, on two timers
// kept here as the main window keeps its own, through the Win32 desktop and the click guard. It
// waits for a game window to be located, switches automatic play on, plays for the given time and
// prints what it did:
//
//   located in N ms after K grab(s)
//   played S s: ticks T, presses sent P, refused by the guard R
//   game title: ...
//
//   spinwright-liveplay [--seconds S] [--play-speed 1..10] [--find-seconds S]
//
// Exit status: 0 when the game was located, automatic play ran to the end of the time, clicks were
// sent and the guard refused none; 1 when not; 2 for bad arguments.

#include "game/AutoPlayTick.h"
#include "game/GameScreen.h"
#include "game/RankPicture.h"
#include "game/ScreenAndEngine.h"
#include "game/TimedAutoPlayHost.h"
#include "platform/win32/Win32Desktop.h"
#include "play/Engine.h"
#include "play/Modes.h"
#include "settings/Settings.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace spw;

struct Options {
    unsigned seconds = 60;
    int playSpeed = 1;
    unsigned findSeconds = 20;
};

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        char* end = nullptr;
        const long number = std::strtol(argv[i + 1], &end, 10);
        if (end == argv[i + 1] || *end != '\0' || number < 0 || number > 86400)
            return false;
        if (name == "--seconds" && number > 0)
            o.seconds = static_cast<unsigned>(number);
        else if (name == "--play-speed" && number >= 1 && number <= 10)
            o.playSpeed = static_cast<int>(number);
        else if (name == "--find-seconds" && number > 0)
            o.findSeconds = static_cast<unsigned>(number);
        else
            return false;
    }
    return argc % 2 == 1;
}

// The automatic-play tick's owner on the real clock: it sleeps until the next timer is due and
// handles this thread's messages, as a window's timers would.
class LiveHost : public TimedAutoPlayHost {
public:
    LiveHost(Desktop& desktop, GameScreen& screen)
        : TimedAutoPlayHost(desktop, screen), m_desktop(desktop) {}

protected:
    void waitUntil(std::uint32_t due) override {
        const auto wait = static_cast<std::int32_t>(due - m_desktop.tickCount());
        if (wait > 0)
            m_desktop.sleep(static_cast<std::uint32_t>(wait));
        m_desktop.pumpMessages();
    }

private:
    Desktop& m_desktop;
};

int play(const Options& o, Win32Desktop& d) {
    Engine engine;
    GameScreen screen;
    ScreenAndEngine core(screen, engine);
    LiveHost host(d, screen);
    AutoPlayTick tick(core, host);
    std::uint64_t ticks = 0;
    host.onActions = [&ticks](const std::string&) { ++ticks; };

    const std::uint32_t start = d.tickCount();
    int grabs = 0;
    bool located = false;
    while (!located && d.tickCount() - start < o.findSeconds * 1000u) {
        ++grabs;
        located = screen.Locate();
        if (!located)
            d.sleep(100);
    }
    if (!located) {
        std::printf("no game located in %u s (%d grabs)\n", o.findSeconds, grabs);
        return 1;
    }
    std::printf("located in %u ms after %d grab(s)\n", d.tickCount() - start, grabs);
    std::fflush(stdout);

    host.toggleAutoPlay();
    const std::uint32_t playStart = d.tickCount();
    while (host.autoPlayOn() && d.tickCount() - playStart < o.seconds * 1000u)
        if (!host.runNextTimer(tick))
            break;
    const bool playedToTheEnd = host.autoPlayOn();
    if (playedToTheEnd)
        host.toggleAutoPlay();
    // The engine's worker may still be thinking about a last move; nothing clicks it any more.
    while (engineBusy())
        d.sleep(10);
    d.releaseHeldInput();
    const WindowId game = screen.window();
    std::printf("played %.1f s: ticks %llu, presses sent %llu, refused by the guard %llu\n",
                (d.tickCount() - playStart) / 1000.0, static_cast<unsigned long long>(ticks),
                static_cast<unsigned long long>(d.pressesSent()),
                static_cast<unsigned long long>(d.refusedClicks()));
    std::printf("game title: %s\n", d.windowTitle(game).c_str());
    if (!playedToTheEnd)
        std::printf("FAILED: automatic play ended before the time was up\n");
    return playedToTheEnd && d.pressesSent() > 0 && d.refusedClicks() == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: spinwright-liveplay [--seconds S] [--play-speed 1..10] "
                             "[--find-seconds S]\n");
        return 2;
    }
    std::unique_ptr<Win32Desktop> d = openWin32Desktop({.messageBoxes = false});
    setDesktop(d.get());
    // The rank picture stays in memory: a test run must not write into the user's folders.
    setRankImageFile("");
    settings() = defaultSettings();
    settings().playSpeed = o.playSpeed;
    settings().playTime = 6;
    settings().alwaysPlayAgain = true;
    const int status = play(o, *d);
    setAutoPlayOn(false);
    setDesktop(nullptr);
    return status;
}
