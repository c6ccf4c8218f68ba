// find and count: the template and colour searches on a picture file.

#include "tools/inspect/Command.h"

#include "vision/Capture.h"
#include "vision/ColourSearch.h"
#include "vision/TemplateMatch.h"

#include <cstdio>

namespace spw::inspect {

namespace {

// The picture, cut to the rectangle (right and bottom inclusive) when one is given.
Image area(const Image& image, const std::optional<Rect>& rect) {
    if (!rect)
        return image;
    if (rect->right < rect->left || rect->bottom < rect->top)
        throw UsageError("the rectangle is empty");
    return image.crop(*rect);
}

int runFind(const std::vector<std::string>& words) {
    const Args args(words, {});
    args.allowOnly({"tolerance", "miss", "rect"});
    if (args.positionalCount() != 2)
        throw UsageError("find takes an image and a template");
    const Image image = loadImage(args.positional(0));
    const Image tmpl = loadImage(args.positional(1));
    const auto rect = args.rectOption("rect");
    const int miss = args.intOption("miss", -1);
    if (args.option("miss") && (miss < 0 || miss > 100))
        throw UsageError("--miss is a percentage from 0 to 100");

    ScopedMatchTolerance tolerance(args.intOption("tolerance", 0));
    Point centre;
    const Image searched = area(image, rect);
    const bool found = miss >= 0 ? MatchTemplatePartial(searched, tmpl, miss, centre)
                                 : MatchTemplate(searched, tmpl, centre);
    if (!found) {
        std::puts("not found");
        return 0;
    }
    const int dx = rect ? rect->left : 0, dy = rect ? rect->top : 0;
    std::printf("found %d %d\n", centre.x + dx, centre.y + dy);
    return 0;
}

int runCount(const std::vector<std::string>& words) {
    const Args args(words, {});
    args.allowOnly({"colour", "tolerance", "rect"});
    if (args.positionalCount() != 1)
        throw UsageError("count takes one image");
    const auto colour = args.colourOption("colour");
    if (!colour || !args.option("tolerance"))
        throw UsageError("count needs --colour and --tolerance");
    const Image image = loadImage(args.positional(0));
    std::printf("%d\n", CountColorPixels(area(image, args.rectOption("rect")), *colour,
                                         args.intOption("tolerance", 0)));
    return 0;
}

const CommandRegistration findCommand{
    {"find", "IMAGE TEMPLATE [--tolerance N] [--miss PERCENT] [--rect L,T,R,B]", runFind}};
const CommandRegistration countCommand{
    {"count", "IMAGE --colour C --tolerance N [--rect L,T,R,B]", runCount}};

} // namespace
} // namespace spw::inspect
