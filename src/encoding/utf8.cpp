#include "encoding/utf8.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "encoding/code_pages.hpp"
#include "text/simd/russian_utf8.hpp"

namespace kestro {
namespace {

// The upper half of Windows-1251; 0 marks 0x98.
constexpr const std::array<std::uint16_t, 128>& kUpperHalf =
    kCodePageUpperHalves[static_cast<int>(CyrillicCodePage::kWin1251)];

constexpr int kPattern2 = 0b11000000;
constexpr int kPattern3 = 0b11100000;
constexpr int kPattern4 = 0b11110000;
constexpr int kLeadMask2 = 0b11100000;
constexpr int kLeadMask3 = 0b11110000;
constexpr int kLeadMask4 = 0b11111000;
constexpr int kContinuation = 0b10000000;
constexpr int kContinuationMask = 0b11000000;
constexpr int kPayload = 0b111111;
constexpr int kPayload2 = 0b11111;
constexpr int kPayload3 = 0b1111;
constexpr int kPayload4 = 0b111;

constexpr int CodePointOf(unsigned char byte) {
  if (byte < 0x80) return byte;
  const int codePoint = kUpperHalf[byte - 0x80];
  return codePoint == 0 ? -1 : codePoint;
}

constexpr Utf8Bytes EncodeUtf8(int codePoint) {
  Utf8Bytes encoded;
  if (codePoint <= 0) return encoded;
  if (codePoint < 0x80) {
    encoded.length = 1;
    encoded.bytes[0] = static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    encoded.length = 2;
    encoded.bytes[0] = static_cast<char>(0xC0 | (codePoint >> 6));
    encoded.bytes[1] = static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    encoded.length = 3;
    encoded.bytes[0] = static_cast<char>(0xE0 | (codePoint >> 12));
    encoded.bytes[1] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    encoded.bytes[2] = static_cast<char>(0x80 | (codePoint & 0x3F));
  }
  return encoded;
}

constexpr Utf8Table MakeWin1251ToUtf8Table() {
  Utf8Table table{};
  for (int b = 0; b < 256; ++b)
    table[b] = EncodeUtf8(CodePointOf(static_cast<unsigned char>(b)));
  return table;
}

// The reverse mapping for the code points below U+0800 (every two-byte sequence, all
// letters of the page); the few above U+2000 are looked up in kUpperHalf.
constexpr int kDirectLimit = 0x800;  // every two-byte sequence
constexpr std::array<short, kDirectLimit> MakeReverseTable() {
  std::array<short, kDirectLimit> table{};
  for (int i = 0; i < kDirectLimit; ++i)
    table[i] = -1;
  for (int b = 0; b < 256; ++b) {
    const int codePoint = CodePointOf(static_cast<unsigned char>(b));
    if (codePoint >= 0 && codePoint < kDirectLimit) table[codePoint] = static_cast<short>(b);
  }
  return table;
}
constexpr std::array<short, kDirectLimit> kReverse = MakeReverseTable();

bool IsContinuation(std::string_view s, std::size_t at) {
  return at < s.size() && (static_cast<unsigned char>(s[at]) & kContinuationMask) == kContinuation;
}

}  // namespace

const Utf8Table Win1251ToUtf8Table = MakeWin1251ToUtf8Table();

namespace {

// Windows-1251 to UTF-8 as little-endian words of up to three bytes (ASCII included), for a
// conversion loop without branches: write a whole word, move on by its length.
// Each byte's UTF-8 in the low three bytes of a word (the first byte lowest), its length
// in the high byte: one load a byte.
constexpr std::array<std::uint32_t, 256> MakePackedWin1251() {
  std::array<std::uint32_t, 256> packed{};
  const Utf8Table table = MakeWin1251ToUtf8Table();
  for (int b = 0; b < 256; ++b) {
    const Utf8Bytes entry = b < 0x80 ? EncodeUtf8(b) : table[b];
    std::uint32_t word = 0;
    for (int i = entry.length - 1; i >= 0; --i) {
      word = word << 8 | static_cast<unsigned char>(entry.bytes[i]);
    }
    const std::uint32_t length = b == 0 ? 1 : entry.length;  // 0x00 is copied like any byte
    packed[b] = length << 24 | word;
  }
  return packed;
}
constexpr std::array<std::uint32_t, 256> kPackedWin1251 = MakePackedWin1251();

}  // namespace

char* Win1251TextToUtf8To(std::string_view s, char* out) {
  char* write = out;
  for (const char c : s) {
    std::uint32_t word = kPackedWin1251[static_cast<unsigned char>(c)];
    const std::uint32_t length = word >> 24;
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap32(word);
    std::memcpy(write, &word, sizeof word);  // the next character goes over the fourth byte
    write += length;
  }
  return write;
}

void Win1251TextToUtf8Into(std::string_view s, std::string& out) {
  out.resize(Win1251ToUtf8Room(s.size()));
  out.resize(static_cast<std::size_t>(Win1251TextToUtf8To(s, out.data()) - out.data()));
}

int Win1251ToCodePoint(unsigned char byte) {
  return CodePointOf(byte);
}

int CodePointToWin1251(int codePoint) {
  if (codePoint < 0) return -1;
  if (codePoint < kDirectLimit) return kReverse[codePoint];
  return CodePointToCodePage(CyrillicCodePage::kWin1251, codePoint);
}

DecodedSequence DecodeUtf8Sequence(std::string_view s, std::size_t position) {
  if (position >= s.size()) return {0, 0};
  const auto byte = [&](std::size_t i) {
    return static_cast<int>(static_cast<unsigned char>(s[i]));
  };
  const int b0 = byte(position);
  if (b0 < kPattern2) return {b0, 1};
  if ((b0 & kLeadMask2) == kPattern2) {
    if (IsContinuation(s, position + 1)) {
      return {((b0 & kPayload2) << 6) | (byte(position + 1) & kPayload), 2};
    }
  } else if ((b0 & kLeadMask3) == kPattern3) {
    if (IsContinuation(s, position + 1) && IsContinuation(s, position + 2)) {
      return {((b0 & kPayload3) << 12) | ((byte(position + 1) & kPayload) << 6) |
                  (byte(position + 2) & kPayload),
              3};
    }
  } else if ((b0 & kLeadMask4) == kPattern4) {
    if (IsContinuation(s, position + 1) && IsContinuation(s, position + 2) &&
        IsContinuation(s, position + 3)) {
      return {((b0 & kPayload4) << 18) | ((byte(position + 1) & kPayload) << 12) |
                  ((byte(position + 2) & kPayload) << 6) | (byte(position + 3) & kPayload),
              4};
    }
  }
  return {b0, 1};
}

Utf8Sequence ReadUtf8Sequence(std::string_view s) {
  if (s.empty()) return {0, -1};
  const auto lead = static_cast<unsigned char>(s[0]);
  if (lead < 0x80) return {lead, 1};
  int length = 0;
  int codePoint = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {  // C0 and C1 lead only overlong forms
    length = 2;
    codePoint = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codePoint = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    codePoint = lead & 0x07;
  } else {
    return {};
  }
  for (int k = 1; k < length; ++k) {
    if (static_cast<std::size_t>(k) >= s.size()) return {0, -1};
    const auto next = static_cast<unsigned char>(s[static_cast<std::size_t>(k)]);
    // The second byte's range also keeps out overlong forms, surrogates and code points
    // past U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (k == 1) {
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    }
    if (next < low || next > high) return {};
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  return {codePoint, length};
}

std::size_t Utf8CutTail(std::string_view s) {
  const std::size_t lookBack = std::min<std::size_t>(s.size(), 3);
  for (std::size_t back = 1; back <= lookBack; ++back) {
    const auto byte = static_cast<unsigned char>(s[s.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const std::size_t length = (byte & 0xE0) == 0xC0   ? 2
                               : (byte & 0xF0) == 0xE0 ? 3
                               : (byte & 0xF8) == 0xF0 ? 4
                                                       : 1;
    return length > back ? back : 0;
  }
  return 0;
}

void ByteTextToUtf8Into(std::string_view s, const Utf8Table& table, std::string& out) {
  // Sized once at the largest result (plus room for whole-entry copies), cut at the end.
  out.resize(3 * s.size() + sizeof(Utf8Bytes::bytes));
  char* write = out.data();
  for (const char c : s) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      *write++ = c;
      continue;
    }
    const Utf8Bytes& entry = table[b];
    std::memcpy(write, entry.bytes, sizeof entry.bytes);  // all three, then keep `length`
    write += entry.length;
  }
  out.resize(static_cast<std::size_t>(write - out.data()));
}

namespace {

// Decodes the sequences that start before `stop` (the last may reach past it) from `i` on,
// writing the mapped bytes; the map is inlined, so the common two-byte letters cost a few
// instructions each.
template <typename Map>
void DecodeSequences(std::string_view s, std::size_t& i, std::size_t stop, Map map, char*& write) {
  while (i < stop) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      *write++ = static_cast<char>(b);
      ++i;
      continue;
    }
    // The common case, a complete two-byte sequence (all Cyrillic letters), inline.
    if ((b & 0xE0) == 0xC0 && i + 1 < s.size() &&
        (static_cast<unsigned char>(s[i + 1]) & 0xC0) == 0x80) {
      const int mapped = map(((b & 0x1F) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3F));
      if (mapped >= 0) *write++ = static_cast<char>(mapped);
      i += 2;
      continue;
    }
    const DecodedSequence decoded = DecodeUtf8Sequence(s, i);
    i += static_cast<std::size_t>(decoded.length);
    const int mapped = map(decoded.codePoint);
    if (mapped >= 0) *write++ = static_cast<char>(mapped);
  }
}

