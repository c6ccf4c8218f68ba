// A template pack made the way a user makes one for a game that looks different: spinwright-inspect
// cut on the dusk theme's screenshots, one cut per picture the program needs there (the list in
// tests/fixtures/screens/dusk/pack.txt), then pack check, then step with the pack on every dusk
// screenshot. Each cut is checked against artgen's drawing of that picture in the dusk theme, so
// a cut a pixel beside its place is caught here and not only by a step that reads wrongly.

#include "platform/BmpFile.h"
#include "tests/support/InspectTool.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace spw::test {
namespace {

const std::string Screens = SPW_SCREENSHOTS;

struct PackCut {
    std::string id, screenshot, how, point;
};

// The list of cuts: "id screenshot near|at X,Y" per line, # comments and blank lines skipped.
std::vector<PackCut> packCuts() {
    std::vector<PackCut> cuts;
    std::ifstream in(Screens + "/dusk/pack.txt");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        PackCut cut;
        words >> cut.id >> cut.screenshot >> cut.how >> cut.point;
        cuts.push_back(cut);
    }
    return cuts;
}

// step's output with every x coordinate (the origin's and the targets') taken from the window to
// the page, whose left edge lies `pageX` columns into the screenshot.
std::string onThePage(const std::string& output, int pageX) {
    std::istringstream in(output);
    std::string result;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first == "origin") {
            int x = 0, y = 0;
            words >> x >> y;
            line = first + " " + std::to_string(x - pageX) + " " + std::to_string(y);
        } else if (first.rfind("targets", 0) == 0) {
            line = first;
            for (std::string point; words >> point;) {
                const std::size_t comma = point.find(',');
                line.append(" ")
                    .append(std::to_string(std::stoi(point.substr(0, comma)) - pageX))
                    .append(point.substr(comma));
            }
        }
        result += line + "\n";
    }
    return result;
}

TEST(DuskPack, CutFromTheDuskScreenshotsItReadsEveryDuskScreenAsTheUsualLookIsRead) {
    ScratchFolder scratch;
    ASSERT_FALSE(scratch.path().empty());
    const std::string drawn = scratch.file("drawn");
    const Outcome art = runTool(SPW_ARTGEN_TOOL, {"--theme", "dusk", "--templates", drawn});
    ASSERT_EQ(art.status, 0) << art.output;

    const std::vector<PackCut> cuts = packCuts();
    ASSERT_GE(cuts.size(), 20u);
    const std::string pack = scratch.file("pack");
    for (const PackCut& c : cuts) {
        SCOPED_TRACE(c.id + " from " + c.screenshot + " " + c.how + " " + c.point);
        const Outcome cut = runInspect({"cut", Screens + "/dusk/" + c.screenshot, "--id", c.id,
                                        "--" + c.how, c.point, "--out", pack});
        ASSERT_EQ(cut.status, 0) << cut.output;
        std::string error;
        const Image mine = readBmpFile(pack + "/" + c.id + ".bmp", error);
        const Image theirs = readBmpFile(drawn + "/" + c.id + ".bmp", error);
        ASSERT_FALSE(theirs.empty()) << error;
        EXPECT_TRUE(mine == theirs) << "the cut is not the picture artgen draws for dusk\n"
                                    << cut.output;
    }

    const Outcome check = runInspect({"pack", "check", pack});
    EXPECT_EQ(check.status, 0) << check.output;
    EXPECT_NE(check.output.find("pack " + pack + " taken: " + std::to_string(cuts.size()) +
                                " pictures replace the compiled-in ones\n"),
              std::string::npos)
        << check.output;

    // Every dusk screenshot beside the same screen in the usual look. The first usual ones were
    // grabbed with Chromium's shadow, so their page lies 4 columns further right.
    struct Pair {
        const char* screenshot;
        int usualPageX;
    };
    const Pair pairs[] = {
        {"screen9-door.png", 4},      {"screen9-unlit.png", 0},     {"screen1-welcome.png", 4},
        {"screen7-refill.png", 4},    {"screen7-freespins.png", 4}, {"screen4-chests.png", 4},
        {"screen5-tickets.png", 4},   {"screen6-gems.png", 4},      {"screen2-treasure.png", 4},
        {"screen2-next.png", 0},      {"screen3-refill.png", 4},    {"screen3-collect.png", 0},
        {"screen8-playagain.png", 4}, {"screen10-rank.png", 4},
    };
    ScratchFolder::write(scratch.file("settings.ini"), "");
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.screenshot);
        const Outcome usual = runInspect(
            {"step", Screens + "/" + p.screenshot, "--settings", scratch.file("settings.ini")});
        ASSERT_EQ(usual.status, 0) << usual.output;
        ASSERT_EQ(usual.output.rfind("screen ", 0), 0u) << usual.output;
        const Outcome dusk = runInspect({"step", Screens + "/dusk/" + p.screenshot, "--settings",
                                         scratch.file("settings.ini"), "--bitmaps", pack});
        ASSERT_EQ(dusk.status, 0) << dusk.output;
        EXPECT_EQ(onThePage(dusk.output, 0), onThePage(usual.output, p.usualPageX));
    }
}

} // namespace
} // namespace spw::test
