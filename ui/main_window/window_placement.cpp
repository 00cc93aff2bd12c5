/*
 * Reads a window's placement from the settings group named after its form, using the work area's
 * size for a missing width or height and 0 for a missing position, then raises it to a usable
 * minimum. On close it writes the maximised flag, and the bounds only for a window that is not
 * maximised.
 */
#include "ui/main_window/window_placement.h"

#include "platform/settings.h"

#include <QWidget>

#include <algorithm>

namespace ks {

namespace {

QString Group(const QString& formName)
{
    // Every key of one form shares a group; for example, form "Main" reads and writes under
    // "Settings/Main".
    return QStringLiteral("Settings/") + formName;
}

// Kept as decimal texts; one that does not read as a number counts as missing.
int StoredNumber(const QString& group, const char* key, int fallback)
{
    bool ok = false;
    // An empty default means a key never written fails toInt just as a non-numeric text does, and
    // both give fallback.
    const int value = ReadSetting(group, key, QString()).toInt(&ok);
    return ok ? value : fallback;
}

} // namespace

TPlacement ClampedPlacement(TPlacement stored)
{
    stored.left = std::max(stored.left, 0);
    stored.top = std::max(stored.top, 0);
    // The check and the replacement differ: a width of 599 becomes 640, while 600 is kept as it
    // is.
    if (stored.width < 600)
        stored.width = 640;
    if (stored.height < 400)
        stored.height = 480;
    return stored;
}

TPlacement LoadPlacement(const QString& formName, const QRect& workArea)
{
    const QString group = Group(formName);
    TPlacement stored;
    stored.maximized = ReadSetting(group, "Maximized", false);
    stored.left = StoredNumber(group, "Left", 0);
    stored.top = StoredNumber(group, "Top", 0);
    // With nothing stored, the window fills the work area at 0,0.
    stored.width = StoredNumber(group, "Width", workArea.width());
    stored.height = StoredNumber(group, "Height", workArea.height());
    return ClampedPlacement(stored);
}

void SavePlacement(const QString& formName, const QWidget& window)
{
    const QString group = Group(formName);
    const bool maximized = window.isMaximized();
    WriteSetting(group, "Maximized", maximized);
    // Returning here leaves the last normal bounds in settings untouched.
    if (maximized)
        return;
    const QRect bounds = window.geometry();
    WriteSetting(group, "Left", QString::number(bounds.left()));
    WriteSetting(group, "Top", QString::number(bounds.top()));
    WriteSetting(group, "Width", QString::number(bounds.width()));
    WriteSetting(group, "Height", QString::number(bounds.height()));
}

} // namespace ks
