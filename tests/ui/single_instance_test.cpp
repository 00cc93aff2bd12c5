// One program per user: a second instance hands its parameters and working
// folder to the first.
#include "ui/app/single_instance.h"

#include "tests/support/core_application.h"

#include <QSignalSpy>
#include <QUuid>
#include <gtest/gtest.h>

namespace ks {
namespace {

KS_TEST_CORE_APPLICATION("single_instance_test");

TEST(SingleInstance, ASecondInstanceHandsOverItsParametersAndFolder)
{
    const QString name = QStringLiteral("kestrow-test-") + QUuid::createUuid().toString(QUuid::Id128);
    TSingleInstance first(name);
    ASSERT_TRUE(first.Start({}, QStringLiteral("/")));
    QSignalSpy received(&first, &TSingleInstance::received);

    const QStringList parameters { QStringLiteral("我的 site.kprj"), QStringLiteral("/RUN_NOW") };
    TSingleInstance second(name);
    EXPECT_FALSE(second.Start(parameters, QStringLiteral("/home/ann/下载")));

    ASSERT_TRUE(test::WaitFor([&] { return received.count() == 1; }));
    EXPECT_EQ(received.at(0).at(0).toStringList(), parameters);
    EXPECT_EQ(received.at(0).at(1).toString(), QStringLiteral("/home/ann/下载"));
}

} // namespace
} // namespace ks
