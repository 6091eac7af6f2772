// Windows only: the program's paths and texts are UTF-8, Windows' own are wide (UTF-16);
// these convert at the edge where a Windows API is called.
#pragma once

#ifdef _WIN32

#include <string>
#include <string_view>

namespace kestro {

// UTF-16 of a UTF-8 text; a byte that is no UTF-8 becomes U+FFFD.
[[nodiscard]] std::wstring WideFromUtf8(std::string_view utf8);
// UTF-8 of a UTF-16 text; a lone surrogate becomes U+FFFD.
[[nodiscard]] std::string Utf8FromWide(std::wstring_view wide);

// Sets errno to the nearest errno value of a Windows error code (GetLastError()), so that
// callers report Windows' failures as they report the C library's.
void SetErrnoFromWindowsError(unsigned long code) noexcept;
// The same for GetLastError().
void SetErrnoFromLastError() noexcept;

// The cause of a failed replacement of `target` with Windows error `error`: replacing a file
// that another program holds open fails as access denied, and this tells it apart from the
// file's own protection (ERROR_SHARING_VIOLATION then).
[[nodiscard]] unsigned long WhyNotReplaced(const std::wstring& target, unsigned long error);

}  // namespace kestro

#endif
