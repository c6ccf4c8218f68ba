// locate: finds the game in a screenshot as the program finds it in a browser window.

#include "tools/inspect/Command.h"

#include "game/GameScreen.h"
#include "game/PlayStateMachine.h"
#include "tools/inspect/GamePicture.h"

#include <cstdio>

namespace spw::inspect {

namespace {

int runLocate(const std::vector<std::string>& words) {
    const Args args(words, {});
    args.allowOnly({"bitmaps"});
    if (args.positionalCount() != 1)
        throw UsageError("locate takes one screenshot");
    const Image picture = loadImage(args.positional(0));
    if (const auto folder = args.option("bitmaps"))
        registerBitmapFolder(*folder);

    // The player's rank picture file belongs to the program, not to a look at a screenshot.
    setRankImageFile("");
    const PictureDesktop scene(picture, args.positional(0));
    bool located = false;
    Point origin;
    {
        GameScreen screen;
        located = locateWithinOneCycle(screen);
        origin = screen.origin();
    }
    if (located)
        std::printf("screen %d origin %d %d\n", currentScreen(), origin.x, origin.y);
    else
        std::puts("not located");
    return 0;
}

const CommandRegistration locateCommand{
    {"locate", "SCREENSHOT [--bitmaps FOLDER]",
     "Finds the game in a screenshot as the program finds it in a browser window and "
     "prints\n\"screen S origin X Y\" or \"not located\". --bitmaps takes a template pack's "
     "pictures in\nplace of the compiled-in ones.\n",
     runLocate}};

} // namespace
} // namespace spw::inspect
