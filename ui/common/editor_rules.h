// ui/common/editor_rules.h — what the project editor checks and
// derives from what was typed, as plain functions (no widgets).
//
//   StartLinkLines(" a\n\n b ")               == {"a", "b"}
//   TypedAddress("host/a")                    == "http://host/a"
//   CheckStartLinks("ftp://h/").message       == "无效的网址"
//   HasFolderPart("abc") == false;  HasFolderPart("/abc") == true
#pragma once

#include <QString>
#include <QStringList>

namespace ks {

inline constexpr const char* kNeedAddressText
    = QT_TRANSLATE_NOOP("ks::TdlgEditTask", "一个有效的 Internet 地址是必须的");
inline constexpr const char* kBadAddressText = QT_TRANSLATE_NOOP("ks::TdlgEditTask", "无效的网址");
inline constexpr const char* kReplaceProjectText
    = QT_TRANSLATE_NOOP("ks::TdlgEditTask", "这个方案名称已经存在。你确定要替换它吗？");
inline constexpr const char* kNeedFolderText = QT_TRANSLATE_NOOP("ks::TdlgEditTask", "一个有效的文件夹是必须的");
inline constexpr const char* kNeedFullPathHint
    = QT_TRANSLATE_NOOP("ks::TdlgEditTask", "提示: Kestrow 在你的电脑中需要一个文件夹完全路径");
inline constexpr const char* kBadNextRunText = QT_TRANSLATE_NOOP("ks::TdlgEditTask", "计划的下次运行时间无效");
inline constexpr const char* kBadCategoryText
    = QT_TRANSLATE_NOOP("ks::TdlgEditTask", "方案文件夹必须在方案根文件夹之内");

// The start links as the user means them: each line trimmed, blank lines left out.
QStringList StartLinkLines(const QString& text);

// The first start link as the user types it: "http://" goes in front of a
// text longer than four characters that neither begins with "http" nor
// names a scheme of its own, and comes off again once the text shows a
// scheme of its own ("http://gopher://h/" is "gopher://h/").
QString TypedAddress(const QString& line);

struct TStartLinksCheck {
    bool ok = false;
    QStringList lines; // normalised, when ok
    QString message; // for the user, when not ok
};

// Every start link normalised; an address without a scheme is taken as
// "http://" + it. The first that is no address, or not http or https,
// refuses them all, with the message naming it when there are several.
TStartLinksCheck CheckStartLinks(const QString& text);

// The destination names a full path: an absolute folder below the root.
bool HasFolderPart(const QString& folder);
QString WithTrailingSlash(QString folder);

// The project folder (category) names a folder below the projects root:
// it is no absolute path and no ".." leads out of it.
bool IsCategoryInsideRoot(const QString& category);
// The category as one folder names it: "./General/" and "General/." are
// "General", "." is the projects root itself (empty).
QString TidyCategory(const QString& category);

// "a/b.kprj" under root: the project file for a folder (category, tidied)
// and a name.
QString ProjectFilePath(const QString& projectsRoot, const QString& category, const QString& name);
// The category of a project file below root: the folder path between them,
// empty for a file in root itself or outside it.
QString CategoryOfProjectFile(const QString& projectsRoot, const QString& projectFile);

} // namespace ks
