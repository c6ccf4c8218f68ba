#include "app/Links.h"

#include <QDesktopServices>
#include <QUrl>

namespace spw {

namespace {
std::function<void(const QString&)>& opener() {
    static std::function<void(const QString&)> replacement;
    return replacement;
}
} // namespace

void openAddress(const QString& address) {
    if (opener()) {
        opener()(address);
        return;
    }
    const QUrl url(address, QUrl::StrictMode);
    if (url.isValid())
        QDesktopServices::openUrl(url);
}

void setAddressOpener(std::function<void(const QString& address)> replacement) {
    opener() = std::move(replacement);
}

} // namespace spw
