// ui/main_window/language_menu.h — the language menu ("语言"): the built-in
// texts and one entry per language file (".qm") of the data folder's
// "Languages" folder, one of them checked.
//
//   FillLanguageMenu(*menu, languagesFolder, current, [](const QString& file) { ... });
//   // 简体中文 (the built-in texts, chosen with an empty path)
//   // English   (".../Languages/kestrow_en.qm")
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QMenu;

namespace ks {

// The ".qm" files of folder, full paths, in name order; none without the folder.
QStringList LanguageFiles(const QString& folder);

// Empties menu and fills it: the built-in texts first, then each language
// file under its language's own name (LanguageNameOf); the entry of current
// (a file, or empty for the built-in texts) is checked. Choosing an entry
// calls chosen with its file ("" for the built-in texts).
void FillLanguageMenu(
    QMenu& menu, const QString& folder, const QString& current, const std::function<void(const QString&)>& chosen);

} // namespace ks
