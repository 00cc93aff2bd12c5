// ui/dialogs/about_dialog.h — TdlgAbout, the program's name, version and
// logo (Help → About).
#pragma once

#include <QDialog>

namespace ks {

class TdlgAbout : public QDialog {
    Q_OBJECT

public:
    // version: the stored program version; mediaFolder holds the logo.
    TdlgAbout(const QString& version, const QString& mediaFolder, QWidget* parent = nullptr);

    bool HasLogo() const { return m_hasLogo; }

private:
    bool m_hasLogo = false;
};

} // namespace ks
