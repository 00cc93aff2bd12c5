// ui/app/main.cpp — the desktop program kestrow: the application context,
// the main window and its engine, then the event loop.
#include "content/link_parser.h"
#include "engine/app/app_context.h"
#include "engine/core/version.h"
#include "platform/app_folders.h"
#include "platform/process_memory.h"
#include "ui/app/responsiveness_probe.h"
#include "ui/app/single_instance.h"
#include "ui/app/splash.h"
#include "ui/browser/copy_scheme.h"
#include "ui/main_window/interface_language.h"
#include "ui/main_window/main_window.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLocale>
#include <QMessageBox>

#include <unistd.h>

int main(int argc, char* argv[])
{
    ks::ReturnLargeBlocksToSystem();
    // The browser's engine shares its drawing contexts with the window's.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Chromium's sandbox cannot work for root, and the browser would not
    // start at all; for any other user it stays on.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    ks::RegisterCopyScheme();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrow"));
    // Where the desktop names no icon theme (a bare X session), the common
    // one; the commands fall back to the style's own pictures without it.
    QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
    // The system's language speaks until the settings are read.
    const QString languages = QString::fromStdString(ks::DataFolder()) + QStringLiteral("Languages");
    ks::UseLanguageFile(ks::StartLanguageFile(QString(), languages, QLocale::system().uiLanguages()));
    const QStringList parameters = QApplication::arguments().mid(1);
    ks::TSingleInstance instance(ks::TSingleInstance::DefaultName());
    switch (instance.Start(parameters, QDir::currentPath())) {
    case ks::TInstanceRole::First:
        break;
    case ks::TInstanceRole::HandedOver:
        return 0; // the running instance took the parameters
    case ks::TInstanceRole::Unreachable:
        QMessageBox::critical(nullptr, QStringLiteral("Kestrow"),
            QCoreApplication::translate("ks::TSingleInstance", "Kestrow 已在运行，但没有应答。"));
        return 1;
    }
    std::unique_ptr<ks::TKSApp> app;
    try {
        app = std::make_unique<ks::TKSApp>();
    } catch (const ks::TMissingFileTypesError& error) {
        QMessageBox::critical(nullptr, QStringLiteral("Kestrow"), QString::fromStdString(error.what()));
        return 1;
    }
    // Without its rules the parser finds no links: the program cannot copy
    // a site, and says so before it ends.
    if (const ks::TParserRulesLoad rules = ks::LoadParserRules(ks::DataFolder() + "parser.ini", ks::SupportAddress());
        !rules) {
        QMessageBox::critical(nullptr, QStringLiteral("Kestrow"), QString::fromStdString(rules.Message));
        return 1;
    }
    // The language chosen last time, else the system's.
    ks::UseLanguageFile(ks::StartLanguageFile(
        QString::fromStdString(ks::App().Language()), languages, QLocale::system().uiLanguages()));
    auto* splash = new ks::TSplash(
        QString::fromStdString(ks::ProductVersion()), QString::fromStdString(ks::App().MediaFolder()));
    splash->show(); // closes and deletes itself once the start-up is done
    QApplication::processEvents();
    ks::TFormKestrow window;
    const auto probe = ks::TResponsivenessProbe::FromEnvironment(window, window.Bridge());
    QObject::connect(&instance, &ks::TSingleInstance::received, &window, &ks::TFormKestrow::OpenCommandParameters);
    window.show();
    if (!parameters.isEmpty())
        window.OpenCommandParameters(parameters, QDir::currentPath());
    return QApplication::exec();
}
