/*
 * Shows a fixed-size splash window that polls the application's start-up state on a timer instead
 * of being told. While start-up is under way, each tick copies App().StartupStatus into the status
 * label and raises the opacity. Once App().StartupDone() is true, later ticks fade the window out,
 * then close it, and the delete-on-close attribute frees it.
 */
#include "ui/app/splash.h"

#include "engine/app/app_context.h"

#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace ks {

namespace {

// Opacity on the 0 to 1 scale, given in 255ths: from 150, one step a tick takes 105 ticks of 20
// ms, about 2.1 s, to reach full; fading out by 5 takes at most 51 ticks.
constexpr double kStartOpacity = 150.0 / 255.0;
constexpr double kFadeInStep = 1.0 / 255.0;
constexpr double kFadeOutStep = 5.0 / 255.0;

} // namespace

TSplash::TSplash(const QString& version, const QString& mediaFolder, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(456, 286);
    setWindowOpacity(kStartOpacity);
    setStyleSheet(QStringLiteral("TSplash { background: white; border: 1px solid #1f5fa8; }"));
    auto* layout = new QVBoxLayout(this);
    auto* logo = new QLabel(this);
    const QString logoFile = mediaFolder + QStringLiteral("kslogo.gif");
    if (QFileInfo::exists(logoFile))
        logo->setPixmap(QPixmap(logoFile).scaledToWidth(384));
    logo->setAlignment(Qt::AlignCenter);
    auto* versionLabel = new QLabel(version, this);
    versionLabel->setAlignment(Qt::AlignRight);
    m_status = new QLabel(this);
    m_status->setStyleSheet(QStringLiteral("color: grey;"));
    layout->addStretch(1);
    layout->addWidget(logo);
    layout->addWidget(versionLabel);
    layout->addStretch(1);
    layout->addWidget(m_status);
    connect(&m_timer, &QTimer::timeout, this, &TSplash::Tick);
    m_timer.start(kTickMs);
}

QString TSplash::StatusText() const
{
    return m_status->text();
}

void TSplash::Tick()
{
    if (!m_fadingOut) {
        m_status->setText(QString::fromStdString(App().StartupStatus()));
        if (windowOpacity() < 1.0)
            setWindowOpacity(std::min(1.0, windowOpacity() + kFadeInStep));
        m_fadingOut = App().StartupDone();
        return;
    }
    const double opacity = windowOpacity() - kFadeOutStep;
    if (opacity <= 0.0) {
        m_timer.stop();
        close();
        return;
    }
    setWindowOpacity(opacity);
}

} // namespace ks
