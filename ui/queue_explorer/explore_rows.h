// ui/queue_explorer/explore_rows.h — what the queue explorer shows for one
// queue item: its state picture, its title, the colour of its text.
//
//   StatePictureOf(TFetchMode::Conditional, TItemState::Saved) == TStatePicture::Update
//   StatePictureOf(TFetchMode::Normal, TItemState::Queued)     == TStatePicture::Download
//   StatePictureOf(TFetchMode::Normal, StoredItemState(4))     == TStatePicture::None
//   RowTitle("", "http://host/dir/page.htm") == "page.htm"
//   RowColour(TItemState::Error) == QColor(Qt::darkRed)
#pragma once

#include "engine/queue/item_state.h"

#include <QColor>
#include <QString>

#include <optional>
#include <string>

namespace ks {

// The five pictures of the mark column; None shows nothing.
enum class TStatePicture : int { None = -1, Unmarked = 0, Download = 1, Update = 2, Error = 3, Done = 4 };

// A mark for an update wins; a waiting or running item shows its mark; then
// a failed one, then a finished one (5 and above). A state that names
// nothing (4) has no picture.
TStatePicture StatePictureOf(TFetchMode mode, TItemState state);

// The title, or without one the part of the address after its last "/".
QString RowTitle(const std::string& title, const std::string& address);

// The text colour of a row by its state; nothing for the list's own colour.
std::optional<QColor> RowColour(TItemState state);

// The extension of the address's file name (".gif"), empty without one:
// chooses the row's file icon.
QString AddressExtension(const std::string& address);

} // namespace ks
