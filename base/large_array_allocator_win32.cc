#include "base/large_array_allocator.h"

namespace base {

// Windows gives large pages only to accounts holding the "lock pages in
// memory" privilege, and only through VirtualAlloc with MEM_LARGE_PAGES at
// allocation time; ordinary users have neither, so heap blocks keep their
// ordinary pages.
void AdviseHugePages(void* block, std::size_t bytes) {
  (void)block;
  (void)bytes;
}

}  // namespace base
