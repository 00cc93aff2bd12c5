// ui/main_window/program_start_page.h — the program's start page: a page of
// the maker's web site, asked for with a form that names the program's
// version, so that the page can speak of the version the user runs.
//
//   const TStartPageRequest request = ProgramStartPage("7.0.0.1");
//   request.address == "https://kestrow.org/start/"
//   request.form    == "vers=7.0.0.1"      (application/x-www-form-urlencoded)
//
// With the start page switched off the browser opens kBlankPage instead.
// A start page that cannot be reached (no network) leaves an empty page
// rather than the browser engine's error page:
//
//   ShowProgramStartPage(browser, ProgramStartPage(version));
#pragma once

#include <QByteArray>
#include <QString>

namespace ks {

class TframeBrowser;

inline constexpr const char* kBlankPage = "about:blank";

struct TStartPageRequest {
    QString address;
    QByteArray form; // the POST body
};

// version is the stored "Vers" value, sent URL-encoded as "vers".
TStartPageRequest ProgramStartPage(const QString& version);

// Sends browser to the start page; should that page fail to load, to
// kBlankPage.
void ShowProgramStartPage(TframeBrowser& browser, const TStartPageRequest& request);

} // namespace ks
