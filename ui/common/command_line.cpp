/*
 * Turns start parameters into one command. The first parameter, trimmed and converted from a file:
 * URL, must be an http or https address or a .kprj path. The second matters only as a
 * case-insensitive /RUN_NOW.
 */
#include "ui/common/command_line.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace ks {

bool IsWebAddress(const QString& text)
{
    return text.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive)
        || text.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive);
}

bool IsProjectFile(const QString& path)
{
    return path.endsWith(QStringLiteral(".kprj"), Qt::CaseInsensitive);
}

TCommand CommandOf(const QStringList& parameters, const QString& workingFolder)
{
    if (parameters.isEmpty())
        return {};
    QString first = parameters.at(0).trimmed();
    // A desktop's launcher may hand a file over as a file: URL.
    if (first.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive))
        first = QUrl(first).toLocalFile();
    const QString second = parameters.size() > 1 ? parameters.at(1).trimmed() : QString();
    if (IsWebAddress(first))
        return { TCommandKind::NewProjectFromUrl, first };
    if (!IsProjectFile(first))
        return {};
    // The path is made absolute against the starting folder and cleaned. For example, "site.kprj"
    // with "/home/ann" gives "/home/ann/site.kprj", and an absolute path stays as it is.
    const QString path = QDir::cleanPath(QDir(workingFolder).absoluteFilePath(first));
    const bool runNow = second.compare(QStringLiteral("/RUN_NOW"), Qt::CaseInsensitive) == 0;
    return { runNow ? TCommandKind::RunProjectNow : TCommandKind::ImportProject, path };
}

} // namespace ks
