// glibc's iconv as the reference the program's own tables are checked against (Windows' own
// code pages on Windows).
#pragma once

#ifdef _WIN32
#include "platform/win32.hpp"
#else
#include <iconv.h>
#endif

#include <string>
#include <string_view>

namespace kestro::test_support {

// `bytes` converted from `from` to `to` by iconv; nullopt-like empty result with ok false
// when iconv refuses a byte.
struct IconvResult {
  bool ok = false;
  std::string bytes;
};

#ifdef _WIN32
// Windows has no iconv: its own code pages take its place, under iconv's names, with the two
// differences from glibc's tables taken back: Windows reads the unassigned 0x98 of
// Windows-1251 as U+0098, and its Mac Cyrillic (10007) is the one before Mac OS 9, which put
// Ґ ґ at 0xA2 and 0xB6.
inline unsigned CodePageOf(std::string_view name) {
  if (name == "CP1251") return 1251;
  if (name == "CP866") return 866;
  if (name == "KOI8-R") return 20866;
  if (name == "ISO-8859-5") return 28595;
  if (name == "MAC-CYRILLIC" || name == "MACCYRILLIC") return 10007;
  if (name == "UTF-8") return CP_UTF8;
  return 0;  // UTF-16 and UTF-32, converted by hand
}

// The character of each byte of a single-byte page, 0xFFFF where it has none.
inline std::wstring SingleByteTable(unsigned page) {
  std::wstring table(256, L'\xFFFF');
  for (int b = 0; b < 256; ++b) {
    const char byte = static_cast<char>(b);
    wchar_t character = 0;
    if (MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, &byte, 1, &character, 1) == 1) {
      table[static_cast<std::size_t>(b)] = character;
    }
  }
  if (page == 1251) table[0x98] = L'\xFFFF';
  if (page == 10007) {
    table[0xA2] = L'\x0490';
    table[0xB6] = L'\x0491';
  }
  return table;
}

inline bool ToWide(std::string_view from, std::string_view bytes, std::wstring& wide) {
  if (from == "UTF-16LE" || from == "UTF-16BE") {
    if (bytes.size() % 2 != 0) return false;
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
      const auto a = static_cast<unsigned char>(bytes[i]);
      const auto b = static_cast<unsigned char>(bytes[i + 1]);
      wide.push_back(static_cast<wchar_t>(from == "UTF-16LE" ? a | b << 8 : b | a << 8));
    }
    return true;
  }
  const unsigned page = CodePageOf(from);
  if (page == 0) return false;
  if (page != CP_UTF8) {
    const std::wstring table = SingleByteTable(page);
    for (const char byte : bytes) {
      const wchar_t character = table[static_cast<unsigned char>(byte)];
      if (character == L'\xFFFF') return false;
      wide.push_back(character);
    }
    return true;
  }
  if (bytes.empty()) return true;
  const int size = static_cast<int>(bytes.size());
  const int length =
      MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
  if (length == 0) return false;
  wide.resize(static_cast<std::size_t>(length));
  MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(), length);
  return true;
}

inline bool FromWide(std::string_view to, const std::wstring& wide, std::string& bytes) {
  if (to == "UTF-16LE" || to == "UTF-16BE") {
    for (const wchar_t unit : wide) {
      const char low = static_cast<char>(unit & 0xFF);
      const char high = static_cast<char>(unit >> 8);
      bytes.push_back(to == "UTF-16LE" ? low : high);
      bytes.push_back(to == "UTF-16LE" ? high : low);
    }
    return true;
  }
  if (to == "UTF-32LE") {
    for (std::size_t i = 0; i < wide.size(); ++i) {
      unsigned point = static_cast<unsigned>(wide[i]);
      if (point >= 0xD800 && point < 0xDC00 && i + 1 < wide.size()) {
        point = 0x10000 + ((point - 0xD800) << 10) + (static_cast<unsigned>(wide[++i]) - 0xDC00);
      }
      for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>(point >> shift & 0xFF));
    }
    return true;
  }
  const unsigned page = CodePageOf(to);
  if (page == 0) return false;
  if (page != CP_UTF8) {
    const std::wstring table = SingleByteTable(page);
    for (const wchar_t character : wide) {
      const std::size_t byte = table.find(character);
      if (character == L'\xFFFF' || byte == std::wstring::npos) return false;
      bytes.push_back(static_cast<char>(byte));
    }
    return true;
  }
  if (wide.empty()) return true;
  const int size = static_cast<int>(wide.size());
  const int length = WideCharToMultiByte(page, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  if (length == 0) return false;
  bytes.resize(static_cast<std::size_t>(length));
  WideCharToMultiByte(page, 0, wide.data(), size, bytes.data(), length, nullptr, nullptr);
  return true;
}

inline IconvResult Iconv(const char* from, const char* to, std::string_view bytes) {
  std::wstring wide;
  std::string out;
  if (!ToWide(from, bytes, wide) || !FromWide(to, wide, out)) return {};
  return {true, out};
}
#else
inline IconvResult Iconv(const char* from, const char* to, std::string_view bytes) {
  IconvResult result;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return result;
  std::string in(bytes);
  std::string out(bytes.size() * 4 + 16, '\0');
  char* inPtr = in.data();
  char* outPtr = out.data();
  std::size_t inLeft = in.size();
  std::size_t outLeft = out.size();
  const std::size_t converted = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (converted == static_cast<std::size_t>(-1)) return result;
  out.resize(out.size() - outLeft);
  return {true, out};
}

#endif

}  // namespace kestro::test_support
