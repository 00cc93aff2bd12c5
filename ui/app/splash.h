// ui/app/splash.h — TSplash, the window shown while the program starts: the
// logo, the version and the start-up step under way (App().StartupStatus),
// fading in, and out once App().StartupDone() is true.
//
//   TSplash splash(QString::fromStdString(ProductVersion()), mediaFolder);
//   splash.show();            // follows the start-up on its own, then closes
#pragma once

#include <QTimer>
#include <QWidget>

class QLabel;

namespace ks {

class TSplash : public QWidget {
    Q_OBJECT

public:
    static constexpr int kTickMs = 20;

    TSplash(const QString& version, const QString& mediaFolder, QWidget* parent = nullptr);

    QString StatusText() const;
    // One step of the fade: in while starting, then the status, then out.
    void Tick();

private:
    QLabel* m_status = nullptr;
    QTimer m_timer;
    bool m_fadingOut = false;
};

} // namespace ks
