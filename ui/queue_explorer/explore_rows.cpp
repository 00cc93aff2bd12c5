/*
 * Maps one queue item to what the explorer draws for it: the picture in the mark column, the title
 * text, the text colour, and the extension that picks its file icon. The functions keep no state,
 * so the model calls them for every cell it paints.
 */
#include "ui/queue_explorer/explore_rows.h"

#include "content/url.h"

namespace ks {

TStatePicture StatePictureOf(TFetchMode mode, TItemState state)
{
    // A conditional fetch shows the update picture whatever the state, even an error.
    if (mode == TFetchMode::Conditional)
        return TStatePicture::Update;
    switch (state) {
    case TItemState::Queued:
    case TItemState::Fetching:
    case TItemState::Updating:
        return mode == TFetchMode::Unmarked ? TStatePicture::Unmarked : TStatePicture::Download;
    case TItemState::Error:
        return TStatePicture::Error;
    default:
        // The remaining states compare by their underlying order: Saved and any later state count
        // as done, and earlier ones show nothing.
        return state >= TItemState::Saved ? TStatePicture::Done : TStatePicture::None;
    }
}

QString RowTitle(const std::string& title, const std::string& address)
{
    if (!title.empty())
        return QString::fromStdString(title);
    // An address ending in "/" gives an empty title, and one without any slash is shown whole.
    const std::size_t slash = address.rfind('/');
    return QString::fromStdString(slash == std::string::npos ? address : address.substr(slash + 1));
}

std::optional<QColor> RowColour(TItemState state)
{
    switch (state) {
    case TItemState::Queued:
        return QColor(Qt::gray);
    case TItemState::Saved:
    case TItemState::Parsing:
    case TItemState::Parsed:
        return QColor(Qt::darkBlue); // navy
    case TItemState::Fetching:
        return QColor(Qt::darkGreen);
    case TItemState::Error:
        return QColor(Qt::darkRed); // maroon
    default:
        return std::nullopt;
    }
}

QString AddressExtension(const std::string& address)
{
    return QString::fromStdString(UrlFileExt(address));
}

} // namespace ks
