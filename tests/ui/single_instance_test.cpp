// One program per user: a second instance hands its parameters and working
// folder to the first.
#include "ui/app/single_instance.h"

#include "tests/support/core_application.h"

#include <QDir>
#include <QLockFile>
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
    ASSERT_EQ(first.Start({}, QStringLiteral("/")), TInstanceRole::First);
    QSignalSpy received(&first, &TSingleInstance::received);

    const QStringList parameters { QStringLiteral("我的 site.kprj"), QStringLiteral("/RUN_NOW") };
    TSingleInstance second(name);
    EXPECT_EQ(second.Start(parameters, QStringLiteral("/home/ann/下载")), TInstanceRole::HandedOver);

    ASSERT_TRUE(test::WaitFor([&] { return received.count() == 1; }));
    EXPECT_EQ(received.at(0).at(0).toStringList(), parameters);
    EXPECT_EQ(received.at(0).at(1).toString(), QStringLiteral("/home/ann/下载"));
}

// The program runs even where no lock or socket can be made; only a running
// instance that holds the lock and does not answer stops a second start,
// which then says so rather than ending without a word.
TEST(SingleInstance, RunsWithoutHandOverWhenNothingCanBeMadeAndReportsASilentHolder)
{
    const QString id = QUuid::createUuid().toString(QUuid::Id128);
    TSingleInstance nowhere(QStringLiteral("/nonexistent-") + id + QStringLiteral("/kestrow-instance"));
    EXPECT_EQ(nowhere.Start({}, QStringLiteral("/")), TInstanceRole::First);

    const QString name = QDir::tempPath() + QStringLiteral("/kestrow-test-") + id;
    QLockFile holder(name + QStringLiteral(".lock"));
    ASSERT_TRUE(holder.tryLock());
    TSingleInstance second(name);
    EXPECT_EQ(second.Start({ QStringLiteral("x.kprj") }, QStringLiteral("/")), TInstanceRole::Unreachable);
}

} // namespace
} // namespace ks
