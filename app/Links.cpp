#include "app/Links.h"

#include "present/SupportCommands.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QUrl>

namespace spw {

namespace {
std::function<void(const QString&)>& opener() {
    static std::function<void(const QString&)> replacement;
    return replacement;
}

// The desktop's opener: xdg-open picks the user's browser (or the program for a file's type).
constexpr const char* DesktopOpener = "xdg-open";

// Tells the user, without holding the window, that the address did not open and what it is, so
// that it can be copied into a browser by hand.
void tellNotOpened(const QString& address, const QString& why) {
    auto* box = new QMessageBox(
        QMessageBox::Warning, QString::fromUtf8(AddressNotOpenedTitle),
        QString::fromStdString(addressNotOpenedMessage(address.toStdString(), why.toStdString())),
        QMessageBox::Ok, QApplication::activeWindow());
    box->setObjectName(QStringLiteral("addressNotOpened"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    box->open();
}
} // namespace

void openAddress(const QString& address) {
    if (opener()) {
        opener()(address);
        return;
    }
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty()) {
        tellNotOpened(address, QStringLiteral("It is not a web address."));
        return;
    }
    // The opener is watched rather than started and forgotten, so that a desktop without a
    // browser is told. It is given the address as one argument, never through a shell. Where it
    // waits for the browser it started, it simply keeps running; ending it later (with the
    // program) does not end the browser.
    auto* process = new QProcess(qApp);
    QObject::connect(process, &QProcess::finished, process,
                     [process, address](int status, QProcess::ExitStatus how) {
                         if (how != QProcess::NormalExit || status != 0)
                             tellNotOpened(address,
                                           QStringLiteral("%1 found no program to open it (exit "
                                                          "status %2).")
                                               .arg(QLatin1String(DesktopOpener))
                                               .arg(status));
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, address](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return;
                         tellNotOpened(address, QStringLiteral("%1 could not be started: is the "
                                                               "xdg-utils package installed?")
                                                    .arg(QLatin1String(DesktopOpener)));
                         process->deleteLater();
                     });
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(QLatin1String(DesktopOpener), {url.toString(QUrl::FullyEncoded)});
}

void setAddressOpener(std::function<void(const QString& address)> replacement) {
    opener() = std::move(replacement);
}

} // namespace spw
