// What TDurableFiles flushes, how often, and what it reports. That a flush
// reached the disk cannot be seen without cutting the power; what can be
// seen is which files it took, each once, and the failures it names.
#include "engine/core/durable_files.h"

#include "tests/support/temp_world.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace ks;
using ks::test::TempDir;
using ks::test::WriteBytes;

namespace {

std::vector<std::string> MakeFiles(const TempDir& dir, int count, const std::string& folder)
{
    std::vector<std::string> files;
    for (int i = 0; i < count; ++i) {
        files.push_back(dir.file(folder + "/page-" + std::to_string(i) + ".htm"));
        WriteBytes(files.back(), "<p>" + std::to_string(i) + "</p>");
    }
    return files;
}

} // namespace

TEST(DurableFiles, FlushesEachFileOnceHoweverOftenItWasNoted)
{
    TempDir dir;
    const std::vector<std::string> files = MakeFiles(dir, 3, "a");
    TDurableFiles durable;
    durable.Add(files[0]); // stored by a crawl
    durable.Add(files[1]);
    durable.Add(files[1]); // and rewritten after it
    durable.Add(files[2]);
    durable.Add(files[0]);
    EXPECT_TRUE(durable.Finish().empty());
    EXPECT_EQ(durable.FlushedCount(), 3u);
}

TEST(DurableFiles, FilesNotedFromSeveralThreadsInAndOutsideTheRunsFolderAreAllFlushed)
{
    TempDir dir;
    std::vector<std::vector<std::string>> batches;
    for (int t = 0; t < 4; ++t)
        batches.push_back(MakeFiles(dir, 100, "f" + std::to_string(t % 2) + "/sub" + std::to_string(t)));
    batches.push_back(MakeFiles(dir, 1, "f0"));
    TDurableFiles durable(dir.file("f0/"));
    std::vector<std::thread> writers;
    for (const std::vector<std::string>& batch : batches)
        writers.emplace_back([&durable, &batch] {
            for (const std::string& file : batch)
                durable.Add(file);
        });
    for (std::thread& writer : writers)
        writer.join();
    EXPECT_TRUE(durable.Finish().empty());
    EXPECT_EQ(durable.FlushedCount(), 401u);
}

TEST(DurableFiles, AFileGoneByItsTurnIsNoFailureAndOneThatCannotBeOpenedIsNamed)
{
    TempDir dir;
    const std::vector<std::string> files = MakeFiles(dir, 1, "a");
    TDurableFiles durable(dir.file("a/")); // kept without the folder, named with it
    durable.Add(dir.file("a/moved-away.htm"));
    durable.Add(files[0] + "/below-a-file.htm"); // its "folder" is a file
    // The file, and then its would-be folder, each with the system's reason.
    const std::vector<std::string> failures = durable.Finish();
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].rfind(files[0] + "/below-a-file.htm: ", 0), 0u) << failures[0];
    EXPECT_EQ(failures[1].rfind(files[0] + "/: ", 0), 0u) << failures[1];
}

TEST(DurableFiles, FinishWithNothingHandedOverAndFinishTwiceReturnAtOnce)
{
    TDurableFiles durable;
    EXPECT_TRUE(durable.Finish().empty());
    durable.Add("/nowhere/after-finish.htm"); // ignored: finished
    EXPECT_TRUE(durable.Finish().empty());
    EXPECT_EQ(durable.FlushedCount(), 0u);
}
