// tests/support/widget_application.h — one QApplication for a widget test
// program, on Qt's offscreen platform so that no display is needed.
//
//   KS_TEST_WIDGET_APPLICATION("dialogs_test");   // once, at namespace scope
//
// Header-only: the shared support library links no GUI.
#pragma once

#include "tests/support/core_application.h"

#include <QApplication>

namespace ks::test {

class WidgetApplicationEnvironment : public ApplicationEnvironment<QApplication> {
public:
    using ApplicationEnvironment::ApplicationEnvironment;
    void SetUp() override
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        ApplicationEnvironment::SetUp();
    }
};

} // namespace ks::test

#define KS_TEST_WIDGET_APPLICATION(name)                                                                               \
    [[maybe_unused]] static testing::Environment* const ks_widget_application_environment                              \
        = testing::AddGlobalTestEnvironment(new ks::test::WidgetApplicationEnvironment(name))
