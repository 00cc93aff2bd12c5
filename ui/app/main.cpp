// ui/app/main.cpp — the desktop program kestrow: the application context,
// the main window and its engine, then the event loop.
#include "engine/app/app_context.h"
#include "ui/main_window/main_window.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrow"));
    std::unique_ptr<ks::TKSApp> app;
    try {
        app = std::make_unique<ks::TKSApp>();
    } catch (const ks::TMissingFileTypesError& error) {
        QMessageBox::critical(nullptr, QStringLiteral("Kestrow"), QString::fromStdString(error.what()));
        return 1;
    }
    ks::TFormKestrow window;
    window.show();
    return QApplication::exec();
}
