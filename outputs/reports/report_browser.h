// outputs/reports/report_browser.h — TReportBrowser, the browser a report is shown
// in. The main window plugs its embedded browser in; tests record the calls.
//
//   class TWebViewReportBrowser : public ks::TReportBrowser {
//       QString CurrentLocation() const override { return m_view->url().toString(); }
//       void Navigate(const QString& url) override { m_view->load(QUrl(url)); }
//   };
#pragma once

#include <QString>

namespace ks {

class TReportBrowser {
public:
    virtual ~TReportBrowser() = default;
    // The address the browser shows now (empty when none).
    virtual QString CurrentLocation() const = 0;
    // Shows url, a "file://" address of a viewer page, maybe with a query.
    virtual void Navigate(const QString& url) = 0;
};

} // namespace ks
