// A key filter for the editor's name and folder edits.
#include "ui/project_editor/key_filter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace ks {

namespace {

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
            // Only a key that produces exactly one character is checked. Arrows, Backspace and
            // other keys with empty text pass through.
            const QString text = static_cast<QKeyEvent*>(event)->text();
            // A refused character is swallowed: returning true keeps the key from reaching the
            // edit, and the beep tells the user why.
            if (text.size() == 1 && m_refused(text.front())) {
                QApplication::beep();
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
    // The filter is parented to edit, so Qt deletes it together with the edit.
    edit->installEventFilter(new TKeyFilter(edit, refused));
}

} // namespace ks
