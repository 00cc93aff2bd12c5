#include "ui/browser/copy_site_finder.h"

#include "engine/app/app_context.h"
#include "engine/app/project_delete.h"

#include <QDir>
#include <QFileInfo>

namespace ks {

namespace {

// A folder's real path with "/" at its end; empty when it does not exist.
QString RealFolder(const QString& folder)
{
    const QString real = QFileInfo(folder).canonicalFilePath();
    return real.isEmpty() ? real : real + QLatin1Char('/');
}

QString DeepestProjectFolder(const QString& file)
{
    QString best;
    for (const std::string& destination : OtherProjectDestinations()) {
        const QString folder = RealFolder(QString::fromStdString(destination));
        if (!folder.isEmpty() && file.startsWith(folder) && folder.size() > best.size())
            best = folder;
    }
    return best;
}

// The first folder below the sites folder on the way to file.
QString SitesSubfolder(const QString& file)
{
    const QString sites = RealFolder(QString::fromStdString(App().MyWebsitesFolder()));
    if (sites.isEmpty() || !file.startsWith(sites))
        return {};
    const qsizetype slash = file.indexOf(QLatin1Char('/'), sites.size());
    return slash < 0 ? QString() : file.left(slash + 1);
}

} // namespace

QString ProjectFolderHolding(const QString& localFile)
{
    if (!HasApp())
        return {};
    const QString file = QFileInfo(localFile).canonicalFilePath();
    if (file.isEmpty())
        return {};
    const QString project = DeepestProjectFolder(file);
    return project.isEmpty() ? SitesSubfolder(file) : project;
}

} // namespace ks
