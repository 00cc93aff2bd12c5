// ui/main_window/dropped_data.h — what a drag onto the main window brings:
// a web address (a dragged link, or dragged text that is one) becomes a new
// project; a project file is imported. Anything else is refused, so the
// window does not even offer to take it.
//
//   DroppedDataOf(link "http://example.com/a/")     == { Address, "http://example.com/a/" }
//   DroppedDataOf(files "/p/Site.KPRJ", "/p/x.txt") == { ProjectFile, "/p/Site.KPRJ" }
//   DroppedDataOf(files "/p/x.txt", "/p/Site.kprj") == { Nothing }   (the first file decides)
#pragma once

#include <QString>

class QMimeData;

namespace ks {

enum class TDropKind { Nothing, Address, ProjectFile };

struct TDropped {
    TDropKind kind = TDropKind::Nothing;
    QString target; // the address, or the project file's path

    bool operator==(const TDropped&) const = default;
};

// Addresses are http and https ones (scheme in any letter case); a project
// file is one whose extension is ".kprj" in any letter case.
TDropped DroppedDataOf(const QMimeData& data);

} // namespace ks
