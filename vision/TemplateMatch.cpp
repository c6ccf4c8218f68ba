#include "vision/TemplateMatch.h"

#include "vision/Capture.h"

namespace spw {

int MissBudget(int missPercent, int width, int height) {
    const double budget = missPercent / 100.0 * width * height;
    return static_cast<int>(static_cast<float>(budget));
}

// FIXME: the fast searches (one rare template pixel tested across many positions with SIMD) are
// still to come; these call the plain scans.
bool MatchTemplate(const Image& image, const Image& tmpl, Point& centre) {
    return reference::MatchTemplate(image, tmpl, matchTolerance(), centre);
}

bool MatchTemplatePartial(const Image& image, const Image& tmpl, int missPercent, Point& centre) {
    return reference::MatchTemplatePartial(image, tmpl, matchTolerance(), missPercent, centre);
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
    return !tmpl.empty() && FindTemplateOnScreenPartial(window, tmpl, inclusive, missPercent, found);
}

bool FindResourceInBitmap(const Image& image, int id, Point& centre) {
    const Image tmpl = LoadTemplateBitmap(id);
    return !tmpl.empty() && MatchTemplate(image, tmpl, centre);
}

} // namespace spw
