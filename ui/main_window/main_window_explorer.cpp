// The queue explorer in the main window's explorer panel, above the browser.
// It is made the first time the navigation pane turns to Explore and
// reloaded each time it does; on any other page it holds no rows. While it
// shows, it follows the engine's news: a changed project reloads it, the
// reported queue items (collected by the bridge) refresh their rows. What
// it asks to browse opens in the window's browser.
#include "ui/main_window/main_window.h"

#include "ui/bridge/engine_bridge.h"
#include "ui/browser/frame_browser.h"
#include "ui/main_window/main_panels.h"
#include "ui/main_window/navigation_pane.h"
#include "ui/queue_explorer/form_explore.h"

namespace ks {

void TFormKestrow::HostExplorer()
{
    connect(&m_panels->Navigation(), &TNavigationPane::pageChanged, this, [this](TNavPage page) {
        auto* explorer = m_panels->Panel(TPanel::Explorer)->findChild<TFormExplore*>();
        if (page != TNavPage::Explore) {
            if (explorer)
                explorer->Release();
            return;
        }
        if (!explorer) {
            // The panel's note makes way; a view put there by other means stays.
            if (!m_panels->Panel(TPanel::Explorer)->findChild<QWidget*>(QStringLiteral("placeholder")))
                return;
            explorer = new TFormExplore;
            m_panels->SetView(TPanel::Explorer, explorer);
            connect(explorer, &TFormExplore::browse, this, [this](const QString& url) { m_browser->Navigate(url); });
            connect(m_bridge.get(), &TEngineBridge::projectChanged, explorer, [this, explorer] {
                if (m_panels->Navigation().Page() == TNavPage::Explore)
                    explorer->Reload();
            });
            connect(
                m_bridge.get(), &TEngineBridge::queueItemsChanged, explorer, [this, explorer](const QList<int>& lines) {
                    if (m_panels->Navigation().Page() == TNavPage::Explore)
                        explorer->RefreshItem(lines);
                });
        }
        explorer->Reload();
    });
}

} // namespace ks
