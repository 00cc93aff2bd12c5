// ui/main_window/placeholder_panel.h — what a panel of the main window shows
// while the view that belongs there is not part of the program yet: a
// short note in the panel's middle, so that a page never looks broken.
//
//   panels.SetView(TPanel::Browser, NewPlaceholder("浏览器在这个版本中尚不可用。", parent));
#pragma once

class QWidget;

namespace ks {

// A widget named "placeholder" showing text (a source text, translated).
QWidget* NewPlaceholder(const char* text, QWidget* parent);

} // namespace ks
