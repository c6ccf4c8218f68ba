// The Win32 window's parts that need no window: the program's command line and the panel's
// transparent drawing (label windows, under Wine).

#include <gtest/gtest.h>

#include "winapp/PanelPainter.h"
#include "winapp/ProgramCommandLine.h"

#include <string>
#include <vector>

namespace spw::test {
namespace {

using win::ProgramCommandLine;
using Action = ProgramCommandLine::Action;

struct LineCase {
    std::vector<std::string> words;
    Action action;
    std::string folder;
    std::string reason;
};

TEST(ProgramCommandLine, TakesTheLinuxProgramsOptionsAndRefusesTheRest) {
    const std::string seeHelp = " (spinwright --help lists the options)";
    const std::string needsPack = "--bitmaps needs the folder of a template pack";
    const LineCase cases[] = {
        {{}, Action::Run, "", ""},
        {{"--help"}, Action::Help, "", ""},
        {{"-h"}, Action::Help, "", ""},
        {{"--version", "--help"}, Action::Help, "", ""},
        {{"-v"}, Action::Version, "", ""},
        {{"--bitmaps", "D:\\packs\\dusk"}, Action::Run, "D:\\packs\\dusk", ""},
        {{"--bitmaps=C:\\dusk"}, Action::Run, "C:\\dusk", ""},
        {{"--bitmaps", "first", "--bitmaps", "last"}, Action::Run, "last", ""},
        {{"--bitmaps"}, Action::Refuse, "", needsPack},
        {{"--bitmaps", ""}, Action::Refuse, "", needsPack},
        {{"--bitmaps="}, Action::Refuse, "", needsPack},
        {{"--frob"}, Action::Refuse, "", "unknown option --frob" + seeHelp},
        {{"--watch-only"}, Action::Refuse, "", "unknown option --watch-only" + seeHelp},
        {{"--help=yes"}, Action::Refuse, "", "unexpected value after '--help'" + seeHelp},
        {{"game.html"}, Action::Refuse, "", "unexpected argument 'game.html'" + seeHelp},
    };
    for (const LineCase& c : cases) {
        std::vector<std::string> words{"spinwright.exe"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        const ProgramCommandLine line = win::parseProgramCommandLine(words);
        std::string shown;
        for (const std::string& word : c.words)
            shown += " [" + word + "]";
        EXPECT_EQ(line.action, c.action) << shown;
        EXPECT_EQ(line.bitmapsFolder, c.folder) << shown;
        EXPECT_EQ(line.reason, c.reason) << shown;
    }
}

constexpr Pixel White = PixelRgbMask;
const Pixel Red = makePixel(255, 0, 0);
const Pixel Grey = makePixel(40, 40, 40);

TEST(PanelPainter, LeavesWhiteOutAndCutsAtTheEdges) {
    Image target = Image::trueColour(4, 3, Grey);
    Image picture = Image::trueColour(3, 2, Red);
    picture.setPixel(1, 0, White);
    // Near white is a colour of its own.
    picture.setPixel(2, 1, makePixel(255, 255, 254));
    win::drawTransparent(target, picture, 2, 1);
    EXPECT_EQ(target.pixel(2, 1), Red);
    EXPECT_EQ(target.pixel(3, 1), Grey); // white left out
    EXPECT_EQ(target.pixel(3, 2), Red);
    EXPECT_EQ(target.pixel(1, 1), Grey);
    EXPECT_EQ(target.pixel(0, 0), Grey);
    // Off every edge: nothing drawn, nothing read or written outside.
    win::drawTransparent(target, picture, -3, -2);
    win::drawTransparent(target, picture, 4, 3);
    EXPECT_EQ(target.pixel(0, 0), Grey);
}

TEST(PanelPainter, StretchesEachSideOnItsOwnAndBlendsTheEdge) {
    Image target = Image::trueColour(8, 4, Grey);
    win::drawTransparentStretched(target, Image::trueColour(2, 2, Red), 0, 0, 6, 2);
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(target.pixel(x, 1), Red) << x;
    EXPECT_EQ(target.pixel(6, 1), Grey);
    EXPECT_EQ(target.pixel(0, 2), Grey);

    // Half red, half white, shrunk to one pixel: half the grey shows through.
    Image edge = Image::trueColour(2, 1, Red);
    edge.setPixel(1, 0, White);
    Image one = Image::trueColour(1, 1, Grey);
    win::drawTransparentStretched(one, edge, 0, 0, 1, 1);
    EXPECT_NEAR(pixelRed(one.pixel(0, 0)), (255 + 40) / 2, 1);
    EXPECT_NEAR(pixelGreen(one.pixel(0, 0)), 20, 1);
    // All white draws nothing.
    Image blank = Image::trueColour(1, 1, Grey);
    win::drawTransparentStretched(blank, Image::trueColour(3, 3, White), 0, 0, 1, 1);
    EXPECT_EQ(blank.pixel(0, 0), Grey);
}

} // namespace
} // namespace spw::test
