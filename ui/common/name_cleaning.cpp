// Cleaning names and folders typed into the project editor and the
// new-project dialog.
#include "ui/common/name_cleaning.h"

#include "content/text_utils.h"

namespace ks {

namespace {

// Characters no file name may hold here or on the systems a copied site is
// carried to.
constexpr QStringView kFileNameSet = u"\\/:*?\"<>|";
// Characters no folder name may hold; both separators stay in a path.
constexpr QStringView kFolderSet = u"*?\"<>|";
constexpr QStringView kCategorySet = u"\\:*?\"<>|";

} // namespace

// The projects view's rename cleans names the same way.
QString CleanFileName(QString text)
{
    return QString::fromStdString(FilterNameText(text.toStdString(), true));
}

QString CleanFolderName(QString text)
{
    return QString::fromStdString(FilterNameText(text.toStdString(), false));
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
