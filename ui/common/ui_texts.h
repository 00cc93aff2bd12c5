// ui/common/ui_texts.h — texts of the main window's command tables
// (actions, menus, toolbars, panels) that follow a change of language.
// The tables mark their Chinese source texts with QT_TRANSLATE_NOOP in the
// window's context (kWindowTexts), so lupdate finds them; SetTexts keeps
// the source texts on the object, and RetranslateTexts, called when the
// window receives QEvent::LanguageChange, shows them again translated.
//
//   { ..., QT_TRANSLATE_NOOP("ks::TFormKestrow", "粘贴网址..."), ... }
//   SetTexts(action, spec.caption, spec.hint);   // text, status tip and tool tip
//   RetranslateTexts(window);                    // every such object below window
#pragma once

#include <QByteArray>
#include <QString>

#include <string>

class QMenu;
class QObject;

namespace ks {

// The translation context of the window's command tables.
inline constexpr char kWindowTexts[] = "ks::TFormKestrow";
// The context of the engine's own texts (the run commands' captions, the
// project and item states), which the engine marks for lupdate.
inline constexpr char kEngineTexts[] = "ks::EngineTexts";

// The caption ("text") and hint (status tip and tool tip) of an action, a
// button or a label, translated in context now and again on
// RetranslateTexts. An action without a hint shows its caption as tool tip.
void SetTexts(QObject* object, const char* caption, const char* hint = "", const char* context = kWindowTexts);
// A menu's title, kept the same way.
void SetTitle(QMenu* menu, const char* title);
// Any text property of a widget (a label's "text", a group box's "title",
// a window's "windowTitle"), translated in context now and again on
// RetranslateTexts: for the views and dialogs a change of language can
// find open.
//
//   KeepText(group, "title", QT_TRANSLATE_NOOP("ks::TdlgOptions", "性能设置"), "ks::TdlgOptions");
void KeepText(QObject* object, const char* property, const char* source, const char* context);
// Every object below root, and root, that was given its texts by the three above.
void RetranslateTexts(QObject* root);

} // namespace ks

namespace ks {

// A text the engine made, in the interface's language: a text the engine
// marked for translation whole ("方案完成"), a number and its marked unit
// ("40% 完成"), data followed by its marked reason ("/p.kprj: 找不到回收站"),
// or a marked caption followed by its data after ": " ("不能改名: reason").
// Other texts are shown as they are.
QString EngineText(const std::string& text);

} // namespace ks

namespace ks {

// A template's name ("整个网站  - 仅网页", or one part of it) with each
// delivered part translated (engine/app/template_names.h marks them); the
// stored name stays what projects and files refer to.
QString TemplateNameShown(const std::string& name);
// A template's description, translated when it is a delivered one.
QString TemplateDescriptionShown(const std::string& description);
// The delivered templates' descriptions (the source texts), ending in null.
extern const char* const kDeliveredTemplateDescriptions[];

} // namespace ks

namespace ks {

// KeepText on object, which is handed back:
//   auto* label = Kept(new QLabel(parent), "text", QT_TRANSLATE_NOOP("ks::TX", "连接数:"), "ks::TX");
template <class T> T* Kept(T* object, const char* property, const char* source, const char* context)
{
    KeepText(object, property, source, context);
    return object;
}

} // namespace ks
