#include <sys/mman.h>

#include <cstdint>

#include "base/large_array_allocator.h"

namespace base {

void AdviseHugePages(void* block, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
  // madvise wants a page-aligned start; the allocator aligns large blocks to
  // a huge page already, this keeps the call safe for any caller.
  const auto page = static_cast<std::uintptr_t>(kHugePageBytes);
  const auto first = reinterpret_cast<std::uintptr_t>(block);
  const std::uintptr_t begin = (first + page - 1) & ~(page - 1);
  const std::uintptr_t end = (first + bytes) & ~(page - 1);
  // Failure (no transparent huge pages in this kernel) leaves ordinary pages.
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
  (void)block;
  (void)bytes;
#endif
}

}  // namespace base
