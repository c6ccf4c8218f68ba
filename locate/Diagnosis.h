#pragma once

// Why the game is not found in a picture of its window: for every anchor the place in the whole
// picture that comes closest to it and how far off that place is, then, when no anchor is there,
// the likeliest cause, measured: the page drawn at another size, its colours shifted, the game cut
// by an edge of the window or the screen, or nothing like the game at all.

#include "platform/Geometry.h"
#include "platform/Image.h"

#include <array>
#include <atomic>
#include <string>
#include <vector>

namespace spw {

// The place in the picture that comes closest to one anchor at its own size.
struct AnchorCandidate {
    int bitmapId = 0;
    int screen = 0;
    int tolerance = 0;
    // The anchor bitmap's size, 0 x 0 when it is missing.
    int bitmapWidth = 0;
    int bitmapHeight = 0;
    // Where the anchor's top-left pixel lies and its size; empty when the bitmap is missing or
    // larger than the picture.
    Rect box;
    // The largest per-channel difference there, and the anchor pixels with a channel over the
    // tolerance, of `pixels`.
    int largestDifference = 0;
    int pixelsOver = 0;
    int pixels = 0;
    // Every pixel within the tolerance (a screen-8 anchor: and the label and mark checks pass).
    bool found = false;
    // Screen 8 only: the anchor matched but the label and mark checks turned it down.
    bool checksFailed = false;
};

// Different: something close to an anchor is there, but no cause above explains the difference.
enum class NotFoundCause { None, Scale, Colour, Cut, Different, NotThere };

struct Diagnosis {
    // Every anchor in the order the location tries them.
    std::vector<AnchorCandidate> anchors;
    // The screen the location would take (the first anchor found in that order), 0 when none.
    int screen = 0;
    NotFoundCause cause = NotFoundCause::None;
    // Scale: the size the page seems drawn at, in percent.
    int scalePercent = 100;
    // Colour: how much redder, greener, bluer the picture is than the anchor.
    std::array<int, 3> shift{};
    // The sentence that tells the user what was found or why not.
    std::string verdict;
    // The cause in a few words for a status line ("Page drawn at 125 %?"); empty when an anchor
    // was found.
    std::string headline;
};

// The sizes the anchors are tried at when none is found at its own, in percent.
inline constexpr std::array<int, 9> DiagnosisScales = {50, 67, 80, 90, 110, 125, 150, 175, 200};

// One anchor as the diagnosis looks for it: its own copy of the bitmap, so that a diagnosis on
// another thread never reads the resource store, which a template pack may change meanwhile.
struct DiagnosisAnchor {
    int bitmapId = 0;
    int tolerance = 0;
    int screen = 0;
    // True colour; empty when the bitmap is missing.
    Image picture;
};
// Every anchor in the order the location tries them, as the resource store holds them now.
std::vector<DiagnosisAnchor> CurrentDiagnosisAnchors();

// Looks at the whole picture (a window grab or a screenshot) as the location would over a whole
// search cycle, and says what it sees. Reads nothing but its arguments, so it may run on any
// thread; when `cancelled` is given and becomes true it stops early with an incomplete answer.
// Takes a few tens of milliseconds on a 1280 x 1024 picture.
Diagnosis DiagnoseGamePicture(const Image& picture, const std::vector<DiagnosisAnchor>& anchors,
                              const std::atomic<bool>* cancelled = nullptr);
// The same with the current anchors.
Diagnosis DiagnoseGamePicture(const Image& picture);

// The scale search alone: the size in percent (100 or one of DiagnosisScales) at which the
// anchors come closest to a place in the picture, and how close, relative to the anchor's own
// contrast (0 is a perfect match); 100 when no other size comes close enough to be named. For the
// benchmark and the diagnosis.
struct ScaleEstimate {
    int percent = 100;
    double relativeError = 0;
    double errorAtFullSize = 0;
};
ScaleEstimate EstimatePageScale(const Image& picture);

// The screens in the order the location tries their anchors.
inline constexpr std::array<int, 10> DiagnosisScreens = {8, 1, 2, 3, 4, 5, 6, 7, 9, 10};

// One anchor's closest place and how far off it is, on one line.
std::string AnchorLine(const AnchorCandidate& anchor);
// One screen's verdict on one line: its anchor found, or how near the closest candidate comes.
std::string ScreenVerdict(const Diagnosis& diagnosis, int screen);

} // namespace spw
