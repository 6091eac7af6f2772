/*
 * Gathers streamed bytes in one string and passes them to a Windows handle on a flush, once 65536
 * bytes are pending, or at destruction. No put area is set, so single characters come through
 * overflow and blocks through xsputn, both ending in the same string. WriteOut empties it,
 * converting to wide text for a console and sending raw bytes otherwise.
 */
#include "cli/windows_console.hpp"

#include "platform/win32.hpp"

#include "platform/windows_text.hpp"

namespace kestro::cli {
namespace {

constexpr std::size_t kFlushAt = std::size_t{1} << 16;

}  // namespace

std::size_t WholeCharactersLength(std::string_view bytes) {
  std::size_t end = bytes.size();
  // A sequence cut short has at most three bytes, so its lead byte is among them; if none is
  // found, the full size stands.
  for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
    const auto c = static_cast<unsigned char>(bytes[bytes.size() - back]);
    if ((c & 0xC0) != 0x80) {  // the lead byte of the last character (or ASCII)
      const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
      // For "a" then 0xD0, back is 1 and length 2, so end becomes 1 and 0xD0 waits.
      if (length > back) end = bytes.size() - back;
      break;
    }
  }
  return end;
}

ConsoleStreamBuffer::ConsoleStreamBuffer(void* handle) : handle_(handle) {
  DWORD mode = 0;
  // GetConsoleMode fails for a file or pipe, which tells them from a console.
  console_ =
      handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode) != 0;
}

ConsoleStreamBuffer::~ConsoleStreamBuffer() {
  WriteOut(/*last=*/true);
}

ConsoleStreamBuffer::int_type ConsoleStreamBuffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  pending_.push_back(traits_type::to_char_type(c));
  if (pending_.size() >= kFlushAt && !WriteOut()) return traits_type::eof();
  return c;
}

std::streamsize ConsoleStreamBuffer::xsputn(const char* data, std::streamsize size) {
  pending_.append(data, static_cast<std::size_t>(size));
  if (pending_.size() >= kFlushAt && !WriteOut()) return 0;
  return size;
}

int ConsoleStreamBuffer::sync() {
  return WriteOut() ? 0 : -1;
}

bool ConsoleStreamBuffer::WriteOut(bool last) {
  if (pending_.empty()) return true;
  if (handle_ == nullptr || handle_ == INVALID_HANDLE_VALUE) return false;
  if (console_) {
    // This can be 0: nothing is written then, and the bytes stay pending with success reported.
    const std::size_t whole = last ? pending_.size() : WholeCharactersLength(pending_);
    const std::wstring wide = WideFromUtf8(std::string_view(pending_).substr(0, whole));
    std::size_t done = 0;
    while (done < wide.size()) {
      DWORD written = 0;
      const DWORD count = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 8192));
      if (::WriteConsoleW(handle_, wide.data() + done, count, &written, nullptr) == 0) {
        return false;
      }
      done += written;
    }
    pending_.erase(0, whole);
    return true;
  }
  std::size_t done = 0;
  while (done < pending_.size()) {
    DWORD written = 0;
    const DWORD count = static_cast<DWORD>(std::min<std::size_t>(pending_.size() - done, 1U << 20));
    if (::WriteFile(handle_, pending_.data() + done, count, &written, nullptr) == 0) {
      // Drops what already went out, so a later attempt does not send it twice.
      pending_.erase(0, done);
      return false;  // a closed pipe or a full disk
    }
    done += written;
  }
  pending_.clear();
  return true;
}

}  // namespace kestro::cli
