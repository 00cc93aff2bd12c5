/*
 * Helpers that work on strings and addresses only, with no page or engine state. The captions
 * share one anchored "[n%] " pattern, so WithProgress and RetitledCaption can drop or keep the
 * loading prefix separately from the title. ExpandTemplate runs its three placeholders through
 * Replace, which percent-encodes values except where the placeholder leads the text. Both
 * clipboard functions split lines the same way, and PageFromClipboardHtml reuses
 * ClipboardHtmlSource for its base.
 */
#include "ui/browser/browser_rules.h"

#include "content/text_utils.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace ks {

namespace {

// A title of 41 or more characters becomes 37 characters plus "...", which is 40 in all.
constexpr int kCaptionMax = 40;
constexpr int kCaptionCut = 37;

const QRegularExpression& ProgressPrefix()
{
    // Built once; the ^ anchor matches only a leading prefix such as "[42%] ", never one inside
    // the title.
    static const QRegularExpression prefix(QStringLiteral("^\\[\\d+%\\] "));
    return prefix;
}

std::string Std(const QString& text)
{
    return text.toStdString();
}

QString Encoded(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// A placeholder at the very start stands for a whole address and goes in as
// it is; anywhere else it is a part of an address and is encoded.
QString Replace(const QString& text, const QString& placeholder, const QString& value)
{
    const bool whole = text.startsWith(placeholder, Qt::CaseInsensitive);
    return QString::fromStdString(ReplaceText(Std(text), Std(placeholder), Std(whole ? value : Encoded(value))));
}

QString HostOf(const QString& address)
{
    QString host = QUrl::fromUserInput(address).host();
    if (host.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        host.remove(0, 4);
    return host;
}

QStringList LinesOf(const QString& text)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    return text.split(breaks);
}

QString AttributeText(QString text)
{
    return text.replace(QLatin1Char('&'), QLatin1String("&amp;"))
        .replace(QLatin1Char('"'), QLatin1String("&quot;"))
        .replace(QLatin1Char('<'), QLatin1String("&lt;"));
}

} // namespace

QString TabCaption(const QString& title)
{
    if (title.size() <= kCaptionMax)
        return title;
    // A 50-character title gives its first 37 characters followed by "...".
    return title.left(kCaptionCut) + QLatin1String("...");
}

QString WithProgress(const QString& caption, int percent)
{
    QString bare = caption;
    bare.remove(ProgressPrefix());
    if (percent < 0)
        return bare;
    return QStringLiteral("[%1%] ").arg(percent) + bare;
}

QString RetitledCaption(const QString& caption, const QString& title)
{
    const QRegularExpressionMatch prefix = ProgressPrefix().match(caption);
    return (prefix.hasMatch() ? prefix.captured(0) : QString()) + TabCaption(title);
}

int ProgressPercent(int progress, int max)
{
    if (max < 1)
        return -1;
    // Rounded, so progress 1 of max 3 gives lround(33.3) = 33; progress past max is capped at 100.
    const int percent = static_cast<int>(std::lround(100.0 * progress / max));
    return std::min(percent, 100);
}

QString TabHint(const QString& title, const QString& address)
{
    return QLatin1String("Title: ") + title + QLatin1String("\r\nURL: ") + address;
}

bool OpensAsSource(const QUrl& url)
{
    const QString suffix = QFileInfo(url.path()).suffix().toLower();
    return suffix == QLatin1String("css") || suffix == QLatin1String("js");
}

bool OpensInDefaultBrowser(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QUrl DroppedAddress(const QString& text)
{
    const QString trimmed = text.trimmed();
    const QUrl url(trimmed, QUrl::StrictMode);
    // A one-letter scheme is a drive letter ("C:/pages/a.htm"), not a scheme.
    if (url.isValid() && url.scheme().size() > 1)
        return url;
    return QUrl::fromUserInput(trimmed);
}

bool IsPopupExemptPage(const QString& address)
{
    for (const char* word : { "quillet", "google", "brelant" })
        if (address.contains(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    return false;
}

QString ExpandTemplate(const QString& value, const QString& address, const QString& search)
{
    QString text = value.section(QLatin1Char('|'), 0, 0).trimmed();
    text = Replace(text, QStringLiteral("{URL}"), address);
    text = Replace(text, QStringLiteral("{DOMAIN}"), HostOf(address));
    return Replace(text, QStringLiteral("{SEARCH}"), search);
}

QString ClipboardHtmlSource(const QString& html)
{
    const QStringList lines = LinesOf(html);
    if (lines.size() < 8)
        return {};
    const QString& line = lines.at(7);
    const qsizetype start = line.indexOf(QLatin1String("http"), 0, Qt::CaseInsensitive);
    return start < 0 ? QString() : line.mid(start).trimmed();
}

QString PageFromClipboardHtml(const QString& html)
{
    QStringList lines = LinesOf(html);
    if (lines.size() < 8)
        return {};
    QString base = ClipboardHtmlSource(html);
    base = base.left(base.lastIndexOf(QLatin1Char('/')) + 1);
    // Only the seven header lines are dropped; the eighth line stays at the top of the page text.
    lines.erase(lines.begin(), lines.begin() + 7);
    QString page = lines.join(QLatin1String("\r\n"));
    // Escaping &, " and < keeps the base address from closing the attribute or the tag.
    const QString tag = QStringLiteral("<base href=\"%1\">").arg(AttributeText(base));
    const qsizetype head = page.indexOf(QLatin1String("<head>"), 0, Qt::CaseInsensitive);
    if (head < 0)
        return tag + page;
    // Inserted right after the 6 characters of "<head>". A head tag with attributes is not found,
    // so the tag then goes in front of the page.
    return page.insert(head + 6, tag);
}

} // namespace ks
