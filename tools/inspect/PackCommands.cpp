// pack check: what the program makes of a template pack; cut: a picture for a pack, cut from a
// screenshot of the game as the user's browser draws it.

#include "tools/inspect/Command.h"

#include "locate/AnchorSearch.h"
#include "platform/BmpFile.h"
#include "platform/Files.h"
#include "resources/ResourceStore.h"
#include "resources/TemplatePack.h"
#include "tools/inspect/GamePicture.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace spw::inspect {

namespace {

int runPack(const std::vector<std::string>& words) {
    const Args args(words, {});
    args.allowOnly({});
    if (args.positionalCount() != 2 || args.positional(0) != "check")
        throw UsageError("pack check takes one folder");
    const PackReport report = checkTemplatePack(args.positional(1));
    if (!report.folderError.empty())
        throw InputError(args.positional(1) + ": " + report.folderError);
    for (const std::string& line : report.lines())
        std::puts(line.c_str());
    return report.accepted() ? 0 : 1;
}

// How a picture differs from the template laid at `topLeft`: the largest difference of any one
// channel, and the sum of all of them to tell equal largest differences apart.
struct Difference {
    int largest = INT_MAX;
    long long sum = LLONG_MAX;
    bool operator<(const Difference& o) const {
        return largest != o.largest ? largest < o.largest : sum < o.sum;
    }
};

Difference differenceAt(const Image& picture, const Image& tmpl, Point topLeft) {
    Difference d{0, 0};
    for (int y = 0; y < tmpl.height(); ++y)
        for (int x = 0; x < tmpl.width(); ++x) {
            const Pixel a = picture.pixel(topLeft.x + x, topLeft.y + y);
            const Pixel b = tmpl.pixel(x, y);
            for (const int delta : {pixelRed(a) - pixelRed(b), pixelGreen(a) - pixelGreen(b),
                                    pixelBlue(a) - pixelBlue(b)}) {
                d.largest = std::max(d.largest, std::abs(delta));
                d.sum += std::abs(delta);
            }
        }
    return d;
}

// The template's top-left corner for a centre, as the searches place a template's centre.
Point topLeftFor(Point centre, Size size) {
    return {centre.x - size.width / 2, centre.y - size.height / 2};
}

bool fitsAt(const Image& picture, Point topLeft, Size size) {
    // Compared without adding to a point that may lie anywhere.
    return topLeft.x >= 0 && topLeft.y >= 0 && topLeft.x <= picture.width() - size.width &&
           topLeft.y <= picture.height() - size.height;
}

struct Candidate {
    Point centre;
    Difference difference;
};

// The best place for the template within the locked search's reach of `near`.
Candidate bestNear(const Image& picture, const Image& tmpl, Point near) {
    Candidate best{near, {}};
    for (int dy = -LockedSearchRadius; dy <= LockedSearchRadius; ++dy)
        for (int dx = -LockedSearchRadius; dx <= LockedSearchRadius; ++dx) {
            const Point centre{near.x + dx, near.y + dy};
            const Point topLeft = topLeftFor(centre, tmpl.size());
            if (!fitsAt(picture, topLeft, tmpl.size()))
                continue;
            const Difference d = differenceAt(picture, tmpl, topLeft);
            if (d < best.difference)
                best = {centre, d};
        }
    return best;
}

struct CutRequest {
    int id = 0;
    Size size;
    Point point;
    bool near = false;
    std::string folder;
};

CutRequest cutRequest(const Args& args) {
    if (args.positionalCount() != 1)
        throw UsageError("cut takes one screenshot");
    const auto id = args.option("id");
    const auto out = args.option("out");
    const auto at = args.option("at");
    const auto near = args.option("near");
    if (!id || !out || at.has_value() == near.has_value())
        throw UsageError("cut needs --id, --out and one of --at and --near");
    CutRequest request;
    request.id = parseInt(*id, "--id");
    const std::optional<Size> size = templateSize(request.id);
    if (!size)
        throw InputError("--id " + *id + " is not a picture the program looks for in the game");
    request.size = *size;
    request.near = near.has_value();
    request.point = parsePoint(near ? *near : *at, near ? "--near" : "--at");
    request.folder = *out;
    return request;
}

int runCut(const std::vector<std::string>& words) {
    const Args args(words, {});
    args.allowOnly({"id", "at", "near", "out", "bitmaps"});
    const CutRequest request = cutRequest(args);
    const Image picture = loadImage(args.positional(0)).toTrueColour();
    if (const auto folder = args.option("bitmaps"))
        registerBitmapFolder(*folder);
    const Image* tmpl = ResourceStore::bitmap(request.id);
    if (tmpl == nullptr)
        throw InputError("no picture of id " + std::to_string(request.id) + " to compare with");

    const Candidate best = bestNear(picture, *tmpl, request.point);
    if (request.near && best.difference.largest == INT_MAX)
        throw InputError("no place for a picture of " + std::to_string(request.id) + " near " +
                         std::to_string(request.point.x) + "," + std::to_string(request.point.y) +
                         " lies wholly on the screenshot");
    const Point centre = request.near ? best.centre : request.point;
    const Point topLeft = topLeftFor(centre, request.size);
    if (!fitsAt(picture, topLeft, request.size))
        throw InputError("a " + std::to_string(request.size.width) + "x" +
                         std::to_string(request.size.height) + " picture centred at " +
                         std::to_string(centre.x) + "," + std::to_string(centre.y) +
                         " runs past the screenshot's edge");

    std::error_code error;
    const std::filesystem::path folder = pathFromUtf8(request.folder);
    std::filesystem::create_directories(folder, error);
    // Written where the system puts it, shown with '/' so that the answer reads alike everywhere.
    const std::filesystem::path file = folder / (std::to_string(request.id) + ".bmp");
    const std::string path = displayPath(file);
    const Image cut = picture.crop({topLeft.x, topLeft.y, topLeft.x + request.size.width - 1,
                                    topLeft.y + request.size.height - 1});
    std::string reason;
    if (!writeFileAtomically(pathToUtf8(file), encodeBmp(cut), reason))
        throw InputError(reason);
    std::printf("cut %s: %dx%d centred at %d,%d\n", path.c_str(), request.size.width,
                request.size.height, centre.x, centre.y);
    if (best.difference.largest != INT_MAX)
        std::printf("best match of the current %d within %d pixels: centred at %d,%d, largest "
                    "difference %d\n",
                    request.id, LockedSearchRadius, best.centre.x, best.centre.y,
                    best.difference.largest);
    return 0;
}

const CommandRegistration packCommand{
    {"pack", "check FOLDER",
     "Checks a template pack as the program does before it takes "
     "one: each file with its\nverdict, then the pack's. The exit "
     "status is 1 when the program would not\ntake the pack.\n",
     runPack}};
const CommandRegistration cutCommand{
    {"cut", "SCREENSHOT --id N (--at X,Y | --near X,Y) --out FOLDER [--bitmaps FOLDER]",
     "Cuts picture N for a template pack from a screenshot, centred at X,Y or where it\nmatches "
     "best near X,Y, and writes it into the pack folder as N.bmp.\n",
     runCut}};

} // namespace
} // namespace spw::inspect
