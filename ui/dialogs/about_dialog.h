// ui/dialogs/about_dialog.h — TdlgAbout, the program's name, version and
// logo (Help → About).
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTabWidget;

namespace ks {

class TdlgAbout : public QDialog {
    Q_OBJECT

public:
    // version: the stored program version; mediaFolder holds the logo.
    TdlgAbout(const QString& version, const QString& mediaFolder, QWidget* parent = nullptr);

    bool HasLogo() const { return m_hasLogo; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void RetranslateUi();

    bool m_hasLogo = false;
    QString m_versionNumber;
    QTabWidget* m_pages = nullptr;
    QLabel* m_version = nullptr;
    QLabel* m_description = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace ks
