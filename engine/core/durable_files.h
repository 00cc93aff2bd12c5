// engine/core/durable_files.h — putting on disk exactly the files one run
// wrote, against a power loss, instead of everything the file system holds.
//
// Each file is made durable with fdatasync, and then each folder that holds
// one with fsync (its names: a new or renamed file). One file after the
// other, every fdatasync waits for a journal commit and the disk of its own
// (milliseconds each on ext4: seconds for a few thousand pages), so several
// threads flush at once and the file system joins their commits into a few.
// Files are only noted while they are written (a page the walk after a run
// rewrites would otherwise be written to disk twice) and all flushed by
// Finish; the paths are kept in one block of text, those inside the run's
// folder without it, so a large run's list stays small.
//
//   TDurableFiles durable;
//   durable.Add("/site/a.htm");                // stored by the crawl
//   ReplaceTextFile("/site/a.htm", text);      // rewritten by the walk
//   durable.Add("/site/a.htm");                // flushed once all the same
//   std::vector<std::string> failed = durable.Finish();   // on disk, or named here
//
// A file that is gone by then (moved or deleted since) needs nothing and is
// no failure. Add and Finish may be called from any thread; what is added
// after Finish began is left alone.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace ks {

class TDurableFiles {
public:
    // At most this many files are flushed at once: enough for ext4 to join
    // them into a few commits (measured on a virtual disk: 2,000 pages in
    // 6.6 s one by one, 0.14 s 32 at a time, as fast as syncfs).
    static constexpr std::size_t kFlushersAtMost = 32;

    // folder: where most files will be (a run's destination, ending in "/").
    explicit TDurableFiles(std::string folder = {});
    // Finishes, when that was not done.
    ~TDurableFiles();
    TDurableFiles(const TDurableFiles&) = delete;
    TDurableFiles& operator=(const TDurableFiles&) = delete;

    // Notes path, to be flushed at Finish.
    void Add(const std::string& path);
    // Flushes every file noted, once each, then their folders; returns once
    // all is on disk, with the files and folders that could not be flushed
    // (each with the system's reason). Later calls flush nothing more.
    std::vector<std::string> Finish();

    // Files flushed by Finish (each once; those gone by then included).
    std::size_t FlushedCount() const;

private:
    mutable std::mutex m_mutex; // guards every member below
    const std::string m_folder;
    std::string m_paths; // each noted path followed by a NUL; kInFolder and the rest for one in m_folder
    std::size_t m_flushed = 0;
    bool m_finished = false;
};

} // namespace ks
