// ui/browser/copy_scheme.h — how the program's browser shows stored copies
// and its own pages: the "kestrow:" scheme. Each copy's folder is an origin
// of its own ("kestrow://<name>-<hash>/…"), answered only with files inside
// that folder, so a copied page loads its own pictures, style sheets,
// scripts and frames and reads nothing else — not another copy, not the
// rest of the disk. "kestrow://welcome/" is the program's welcome page.
//
//   RegisterCopyScheme();                        // in main(), before the application
//   TCopySchemeHandler::Install(*profile);       // by NewBrowserProfile
//   CopySchemeHandler(*profile)->SiteFolders().Add("/sites/docs/", "docs");
//   CopyAddressOf(*profile, "/sites/docs/a.htm") == "kestrow://docs-1a2b3c4d/a.htm"
#pragma once

#include <QMap>
#include <QString>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

#include <functional>

class QWebEngineProfile;

namespace ks {

inline constexpr char kCopyScheme[] = "kestrow";
inline constexpr char kWelcomeHost[] = "welcome";

// Declares the scheme to the browser engine; once, before any profile exists.
void RegisterCopyScheme();

bool IsCopyAddress(const QUrl& url);
// A page on this machine (a file or a copy), not one of the web: such an
// address is never saved, listed or made a project's start address.
bool IsStoredPageAddress(const QString& address);
QUrl WelcomeAddress();

// The folders of the copies the browser may show, each under its origin's
// host. A host is made from the folder, so it stays the same from one start
// of the program to the next.
class TSiteFolders {
public:
    // Finds the folder of the copy a local file belongs to (empty: none).
    using TFinder = std::function<QString(const QString& localFile)>;
    void SetFinder(TFinder finder) { m_finder = std::move(finder); }

    // Adds folder; label gives the host its readable part. Returns the host.
    QString Add(const QString& folder, const QString& label = QString());
    QString FolderOf(const QString& host) const { return m_folders.value(host); }
    // The copy address of a local file inside a known folder; empty otherwise.
    QUrl AddressOf(const QString& localFile);
    // The stored file a copy address shows; empty when it shows none.
    QString LocalFileOf(const QUrl& address) const;

private:
    QString FolderHolding(const QString& localFile) const;

    QMap<QString, QString> m_folders; // host -> folder, with "/" at the end
    TFinder m_finder;
};

class TCopySchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    // Makes the handler a child of profile and installs it there.
    static TCopySchemeHandler& Install(QWebEngineProfile& profile);

    TSiteFolders& SiteFolders() { return m_sites; }
    const TSiteFolders& SiteFolders() const { return m_sites; }
    // The welcome page's HTML, made when it is asked for (it follows the language).
    void SetWelcomePage(std::function<QByteArray()> page) { m_welcome = std::move(page); }

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    void ServeCopy(QWebEngineUrlRequestJob& job);

    TSiteFolders m_sites;
    std::function<QByteArray()> m_welcome;
};

// The handler of a profile made by NewBrowserProfile.
TCopySchemeHandler* CopySchemeHandler(const QWebEngineProfile& profile);

// A local file's address for the browser: its copy address when it is inside
// a copy's folder, else its file address.
QUrl BrowserAddressOf(const QWebEngineProfile& profile, const QString& localFile);

} // namespace ks
