// find and count: the template and colour searches on a picture file.

#include "tools/inspect/Command.h"

#include "vision/Capture.h"
#include "vision/ColourSearch.h"
#include "vision/TemplateMatch.h"

#include <cstdio>

namespace spw::inspect {

namespace {

// The rectangle given (clipped to the picture), or the whole picture.
Rect searchedRect(const Image& image, const std::optional<Rect>& rect) {
    if (!rect)
        return Rect{0, 0, image.width() - 1, image.height() - 1};
    return clipToPicture(*rect, image);
}

int runFind(const std::vector<std::string>& words) {
    const Args args(words, {});
    args.allowOnly({"tolerance", "miss", "rect"});
    if (args.positionalCount() != 2)
        throw UsageError("find takes an image and a template");
    const auto rectGiven = args.rectOption("rect");
    const int miss = args.intOption("miss", -1);
    if (args.option("miss") && (miss < 0 || miss > 100))
        throw UsageError("--miss is a percentage from 0 to 100");
    ScopedMatchTolerance tolerance(toleranceOption(args, 0));
    const Image image = loadImage(args.positional(0));
    const Image tmpl = loadImage(args.positional(1));
    const Rect rect = searchedRect(image, rectGiven);

    Point centre;
    const Image searched = image.crop(rect);
    const bool found = miss >= 0 ? MatchTemplatePartial(searched, tmpl, miss, centre)
                                 : MatchTemplate(searched, tmpl, centre);
    if (!found) {
        std::puts("not found");
        return 0;
    }
    std::printf("found %d %d\n", centre.x + rect.left, centre.y + rect.top);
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
    const int tolerance = toleranceOption(args, 0);
    const auto rect = args.rectOption("rect");
    const Image image = loadImage(args.positional(0));
    std::printf("%d\n",
                CountColorPixels(image.crop(searchedRect(image, rect)), *colour, tolerance));
    return 0;
}

const CommandRegistration findCommand{
    {"find", "IMAGE TEMPLATE [--tolerance N] [--miss PERCENT] [--rect L,T,R,B]",
     "Searches IMAGE for TEMPLATE and prints \"found X Y\" or \"not found\". --tolerance is "
     "the\nchannel difference allowed (0 to 255), --miss the share of pixels that "
     "may differ,\n--rect the part of IMAGE to search.\n",
     runFind}};
const CommandRegistration countCommand{
    {"count", "IMAGE --colour C --tolerance N [--rect L,T,R,B]",
     "Counts the pixels of colour C (within --tolerance) in IMAGE or in --rect.\n", runCount}};

} // namespace
} // namespace spw::inspect
