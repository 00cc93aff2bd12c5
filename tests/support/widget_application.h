// tests/support/widget_application.h — one QApplication for a widget test
// program, on Qt's offscreen platform so that no display is needed.
//
//   KS_TEST_WIDGET_APPLICATION("dialogs_test");   // once, at namespace scope
//
// Header-only: the shared support library links no GUI.
#pragma once

#include <QApplication>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ks::test {

class WidgetApplicationEnvironment : public testing::Environment {
public:
    explicit WidgetApplicationEnvironment(const char* name)
        : m_name(name)
    {
    }
    void SetUp() override
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        m_argv[0] = m_name.data();
        m_app = std::make_unique<QApplication>(m_argc, m_argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    std::string m_name;
    int m_argc = 1;
    char* m_argv[2] = { nullptr, nullptr };
    std::unique_ptr<QApplication> m_app;
};

} // namespace ks::test

#define KS_TEST_WIDGET_APPLICATION(name)                                                                               \
    [[maybe_unused]] static testing::Environment* const ks_widget_application_environment                              \
        = testing::AddGlobalTestEnvironment(new ks::test::WidgetApplicationEnvironment(name))