template <typename Map>
void Utf8ToBytes(std::string_view s, Map map, std::string& out) {
  out.resize(s.size());
  char* write = out.data();
  std::size_t i = 0;
  DecodeSequences(s, i, s.size(), map, write);
  out.resize(static_cast<std::size_t>(write - out.data()));
}

int Win1251OfCodePoint(int codePoint) {
  return codePoint >= 0 && codePoint < kDirectLimit ? kReverse[codePoint]
                                                    : CodePointToWin1251(codePoint);
}

// One byte at most for every sequence, as the kernel that calls it needs.
void DecodeToWin1251(std::string_view s, std::size_t& from, std::size_t to, char*& write,
                     void* /*context*/) {
  DecodeSequences(s, from, to, Win1251OfCodePoint, write);
}

}  // namespace

void Utf8ToByteTextInto(std::string_view s, CodePointMap map, std::string& out) {
  Utf8ToBytes(s, map, out);
}

void Utf8TextToWin1251Into(std::string_view s, std::string& out) {
  out.resize(s.size());
  char* write = out.data();
  simd::fast::RussianUtf8ToWin1251(s, write, DecodeToWin1251);
  out.resize(static_cast<std::size_t>(write - out.data()));
}

std::string ByteTextToUtf8(std::string_view s, const Utf8Table& table) {
  std::string out;
  ByteTextToUtf8Into(s, table, out);
  return out;
}

std::string Utf8ToByteText(std::string_view s, CodePointMap map) {
  std::string out;
  Utf8ToByteTextInto(s, map, out);
  return out;
}

std::string Win1251TextToUtf8(std::string_view s) {
  std::string out;
  Win1251TextToUtf8Into(s, out);
  return out;
}

std::string Utf8TextToWin1251(std::string_view s) {
  std::string out;
  Utf8TextToWin1251Into(s, out);
  return out;
}

std::optional<std::string> Utf8ToWin1251Exact(std::string_view utf8) {
  std::string result;
  result.reserve(utf8.size());
  while (!utf8.empty()) {
    const Utf8Sequence sequence = ReadUtf8Sequence(utf8);
    if (sequence.length <= 0) return std::nullopt;
    const int byte = CodePointToWin1251(sequence.codePoint);
    if (byte < 0) return std::nullopt;
    result.push_back(static_cast<char>(byte));
    utf8.remove_prefix(static_cast<std::size_t>(sequence.length));
  }
  return result;
}

}  // namespace kestro
