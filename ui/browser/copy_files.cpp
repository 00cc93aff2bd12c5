#include "ui/browser/copy_files.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>

namespace ks {

namespace {

// The names a folder's own page is stored under, in the order tried.
constexpr const char* kFolderPages[] = { "index.htm", "index.html", "default.htm", "default.html" };

// The real path (symbolic links followed) of what exists, else empty.
QString RealPath(const QString& path)
{
    return QFileInfo(path).canonicalFilePath();
}

bool IsInside(const QString& realPath, const QString& realFolder)
{
    return realPath == realFolder || realPath.startsWith(realFolder + QLatin1Char('/'));
}

} // namespace

TCopyFile ResolveCopyFile(const QString& folder, const QString& path)
{
    const QString realFolder = RealPath(folder);
    if (realFolder.isEmpty() || path.contains(QChar(0)) || path.contains(QLatin1Char('\\')))
        return { TCopyFile::Refused, {} };
    // Dots are taken away by the address's own rules before it comes here;
    // what is left of them is refused rather than interpreted.
    const QString relative = QDir::cleanPath(QLatin1Char('/') + path).mid(1);
    if (relative.startsWith(QLatin1String("..")))
        return { TCopyFile::Refused, {} };
    const QString named = realFolder + QLatin1Char('/') + relative;
    const QFileInfo info(named);
    if (!info.exists())
        return { info.isSymLink() ? TCopyFile::Refused : TCopyFile::NotFound, {} };
    const QString real = RealPath(named);
    if (!IsInside(real, realFolder))
        return { TCopyFile::Refused, {} };
    if (!QFileInfo(real).isDir())
        return { TCopyFile::Serve, real };
    if (!path.endsWith(QLatin1Char('/')) && !path.isEmpty())
        return { TCopyFile::AddSlash, {} };
    for (const char* page : kFolderPages) {
        const QString candidate = real + QLatin1Char('/') + QLatin1String(page);
        const QString realPage = RealPath(candidate);
        if (!realPage.isEmpty() && IsInside(realPage, realFolder) && QFileInfo(realPage).isFile())
            return { TCopyFile::Serve, realPage };
    }
    return { TCopyFile::NotFound, {} };
}

QByteArray CopyFileContentType(const QString& path)
{
    // By the name first, as web servers answer: an ".html" page that starts
    // with an XML declaration is still HTML (as XHTML, the smallest slip in
    // it would stop the page). The bytes decide only for a name that says
    // nothing.
    static const QMimeDatabase types;
    QMimeType type = types.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    if (type.isDefault())
        type = types.mimeTypeForFile(path, QMimeDatabase::MatchContent);
    return type.isValid() ? type.name().toLatin1() : QByteArrayLiteral("application/octet-stream");
}

} // namespace ks
