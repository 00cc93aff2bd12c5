// ui/main_window/interface_language.h — which language the interface speaks and
// how one is put in use. The Chinese texts written in the code are the
// source texts of Qt's translation system; every other language is a ".qm"
// file of the data folder's "Languages" folder, built from a ".ts" file
// of ui/translations/.
//
// The setting "Language" holds "Native" (the built-in texts), the path of
// a language file, or nothing yet: then the system's language decides, a
// Chinese one the built-in texts and any other English.
//
//   StartLanguageFile("", folder, { "de-DE" })        == folder + "/kestrow_en.qm"
//   StartLanguageFile("", folder, { "zh-CN" })        == ""   // the built-in texts
//   StartLanguageFile("Native", folder, { "en-US" })  == ""
//   UseLanguageFile(folder + "/kestrow_en.qm");      // every window gets QEvent::LanguageChange
#pragma once

#include <QString>
#include <QStringList>

namespace ks {

// The setting's value for the built-in texts.
inline constexpr char kNativeLanguage[] = "Native";
// The English translation's file in the languages folder.
inline constexpr char kEnglishLanguageFile[] = "kestrow_en.qm";

// The language file to start with ("" for the built-in texts), from the
// stored setting and the system's interface languages (most wanted first,
// as QLocale::uiLanguages gives them). A stored file that is gone gives
// the built-in texts; with nothing stored and the English file missing,
// too.
QString StartLanguageFile(const QString& stored, const QString& languagesFolder, const QStringList& uiLanguages);

// Puts file's translation in use ("" for the built-in texts), with Qt's
// own translations of that language for its standard buttons and dialogs.
// False, with the language in use left as it was, when file cannot be
// loaded.
bool UseLanguageFile(const QString& file);
// The file UseLanguageFile last put in use ("" for the built-in texts).
QString LanguageFileInUse();
// The language in use as a code ("en" for "kestrow_en.qm"; "" for the
// built-in texts).
QString LanguageCodeInUse();

// A language file's language named in itself ("English", "Deutsch"); the
// file's name without ".qm" when it cannot be read.
QString LanguageNameOf(const QString& file);

} // namespace ks
