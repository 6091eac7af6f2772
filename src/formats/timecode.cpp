#include "formats/timecode.hpp"

#include <cstddef>

namespace kestro {
namespace {

// More hours than any film has, and few enough that the milliseconds fit with room.
constexpr long long kMostHours = 1'000'000'000;

// Reads a time field by field; every reader stops at the first byte that does not fit and
// leaves the cursor where it was. Small and inline: every cue's time line comes here twice.
class TimeCursor {
 public:
  explicit TimeCursor(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

  [[nodiscard]] bool AtEnd() const { return at_ == end_; }

  // At least `fewest` and at most `most` digits; -1 when there are fewer or the value passes
  // kMostHours.
  long long Digits(std::size_t fewest, std::size_t most) {
    const char* p = at_;
    long long value = 0;
    while (p != end_ && static_cast<std::size_t>(p - at_) < most && IsDigit(*p)) {
      value = value * 10 + (*p - '0');
      if (value > kMostHours) return -1;
      ++p;
    }
    if (static_cast<std::size_t>(p - at_) < fewest) return -1;
    at_ = p;
    return value;
  }

  // Minutes or seconds: below 60.
  long long Sixty(std::size_t fewest) {
    const long long value = Digits(fewest, 2);
    return value < 60 ? value : -1;
  }

  // The digits of a decimal fraction of a second, at least `fewest` and at most three, in
  // milliseconds ("5" is 500, "05" is 50), which must end the text.
  long long Fraction(std::size_t fewest) {
    const auto digits = static_cast<std::size_t>(end_ - at_);
    const long long value = Digits(fewest, 3);
    if (value < 0 || !AtEnd()) return -1;
    return digits == 1 ? value * 100 : digits == 2 ? value * 10 : value;
  }

  bool Take(char c) {
    if (at_ == end_ || *at_ != c) return false;
    ++at_;
    return true;
  }

  // One of the bytes of `marks`.
  bool TakeOneOf(std::string_view marks) {
    if (at_ == end_ || marks.find(*at_) == std::string_view::npos) return false;
    ++at_;
    return true;
  }

 private:
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

  const char* at_;
  const char* end_;
};

// The number of the two digits at `p`, or -1.
int TwoDigits(const char* p) {
  const auto tens = static_cast<unsigned>(p[0] - '0');
  const auto ones = static_cast<unsigned>(p[1] - '0');
  return tens < 10 && ones < 10 ? static_cast<int>(tens * 10 + ones) : -1;
}

// Hours of one to nine digits (a film past 99 hours takes three), ":MM:SS", a separator
// that the caller looks at, and a fraction of `fractionDigits` 2 or 3: the shape of nearly
// every time of a file, read here without the general reader's steps. -1 for any other text.
template <std::size_t fractionDigits>
long long CommonShape(std::string_view text) {
  constexpr std::size_t kTail = 7 + fractionDigits;  // ":MM:SS" and the fraction after a mark
  if (text.size() <= kTail || text.size() > kTail + 9) return -1;
  const std::size_t h = text.size() - kTail;
  if (text[h] != ':' || text[h + 3] != ':') return -1;
  const char* p = text.data();
  long long hours = 0;
  for (std::size_t i = 0; i < h; ++i) {
    const auto digit = static_cast<unsigned>(p[i] - '0');
    if (digit >= 10) return -1;
    hours = hours * 10 + digit;
  }
  const int minutes = TwoDigits(p + h + 1);
  const int seconds = TwoDigits(p + h + 4);
  const char* f = p + h + 7;
  int fraction = TwoDigits(f);
  if constexpr (fractionDigits == 3) {
    const auto last = static_cast<unsigned>(f[2] - '0');
    fraction = fraction < 0 || last >= 10 ? -1 : fraction * 10 + static_cast<int>(last);
  } else if (fraction >= 0) {
    fraction *= 10;
  }
  if (minutes < 0 || minutes >= 60 || seconds < 0 || seconds >= 60 || fraction < 0) return -1;
  return ((hours * 60 + minutes) * 60 + seconds) * 1000 + fraction;
}

// The mark before the fraction of a time in the common shape, or 0 when too short for one.
template <std::size_t fractionDigits>
char MarkOf(std::string_view text) {
  return text.size() > fractionDigits ? text[text.size() - fractionDigits - 1] : '\0';
}

// The rest of a time at `cursor`: hours and a colon when `withHours`, then minutes, a colon,
// seconds (each of at least `fieldDigits` digits, below 60), one of `marks` and a fraction
// of at least `fractionDigits` digits that ends the text; in milliseconds.
std::optional<long long> ReadClock(TimeCursor& cursor, bool withHours, std::size_t fieldDigits,
                                   std::string_view marks, std::size_t fractionDigits) {
  long long hours = 0;
  if (withHours) {
    hours = cursor.Digits(1, std::string_view::npos);  // as many as there are
    if (hours < 0 || !cursor.Take(':')) return std::nullopt;
  }
  const long long minutes = cursor.Sixty(fieldDigits);
  if (minutes < 0 || !cursor.Take(':')) return std::nullopt;
  const long long seconds = cursor.Sixty(fieldDigits);
  if (seconds < 0 || !cursor.TakeOneOf(marks)) return std::nullopt;
  const long long ms = cursor.Fraction(fractionDigits);
  if (ms < 0) return std::nullopt;
  return ((hours * 60 + minutes) * 60 + seconds) * 1000 + ms;
}

}  // namespace

long long SubRipTimeMs(std::string_view text) {
  if (const char mark = MarkOf<3>(text); mark == ',' || mark == '.') {
    const long long ms = CommonShape<3>(text);
    if (ms >= 0) return ms;
  }
  TimeCursor cursor(text);
  return ReadClock(cursor, /*withHours=*/true, 2, ",.", 1).value_or(-1);
}

long long WebVttTimeMs(std::string_view text) {
  if (MarkOf<3>(text) == '.') {
    const long long ms = CommonShape<3>(text);
    if (ms >= 0) return ms;
  }
  // Two fields before the fraction are minutes and seconds, three start with the hours.
  std::size_t colons = 0;
  for (const char c : text.substr(0, text.find('.')))
    colons += c == ':' ? 1 : 0;
  if (colons != 1 && colons != 2) return -1;
  TimeCursor cursor(text);
  return ReadClock(cursor, /*withHours=*/colons == 2, 2, ".", 3).value_or(-1);
}

std::optional<long long> ParseSubRipTime(std::string_view text) {
  const long long ms = SubRipTimeMs(text);
  if (ms < 0) return std::nullopt;
  return ms;
}

std::optional<long long> ParseWebVttTime(std::string_view text) {
  const long long ms = WebVttTimeMs(text);
  if (ms < 0) return std::nullopt;
  return ms;
}

std::optional<long long> ParseAssTime(std::string_view text) {
  // Writers differ in the digits they give minutes, seconds and the fraction; the players
  // read any of them.
  if (MarkOf<2>(text) == '.') {
    const long long ms = CommonShape<2>(text);
    if (ms >= 0) return ms;
  }
  TimeCursor cursor(text);
  return ReadClock(cursor, /*withHours=*/true, 1, ".", 1);
}

}  // namespace kestro
