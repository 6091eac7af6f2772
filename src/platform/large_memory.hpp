// Memory for data that can reach many megabytes, such as one long line and its pieces.
//
// Small blocks come from the heap. From a few megabytes on, a block gets a mapping of its
// own with transparent huge pages asked for: filling 20 MB then costs a handful of page
// faults instead of five thousand, which on a virtual machine is most of the time a long
// line takes.
#pragma once

#include <cstddef>
#include <memory_resource>
#include <string_view>

namespace kestro {

// The memory resource that serves blocks so; one for the whole program, safe to share.
[[nodiscard]] std::pmr::memory_resource* LargeMemory() noexcept;

// A growable run of bytes in LargeMemory(). Contents survive growth; clear() keeps the
// room for the next use.
class GrowableBytes {
 public:
  GrowableBytes() = default;
  ~GrowableBytes();
  GrowableBytes(const GrowableBytes&) = delete;
  GrowableBytes& operator=(const GrowableBytes&) = delete;

  void clear() noexcept { size_ = 0; }
  // Makes room for `capacity` bytes in all; throws std::bad_alloc when there is none.
  void reserve(std::size_t capacity);
  void append(const char* data, std::size_t count);

  [[nodiscard]] std::string_view view() const noexcept { return {data_, size_}; }
  [[nodiscard]] std::size_t size() const noexcept { return size_; }
  [[nodiscard]] std::size_t capacity() const noexcept { return capacity_; }

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace kestro
