// The delimiter routines change only spaces, whatever the sets and the mode; deleting also
// drops a final NUL. With typography they change none inside a tag, an override block, an
// address or a link, none after an opening quote nor before a closing quote or bracket;
// the spans they step around are checked against a slow search written from their
// definitions.
#include <vector>

#include "fuzz/fuzz_input.hpp"
#include "text/delimiters.hpp"
#include "text/kept_spans.hpp"
#include "text/russian_typography.hpp"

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
    if (word.find('@') != std::string::npos || word.find("[at]") != std::string::npos ||
        word.find("://") != std::string::npos || word.rfind("www.", 0) == 0) {
      marks.Mark(begin, end);
    }
    begin = end + 1;
  }
  return marks;
}

// Whether `changed` is `s` with spaces put in or taken out only where typography lets them
// be: a space put in neither after an opening quote, nor before a closing quote or bracket,
// nor between two bytes one span holds; a space taken out of no span.
bool TypesetSpacing(std::string_view s, std::string_view changed, const Marks& marks) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < s.size() || j < changed.size()) {
    if (i < s.size() && j < changed.size() && s[i] == changed[j]) {
      ++i, ++j;
    } else if (j < changed.size() && changed[j] == ' ') {
      if (marks.joined[i]) return false;
      if (i > 0 && kestro::typography::IsOpeningQuote(s[i - 1])) return false;
      if (i < s.size() &&
          (kestro::typography::IsClosingQuote(s[i]) || s[i] == ')' || s[i] == ']')) {
        return false;
      }
      ++j;
    } else if (i < s.size() && s[i] == ' ') {
      if (marks.held[i]) return false;
      ++i;
    } else {
      return false;
    }
  }
  return true;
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
