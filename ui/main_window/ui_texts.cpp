/*
 * SetTexts stores an object's caption and hint source texts as dynamic properties and shows them
 * translated through Tr. RetranslateTexts shows them again on every descendant that has a caption
 * property. UseLanguageFile swaps the one installed translator that QCoreApplication::translate
 * uses, so it is called before RetranslateTexts.
 */
#include "ui/main_window/ui_texts.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QTranslator>

#include <memory>

namespace ks {

namespace {

// The source texts ride on the object itself, so that whoever made the
// action or menu needs to keep nothing for a change of language.
constexpr char kCaptionProperty[] = "ksCaption";
constexpr char kHintProperty[] = "ksHint";

// An action given an empty tool tip shows its caption there.
void ShowTexts(QObject* object)
{
    const QByteArray caption = object->property(kCaptionProperty).toByteArray();
    const QByteArray hint = object->property(kHintProperty).toByteArray();
    // Properties are set by name, so any QObject with text, statusTip and toolTip properties takes
    // them; on other objects Qt adds dynamic properties instead.
    object->setProperty("text", Tr(caption.constData()));
    const QString shownHint = hint.isEmpty() ? QString() : Tr(hint.constData());
    object->setProperty("statusTip", shownHint);
    object->setProperty("toolTip", shownHint);
}

std::unique_ptr<QTranslator>& InstalledTranslator()
{
    // The function-local static keeps the installed translator alive after UseLanguageFile
    // returns, because installTranslator does not take ownership.
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

} // namespace

QString Tr(const char* source)
{
    return QCoreApplication::translate("Kestrow", source);
}

void SetTexts(QObject* object, const char* caption, const char* hint)
{
    // QByteArray copies the text, so the caller's pointer need not outlive the object.
    object->setProperty(kCaptionProperty, QByteArray(caption));
    object->setProperty(kHintProperty, QByteArray(hint));
    ShowTexts(object);
}

QByteArray SourceHint(const QObject* object)
{
    return object->property(kHintProperty).toByteArray();
}

void SetTitle(QMenu* menu, const char* title)
{
    SetTexts(menu->menuAction(), title);
}

void RetranslateTexts(QObject* root)
{
    // findChildren searches recursively, so every descendant is reached, but root itself is not.
    for (QObject* object : root->findChildren<QObject*>())
        if (object->property(kCaptionProperty).isValid())
            ShowTexts(object);
}

bool UseLanguageFile(const QString& path)
{
    std::unique_ptr<QTranslator>& installed = InstalledTranslator();
    std::unique_ptr<QTranslator> next;
    // The new file loads into a separate translator, so a failed load returns before the installed
    // one is touched; an empty path leaves next null, which means built-in texts.
    if (!path.isEmpty()) {
        next = std::make_unique<QTranslator>();
        if (!next->load(path))
            return false;
    }
    // The old translator is removed before the move assignment destroys it, so the application
    // never holds a deleted translator.
    if (installed)
        QCoreApplication::removeTranslator(installed.get());
    installed = std::move(next);
    if (installed)
        QCoreApplication::installTranslator(installed.get());
    return true;
}

} // namespace ks
