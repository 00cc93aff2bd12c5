// ui/browser/welcome_page.h — the program's own first page: what to do
// first (paste an address, make a project, open a copy). It lives on this
// machine, so opening the program or closing its last tab asks nothing of
// any web site. Its texts follow the interface's language.
//
//   browser.Navigate(WelcomeAddress().toString());   // "kestrow://welcome/"
#pragma once

#include <QByteArray>
#include <QCoreApplication>

namespace ks {

class TWelcomePage {
    Q_DECLARE_TR_FUNCTIONS(TWelcomePage)
public:
    // The page as UTF-8 HTML.
    static QByteArray Html();
};

} // namespace ks
