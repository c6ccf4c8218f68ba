#include "vision/TemplateMatch.h"

#include "vision/Capture.h"
#include "vision/TemplateMatchScan.h"

#include <climits>

namespace spw {

int MissBudget(int missPercent, int width, int height) {
    const float budget = static_cast<float>(missPercent / 100.0 * width * height);
    // A percentage far beyond 100 (or below -100) must not overflow the conversion.
    constexpr float Limit = 2147483648.0f; // 2^31, exactly representable
    if (budget >= Limit)
        return INT_MAX;
    if (budget <= -Limit)
        return INT_MIN;
    return static_cast<int>(budget);
}

namespace {
const scan::Kernels& fastestKernels() {
    static const scan::Kernels& kernels = *scan::supportedKernels().front();
    return kernels;
}

bool fitsProbeTable(const Image& tmpl) {
    return static_cast<long>(tmpl.width()) * tmpl.height() <= scan::MaxProbes;
}
} // namespace

bool MatchTemplate(const Image& image, const Image& tmpl, Point& centre) {
    return MatchTemplate(image, tmpl, matchTolerance(), centre);
}

bool MatchTemplate(const Image& image, const Image& tmpl, int tolerance, Point& centre) {
    if (!fitsProbeTable(tmpl))
        return reference::MatchTemplate(image, tmpl, tolerance, centre);
    return scan::match(fastestKernels(), image, tmpl, tolerance, 0, centre);
}

std::vector<std::optional<Point>> MatchTemplates(const Image& image,
                                                 const std::vector<TemplateSought>& sought) {
    std::vector<scan::Sought> together;
    std::vector<std::size_t> alone;
    for (std::size_t i = 0; i < sought.size(); ++i) {
        const Image* tmpl = sought[i].tmpl;
        const bool own =
            tmpl == nullptr || image.isPalette() || tmpl->isPalette() || !fitsProbeTable(*tmpl);
        together.push_back({own ? nullptr : tmpl, sought[i].tolerance});
        if (own)
            alone.push_back(i);
    }
    std::vector<std::optional<Point>> answers = scan::matchEach(fastestKernels(), image, together);
    // Palette pictures and huge templates take their own searches.
    for (const std::size_t i : alone) {
        Point centre;
        if (sought[i].tmpl != nullptr &&
            MatchTemplate(image, *sought[i].tmpl, sought[i].tolerance, centre))
            answers[i] = centre;
    }
    return answers;
}

bool MatchTemplatePartial(const Image& image, const Image& tmpl, int missPercent, Point& centre) {
    if (!fitsProbeTable(tmpl))
        return reference::MatchTemplatePartial(image, tmpl, matchTolerance(), missPercent, centre);
    return scan::match(fastestKernels(), image, tmpl, matchTolerance(),
                       MissBudget(missPercent, tmpl.width(), tmpl.height()), centre);
}

bool FindTemplateOnScreen(WindowId window, const Image& tmpl, const Rect& inclusive, Point& found) {
    const Image capture = CaptureArea(window, inclusive);
    Point centre;
    if (!MatchTemplate(capture, tmpl, centre))
        return false;
    found = {centre.x + inclusive.left, centre.y + inclusive.top};
    return true;
}

bool FindTemplateOnScreenPartial(WindowId window, const Image& tmpl, const Rect& inclusive,
                                 int missPercent, Point& found) {
    const Image capture = CaptureArea(window, inclusive);
    Point centre;
    if (!MatchTemplatePartial(capture, tmpl, missPercent, centre))
        return false;
    found = {centre.x + inclusive.left, centre.y + inclusive.top};
    return true;
}

bool FindResourceOnScreen(WindowId window, int id, const Rect& inclusive, Point& found) {
    const Image tmpl = LoadTemplateBitmap(id);
    return !tmpl.empty() && FindTemplateOnScreen(window, tmpl, inclusive, found);
}

bool FindResourceOnScreenPartial(WindowId window, int id, const Rect& inclusive, int missPercent,
                                 Point& found) {
    const Image tmpl = LoadTemplateBitmap(id);
    return !tmpl.empty() &&
           FindTemplateOnScreenPartial(window, tmpl, inclusive, missPercent, found);
}

bool FindResourceInBitmap(const Image& image, int id, Point& centre) {
    const Image tmpl = LoadTemplateBitmap(id);
    return !tmpl.empty() && MatchTemplate(image, tmpl, centre);
}

} // namespace spw
