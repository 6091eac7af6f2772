#include "text/kept_spans.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include "text/strings.hpp"
#include "text/tags.hpp"

namespace kestro {
namespace {

using namespace std::string_view_literals;

constexpr std::size_t kNone = std::string_view::npos;

constexpr std::array<bool, 256> MakeTable(std::string_view members) {
  std::array<bool, 256> table{};
  for (const char c : members)
    table[static_cast<unsigned char>(c)] = true;
  return table;
}

// A line without any of these holds no span: no tag, no block, no "@", "[at]", "://", "www.".
// A colon counts only before a slash: times hold many.
constexpr std::array<bool, 256> kSpanHints = MakeTable("<{@[:wW");
// What words are separated by, the no-break space of Windows-1251 among them.
constexpr std::array<bool, 256> kWordSeparators = MakeTable(" \t\n\v\f\r\xA0\0"sv);

bool In(const std::array<bool, 256>& table, char c) {
  return table[static_cast<unsigned char>(c)];
}

bool HoldsSpanHint(std::string_view line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (In(kSpanHints, line[i]) &&
        (line[i] != ':' || (i + 1 < line.size() && line[i + 1] == '/'))) {
      return true;
    }
  }
  return false;
}

// Tags and blocks from left to right. A search that fails tells how far the next search of
// its kind would fail too, so no byte is searched twice.
void FindMarkup(std::string_view s, std::vector<ByteSpan>& out) {
  out.clear();
  std::size_t blockless = 0;  // no "{" before this index closes on its line
  for (std::size_t i = 0; i < s.size();) {
    std::size_t close = kNone;
    if (s[i] == '{' && i >= blockless) {
      const std::size_t stop = s.find_first_of("}\n\r", i + 1);
      if (stop != kNone && s[stop] == '}') {
        close = stop;
      } else {
        blockless = stop;  // npos when the line has no break after it: none closes
      }
    } else if (s[i] == '<' && OpensTag(s, i)) {
      // A failed search ends at a "<" or a line break: no tag opens before that.
      const std::size_t stop = s.find_first_of("<>\n\r", i + 1);
      if (stop != kNone && s[stop] == '>') close = stop;
    }
    if (close == kNone) {
      ++i;
    } else {
      out.push_back({i, close + 1});
      i = close + 1;
    }
  }
}

bool IsAsciiLetterOrDigit(char c) {
  return IsDigit(c) || IsLatinSmall(static_cast<char>(c | 0x20));
}

// The bytes of an e-mail address besides its "@".
bool IsAddressByte(char c) {
  return IsAsciiLetterOrDigit(c) || c == '.' || c == '_' || c == '%' || c == '+' || c == '-';
}

// What may follow a link or an address in its word without being part of it.
bool IsTrailer(char c) {
  return std::string_view(".,!?;:)]\"'").find(c) != kNone || c == '\xBB' || c == '\x93' ||
         c == '\x94' || c == '\x85';
}

// The address in `word` around its "@" or "[at]": the address bytes on both sides of it,
// without a full stop at its end ("ivan@mail.ru,а" keeps "ivan@mail.ru").
std::optional<ByteSpan> AddressIn(std::string_view word) {
  std::size_t at = word.find('@');
  std::size_t atEnd = at == kNone ? kNone : at + 1;
  for (std::size_t open = word.find('['); at == kNone && open != kNone;
       open = word.find('[', open + 1)) {
    if (StartsWithNoCase(word.substr(open), "[at]")) {
      at = open;
      atEnd = open + 4;
    }
  }
  if (at == kNone) return std::nullopt;
  std::size_t begin = at;
  while (begin > 0 && IsAddressByte(word[begin - 1]))
    --begin;
  std::size_t end = atEnd;
  while (end < word.size() && IsAddressByte(word[end]))
    ++end;
  while (end > atEnd && word[end - 1] == '.')
    --end;
  return ByteSpan{begin, end};
}

// The link in `word`: from its scheme ("https://") or its "www." to the end of the word,
// without the punctuation, quotes and brackets that close it ("(www.kino.ru/a,b)," keeps
// "www.kino.ru/a,b").
std::optional<ByteSpan> LinkIn(std::string_view word) {
  std::size_t begin = kNone;
  if (const std::size_t scheme = word.find("://"); scheme != kNone) {
    begin = scheme;
    while (begin > 0 && IsAsciiLetterOrDigit(word[begin - 1]))
      --begin;
  } else {
    for (std::size_t w = 0; w + 4 <= word.size(); ++w) {
      if ((w == 0 || !IsAsciiLetterOrDigit(word[w - 1])) &&
          StartsWithNoCase(word.substr(w), "www.")) {
        begin = w;
        break;
      }
    }
  }
  if (begin == kNone) return std::nullopt;
  std::size_t end = word.size();
  while (end > begin && IsTrailer(word[end - 1]))
    --end;
  return ByteSpan{begin, end};
}

void FindAddressesAndLinks(std::string_view s, std::vector<ByteSpan>& out) {
  out.clear();
  const std::size_t n = s.size();
  std::size_t begin = 0;
  while (begin < n) {
    if (In(kWordSeparators, s[begin])) {
      ++begin;
      continue;
    }
    std::size_t end = begin + 1;
    while (end < n && !In(kWordSeparators, s[end]))
      ++end;
    const std::string_view word = s.substr(begin, end - begin);
    std::optional<ByteSpan> span = LinkIn(word);
    if (!span) span = AddressIn(word);
    if (span && span->end > span->begin) out.push_back({begin + span->begin, begin + span->end});
    begin = end;
  }
}

// The union of two ordered lists of spans, overlapping spans joined.
void Merge(const std::vector<ByteSpan>& a, const std::vector<ByteSpan>& b,
           std::vector<ByteSpan>& out) {
  out.clear();
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() || j < b.size()) {
    const bool fromA = j == b.size() || (i < a.size() && a[i].begin <= b[j].begin);
    const ByteSpan next = fromA ? a[i++] : b[j++];
    if (!out.empty() && next.begin < out.back().end) {
      out.back().end = std::max(out.back().end, next.end);
    } else {
      out.push_back(next);
    }
  }
}

}  // namespace

const std::vector<ByteSpan>& KeptSpans::Find(std::string_view line) {
  spans_.clear();
  if (!HoldsSpanHint(line)) return spans_;
  FindMarkup(line, markup_);
  FindAddressesAndLinks(line, words_);
  Merge(markup_, words_, spans_);
  return spans_;
}

}  // namespace kestro
