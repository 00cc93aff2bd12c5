// The project editor's checks of start links, names and folders.
#include "ui/common/editor_rules.h"

#include "content/url.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace ks {

namespace {

bool IsWebAddress(const QString& address)
{
    return address.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive)
        || address.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive);
}

bool HasScheme(const QString& address)
{
    return address.contains(QStringLiteral("://")) || address.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive)
        || address.startsWith(QStringLiteral("javascript:"), Qt::CaseInsensitive);
}

// "ftp:" or "ftp:/" on the way to "ftp://…": a scheme name and its colon,
// with nothing or a slash after it. A host with a port ("host:8080") is none.
bool StartsWithScheme(const QString& address)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(/|$)"));
    return scheme.match(address).hasMatch();
}

} // namespace

QStringList StartLinkLines(const QString& text)
{
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            lines << trimmed;
    }
    return lines;
}

QString TypedAddress(const QString& line)
{
    // A longer scheme name ("gopher") got "http://" in front while it was
    // typed; its "://" shows what it is, and the "http://" goes again.
    static const QRegularExpression prefixed(
        QStringLiteral("^http://[A-Za-z][A-Za-z0-9+.-]*://"), QRegularExpression::CaseInsensitiveOption);
    if (prefixed.match(line).hasMatch())
        return line.mid(7);
    // An address that names another scheme, also while its "://" is being
    // typed, is left for the check to refuse.
    if (line.size() > 4 && !line.startsWith(QStringLiteral("http"), Qt::CaseInsensitive) && !HasScheme(line)
        && !StartsWithScheme(line))
        return QStringLiteral("http://") + line;
    return line;
}

TStartLinksCheck CheckStartLinks(const QString& text)
{
    TStartLinksCheck check;
    const QStringList lines = StartLinkLines(text);
    if (lines.isEmpty()) {
        check.message = QCoreApplication::translate("ks::TdlgEditTask", kNeedAddressText);
        return check;
    }
    for (const QString& line : lines) {
        std::string address = (HasScheme(line) ? line : QStringLiteral("http://") + line).toStdString();
        const bool normalised = NormaliseUrl(address);
        const QString result = QString::fromStdString(address);
        if (!normalised || !IsWebAddress(result)) {
            check.message
                = QCoreApplication::translate("ks::TdlgEditTask", normalised ? kBadAddressText : kNeedAddressText);
            if (lines.size() > 1)
                check.message += QStringLiteral(":\n") + line;
            check.lines.clear();
            return check;
        }
        check.lines << result;
    }
    check.ok = true;
    return check;
}

bool HasFolderPart(const QString& folder)
{
    const QString cleaned = QDir::cleanPath(QString(folder).replace(QLatin1Char('\\'), QLatin1Char('/')));
    return QDir::isAbsolutePath(cleaned) && cleaned != QStringLiteral("/");
}

QString WithTrailingSlash(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    return folder;
}

bool IsCategoryInsideRoot(const QString& category)
{
    if (category.startsWith(QLatin1Char('/')) || category.startsWith(QLatin1Char('\\')))
        return false;
    const QStringList parts = QString(category).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    return !parts.contains(QStringLiteral(".."));
}

QString TidyCategory(const QString& category)
{
    const QString cleaned = QDir::cleanPath(QString(category).replace(QLatin1Char('\\'), QLatin1Char('/')));
    return cleaned == QStringLiteral(".") ? QString() : cleaned;
}

QString ProjectFilePath(const QString& projectsRoot, const QString& category, const QString& name)
{
    QString path = WithTrailingSlash(projectsRoot);
    const QString folder = TidyCategory(category);
    if (!folder.isEmpty())
        path += WithTrailingSlash(folder);
    return path + name + QStringLiteral(".kprj");
}

QString CategoryOfProjectFile(const QString& projectsRoot, const QString& projectFile)
{
    const QString root = QDir::cleanPath(projectsRoot);
    const QString folder = QFileInfo(projectFile).absolutePath();
    if (!folder.startsWith(root + QLatin1Char('/')))
        return {};
    return folder.mid(root.size() + 1);
}

} // namespace ks
