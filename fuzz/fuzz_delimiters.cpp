// The delimiter routines change only spaces, whatever the sets and the mode; deleting also
// drops a final NUL. With typography they change none inside a tag, an override block, an
// address or a link, none after an opening quote nor before a closing quote or bracket;
// the spans they step around are checked against a slow search written from their
// definitions.
#include <vector>

#include "fuzz/fuzz_input.hpp"
#include "tests/support/space_changes.hpp"
#include "text/delimiters.hpp"
#include "text/kept_spans.hpp"
#include "text/russian_typography.hpp"
#include "text/strings.hpp"

using kestro::fuzz::Check;
using kestro::fuzz::Without;

namespace {

// Per byte of a line: whether a kept span holds it, and whether one holds it together with
// the byte before it.
struct Marks {
  std::vector<bool> held;
  std::vector<bool> joined;  // one longer than the line: nothing joins its end

  explicit Marks(std::size_t size) : held(size, false), joined(size + 1, false) {}
  void Mark(std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      held[i] = true;
      if (i > begin) joined[i] = true;
    }
  }
};

bool IsWordSeparator(char c) {
  return std::string_view(" \t\n\v\f\r\xA0", 7).find(c) != std::string_view::npos || c == '\0';
}

std::string AsciiLower(std::string_view s) {
  std::string lower(s);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return lower;
}

// The spans byte by byte, each search from scratch.
Marks SlowKeptSpans(std::string_view s) {
  Marks marks(s.size());
  const std::size_t n = s.size();
  for (std::size_t i = 0; i < n;) {
    std::size_t close = std::string_view::npos;
    if (s[i] == '{') {
      for (std::size_t k = i + 1; k < n && s[k] != '\n' && s[k] != '\r'; ++k) {
        if (s[k] == '}') {
          close = k;
          break;
        }
      }
    } else if (s[i] == '<') {
      std::size_t name = i + 1;
      if (name < n && s[name] == '/') ++name;
      const bool opens =
          name < n && ((s[name] >= '0' && s[name] <= '9') || (s[name] >= 'a' && s[name] <= 'z') ||
                       (s[name] >= 'A' && s[name] <= 'Z'));
      for (std::size_t k = i + 1; opens && k < n; ++k) {
        if (s[k] == '<' || s[k] == '\n' || s[k] == '\r') break;
        if (s[k] == '>') {
          close = k;
          break;
        }
      }
    }
    if (close == std::string_view::npos) {
      ++i;
    } else {
      marks.Mark(i, close + 1);
      i = close + 1;
    }
  }
  for (std::size_t begin = 0; begin < n;) {
    std::size_t end = begin;
    while (end < n && !IsWordSeparator(s[end]))
      ++end;
    const std::string word = AsciiLower(s.substr(begin, end - begin));
    const auto alnum = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); };
    std::size_t from = std::string::npos;
    std::size_t to = std::string::npos;
    if (const std::size_t scheme = word.find("://"); scheme != std::string::npos) {
      from = scheme;
      while (from > 0 && alnum(word[from - 1]))
        --from;
    } else {
      for (std::size_t w = word.find("www."); w != std::string::npos;
           w = word.find("www.", w + 1)) {
        if (w == 0 || !alnum(word[w - 1])) {
          from = w;
          break;
        }
      }
    }
    if (from != std::string::npos) {
      to = word.size();
      while (to > from &&
             (std::string_view(".,!?;:)]\"'").find(word[to - 1]) != std::string_view::npos ||
              word[to - 1] == '\xBB' || word[to - 1] == '\x93' || word[to - 1] == '\x94' ||
              word[to - 1] == '\x85')) {
        --to;
      }
    } else {
      std::size_t at = word.find('@');
      std::size_t after = at + 1;
      if (at == std::string::npos) {
        at = word.find("[at]");
        after = at + 4;
      }
      if (at != std::string::npos) {
        const auto addressByte = [&](char c) {
          return alnum(c) || std::string_view("._%+-").find(c) != std::string_view::npos;
        };
        from = at;
        while (from > 0 && addressByte(word[from - 1]))
          --from;
        to = after;
        while (to < word.size() && addressByte(word[to]))
          ++to;
        while (to > after && word[to - 1] == '.')
          --to;
      }
    }
    if (from != std::string::npos && to > from) marks.Mark(begin + from, begin + to);
    begin = end + 1;
  }
  return marks;
}

// Whether `changed` is `s` with spaces put in or taken out only where typography lets them
// be: a space put in neither after an opening quote, nor before a closing quote or bracket,
// nor between two bytes one span holds; a space taken out of no span.
bool TypesetSpacing(std::string_view s, std::string_view changed, const Marks& marks) {
  const auto mayPutBefore = [&](std::size_t i) {
    if (marks.joined[i]) return false;
    if (i > 0 && kestro::typography::IsOpeningQuote(s[i - 1])) return false;
    if (i == s.size()) return true;
    const bool opensQuotation =
        i + 1 < s.size() && (s[i] == '"' || s[i] == '\'') && kestro::IsLetterOrDigit(s[i + 1]);
    return !((kestro::typography::IsClosingQuote(s[i]) && !opensQuotation) || s[i] == ')' ||
             s[i] == ']');
  };
  return kestro::test_support::OnlySpacesChanged(s, changed, mayPutBefore,
                                                 [&](std::size_t i) { return !marks.held[i]; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kestro::fuzz::Input input(data, size);
  // Numbers outside the modes too, as a settings file may hold them.
  const auto mode = static_cast<kestro::DelimiterExcludeMode>(input.Number(-1, 3));
  const std::string delimiters(input.Piece(6));
  const std::string exclusions(input.Piece(6));
  const std::string_view s = input.Rest();
  const std::string stripped = Without(s, " ");
  Check(Without(kestro::AddSpaceAfterDelimiters(s, delimiters), " ") == stripped,
        "add: only spaces");
  Check(Without(kestro::AddSpaceAfterDelimitersExcluding(s, delimiters, exclusions, mode), " ") ==
            stripped,
        "add with exclusions: only spaces");
  const std::string_view kept = !s.empty() && s.back() == '\0'
                                    ? std::string_view(stripped).substr(0, stripped.size() - 1)
                                    : std::string_view(stripped);
  Check(Without(kestro::DeleteSpaceBeforeDelimiters(s, delimiters), " ") == kept,
        "delete: only spaces and a final NUL");

  kestro::KeptSpans typography;
  const Marks marks = SlowKeptSpans(s);
  Marks found(s.size());
  for (const kestro::ByteSpan& span : typography.Find(s))
    found.Mark(span.begin, span.end);
  Check(found.held == marks.held && found.joined == marks.joined, "kept spans: as defined");
  Check(TypesetSpacing(s, kestro::AddSpaceAfterDelimiters(s, delimiters, &typography), marks),
        "typeset add: only spaces, none where typography forbids");
  Check(
      TypesetSpacing(
          s, kestro::AddSpaceAfterDelimitersExcluding(s, delimiters, exclusions, mode, &typography),
          marks),
      "typeset add with exclusions: only spaces, none where typography forbids");
  // A final NUL goes as before; the rest is checked without it.
  const std::string_view line = !s.empty() && s.back() == '\0' ? s.substr(0, s.size() - 1) : s;
  const std::string deleted = kestro::DeleteSpaceBeforeDelimiters(s, delimiters, &typography);
  Check(TypesetSpacing(line, deleted, SlowKeptSpans(line)),
        "typeset delete: only spaces and a final NUL, none from a span");
  return 0;
}
