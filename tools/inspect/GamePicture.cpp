#include "tools/inspect/GamePicture.h"

#include "game/GameScreen.h"
#include "locate/AnchorSearch.h"
#include "resources/ResourceStore.h"
#include "tools/inspect/Command.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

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
