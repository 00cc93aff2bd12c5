// ui/main_window/window_placement.h — where a window opens: its stored
// bounds made usable, and what is stored on close.
//
//   ClampedPlacement({ .left = -5, .top = 10, .width = 500, .height = 300 })
//       == { 0, 10, 640, 480 }
//
// Settings group "Settings/<form name>": "Maximized" (bool), "Left", "Top",
// "Width", "Height" (decimal texts). On close the bounds are written only
// when the window is not maximised, so the restored size survives.
#pragma once

#include <QRect>
#include <QString>

class QWidget;

namespace ks {

struct TPlacement {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool maximized = false;

    bool operator==(const TPlacement&) const = default;
};

// Negative positions become 0; a width below 600 becomes 640, a height
// below 400 becomes 480.
TPlacement ClampedPlacement(TPlacement stored);

// The stored placement of formName, clamped; workArea gives the default size.
TPlacement LoadPlacement(const QString& formName, const QRect& workArea);
void SavePlacement(const QString& formName, const QWidget& window);

} // namespace ks
