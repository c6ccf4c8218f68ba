// libFuzzer target for the BMP reader: any bytes must give either a picture or a reason, never a
// crash, an out-of-bounds read or a giant allocation; a picture that was read must survive being
// written and read again unchanged.
#include "platform/BmpFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const spw::Image image = spw::decodeBmp({data, size}, error);
    if (image.empty()) {
        if (error.empty())
            std::abort(); // a failure must say why
        return 0;
    }
    const spw::Image again = spw::decodeBmp(spw::encodeBmp(image), error);
    if (!(again == image))
        std::abort();
    return 0;
}
