#include "ui/main_window/program_start_page.h"

#include "engine/core/version.h"
#include "ui/browser/frame_browser.h"

#include <QUrl>

namespace ks {

TStartPageRequest ProgramStartPage(const QString& version)
{
    return { QString::fromStdString(HomeAddress()) + QStringLiteral("start/"),
        QByteArrayLiteral("vers=") + QUrl::toPercentEncoding(version) };
}

void ShowProgramStartPage(TframeBrowser& browser, const TStartPageRequest& request)
{
    browser.Post(request.address, request.form);
    // Only the start page's own load: a page the user went on to meanwhile
    // is left as it is.
    const QString address = QUrl::fromUserInput(request.address).toString();
    QObject::connect(
        &browser, &TframeBrowser::loadFinished, &browser,
        [&browser, address](bool ok) {
            if (!ok && browser.CurrentLocation() == address)
                browser.Navigate(QString::fromLatin1(kBlankPage));
        },
        Qt::SingleShotConnection);
}

} // namespace ks
