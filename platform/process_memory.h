// platform/process_memory.h — how the process's memory allocator keeps what
// it was given back.
//
// A crawl reads, rewrites and writes pages of up to a few megabytes, several
// at once. The C library's allocator raises the size from which it maps a
// block on its own after the first such block is freed, so from then on each
// large page lands in its heaps and stays counted against the process long
// after the page was written. Called first thing in main(), this keeps blocks
// of a large page's size mapped apart, so they go back to the system as soon
// as the page is done.
//
//   int main(int argc, char* argv[]) { ks::ReturnLargeBlocksToSystem(); ... }
#pragma once

#include <cstddef>

namespace ks {

// Blocks from this size on are mapped apart and returned when freed. Only the
// largest pages of a site reach it: a lower one (1 MB) had every block of
// a large documentation site's pages mapped and cleared afresh, and cost a
// tenth more processor time for no less memory.
inline constexpr std::size_t kLargeBlockBytes = 4 * 1024 * 1024;

void ReturnLargeBlocksToSystem();

// Gives the system back what the allocator holds free in all its heaps:
// after a phase whose threads are done with their large buffers.
void ReturnFreedMemoryToSystem();

} // namespace ks
