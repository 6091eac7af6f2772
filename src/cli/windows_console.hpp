// Windows only: the standard streams of kestro-cli. The program's messages are UTF-8; a
// console shows them only as wide characters, whatever its code page, so they go to a
// console by WriteConsoleW and to a file or pipe as the bytes they are.
#pragma once

#ifdef _WIN32

#include <streambuf>
#include <string>
#include <string_view>

namespace kestro::cli {

// The length of the longest start of `bytes` that ends between characters: a UTF-8 sequence
// cut short at the end waits for the rest of its character before it goes to the console.
[[nodiscard]] std::size_t WholeCharactersLength(std::string_view bytes);

class ConsoleStreamBuffer : public std::streambuf {
 public:
  // `handle` is a standard handle (GetStdHandle).
  explicit ConsoleStreamBuffer(void* handle);
  ~ConsoleStreamBuffer() override;
  ConsoleStreamBuffer(const ConsoleStreamBuffer&) = delete;
  ConsoleStreamBuffer& operator=(const ConsoleStreamBuffer&) = delete;

  // Whether the handle is a console (so no file or pipe).
  [[nodiscard]] bool IsConsole() const noexcept { return console_; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* data, std::streamsize size) override;
  int sync() override;

 private:
  // Writes what is pending; before the `last` write, a character cut short waits.
  bool WriteOut(bool last = false);

  void* handle_;
  bool console_;
  std::string pending_;  // bytes not yet written; for a console, up to a whole character
};

}  // namespace kestro::cli

#endif
