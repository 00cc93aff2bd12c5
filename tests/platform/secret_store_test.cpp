// Secrets: the fallback when no keychain answers, and the owner-only file
// that keeps a secret then.
//
// No test here talks to a real keychain: a machine without a session bus
// and secret service (CI) is exactly the fallback case, and a developer's
// own keychain must not be touched by tests.

#include "platform/owner_only_file.h"
#include "platform/secret_store.h"
#include "tests/support/temp_world.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <sys/stat.h>

namespace ks {
namespace {

// Builds one application object for the whole test run; argc and argv are static because
// QCoreApplication keeps references to them, and the object is never deleted, so once any test
// calls this, every later test sees an instance.
QCoreApplication& Application()
{
    static int argc = 1;
    static char name[] = "secret_store_test";
    static char* argv[] = { name, nullptr };
    static auto* app = new QCoreApplication(argc, argv);
    return *app;
}

TEST(SecretStore, WithoutAnApplicationObjectThereIsNoStore)
{
    // This case can only run before any test has called Application(), since that object is never
    // torn down.
    if (QCoreApplication::instance())
        GTEST_SKIP() << "another test made the application object";
    ResetSecretStoreForTesting();
    EXPECT_FALSE(SecretStoreAvailable());
    EXPECT_FALSE(WriteSecret("test/key", "value"));
    EXPECT_FALSE(ReadSecret("test/key").has_value());
    EXPECT_FALSE(DeleteSecret("test/key"));
}

TEST(SecretStore, TheEnvironmentCanRuleTheKeychainOut)
{
    // The application object exists here, so only the environment setting can make the store
    // unavailable.
    Application();
    ::setenv("KESTROW_NO_KEYCHAIN", "1", 1);
    ResetSecretStoreForTesting();
    EXPECT_FALSE(SecretStoreAvailable());
    EXPECT_FALSE(WriteSecret("test/key", "value"));
    ::unsetenv("KESTROW_NO_KEYCHAIN");
}

TEST(SecretStore, NoSessionBusFallsBackInsteadOfHanging)
{
    Application();
    const char* old = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Copied into a string because a later setenv may invalidate the pointer getenv returned.
    const std::string saved = old ? old : "";
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/kestrow-test-bus", 1);
    ::unsetenv("KESTROW_NO_KEYCHAIN");
    ResetSecretStoreForTesting();

    const auto start = std::chrono::steady_clock::now();
    // Pointing the bus at a path that does not exist stands for a machine with no session bus.
    EXPECT_FALSE(SecretStoreAvailable());
    EXPECT_FALSE(WriteSecret("test/key", "value"));
    EXPECT_FALSE(ReadSecret("test/key").has_value());
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    // The time is recorded, not asserted, so a slow fallback shows up in the report without
    // failing the test.
    RecordProperty("fallback_ms", static_cast<int>(ms.count()));

    // The old bus address is restored so that later tests see the machine's own environment.
    if (old)
        ::setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
    else
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    ResetSecretStoreForTesting();
}

TEST(OwnerOnlyFile, IsPrivateFromTheStartAndReplacedWhole)
{
    test::TempDir dir;
    const std::string path = dir.file("sub/secret.kprj");
    // With the mask cleared, an owner-only result can come only from the save itself.
    const mode_t oldMask = ::umask(0);
    SaveTextFileOwnerOnly(path, "Password=one\r\n");
    ::umask(oldMask);
    EXPECT_TRUE(IsOwnerOnly(path));
    EXPECT_EQ(test::ReadBytes(path), "Password=one\r\n");

    ::chmod(path.c_str(), 0644);
    // The file was widened to 0644 just before, so this checks that a save makes it private again.
    SaveTextFileOwnerOnly(path, "Password=two\r\n");
    EXPECT_TRUE(IsOwnerOnly(path)) << "a wider file is replaced by a private one";
    EXPECT_EQ(test::ReadBytes(path), "Password=two\r\n");
    EXPECT_FALSE(IsOwnerOnly(dir.file("missing")));
}

} // namespace
} // namespace ks
