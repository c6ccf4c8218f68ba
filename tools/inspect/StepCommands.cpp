// step: one location and one step of the play state machine on a screenshot, as the program makes
// them in a browser window; settings: what the program makes of a settings file.

#include "tools/inspect/Command.h"

#include "game/GameScreen.h"
#include "game/GameScreenDetectors.h"
#include "game/PlayStateMachine.h"
#include "play/Engine.h"
#include "settings/Config.h"
#include "settings/Settings.h"
#include "tools/inspect/GamePicture.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace spw::inspect {

namespace {

// The annotation's colours: a spot searched in vain, a spot whose template was found, the
// rectangle a detector moved the spot onto, points found, the game origin.
constexpr Pixel SearchedColour = makePixel(255, 255, 0);
constexpr Pixel FoundColour = makePixel(0, 255, 0);
constexpr Pixel MovedColour = makePixel(0, 255, 255);
constexpr Pixel PointColour = makePixel(255, 0, 0);
constexpr Pixel TargetColour = makePixel(255, 0, 255);
constexpr Pixel OriginColour = makePixel(255, 255, 255);

void plot(Image& image, int x, int y, Pixel colour) {
    if (image.contains(x, y))
        image.setPixel(x, y, colour);
}

void outline(Image& image, const Rect& r, Pixel colour) {
    for (int x = r.left; x <= r.right; ++x) {
        plot(image, x, r.top, colour);
        plot(image, x, r.bottom, colour);
    }
    for (int y = r.top; y <= r.bottom; ++y) {
        plot(image, r.left, y, colour);
        plot(image, r.right, y, colour);
    }
}

void cross(Image& image, Point p, Pixel colour) {
    for (int d = -4; d <= 4; ++d) {
        plot(image, p.x + d, p.y, colour);
        plot(image, p.x, p.y + d, colour);
    }
}

Image annotated(const Image& picture, Point origin, bool located) {
    Image out = picture.toTrueColour();
    if (!located)
        return out;
    for (const SpotExamination& e : examinedSpots()) {
        outline(out, e.searched, e.found ? FoundColour : SearchedColour);
        if (e.found) {
            if (e.spotAfter != e.searched)
                outline(out, e.spotAfter, MovedColour);
            cross(out, e.foundAt, PointColour);
        }
    }
    for (const auto* list : {&targetList1(), &targetList2(), &targetList3(), &pickPoints()})
        for (const Point& p : *list)
            cross(out, p, TargetColour);
    cross(out, origin, OriginColour);
    return out;
}

void printPoints(const char* name, const std::vector<Point>& points) {
    if (points.empty())
        return;
    std::printf("%s", name);
    for (const Point& p : points)
        std::printf(" %d,%d", p.x, p.y);
    std::printf("\n");
}

int runStep(const std::vector<std::string>& words) {
    const Args args(words, {});
    args.allowOnly({"settings", "annotate", "bitmaps"});
    if (args.positionalCount() != 1)
        throw UsageError("step takes one screenshot");
    if (const auto out = args.option("annotate"))
        checkPictureOutput(*out);
    const Image picture = loadImage(args.positional(0));
    if (const auto folder = args.option("bitmaps"))
        registerBitmapFolder(*folder);
    if (const auto file = args.option("settings")) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(*file, error))
            throw InputError(*file + ": no such settings file");
        loadSettings(CConfig(*file));
    } else {
        loadSettings();
    }

    // The player's rank picture file belongs to the program, not to a look at a screenshot.
    setRankImageFile("");
    const PictureDesktop scene(picture, args.positional(0));
    bool located = false;
    Point origin;
    {
        GameScreen screen;
        std::string actions;
        if (locateWithinOneCycle(screen)) {
            actions = screen.Step();
            located = currentScreen() != 0;
        }
        origin = screen.origin();
        if (located) {
            std::printf("screen %d\norigin %d %d\nactions %s\n", currentScreen(), origin.x,
                        origin.y, actions.c_str());
            const Rect bet = BetArea.translated(origin);
            std::printf("bet %d\ncoins %d\ntokens %d\n", screen.ReadBet(bet), screen.ReadCoins(),
                        screen.ReadTokens());
            printPoints("targets1", targetList1());
            printPoints("targets2", targetList2());
            printPoints("targets3", targetList3());
        } else {
            std::puts("not located");
        }
    }
    if (const auto out = args.option("annotate"))
        savePicture(annotated(picture, origin, located), *out);
    return 0;
}

int runSettings(const std::vector<std::string>& words) {
    const Args args(words, {});
    args.allowOnly({});
    if (args.positionalCount() > 1)
        throw UsageError("settings takes at most one settings file");
    const CConfig config = args.positionalCount() == 1 ? CConfig(args.positional(0)) : CConfig();

    const ProfileReading file = config.readProfile();
    if (file.state == ProfileReading::State::Unreadable)
        throw InputError(file.reason + "; the program would take every setting at its default");
    if (file.state == ProfileReading::State::Read)
        std::printf("file %s\n", config.path().c_str());
    else
        std::printf("file %s (not there: every setting at its default)\n", config.path().c_str());
    for (const SettingReading& r : describeSettings(config)) {
        std::printf("%.*s %.*s %s", static_cast<int>(r.section.size()), r.section.data(),
                    static_cast<int>(r.key.size()), r.key.data(),
                    r.loaded.empty() ? "\"\"" : r.loaded.c_str());
        if (!r.stored)
            std::printf(" (default)");
        else if (*r.stored != r.loaded && r.stored->empty())
            std::printf(" (file says nothing)");
        else if (*r.stored != r.loaded)
            std::printf(" (file says %s)", r.stored->c_str());
        std::printf("\n");
    }
    return 0;
}

const CommandRegistration stepCommand{
    {"step", "SCREENSHOT [--settings FILE] [--annotate OUT.png] [--bitmaps FOLDER]",
     "Locates the game in a screenshot, makes one play step and prints the screen, origin,\naction "
     "string, bet, coins, tokens and target lists. --settings reads a settings file,\n--annotate "
     "saves the screenshot with the chosen points marked (a PNG or BMP file, as the\nname's "
     "extension says).\n",
     runStep}};
const CommandRegistration settingsCommand{
    {"settings", "[FILE]",
     "Shows what the program makes of a settings file (the program's own when none is given).\n",
     runSettings}};

} // namespace
} // namespace spw::inspect
