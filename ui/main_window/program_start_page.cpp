#include "ui/main_window/program_start_page.h"

#include "engine/core/version.h"

#include <QUrl>

namespace ks {

TStartPageRequest ProgramStartPage(const QString& version)
{
    return { QString::fromStdString(HomeAddress()) + QStringLiteral("start/"),
        QByteArrayLiteral("vers=") + QUrl::toPercentEncoding(version) };
}

} // namespace ks
