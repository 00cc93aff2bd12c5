/*
 * Turns a drop's MIME data into one TDropped. URLs take precedence and only the first is judged;
 * dragged text is tried only when there are no URLs at all.
 */
#include "ui/main_window/dropped_data.h"

#include "ui/common/command_line.h"

#include <QMimeData>
#include <QUrl>

namespace ks {

namespace {

TDropped FromUrl(const QUrl& url)
{
    // A local file can only be a project file; any other local file is refused rather than taken
    // as a file address.
    if (url.isLocalFile()) {
        const QString path = url.toLocalFile();
        if (IsProjectFile(path))
            return { TDropKind::ProjectFile, path };
        return {};
    }
    const QString address = url.toString();
    return IsWebAddress(address) ? TDropped { TDropKind::Address, address } : TDropped {};
}

} // namespace

TDropped DroppedDataOf(const QMimeData& data)
{
    if (data.hasUrls()) {
        const QList<QUrl> urls = data.urls();
        // Returning here means that an empty URL list never falls through to the text.
        return urls.isEmpty() ? TDropped {} : FromUrl(urls.front());
    }
    if (data.hasText()) {
        const QString text = data.text().trimmed();
        if (IsWebAddress(text) && !text.contains(QLatin1Char('\n')))
            return { TDropKind::Address, text };
    }
    return {};
}

} // namespace ks
