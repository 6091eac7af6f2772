/*
 * Converts between Cyrillic code pages and from UTF-8 to Windows-1251, leaving out what the target
 * cannot hold and counting it. A text can come in pieces: the caller passes each piece's offset in
 * the whole, so that CharacterLosses keeps the place of the first loss across them. Code pages go
 * through a table built beforehand, UTF-8 through a kernel that calls DecodeCounting() for what it
 * does not convert itself. TextPlaceCounter is separate and turns the bytes it is fed into a line
 * and column.
 */
#include "encoding/complete_conversion.hpp"

#include <algorithm>
#include <cstring>

#include "encoding/code_pages.hpp"
#include "encoding/utf8.hpp"
#include "text/simd/russian_utf8.hpp"

namespace kestro {
namespace {

// Where the kernel's decoder counts what it leaves out.
struct RunningCount {
  CharacterLosses& losses;
  std::uint64_t offset;  // of the text, in the whole text
};

// The kernel's decoder (see russian_utf8.hpp): the letters the kernel converts itself are
// never lost, so every loss passes through here.
void DecodeCounting(std::string_view s, std::size_t& from, std::size_t to, char*& write,
                    void* context) {
  RunningCount& running = *static_cast<RunningCount*>(context);
  // `from` and `write` are the kernel's own, moved on for it to resume. A sequence that begins
  // before `to` is taken whole, so `from` may end beyond it.
  while (from < to) {
    const auto b = static_cast<unsigned char>(s[from]);
    if (b < 0x80) {
      *write++ = static_cast<char>(b);
      ++from;
      continue;
    }
    // A complete two-byte sequence (ё, «», the no-break space), inline.
    if ((b & 0xE0) == 0xC0 && from + 1 < s.size() &&
        (static_cast<unsigned char>(s[from + 1]) & 0xC0) == 0x80) {
      // 0xD1 0x91 gives 0x11 << 6 | 0x11 = 0x451, the letter ё.
      const int codePoint = ((b & 0x1F) << 6) | (static_cast<unsigned char>(s[from + 1]) & 0x3F);
      const int mapped = CodePointToWin1251(codePoint);
      if (mapped >= 0) {
        *write++ = static_cast<char>(mapped);
      } else {
        running.losses.Add(1, running.offset + from, codePoint);
      }
      from += 2;
      continue;
    }
    const DecodedSequence decoded = DecodeUtf8Sequence(s, from);
    const int mapped = CodePointToWin1251(decoded.codePoint);
    if (mapped >= 0) {
      *write++ = static_cast<char>(mapped);
    } else {
      running.losses.Add(1, running.offset + from, decoded.codePoint);
    }
    from += static_cast<std::size_t>(decoded.length);
  }
}

}  // namespace

void CharacterLosses::Add(std::uint64_t more, std::uint64_t offset, int codePoint,
                          unsigned char byte) {
  if (more == 0) return;
  // The first loss is kept and later ones just add to the count, so pieces must be reported in
  // text order. The byte is noted when there is no code point to name it by.
  if (count == 0) {
    firstOffset = offset;
    firstCodePoint = codePoint;
    firstByte = codePoint < 0 ? byte : 0;
  }
  count += more;
}

CodePageTable CompleteCodePageTable(CyrillicCodePage from, CyrillicCodePage to) {
  CodePageTable table{};
  for (int b = 0; b < 256; ++b) {
    const int codePoint = CodePageToCodePoint(from, static_cast<unsigned char>(b));
    // A byte undefined in the source and a character missing from the target both become -1; short
    // has room for that beside 0 to 255.
    table[b] = codePoint < 0 ? short{-1} : static_cast<short>(CodePointToCodePage(to, codePoint));
  }
  return table;
}

std::optional<CodePagePair> CodePagesOf(ConversionType code) {
  // Five source pages with four targets each make the 20 codes.
  if (code < 1 || code > 20) return std::nullopt;
  const int from = (code - 1) / 4;
  const int place = (code - 1) % 4;
  // Steps over the source page, which is no target of its own: code 5 goes from page 1 to page 0,
  // code 6 from page 1 to page 2.
  const int to = place < from ? place : place + 1;
  return CodePagePair{static_cast<CyrillicCodePage>(from), static_cast<CyrillicCodePage>(to)};
}

void ConvertThroughTable(std::string_view s, CyrillicCodePage from, const CodePageTable& table,
                         std::uint64_t offset, std::string& out, CharacterLosses& losses) {
  // One byte in gives at most one byte out, so the text fits before any loss is known.
  out.resize(s.size());
  const auto* in = reinterpret_cast<const unsigned char*>(s.data());
  char* const start = out.data();
  char* write = start;
  // Every byte is written and a lost one is written over by the next: no branch per byte.
  for (std::size_t i = 0; i < s.size(); ++i) {
    const short mapped = table[in[i]];
    *write = static_cast<char>(mapped);
    write += mapped >= 0 ? 1 : 0;
  }
  const auto written = static_cast<std::size_t>(write - start);
  out.resize(written);
  if (written == s.size()) return;
  // Looks for the first loss in a second pass, made only when the output came out shorter; that
  // also guarantees a hit.
  const std::size_t first = static_cast<std::size_t>(
      std::find_if(in, in + s.size(), [&](unsigned char b) { return table[b] < 0; }) - in);
  losses.Add(s.size() - written, offset + first, CodePageToCodePoint(from, in[first]), in[first]);
}

void Utf8ToWin1251Counting(std::string_view s, std::uint64_t offset, std::string& out,
                           CharacterLosses& losses) {
  // A UTF-8 character takes at least as many bytes as its single output byte, so this size is
  // enough.
  out.resize(s.size());
  char* write = out.data();
  RunningCount running{losses, offset};
  simd::fast::RussianUtf8ToWin1251(s, write, DecodeCounting, &running);
  out.resize(static_cast<std::size_t>(write - out.data()));
}

void CountUndefinedWin1251(std::string_view s, std::uint64_t offset, CharacterLosses& losses) {
  // 0x98 is the one byte that Windows-1251 leaves undefined, hence a loss with no code point.
  const std::size_t first = s.find('\x98');
  if (first == std::string_view::npos) return;
  const auto count = static_cast<std::uint64_t>(std::count(s.begin() + first, s.end(), '\x98'));
  losses.Add(count, offset + first, -1, 0x98);
}

// The state lives in members, so a sequence or a CR LF split between two calls counts as if it
// came in one. A character adds its column when its last byte arrives.
void TextPlaceCounter::Take(std::string_view bytes) {
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (pendingSize_ > 0) {
      if ((b & 0xC0) == 0x80) {
        pending_[pendingSize_++] = b;
        if (pendingSize_ == pendingLength_) {
          // A byte order mark at the very start of the text takes up no column.
          const bool mark = maybeMark_ && pending_[1] == 0xBB && pending_[2] == 0xBF;
          if (!mark) ++column_;
          pendingSize_ = 0;
          maybeMark_ = false;
        }
        continue;
      }
      // A lead byte without all its continuation bytes: it and each of them are read as
      // characters of their own.
      column_ += static_cast<std::uint64_t>(pendingSize_);
      // After 0xE2 0x82 and then "A", the column has grown by two here, and "A" goes on below to
      // be counted itself.
      pendingSize_ = 0;
      maybeMark_ = false;
    }
    const bool first = atStart_;
    atStart_ = false;
    if (b == '\r') {
      ++line_;
      column_ = 0;
      afterCr_ = true;
      continue;
    }
    if (b == '\n') {
      // An LF right after a CR belongs to the same line end; a lone CR or a lone LF ends a line
      // too.
      if (!afterCr_) {
        ++line_;
        column_ = 0;
      }
      afterCr_ = false;
      continue;
    }
    afterCr_ = false;
    // Continuation bytes with no lead before them, and bytes from 0xF8 up, count as one column
    // each, as does every byte but a line end when the text is not UTF-8.
    if (utf8_ && b >= 0xC0) {
      const int length = (b & 0xE0) == 0xC0   ? 2
                         : (b & 0xF0) == 0xE0 ? 3
                         : (b & 0xF8) == 0xF0 ? 4
                                              : 1;
      if (length > 1) {
        pending_[0] = b;
        pendingSize_ = 1;
        pendingLength_ = length;
        maybeMark_ = first && b == 0xEF;
        continue;
      }
    }
    ++column_;
  }
}

}  // namespace kestro
