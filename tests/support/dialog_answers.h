// tests/support/dialog_answers.h — answers the modal windows code under test
// opens, one handler per window, in the order they appear: a handler is
// given each new modal window (a window shown again after a nested one
// closed counts as new). A window nobody expected fails the test and is
// closed, so a test never hangs on it. A handler must not itself open a
// window that waits (clicking a button whose answer is a message box): the
// answers come from a timer, which does not fire again until the handler
// returns; let such a click happen from its own zero timer.
//
//   test::DialogAnswers answers;
//   answers.Then([](QWidget* w) { qobject_cast<QMessageBox*>(w)->button(QMessageBox::Yes)->click(); });
//   answers.Then(test::AcceptDialog);
//   view.Actions().actProjectDelete->trigger();
//   EXPECT_EQ(answers.Remaining(), 0);
//
// Header-only: the shared support library links no GUI.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace ks::test {

class DialogAnswers {
public:
    using Handler = std::function<void(QWidget*)>;

    DialogAnswers()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start();
    }

    void Then(Handler handler) { m_handlers.push_back(std::move(handler)); }
    int Remaining() const { return static_cast<int>(m_handlers.size()); }
    int Handled() const { return m_handled; }

private:
    void Poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            m_last = nullptr;
            return;
        }
        if (modal == m_last)
            return;
        m_last = modal;
        if (m_handlers.empty()) {
            ADD_FAILURE() << "unexpected window: " << modal->windowTitle().toStdString() << " "
                          << (qobject_cast<QMessageBox*>(modal)
                                     ? qobject_cast<QMessageBox*>(modal)->text().toStdString()
                                     : std::string());
            modal->close();
            return;
        }
        Handler handler = std::move(m_handlers.front());
        m_handlers.pop_front();
        ++m_handled;
        handler(modal);
    }

    QTimer m_timer;
    std::deque<Handler> m_handlers;
    QPointer<QWidget> m_last;
    int m_handled = 0;
};

inline void AcceptDialog(QWidget* window)
{
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->accept();
}

inline void RejectDialog(QWidget* window)
{
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->reject();
}

// Clicks button of a message box and keeps its text in text.
inline DialogAnswers::Handler AnswerBox(QMessageBox::StandardButton button, QString* text = nullptr)
{
    return [button, text](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        if (!box) {
            ADD_FAILURE() << "expected a message box, got " << window->windowTitle().toStdString();
            window->close();
            return;
        }
        if (text)
            *text = box->text();
        box->button(button)->click();
    };
}

} // namespace ks::test
