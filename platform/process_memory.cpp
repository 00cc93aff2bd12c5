#include "platform/process_memory.h"

#include <malloc.h>

namespace ks {

void ReturnLargeBlocksToSystem()
{
    // A fixed threshold also switches off the allocator's own raising of it.
    ::mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargeBlockBytes));
}

void ReturnFreedMemoryToSystem()
{
    ::malloc_trim(0);
}

} // namespace ks
