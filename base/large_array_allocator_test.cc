#include "base/large_array_allocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace base {

namespace {

// As wide as a parameter record.
struct Record {
  int number;
  char text[1276];
};

using Records = std::vector<Record, LargeArrayAllocator<Record>>;

bool OnHugePageBoundary(const void* block) {
  return reinterpret_cast<std::uintptr_t>(block) % kHugePageBytes == 0;
}

// Growing one record at a time moves the array from the heap to large blocks
// and between large blocks of different sizes; every move must keep the
// records and give each block back the way it was taken (the sanitizer
// build checks that every delete matches its new).
TEST(LargeArrayAllocatorTest, RecordsSurviveGrowthAcrossTheThreshold) {
  const int count = static_cast<int>(3 * kLargeBlockBytes / sizeof(Record));
  Records records;
  for (int i = 0; i < count; ++i) {
    Record r{};
    r.number = i;
    std::memset(r.text, 'a' + i % 26, sizeof r.text - 1);
    records.push_back(r);
    if (records.capacity() * sizeof(Record) >= kLargeBlockBytes) {
      ASSERT_TRUE(OnHugePageBoundary(records.data())) << "at " << i;
    }
  }
  for (int i = 0; i < count; ++i) {
    ASSERT_EQ(records[i].number, i);
    ASSERT_EQ(records[i].text[0], 'a' + i % 26);
    ASSERT_EQ(records[i].text[sizeof records[i].text - 2], 'a' + i % 26);
  }
  Records copy = records;
  records.clear();
  records.shrink_to_fit();
  EXPECT_EQ(copy.back().number, count - 1);
}

TEST(LargeArrayAllocatorTest, RefusesACountBeyondTheAddressSpace) {
  LargeArrayAllocator<Record> allocator;
  EXPECT_THROW(allocator.allocate(static_cast<std::size_t>(-1) / sizeof(Record) + 1),
               std::bad_array_new_length);
}

}  // namespace

}  // namespace base
