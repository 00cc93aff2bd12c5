// engine/run/destination_lock.h — the lock on the folder a run writes into.
// Two runs storing into one folder at once would write over each other's
// pages, so a run holds this lock from its start to the end of its stop (the
// passes after the run rewrite pages too). The lock is a file in the folder
// itself: any spelling of the folder's path finds the same lock, and a
// program that dies leaves a lock the next run sees to be stale.
//
//   TDestinationLock lock;
//   lock.Take("/sites/a/");   // throws TDestinationBusy while another run holds it
//   lock.Release();
#pragma once

#include "content/file_utils.h"

#include <memory>
#include <string>

class QLockFile;

namespace ks {

class TDestinationBusy : public TFileError {
public:
    using TFileError::TFileError;
};

inline constexpr char kDestinationLockFileName[] = ".kestrow-run.lock";

class TDestinationLock {
public:
    TDestinationLock();
    ~TDestinationLock();
    TDestinationLock(const TDestinationLock&) = delete;
    TDestinationLock& operator=(const TDestinationLock&) = delete;

    // Locks destination (created when missing) after letting go of any
    // folder held before. Throws TDestinationBusy when another run holds
    // it, TFileError when the lock cannot be written.
    void Take(const std::string& destination);
    void Release();
    bool Held() const { return m_lock != nullptr; }

private:
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace ks
