// ui/common/wait_cursor.h — TWaitCursor, the hourglass while a command works.
//
//   { TWaitCursor wait; FillTheList(); }   // the cursor is back here
#pragma once

#include <QCursor>
#include <QGuiApplication>

namespace ks {

class TWaitCursor {
public:
    TWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

} // namespace ks
