#include "engine/run/destination_lock.h"

#include <QLockFile>
#include <QString>

namespace ks {

TDestinationLock::TDestinationLock() = default;

TDestinationLock::~TDestinationLock() = default;

void TDestinationLock::Take(const std::string& destination)
{
    Release();
    const std::string folder = IncludeTrailingSlash(destination);
    if (!ForceFolders(folder))
        throw TFileError("cannot create the destination folder " + folder);
    auto lock = std::make_unique<QLockFile>(QString::fromStdString(folder + kDestinationLockFileName));
    // Never stale by age: a run may go on for days. A lock left by a program
    // that died is recognised by its process being gone.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        m_lock = std::move(lock);
        return;
    }
    if (lock->error() == QLockFile::LockFailedError)
        throw TDestinationBusy("another run is writing into the destination folder " + folder
            + "; wait for it to end or choose another folder");
    throw TFileError("cannot write the lock file " + folder + kDestinationLockFileName);
}

void TDestinationLock::Release()
{
    m_lock.reset(); // the destructor unlocks and removes the file
}

} // namespace ks
