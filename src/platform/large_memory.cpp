#include "platform/large_memory.hpp"

#ifdef _WIN32
#include "platform/win32.hpp"
#else
#include <sys/mman.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

namespace kestro {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kMapFrom = std::size_t{4} << 20;  // smaller blocks come from the heap

std::size_t RoundUp(std::size_t n, std::size_t unit) {
  return (n + unit - 1) / unit * unit;
}

#ifdef _WIN32
// A mapping of `length` bytes of its own, committed as it is touched. Windows gives large
// pages only to a privileged process, so these are ordinary ones.
void* MapHugePageAligned(std::size_t length) {
  void* block = ::VirtualAlloc(nullptr, length, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void Unmap(void* block, std::size_t /*length*/) {
  ::VirtualFree(block, 0, MEM_RELEASE);
}

#else
// A mapping of `length` bytes (a multiple of kHugePage) that starts on a huge page
// boundary, with huge pages asked for.
void* MapHugePageAligned(std::size_t length) {
  const std::size_t padded = length + kHugePage;
  void* raw = ::mmap(nullptr, padded, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  auto* begin = static_cast<char*>(raw);
  const auto address = reinterpret_cast<std::uintptr_t>(begin);
  char* aligned = begin + (RoundUp(address, kHugePage) - address);
  // Give back the padding on both sides.
  if (aligned > begin) ::munmap(begin, static_cast<std::size_t>(aligned - begin));
  char* const end = begin + padded;
  if (aligned + length < end) {
    ::munmap(aligned + length, static_cast<std::size_t>(end - aligned - length));
  }
  ::madvise(aligned, length, MADV_HUGEPAGE);  // advice only: without it 4 KiB pages serve
  return aligned;
}

void Unmap(void* block, std::size_t length) {
  ::munmap(block, length);
}

#endif

class LargeMemoryResource final : public std::pmr::memory_resource {
 private:
  // Each block goes back the way it came: a mapping, or the heap with or without an
  // alignment of its own.
  void* do_allocate(std::size_t bytes, std::size_t alignment) override {
    if (IsMapped(bytes, alignment)) return MapHugePageAligned(RoundUp(bytes, kHugePage));
    if (alignment <= __STDCPP_DEFAULT_NEW_ALIGNMENT__) return ::operator new(bytes);
    return ::operator new(bytes, std::align_val_t(alignment));
  }

  void do_deallocate(void* p, std::size_t bytes, std::size_t alignment) override {
    if (IsMapped(bytes, alignment)) {
      Unmap(p, RoundUp(bytes, kHugePage));
    } else if (alignment <= __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
      ::operator delete(p);
    } else {
      ::operator delete(p, std::align_val_t(alignment));
    }
  }

  static bool IsMapped(std::size_t bytes, std::size_t alignment) {
    return bytes >= kMapFrom && alignment <= kHugePage;
  }

  [[nodiscard]] bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
    return this == &other;
  }
};

}  // namespace

std::pmr::memory_resource* LargeMemory() noexcept {
  static LargeMemoryResource resource;
  return &resource;
}

GrowableBytes::~GrowableBytes() {
  if (data_ != nullptr) LargeMemory()->deallocate(data_, capacity_);
}

void GrowableBytes::reserve(std::size_t capacity) {
  if (capacity <= capacity_) return;
  capacity = std::max({capacity, 2 * capacity_, std::size_t{4096}});
  if (capacity >= kMapFrom) capacity = RoundUp(capacity, kHugePage);  // the mapping's room
  auto* data = static_cast<char*>(LargeMemory()->allocate(capacity, 1));
  if (size_ > 0) std::memcpy(data, data_, size_);
  if (data_ != nullptr) LargeMemory()->deallocate(data_, capacity_);
  data_ = data;
  capacity_ = capacity;
}

void GrowableBytes::append(const char* data, std::size_t count) {
  if (count == 0) return;
  if (count > capacity_ - size_) reserve(size_ + count);
  std::memcpy(data_ + size_, data, count);
  size_ += count;
}

}  // namespace kestro
