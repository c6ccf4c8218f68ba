// why: where each screen's anchor comes closest in a screenshot, and why the game is not found.

#include "tools/inspect/Command.h"

#include "locate/Diagnosis.h"
#include "tools/artgen/Draw.h"
#include "tools/artgen/StrokeFont.h"
#include "tools/inspect/GamePicture.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace spw::inspect {

namespace {

constexpr Pixel FoundColour = makePixel(40, 220, 60);
constexpr Pixel MissedColour = makePixel(255, 40, 200);
constexpr Pixel LabelBackground = makePixel(0, 0, 0);

void frame(Image& image, const Rect& r, Pixel colour) {
    const int left = std::max(r.left - 2, 0), top = std::max(r.top - 2, 0);
    const int right = std::min(r.right + 1, image.width() - 1);
    const int bottom = std::min(r.bottom + 1, image.height() - 1);
    if (left > right || top > bottom)
        return;
    art::fillRect(image, {left, top, right, std::min(top + 1, bottom)}, colour);
    art::fillRect(image, {left, std::max(bottom - 1, top), right, bottom}, colour);
    art::fillRect(image, {left, top, std::min(left + 1, right), bottom}, colour);
    art::fillRect(image, {std::max(right - 1, left), top, right, bottom}, colour);
}

// The screen's closest anchor boxed, its difference written beside it on a dark strip.
void annotate(Image& image, const AnchorCandidate& a) {
    const Pixel colour = a.found ? FoundColour : MissedColour;
    frame(image, a.box, colour);
    art::TextStyle style;
    style.capHeight = 7;
    style.weight = 1.3;
    style.tracking = 0.5;
    const std::string words = std::to_string(a.screen) + ": " + std::to_string(a.bitmapId) + " D" +
                              std::to_string(a.largestDifference) + "/" +
                              std::to_string(a.tolerance) + " " + std::to_string(a.pixelsOver) +
                              "PX";
    const double width = art::textWidth(words, style), height = art::textHeight(style);
    double x = a.box.right + 4;
    if (x + width >= image.width())
        x = std::max(0.0, a.box.left - 4 - width);
    const double y = std::clamp(double(a.box.top), 0.0, std::max(0.0, image.height() - height - 2));
    const Rect strip{static_cast<int>(x) - 1, static_cast<int>(y) - 1,
                     std::min(image.width() - 1, static_cast<int>(x + width) + 1),
                     std::min(image.height() - 1, static_cast<int>(y + height) + 1)};
    art::fillRect(image,
                  {std::max(strip.left, 0), std::max(strip.top, 0), strip.right, strip.bottom},
                  LabelBackground);
    art::fill(image, art::textShape(words, x, y, style), art::solid(colour));
}

// For each screen, its anchor that comes closest: the one found, or the fewest pixels over.
std::vector<AnchorCandidate> closestPerScreen(const Diagnosis& d) {
    std::vector<AnchorCandidate> closest;
    for (int screen : DiagnosisScreens) {
        const AnchorCandidate* best = nullptr;
        for (const AnchorCandidate& a : d.anchors)
            if (a.screen == screen && a.box.width() > 0 &&
                (best == nullptr || (a.found && !best->found) ||
                 (a.found == best->found &&
                  a.pixelsOver * best->pixels < best->pixelsOver * a.pixels)))
                best = &a;
        if (best != nullptr)
            closest.push_back(*best);
    }
    return closest;
}

int runWhy(const std::vector<std::string>& words) {
    const Args args(words, {});
    args.allowOnly({"bitmaps", "annotate"});
    if (args.positionalCount() != 1)
        throw UsageError("why takes one screenshot");
    const Image picture = loadImage(args.positional(0));
    if (const auto folder = args.option("bitmaps"))
        registerBitmapFolder(*folder);
    // The annotated picture's name and place are looked at first, so that a wrong one costs no
    // wait.
    const auto annotated = args.option("annotate");
    if (annotated)
        checkPictureOutput(*annotated);

    const Diagnosis d = DiagnoseGamePicture(picture);
    for (int screen : DiagnosisScreens) {
        for (const AnchorCandidate& a : d.anchors)
            if (a.screen == screen)
                std::printf("  %s\n", AnchorLine(a).c_str());
        std::printf("%s\n", ScreenVerdict(d, screen).c_str());
    }
    std::printf("%s\n", d.verdict.c_str());
    if (annotated) {
        Image out = picture.toTrueColour();
        // The anchor found is drawn last, over any other screen's box that overlaps it.
        std::vector<AnchorCandidate> boxes = closestPerScreen(d);
        std::stable_partition(boxes.begin(), boxes.end(),
                              [](const AnchorCandidate& a) { return !a.found; });
        for (const AnchorCandidate& a : boxes)
            annotate(out, a);
        savePicture(out, *annotated);
    }
    return 0;
}

const CommandRegistration whyCommand{
    {"why", "SCREENSHOT [--bitmaps FOLDER] [--annotate OUT.png]",
     "Tells where each screen's anchor comes closest in a screenshot, and why the game is "
     "not\nfound there. --annotate saves the screenshot with those places marked (a PNG or BMP\n"
     "file, as the name's extension says).\n",
     runWhy}};

} // namespace
} // namespace spw::inspect
