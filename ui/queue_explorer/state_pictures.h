// ui/queue_explorer/state_pictures.h — the five small pictures of the queue
// explorer's mark column, drawn by each list that shows them: an empty box (unmarked),
// a ticked box (to download), a box with a turning arrow (to update), a red
// cross (failed) and a green dot (done).
//
//   TStatePictures pictures;                    // drawn here
//   QIcon picture = pictures.Of(TStatePicture::Download);
//   pictures.Of(TStatePicture::None).isNull() == true
//
// Needs a QGuiApplication while it lives.
#pragma once

#include "ui/queue_explorer/explore_rows.h"

#include <QIcon>

#include <array>

namespace ks {

inline constexpr int kStatePictureSize = 16;

class TStatePictures {
public:
    TStatePictures();
    QIcon Of(TStatePicture picture) const;

private:
    std::array<QIcon, 5> m_pictures;
};

} // namespace ks
