/*
 * Keeps the translatable source texts as dynamic properties on the objects that show them, so a
 * change of language can translate everything in place. SetTexts stores a context, caption and
 * hint, and ShowTexts applies them to text, statusTip and toolTip. KeepText stores a context and
 * source per property in one map. RetranslateTexts walks an object tree and replays both.
 * EngineText splits the engine's messages into translated and literal parts, and the template
 * helpers translate names part by part.
 */
#include "ui/common/ui_texts.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QStringList>
#include <QVariantMap>

namespace ks {

namespace {

// The source texts ride on the object itself, so that whoever made the
// action or menu needs to keep nothing for a change of language.
constexpr char kCaptionProperty[] = "ksCaption";
constexpr char kHintProperty[] = "ksHint";
constexpr char kContextProperty[] = "ksTextContext";
// Property name -> { context, source } of the texts KeepText keeps.
constexpr char kKeptProperty[] = "ksKeptTexts";

// An action given an empty tool tip shows its caption there.
void ShowTexts(QObject* object)
{
    // The texts are stored as bytes because translate takes the untranslated source and context as
    // C strings, the same ones that were marked.
    const QByteArray context = object->property(kContextProperty).toByteArray();
    const QByteArray caption = object->property(kCaptionProperty).toByteArray();
    const QByteArray hint = object->property(kHintProperty).toByteArray();
    object->setProperty("text", QCoreApplication::translate(context.constData(), caption.constData()));
    // An empty hint gives empty tips instead of a catalogue lookup.
    const QString shownHint
        = hint.isEmpty() ? QString() : QCoreApplication::translate(context.constData(), hint.constData());
    object->setProperty("statusTip", shownHint);
    object->setProperty("toolTip", shownHint);
}

} // namespace

// The properties are set before ShowTexts because ShowTexts reads them back, and RetranslateTexts
// recognises such objects by the caption property.
void SetTexts(QObject* object, const char* caption, const char* hint, const char* context)
{
    object->setProperty(kContextProperty, QByteArray(context));
    object->setProperty(kCaptionProperty, QByteArray(caption));
    object->setProperty(kHintProperty, QByteArray(hint));
    ShowTexts(object);
}

void SetTitle(QMenu* menu, const char* title)
{
    // A menu's title is its menu action's text; its hint stays empty.
    SetTexts(menu->menuAction(), title);
}

void KeepText(QObject* object, const char* property, const char* source, const char* context)
{
    // The map is read, extended and written back, so a second property adds an entry and the same
    // property replaces its entry.
    QVariantMap kept = object->property(kKeptProperty).toMap();
    kept.insert(QString::fromLatin1(property), QStringList { QString::fromUtf8(context), QString::fromUtf8(source) });
    object->setProperty(kKeptProperty, kept);
    object->setProperty(property, QCoreApplication::translate(context, source));
}

void RetranslateTexts(QObject* root)
{
    // findChildren searches recursively by default, and root is added first because it is not
    // among its own children.
    QList<QObject*> objects = root->findChildren<QObject*>();
    objects.prepend(root);
    for (QObject* object : objects) {
        if (object->property(kCaptionProperty).isValid())
            ShowTexts(object);
        const QVariantMap kept = object->property(kKeptProperty).toMap();
        // Each entry holds two strings, the context first and the source last, as KeepText wrote
        // them.
        for (auto entry = kept.begin(); entry != kept.end(); ++entry) {
            const QStringList contextAndSource = entry.value().toStringList();
            object->setProperty(entry.key().toLatin1().constData(),
                QCoreApplication::translate(
                    contextAndSource.front().toUtf8().constData(), contextAndSource.back().toUtf8().constData()));
        }
    }
}

} // namespace ks

namespace ks {

// The cases are tried in order: the whole text, then a leading number, then a reason after the
// last ": ", then a caption before the first ": ".
QString EngineText(const std::string& text)
{
    const QString whole = QCoreApplication::translate(kEngineTexts, text.c_str());
    if (whole != QString::fromStdString(text))
        return whole;
    // A number and its marked unit ("40% 完成").
    const std::size_t numberEnd = text.find_first_not_of("0123456789");
    // numberEnd 0 means the text has no leading digit; npos means the text is all digits, which
    // the first lookup already returned unchanged.
    if (numberEnd > 0 && numberEnd != std::string::npos)
        return QString::fromStdString(text.substr(0, numberEnd))
            + QCoreApplication::translate(kEngineTexts, text.substr(numberEnd).c_str());
    const std::size_t captionEnd = text.find(": ");
    if (captionEnd == std::string::npos)
        return whole;
    // Data and its marked reason ("/p.kprj: 找不到回收站").
    const std::size_t reasonStart = text.rfind(": ");
    const QString reason = QCoreApplication::translate(kEngineTexts, text.substr(reasonStart).c_str());
    if (reason != QString::fromStdString(text.substr(reasonStart)))
        return QString::fromStdString(text.substr(0, reasonStart)) + reason;
    // The caption keeps its ": " so it matches the marked source, and the data after it stays
    // untranslated.
    const std::string caption = text.substr(0, captionEnd + 2);
    return QCoreApplication::translate(kEngineTexts, caption.c_str())
        + QString::fromStdString(text.substr(captionEnd + 2));
}

} // namespace ks

namespace ks {

QString TemplateNameShown(const std::string& name)
{
    const QString separator = QStringLiteral("  - ");
    // Each part between the "  - " separators is translated on its own and the parts are joined
    // again; translate returns a part with no translation unchanged.
    QStringList parts = QString::fromStdString(name).split(separator);
    for (QString& part : parts)
        part = QCoreApplication::translate("ks::TemplateNames", part.toUtf8().constData());
    return parts.join(separator);
}

QString TemplateDescriptionShown(const std::string& description)
{
    return QCoreApplication::translate("ks::TemplateNames", description.c_str());
}

} // namespace ks
