/*
 * Reads and writes the main window's pane sizes and whether the save list is visible, as six keys
 * of the "Settings" group. ReadSetting is given TPaneSizes's own default for each key.
 */
#include "ui/main_window/pane_sizes.h"

#include "platform/settings.h"

namespace ks {

namespace {
const char* const kGroup = "Settings";
} // namespace

TPaneSizes LoadPaneSizes()
{
    // A default-built TPaneSizes takes its member initializers, so the defaults are kept only in
    // the struct.
    const TPaneSizes defaults;
    TPaneSizes sizes;
    sizes.navWidth = ReadSetting(kGroup, "NavPaneWidth", defaults.navWidth);
    sizes.pagesWidth = ReadSetting(kGroup, "PagesPaneWidth", defaults.pagesWidth);
    sizes.exploreHeight = ReadSetting(kGroup, "ExplorePaneHeight", defaults.exploreHeight);
    sizes.localFilesHeight = ReadSetting(kGroup, "LocalFilesPaneHeight", defaults.localFilesHeight);
    sizes.taskWidth = ReadSetting(kGroup, "TaskPaneWidth", defaults.taskWidth);
    sizes.saveListVisible = ReadSetting(kGroup, "SaveListVisible", defaults.saveListVisible);
    return sizes;
}

void SavePaneSizes(const TPaneSizes& sizes)
{
    // Key names must match LoadPaneSizes letter for letter; only the order of the writes differs.
    WriteSetting(kGroup, "NavPaneWidth", sizes.navWidth);
    WriteSetting(kGroup, "PagesPaneWidth", sizes.pagesWidth);
    WriteSetting(kGroup, "TaskPaneWidth", sizes.taskWidth);
    WriteSetting(kGroup, "SaveListVisible", sizes.saveListVisible);
    WriteSetting(kGroup, "ExplorePaneHeight", sizes.exploreHeight);
    WriteSetting(kGroup, "LocalFilesPaneHeight", sizes.localFilesHeight);
}

} // namespace ks
