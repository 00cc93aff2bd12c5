// ui/main_window/program_start_page.h — the program's start page: a page of
// the maker's web site, asked for with a form that names the program's
// version, so that the page can speak of the version the user runs.
//
//   const TStartPageRequest request = ProgramStartPage("7.0.0.1");
//   request.address == "https://kestrow.org/start/"
//   request.form    == "vers=7.0.0.1"      (application/x-www-form-urlencoded)
//
// With the start page switched off the browser opens kBlankPage instead.
#pragma once

#include <QByteArray>
#include <QString>

namespace ks {

inline constexpr const char* kBlankPage = "about:blank";

struct TStartPageRequest {
    QString address;
    QByteArray form; // the POST body
};

// version is the stored "Vers" value, sent URL-encoded as "vers".
TStartPageRequest ProgramStartPage(const QString& version);

} // namespace ks
