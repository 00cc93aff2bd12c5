// ui/browser/copy_files.h — which file of a stored copy an address of the
// copy names. The address is outside input (a copied page asks for it): the
// answer is always a file inside the copy's folder, with symbolic links
// followed before that is checked, or a refusal.
//
//   ResolveCopyFile("/sites/a/", "/docs/page.htm")  -> { Serve, "/sites/a/docs/page.htm" }
//   ResolveCopyFile("/sites/a/", "/docs")           -> { AddSlash }      (a folder)
//   ResolveCopyFile("/sites/a/", "/docs/")          -> { Serve, "/sites/a/docs/index.htm" }
//   ResolveCopyFile("/sites/a/", "/../secret.txt")  -> { Refused }
#pragma once

#include <QString>

namespace ks {

struct TCopyFile {
    enum Outcome { Serve, AddSlash, NotFound, Refused };
    Outcome outcome = NotFound;
    QString path; // the file to serve (Serve only)
};

// folder: the copy's folder; path: the address's path, percent-decoded.
TCopyFile ResolveCopyFile(const QString& folder, const QString& path);

// The content type a stored file is served with, from its name (and its
// first bytes where the name says nothing).
//   CopyFileContentType("/s/a.html") == "text/html"   (even when it starts with "<?xml")
QByteArray CopyFileContentType(const QString& path);

} // namespace ks
