#include "tools/inspect/GamePicture.h"

#include "game/GameScreen.h"
#include "locate/AnchorSearch.h"
#include "resources/TemplatePack.h"
#include "tools/inspect/Command.h"

#include <algorithm>
#include <cstdio>

namespace spw::inspect {

namespace {
// Windows must be larger than this to be taken for the game.
constexpr int SmallestGameWidth = 451;
constexpr int SmallestGameHeight = 401;

Size windowSize(const Image& picture) {
    return {std::max(picture.width(), SmallestGameWidth),
            std::max(picture.height(), SmallestGameHeight)};
}
} // namespace

void registerBitmapFolder(const std::string& folder) {
    const PackReport report = useTemplatePack(folder);
    if (!report.folderError.empty())
        throw InputError(folder + ": " + report.folderError);
    if (report.accepted())
        return;
    const std::vector<std::string> lines = report.lines();
    for (const std::string& line : lines)
        std::fprintf(stderr, "%s\n", line.c_str());
    throw InputError(lines.back());
}

PictureDesktop::PictureDesktop(const Image& picture, const std::string& title)
    : m_sim(windowSize(picture)) {
    const Size size = windowSize(picture);
    SimDesktop::WindowDescription window;
    window.title = title;
    window.className = "spinwright-inspect";
    window.rect = {0, 0, size.width, size.height};
    window.picture = picture.toTrueColour();
    m_window = m_sim.addWindow(window);
    m_sim.setForeground(m_window);
    setDesktop(&m_sim);
}

PictureDesktop::~PictureDesktop() {
    setDesktop(nullptr);
}

bool locateWithinOneCycle(GameScreen& screen) {
    for (int call = 0; call < UnlockedSearchPhases; ++call)
        if (screen.Locate())
            return true;
    return false;
}

} // namespace spw::inspect
