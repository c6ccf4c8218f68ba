#include "present/AboutBox.h"

#include "present/BuildInfo.h"

namespace spw {

std::string aboutNameText() {
    return std::string(build::ProgramName) + build::EditionLabel;
}

DialogPlace aboutLinkPlace(AboutLink link) {
    switch (link) {
    case AboutLink::Website:
        return {141, 61, 89, 11};
    case AboutLink::Contact:
        return {7, 61, 110, 11};
    case AboutLink::None:
        break;
    }
    return {};
}

const char* aboutLinkText(AboutLink link) {
    switch (link) {
    case AboutLink::Website:
        return build::websiteLinkText;
    case AboutLink::Contact:
        return build::supportAddressText;
    case AboutLink::None:
        break;
    }
    return "";
}

const char* aboutLinkAddress(AboutLink link) {
    switch (link) {
    case AboutLink::Website:
        return build::makerSiteAddress;
    case AboutLink::Contact:
        return build::contactPageAddress;
    case AboutLink::None:
        break;
    }
    return "";
}

AboutLink aboutLinkAt(int x, int y) {
    for (const AboutLink link : {AboutLink::Website, AboutLink::Contact})
        if (aboutLinkPlace(link).contains(x, y))
            return link;
    return AboutLink::None;
}

} // namespace spw
