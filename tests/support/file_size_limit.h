// tests/support/file_size_limit.h — a file-size limit on the test process
// (and the programs it starts) that stands in for a full disk without root:
// a write past it fails with EFBIG, as one past the end of a disk fails with
// ENOSPC. The limit and the SIGXFSZ disposition are restored when it goes.
//
//   {
//       const test::TFileSizeLimit limit(100000);
//       ... a run whose files of more than 100,000 bytes cannot be written ...
//   }
#pragma once

#include <sys/resource.h>

#include <algorithm>
#include <csignal>

namespace ks::test {

class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN); // a failed write, not the end of the process
        const rlimit limit { std::min(bytes, m_old.rlim_max), m_old.rlim_max };
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~TFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    rlimit m_old {};
    void (*m_oldHandler)(int) = SIG_DFL;
};

} // namespace ks::test
