#include "resources/TemplatePack.h"

#include "platform/BmpFile.h"
#include "resources/ResourceStore.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace spw {

namespace {

namespace fs = std::filesystem;

// Every picture the program looks for in the game, with the size its searches are laid out for:
// the screens' anchors and the home icon, the buttons and marks the detectors look for, and the
// patches the target collectors count.
const std::map<int, Size>& templateSizes() {
    static const std::map<int, Size> sizes = {
        // anchors, in the order they are tried, and the home icon
        {998, {7, 23}},
        {997, {6, 25}},
        {996, {7, 25}},
        {994, {23, 23}},
        {220, {19, 19}},
        {217, {19, 19}},
        {209, {15, 15}},
        {184, {15, 15}},
        {182, {13, 13}},
        {157, {19, 19}},
        {210, {21, 21}},
        {171, {19, 19}},
        {205, {19, 19}},
        {173, {12, 27}},
        {174, {12, 27}},
        {988, {23, 23}},
        // what the detectors look for
        {172, {9, 9}},
        {175, {9, 9}},
        {206, {8, 6}},
        {995, {33, 28}},
        {227, {27, 11}},
        {222, {38, 7}},
        {223, {38, 7}},
        {218, {15, 25}},
        {219, {15, 25}},
        {215, {25, 35}},
        {216, {25, 35}},
        {213, {11, 6}},
        {214, {11, 6}},
        {211, {9, 7}},
        {212, {9, 7}},
        {207, {45, 30}},
        {208, {45, 30}},
        {176, {39, 9}},
        {177, {39, 9}},
        {195, {39, 9}},
        {226, {10, 10}},
        // what the collectors count
        {183, {11, 11}},
        {185, {11, 11}},
        {204, {12, 7}},
        {221, {12, 12}},
        {224, {11, 11}},
        {225, {11, 11}},
    };
    return sizes;
}

std::string sizeText(Size size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

// The id a pack file is named after: "<digits>.bmp" written as the id itself would be (no sign,
// no leading zero), so that two names never stand for one id. 0 otherwise.
int idOfName(const std::string& name) {
    constexpr std::string_view Extension = ".bmp";
    if (name.size() <= Extension.size() || name.size() > Extension.size() + 6 ||
        !name.ends_with(Extension))
        return 0;
    const std::string digits = name.substr(0, name.size() - Extension.size());
    if (digits[0] == '0' ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return std::stoi(digits);
}

// A reason from the file reader without the path it starts with: the report names the file.
std::string withoutPath(const std::string& reason, const std::string& path) {
    const std::string prefix = path + ": ";
    return reason.starts_with(prefix) ? reason.substr(prefix.size()) : reason;
}

void checkFile(const fs::directory_entry& entry, PackFile& file, PackReport& report) {
    std::error_code error;
    const fs::file_status status = entry.symlink_status(error);
    file.id = idOfName(file.name);
    if (file.id == 0) {
        file.reason = "not named <id>.bmp";
        return;
    }
    if (fs::is_symlink(status)) {
        file.reason = "a link, not a file of the pack";
        return;
    }
    const std::optional<Size> expected = templateSize(file.id);
    if (!expected) {
        file.reason = std::to_string(file.id) + " is not a picture the program looks for";
        return;
    }
    PictureBudget budget;
    budget.maxFileBytes = largestTemplateFile(*expected);
    std::string reason;
    const std::string path = entry.path().string();
    Image picture = readBmpFile(path, budget, reason);
    if (picture.empty()) {
        file.reason = withoutPath(reason, path);
        return;
    }
    if (picture.size() != *expected) {
        file.reason = "the picture is " + sizeText(picture.size()) + "; the program expects " +
                      sizeText(*expected) + " for " + std::to_string(file.id);
        return;
    }
    file.taken = true;
    report.pictures[file.id] = picture.toTrueColour();
}

} // namespace

std::optional<Size> templateSize(int id) {
    const auto it = templateSizes().find(id);
    if (it == templateSizes().end())
        return std::nullopt;
    return it->second;
}

std::vector<int> templateIds() {
    std::vector<int> ids;
    for (const auto& [id, size] : templateSizes())
        ids.push_back(id);
    return ids;
}

std::uint64_t largestTemplateFile(Size size) {
    // File header, the largest information header, a full palette and 32-bit pixels.
    constexpr std::uint64_t Headers = 14 + 124 + 256 * 4;
    return Headers +
           4 * static_cast<std::uint64_t>(size.width) * static_cast<std::uint64_t>(size.height);
}

bool PackReport::accepted() const {
    return folderError.empty() && !files.empty() &&
           std::all_of(files.begin(), files.end(), [](const PackFile& f) { return f.taken; });
}

std::vector<std::string> PackReport::lines() const {
    std::vector<std::string> out;
    int refused = 0;
    for (const PackFile& file : files) {
        if (file.taken) {
            out.push_back(file.name + ": taken (" + sizeText(templateSize(file.id).value()) + ")");
        } else {
            out.push_back(file.name + ": refused: " + file.reason);
            ++refused;
        }
    }
    const std::string kept = "; the compiled-in pictures are kept";
    if (!folderError.empty())
        out.push_back("pack " + folder + " refused: " + folderError + kept);
    else if (files.empty())
        out.push_back("pack " + folder + " refused: it holds no <id>.bmp files" + kept);
    else if (refused > 0)
        out.push_back("pack " + folder + " refused: " + std::to_string(refused) + " of " +
                      std::to_string(files.size()) + " files failed" + kept);
    else
        out.push_back("pack " + folder + " taken: " + std::to_string(files.size()) +
                      (files.size() == 1 ? " picture replaces" : " pictures replace") +
                      " the compiled-in ones");
    return out;
}

PackReport checkTemplatePack(const std::string& folder) {
    PackReport report;
    report.folder = folder;
    std::error_code error;
    const fs::file_status status = fs::status(folder, error);
    if (status.type() == fs::file_type::not_found) {
        report.folderError = "no such folder";
        return report;
    }
    if (error) {
        report.folderError = "cannot read the folder (" + error.message() + ")";
        return report;
    }
    if (!fs::is_directory(status)) {
        report.folderError = "not a folder";
        return report;
    }
    fs::directory_iterator entries(folder, error);
    std::vector<fs::directory_entry> found;
    for (; !error && entries != fs::directory_iterator(); entries.increment(error))
        found.push_back(*entries);
    if (error) {
        report.folderError = "cannot read the folder (" + error.message() + ")";
        return report;
    }
    std::sort(found.begin(), found.end());
    for (const fs::directory_entry& entry : found) {
        PackFile file;
        file.name = entry.path().filename().string();
        checkFile(entry, file, report);
        report.files.push_back(std::move(file));
    }
    if (!report.accepted())
        report.pictures.clear();
    return report;
}

PackReport useTemplatePack(const std::string& folder) {
    PackReport report = checkTemplatePack(folder);
    if (report.accepted()) {
        ResourceStore::clearRegistered();
        for (const auto& [id, picture] : report.pictures)
            ResourceStore::registerBitmap(id, picture);
    }
    return report;
}

} // namespace spw
