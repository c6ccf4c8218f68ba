// locate: finds the game in a screenshot as the program finds it in a browser window.

#include "tools/inspect/Command.h"

#include "locate/GameScreen.h"
#include "locate/WindowDiscovery.h"
#include "platform/sim/SimDesktop.h"
#include "resources/ResourceStore.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

namespace spw::inspect {

namespace {

// Windows must be larger than this to be taken for the game.
constexpr int SmallestGameWidth = 451;
constexpr int SmallestGameHeight = 401;

// Every <id>.bmp or <id>.png in the folder answers for that bitmap id in place of the built-in one.
void registerBitmaps(const std::string& folder) {
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error)
        throw InputError(folder + ": cannot read the folder (" + error.message() + ")");
    for (const auto& entry : entries) {
        const std::filesystem::path& path = entry.path();
        const std::string stem = path.stem().string();
        const std::string extension = path.extension().string();
        if ((extension != ".bmp" && extension != ".png") || stem.empty() || stem.size() > 9 ||
            !std::all_of(stem.begin(), stem.end(),
                         [](unsigned char c) { return std::isdigit(c) != 0; }))
            continue;
        ResourceStore::registerBitmap(std::stoi(stem), loadImage(path.string()));
    }
}

int runLocate(const std::vector<std::string>& words) {
    const Args args(words, {});
    args.allowOnly({"bitmaps"});
    if (args.positionalCount() != 1)
        throw UsageError("locate takes one screenshot");
    const Image picture = loadImage(args.positional(0));
    if (const auto folder = args.option("bitmaps"))
        registerBitmaps(*folder);

    // The picture is the one browser window of a desktop of its size. A picture smaller than the
    // smallest game window is shown in a window of that size, the rest of it plain grey.
    const Size size{std::max(picture.width(), SmallestGameWidth),
                    std::max(picture.height(), SmallestGameHeight)};
    SimDesktop sim(size);
    SimDesktop::WindowSpec window;
    window.title = args.positional(0);
    window.className = "spinwright-inspect";
    window.rect = {0, 0, size.width, size.height};
    window.picture = picture.toTrueColour();
    sim.setForeground(sim.addWindow(window));
    setDesktop(&sim);

    bool located = false;
    Point origin;
    {
        GameScreen screen;
        // One unlocked cycle: each call searches the next of the six areas.
        for (int call = 0; call < 6 && !located; ++call)
            located = screen.Locate();
        origin = screen.origin();
    }
    setDesktop(nullptr);
    if (located)
        std::printf("screen %d origin %d %d\n", currentScreen(), origin.x, origin.y);
    else
        std::puts("not located");
    return 0;
}

const CommandRegistration locateCommand{{"locate", "SCREENSHOT [--bitmaps FOLDER]", runLocate}};

} // namespace
} // namespace spw::inspect
