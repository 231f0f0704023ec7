#pragma once
// An allocator for arrays that grow to hundreds of megabytes: the parameter
// records of a large drive take 1,280 bytes each, 130 MB for 100,000. A block
// of at least kLargeBlockBytes starts on a huge-page boundary and asks the
// operating system for huge pages. Taking 130 MB in 4 KiB page faults costs
// a fifth of the whole conversion, and reading records in index order misses
// the TLB on nearly every record. Smaller blocks come from the heap as usual.

#include <cstddef>
#include <new>

namespace base {

inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;
inline constexpr std::size_t kLargeBlockBytes = 2 * kHugePageBytes;

// Advice only: where the system has no huge pages for `bytes` at `block`,
// nothing changes. Implemented in large_array_allocator_posix.cc.
void AdviseHugePages(void* block, std::size_t bytes);

template <typename T>
class LargeArrayAllocator {
 public:
  using value_type = T;

  LargeArrayAllocator() = default;
  template <typename U>
  LargeArrayAllocator(const LargeArrayAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    const std::size_t bytes = n * sizeof(T);
    if (bytes < kLargeBlockBytes) return static_cast<T*>(::operator new(bytes));
    void* block = ::operator new (bytes, std::align_val_t{kHugePageBytes});
    AdviseHugePages(block, bytes);
    return static_cast<T*>(block);
  }

  void deallocate(T* block, std::size_t n) noexcept {
    // The unsized forms: clang declares sized deallocation only on request.
    if (n * sizeof(T) < kLargeBlockBytes)
      ::operator delete(block);
    else
      ::operator delete (block, std::align_val_t{kHugePageBytes});
  }

  template <typename U>
  bool operator==(const LargeArrayAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace base
