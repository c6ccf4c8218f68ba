// The player's rank picture: the file it is kept in between runs, read within the RANK box's budget
// and written back whole or not at all.

#include "game/RankPicture.h"

#include "game/PlayStateMachine.h"
#include "platform/BmpFile.h"
#include "platform/Files.h"
#include "settings/Settings.h"

#include <cstdio>
#include <filesystem>
#include <optional>

namespace spw {

namespace {
// Unset: rankFilePath().
std::optional<std::string> g_rankFile;
} // namespace

std::string rankImageFile() {
    return g_rankFile ? *g_rankFile : rankFilePath();
}

void setRankImageFile(std::string path) {
    g_rankFile = std::move(path);
}

void useDefaultRankImageFile() {
    g_rankFile.reset();
}

Image readRankPicture(const std::string& path) {
    if (path.empty())
        return {};
    // The picture fills the RANK box of the main window and is never scaled, so nothing larger
    // than that box is read: a huge or hostile file costs neither memory nor time at start-up.
    PictureBudget budget;
    budget.maxFileBytes = RankPictureFileBudget;
    budget.maxWidth = RankLabelClientRect.width() + 1;
    budget.maxHeight = RankLabelClientRect.height() + 1;
    budget.maxPixels = static_cast<std::uint64_t>(budget.maxWidth * budget.maxHeight);
    std::string error;
    const Image loaded = readBmpFile(path, budget, error);
    // A missing file only means no label until the rank screen is seen again; a file that is
    // there but refused is worth a line, as the user may wonder where the label went.
    if (loaded.empty() && !isMissing(path))
        std::fprintf(stderr, "spinwright: the rank picture is ignored: %s\n", error.c_str());
    return loaded.empty() ? Image() : loaded.toTrueColour();
}

void writeRankPicture(const Image& rank, const std::string& path) {
    if (rank.empty() || path.empty())
        return;
    const std::string folder = pathToUtf8(pathFromUtf8(path).parent_path());
    if (!folder.empty() && !makeSettingsFolder(folder))
        return;
    // At shutdown only the terminal is left to tell; the old file stays whole when this fails.
    std::string error;
    if (!writeFileAtomically(path, encodeBmp(rank.toTrueColour()), error))
        std::fprintf(stderr, "spinwright: the rank picture was not saved: %s\n", error.c_str());
}

} // namespace spw
