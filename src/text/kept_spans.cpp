#include "text/kept_spans.hpp"

#include <algorithm>
#include <array>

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
constexpr std::array<bool, 256> kSpanHints = MakeTable("<{@[:wW");
// What words are separated by, the no-break space of Windows-1251 among them.
constexpr std::array<bool, 256> kWordSeparators = MakeTable(" \t\n\v\f\r\xA0\0"sv);

bool In(const std::array<bool, 256>& table, char c) {
  return table[static_cast<unsigned char>(c)];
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

bool HoldsAt(std::string_view word) {
  if (word.find('@') != kNone) return true;
  for (std::size_t at = word.find('['); at != kNone; at = word.find('[', at + 1)) {
    if (StartsWithNoCase(word.substr(at), "[at]")) return true;
  }
  return false;
}

bool IsAddressOrLink(std::string_view word) {
  return HoldsAt(word) || word.find("://") != kNone || StartsWithNoCase(word, "www.");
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
    if (IsAddressOrLink(s.substr(begin, end - begin))) out.push_back({begin, end});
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
  if (std::none_of(line.begin(), line.end(), [](char c) { return In(kSpanHints, c); })) {
    return spans_;
  }
  FindMarkup(line, markup_);
  FindAddressesAndLinks(line, words_);
  Merge(markup_, words_, spans_);
  return spans_;
}

}  // namespace kestro
