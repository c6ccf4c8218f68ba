#pragma once

#include "platform/Desktop.h"
#include "platform/Image.h"

#include <optional>
#include <vector>

namespace spw {

// Searches the image for the template, positions in row-major order (rows first, then columns),
// and answers the first position where every pixel matches: with both pictures true colour, each
// channel within matchTolerance(); with a palette picture involved, exactly equal. The centre
// (x + w / 2, y + h / 2) goes into `centre`, which is left alone when nothing is found.
bool MatchTemplate(const Image& image, const Image& tmpl, Point& centre);
// The same with the tolerance given, for searches that must not read or set the shared one.
bool MatchTemplate(const Image& image, const Image& tmpl, int tolerance, Point& centre);

// A template and the tolerance it is looked for with.
struct TemplateSought {
    const Image* tmpl;
    int tolerance;
};
// For each template, the centre MatchTemplate with its tolerance finds, or nothing: the same
// answers, with the picture read about once for all of them rather than once for each, which on a
// large picture saves most of the time.
std::vector<std::optional<Point>> MatchTemplates(const Image& image,
                                                 const std::vector<TemplateSought>& sought);

// The same, allowing up to missPercent / 100 * w * h differing pixels (computed in single
// precision, truncated). Palette pictures must match exactly.
bool MatchTemplatePartial(const Image& image, const Image& tmpl, int missPercent, Point& centre);

// The number of pixels a partial match may miss, as MatchTemplatePartial counts it.
int MissBudget(int missPercent, int width, int height);

// Captures the rectangle (CaptureArea) and searches it; the point found is moved by the
// rectangle's top-left, so it is in window coordinates (screen coordinates for the desktop window).
bool FindTemplateOnScreen(WindowId window, const Image& tmpl, const Rect& inclusive, Point& found);
bool FindTemplateOnScreenPartial(WindowId window, const Image& tmpl, const Rect& inclusive,
                                 int missPercent, Point& found);
// As above with a template resource; a missing resource never matches.
bool FindResourceOnScreen(WindowId window, int id, const Rect& inclusive, Point& found);
bool FindResourceOnScreenPartial(WindowId window, int id, const Rect& inclusive, int missPercent,
                                 Point& found);
bool FindResourceInBitmap(const Image& image, int id, Point& centre);

// The plain scans, kept as the reference that the fast searches must agree with.
namespace reference {
bool MatchTemplate(const Image& image, const Image& tmpl, int tolerance, Point& centre);
bool MatchTemplatePartial(const Image& image, const Image& tmpl, int tolerance, int missPercent,
                          Point& centre);
} // namespace reference

} // namespace spw
