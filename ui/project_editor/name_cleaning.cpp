// Cleaning names and folders typed into the project editor and the
// new-project dialog.
#include "ui/project_editor/name_cleaning.h"

namespace ks {

namespace {

// Characters no file name may hold here or on the systems a copied site is
// carried to.
constexpr QStringView kFileNameSet = u"\\/:*?\"<>|";
// Characters no folder name may hold; both separators stay in a path.
constexpr QStringView kFolderSet = u"*?\"<>|";
constexpr QStringView kCategorySet = u"\\:*?\"<>|";

QString Without(QString text, QStringView set)
{
    text.removeIf([set](QChar c) { return set.contains(c); });
    return text;
}

QString CollapsedSeparators(QString text)
{
    text.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    text.replace(QStringLiteral("//"), QStringLiteral("/"));
    return text;
}

} // namespace

QString CleanFileName(QString text)
{
    text = CollapsedSeparators(std::move(text));
    text.replace(QStringLiteral("::"), QStringLiteral(":"));
    return Without(std::move(text), kFileNameSet);
}

QString CleanFolderName(QString text)
{
    return Without(CollapsedSeparators(std::move(text)), kFolderSet);
}

bool IsRefusedFileNameChar(QChar c)
{
    return kFileNameSet.contains(c);
}

bool IsRefusedCategoryChar(QChar c)
{
    return kCategorySet.contains(c);
}

bool IsRefusedFolderChar(QChar c)
{
    return kFolderSet.contains(c);
}

} // namespace ks
