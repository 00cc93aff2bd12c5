// A key filter for the editor's name and folder edits.
#include "ui/common/key_filter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace ks {

namespace {

// An event filter that swallows the key presses whose single character the refused predicate
// matches.
class TKeyFilter : public QObject {
public:
    TKeyFilter(QObject* parent, TRefusedChar refused)
        : QObject(parent)
        , m_refused(refused)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            // Only presses that produce exactly one character are checked; keys with no text, such
            // as arrows or Backspace, pass on to the edit.
            if (text.size() == 1 && m_refused(text.front())) {
                QApplication::beep();
                // Returning true consumes the event, so the edit never receives the refused key.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TRefusedChar m_refused;
};

} // namespace

void InstallKeyFilter(QWidget* edit, TRefusedChar refused)
{
    // The filter is parented to the edit, so Qt deletes it together with the edit.
    edit->installEventFilter(new TKeyFilter(edit, refused));
}

QString CleanKeepingCaret(QLineEdit* edit, const TCleanText& clean)
{
    const QString text = edit->text();
    const QString cleaned = clean(text);
    if (cleaned != text) {
        const int caret = edit->cursorPosition();
        edit->setText(cleaned);
        // The caret is clamped to the new length, because cleaning can shorten the text: caret 5
        // in a text cleaned down to 3 characters lands at 3.
        edit->setCursorPosition(std::min(caret, static_cast<int>(cleaned.size())));
    }
    return cleaned;
}

void CleanAfterChange(QLineEdit* edit, TCleanText clean)
{
    // setText inside the slot emits textChanged again, and that second pass writes nothing once
    // clean returns its input unchanged.
    QObject::connect(
        edit, &QLineEdit::textChanged, edit, [edit, clean = std::move(clean)] { CleanKeepingCaret(edit, clean); });
}

void CleanAfterEdit(QLineEdit* edit, TCleanText clean)
{
    // setText does not emit textEdited, so this cleaning never re-enters itself.
    QObject::connect(
        edit, &QLineEdit::textEdited, edit, [edit, clean = std::move(clean)] { CleanKeepingCaret(edit, clean); });
}

} // namespace ks
