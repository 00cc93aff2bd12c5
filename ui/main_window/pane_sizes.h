// ui/main_window/pane_sizes.h — the sizes of the main window's panes and
// whether the save list is shown, kept in the settings group "Settings":
// "NavPaneWidth", "PagesPaneWidth", "ExplorePaneHeight",
// "LocalFilesPaneHeight", "TaskPaneWidth" (integers, default 200, 200, 300,
// 300, 200) and "SaveListVisible" (boolean, default false).
//
//   TPaneSizes sizes = LoadPaneSizes();   // when the window is made
//   ...
//   SavePaneSizes(panels.Sizes());        // when it closes
#pragma once

namespace ks {

struct TPaneSizes {
    int navWidth = 200;
    int pagesWidth = 200;
    int exploreHeight = 300;
    int localFilesHeight = 300;
    int taskWidth = 200;
    bool saveListVisible = false;

    bool operator==(const TPaneSizes&) const = default;
};

TPaneSizes LoadPaneSizes();
void SavePaneSizes(const TPaneSizes& sizes);

} // namespace ks
