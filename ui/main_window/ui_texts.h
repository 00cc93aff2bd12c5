// ui/main_window/ui_texts.h — the interface's own texts and the language in
// use. Captions and hints are written in the code as the program's Chinese
// source texts; a language file (data/Languages/*.qm) translates them in the
// context "Kestrow". An action or menu given its texts by SetTexts keeps
// them, so that RetranslateTexts can show them again in a newly chosen
// language.
//
//   SetTexts(action, "粘贴网址...", "");     // text, status tip and tool tip
//   UseLanguageFile(".../Languages/English.qm");
//   RetranslateTexts(window);               // every action below window
#pragma once

#include <QByteArray>
#include <QString>

class QMenu;
class QObject;

namespace ks {

// source in the language in use.
QString Tr(const char* source);

// The caption ("text") and hint (status tip and tool tip) of an action, a
// button or a label, translated now and again on RetranslateTexts. An
// action without a hint shows its caption as tool tip.
void SetTexts(QObject* object, const char* caption, const char* hint = "");
// The hint SetTexts was last given (the source text).
QByteArray SourceHint(const QObject* object);
// A menu's title, kept the same way.
void SetTitle(QMenu* menu, const char* title);
// Every object below root that was given its texts by the two above.
void RetranslateTexts(QObject* root);

// Replaces the program's translator by the one of a ".qm" file; an empty
// path goes back to the built-in texts. False, with the translator left as
// it was, when the file cannot be loaded.
bool UseLanguageFile(const QString& path);

} // namespace ks
