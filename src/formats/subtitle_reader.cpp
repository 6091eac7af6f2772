#include "formats/subtitle_reader.hpp"

#include <cstring>
#include <string>

#include "formats/reader_parts.hpp"
#include "text/byte_search.hpp"
#include "text/strings.hpp"

namespace kestro {
namespace {

std::string LineMessage(long long lineNumber, std::string_view reason) {
  std::string message = "line ";
  AppendNumber(message, lineNumber);
  message += ": ";
  message += reason;
  return message;
}

// The value of a number line; none when it is too long to be one anyone counted to.
std::optional<long long> NumberValue(std::string_view digits) {
  long long value = 0;
  for (const char c : digits) {
    // Checked before each digit is added, so the value stays at or below 10^15 + 9 and cannot
    // overflow.
    if (value > 100'000'000'000'000) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The bytes of a cue's text lines each with a CR LF, then `closing`, when they lie so one
// after the other: `raw` with its last line end and `closing`, an empty line's CR LF.
std::string_view CrLfBlock(std::string_view raw, bool crLfEnds, std::string_view closing) {
  if (!crLfEnds || raw.empty() || closing != "\r\n" ||
      raw.data() + raw.size() + 2 != closing.data())
    return {};
  return {raw.data(), raw.size() + 4};
}

// A piece of verbatim bytes from this size on goes to the sink without a copy.
constexpr std::size_t kDirectVerbatim = std::size_t{1} << 16;

}  // namespace

FormatError::FormatError(long long lineNumber, std::string_view reason)
    : std::runtime_error(LineMessage(lineNumber, reason)), lineNumber_(lineNumber) {}

std::unique_ptr<SubtitleReader> MakeSubtitleReader(SubtitleFormat format, CueSink& sink) {
  switch (format) {
    case SubtitleFormat::kSubRip:
      return MakeSubRipReader(sink);
    case SubtitleFormat::kWebVtt:
      return MakeWebVttReader(sink);
    case SubtitleFormat::kAss:
      return MakeAssReader(sink);
    case SubtitleFormat::kPlainText:
      break;
  }
  return nullptr;  // plain text has no cues to read
}

bool IsBlank(std::string_view line) {
  for (const char c : line) {
    if (!IsBlankByte(c)) return false;
  }
  return true;
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlankByte(s.front()))
    s.remove_prefix(1);
  while (!s.empty() && IsBlankByte(s.back()))
    s.remove_suffix(1);
  return s;
}

bool IsNumberLine(std::string_view line) {
  const std::string_view digits = TrimBlanks(line);
  // Without this, an empty or blank line would pass the loop below and count as a number.
  if (digits.empty()) return false;
  for (const char c : digits) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

std::string_view WithoutBom(std::string_view text, long long number) {
  // Only this view is shortened; the caller's line keeps the mark and can still be written out
  // whole.
  if (number == 1 && text.starts_with(kUtf8Bom)) text.remove_prefix(kUtf8Bom.size());
  return text;
}

bool EqualsNoCase(std::string_view s, std::string_view word) {
  return s.size() == word.size() && StartsWithNoCase(s, word);
}

bool StartsWithAsciiNoCase(std::string_view s, std::string_view lowerWord) {
  if (s.size() < lowerWord.size()) return false;
  for (std::size_t i = 0; i < lowerWord.size(); ++i) {
    const char w = lowerWord[i];
    const char c = s[i];
    // A small letter in `lowerWord` also matches its capital: for 'a' (97), `c` may be 'A' (97 -
    // 32 = 65). Other bytes match only themselves.
    if (c != w && !(IsLatinSmall(w) && c == w - ('a' - 'A'))) return false;
  }
  return true;
}

// Counts in decimal text, carrying from the right: "199" turns its nines to zeros and ends as
// "200". When every digit was a nine, a 1 goes in front: "99" becomes "00", then "100".
void DecimalCount::Increment() {
  for (std::size_t i = digits_.size(); i-- > 0;) {
    if (digits_[i] != '9') {
      ++digits_[i];
      return;
    }
    digits_[i] = '0';
  }
  digits_.insert(digits_.begin(), '1');
}

std::optional<TimeLine> ReadTimeLine(std::string_view line, TimeParser parse) {
  // Nearly every time line is "00:00:01,000 --> 00:00:04,000", two times of one width,
  // perhaps with more after a space: taken apart at the places its first blank sets.
  if (!line.empty() && IsDigit(line.front())) {
    constexpr std::string_view kArrow = " --> ";
    std::size_t width = 1;
    while (width < line.size() && !IsBlankByte(line[width]))
      ++width;
    const std::size_t end = width + kArrow.size();
    if (line.size() >= end + width && line.substr(width, kArrow.size()) == kArrow &&
        (line.size() == end + width || IsBlankByte(line[end + width]))) {
      const long long startMs = parse(line.substr(0, width));
      const long long endMs = parse(line.substr(end, width));
      if (startMs >= 0 && endMs >= 0) {
        TimeLine times;
        times.start = line.substr(0, width);
        times.startMs = startMs;
        times.endMs = endMs;
        return times;
      }
    }
  }
  std::size_t at = 0;
  while (at < line.size() && IsBlankByte(line[at]))
    ++at;
  // Most lines that are no time line go at their first byte.
  if (at == line.size() || !IsDigit(line[at])) return std::nullopt;
  const std::size_t arrow = line.find("-->", at);
  if (arrow == std::string_view::npos) return std::nullopt;
  TimeLine times;
  std::size_t startEnd = arrow;
  while (startEnd > at && IsBlankByte(line[startEnd - 1]))
    --startEnd;
  times.start = line.substr(at, startEnd - at);
  std::size_t end = arrow + 3;
  while (end < line.size() && IsBlankByte(line[end]))
    ++end;
  std::size_t endEnd = end;
  while (endEnd < line.size() && !IsBlankByte(line[endEnd]))
    ++endEnd;
  const long long startMs = parse(times.start);
  if (startMs < 0) return std::nullopt;
  const long long endMs = parse(line.substr(end, endEnd - end));
  if (endMs < 0) return std::nullopt;
  times.startMs = startMs;
  times.endMs = endMs;
  return times;
}

void VerbatimOut::StartRun(std::string_view bytes) {
  if (bytes.empty()) return;
  Flush();
  run_ = bytes;
}

void VerbatimOut::AddCopy(std::string_view bytes) {
  if (bytes.empty()) return;
  // What is pending has to go out first, or a large piece handed over directly would overtake it.
  if (!run_.empty() || bytes.size() >= kDirectVerbatim) Flush();
  if (bytes.size() >= kDirectVerbatim) {
    sink_.Verbatim(bytes);
    return;
  }
  copy_.append(bytes);
  if (copy_.size() >= kDirectVerbatim) Flush();
}

void VerbatimOut::Flush() {
  if (!run_.empty()) sink_.Verbatim(run_);
  if (!copy_.empty()) sink_.Verbatim(copy_);
  run_ = {};
  copy_.clear();
}

TextCueReader::TextCueReader(CueSink& sink, TimeParser parseTime, bool numbersCues)
    : verbatim_(sink), sink_(sink), parseTime_(parseTime), numbersCues_(numbersCues) {}

void TextCueReader::Write(std::string_view bytes) {
  splitter_.Feed(bytes);
  SplitLine line;
  while (true) {
    if (!inCue_ && TakesCommonCues()) TakeCommonCues();
    if (!splitter_.Next(line)) break;
    Line(line);
  }
  if (inCue_) KeepText();
  verbatim_.Flush();
}

void TextCueReader::Finish() {
  SplitLine line;
  if (splitter_.Finish(line)) Line(line);
  // Checked after the last line was handled, since that line may itself be a time line that opened
  // a cue.
  if (inCue_) {
    EndCue();
  } else {
    EndOutside(splitter_.lines());
  }
  verbatim_.Flush();
}

void TextCueReader::RebuildCue(std::span<const std::string_view> lines, std::string& out) const {
  // Relies on the markup that EndCue() lifted from this cue and on the joiner set by StartCue(),
  // so it fits only the cue being handed over.
  markup_.PutBack(lines, joiner_, out);
}

void TextCueReader::StartCue(const SplitLine& timeLine, const TimeLine& times,
                             std::string_view numberText) {
  ++position_;
  std::string_view first = numberText;
  if (numberText.empty()) {
    // Counted on only for the cues that show it, from the last one that did.
    for (; counted_ < position_; ++counted_)
      positionText_.Increment();
    first = positionText_.text();
    number_.reset();
  } else {
    number_ = NumberValue(numberText);
  }
  // Every cue has one, so it is written in one go.
  label_.resize(first.size() + 1 + times.start.size());
  char* const label = label_.data();
  std::memcpy(label, first.data(), first.size());
  label[first.size()] = ' ';
  std::memcpy(label + first.size() + 1, times.start.data(), times.start.size());
  startMs_ = times.startMs;
  endMs_ = times.endMs;
  // Lines an operation makes end as the time line does.
  joiner_ = timeLine.end.empty() ? std::string_view("\r\n") : LastingLineEnd(timeLine.end);
  lineCount_ = 0;
  inCue_ = true;
  verbatim_.AddLine(timeLine);
}

void TextCueReader::Line(const SplitLine& line) {
  if (!inCue_) {
    LineOutside(line);
    return;
  }
  if (IsBlank(line.text)) {
    endedByTimeLine_ = false;
    EndCue(line.inPiece ? line.whole() : std::string_view());
    verbatim_.AddLine(line);
    return;
  }
  if (const auto times = TimeLineOf(line.text)) {
    // The empty line before this cue is missing; a number alone just before its time line
    // is its number, not the last cue's text.
    std::string_view number;
    std::string_view numberEnd;
    if (lineCount_ > 0 && IsNumberLine(TextOf(lines_[lineCount_ - 1]))) {
      --lineCount_;
      number = TextOf(lines_[lineCount_]);
      numberEnd = EndOf(lines_[lineCount_]);
    }
    endedByTimeLine_ = true;
    EndCue();
    endedByTimeLine_ = false;
    // The number's bytes stay where they are until StartCue() has taken them.
    if (inPiece_) {
      verbatim_.AddLasting(std::string_view(number.data(), number.size() + numberEnd.size()));
    } else {
      verbatim_.AddCopy(number);
      verbatim_.AddCopy(numberEnd);
    }
    StartCue(line, *times, numbersCues_ ? TrimBlanks(number) : std::string_view());
    return;
  }
  AddTextLine(line);
}

std::size_t TextCueReader::MeasureCommonCue(std::string_view rest, CommonCue& cue) {
  const char* const data = rest.data();
  const char* const end = data + rest.size();
  const char* at = data;
  // The line from `at` to `stop`, whose end is the LF at `lf` and the CR before it if any.
  const auto takeLine = [&](SplitLine& line, const char* stop, const char* lf) {
    line.text = std::string_view(at, static_cast<std::size_t>(stop - at));
    line.end = std::string_view(stop, static_cast<std::size_t>(lf + 1 - stop));
    line.inPiece = true;
    at = lf + 1;
  };
  // A line end at `p`, or nullptr; `p` may be `end`.
  const auto lineEndAt = [end](const char* p) -> const char* {
    if (p < end && *p == '\n') return p;
    if (end - p >= 2 && p[0] == '\r' && p[1] == '\n') return p + 1;
    return nullptr;
  };
  // The number line, its digits counted without a search for its end.
  const char* p = at;
  while (p < end && IsDigit(*p))
    ++p;
  const char* lf = lineEndAt(p);
  if (p == at || lf == nullptr) return 0;
  takeLine(cue.number, p, lf);
  // The time line: two times of hours and the ten bytes of ":MM:SS,mmm" after them, an
  // arrow between them; the times' own reader looks at their bytes. A time it takes holds
  // no blank, so the general reader would take the line apart at the same places.
  const auto timeEnd = [end](const char* t) -> const char* {
    const char* hours = t;
    while (t < end && IsDigit(*t))
      ++t;
    constexpr std::size_t kTail = 10;
    if (t == hours || static_cast<std::size_t>(end - t) < kTail) return nullptr;
    return t + kTail;
  };
  constexpr std::string_view kArrow = " --> ";
  const char* const startEnd = timeEnd(at);
  if (startEnd == nullptr || static_cast<std::size_t>(end - startEnd) < kArrow.size() ||
      std::string_view(startEnd, kArrow.size()) != kArrow) {
    return 0;
  }
  const char* const endStart = startEnd + kArrow.size();
  const char* const endEnd = timeEnd(endStart);
  lf = endEnd == nullptr ? nullptr : lineEndAt(endEnd);
  if (lf == nullptr) return 0;
  TimeLine& times = cue.times;
  times.start = std::string_view(at, static_cast<std::size_t>(startEnd - at));
  times.startMs = parseTime_(times.start);
  times.endMs = parseTime_(std::string_view(endStart, static_cast<std::size_t>(endEnd - endStart)));
  if (times.startMs < 0 || times.endMs < 0) return 0;
  takeLine(cue.time, endEnd, lf);
  commonText_.clear();
  cue.crLfEnds = true;
  while (true) {
    if (const char* empty = lineEndAt(at)) {
      takeLine(cue.empty, at, empty);
      return static_cast<std::size_t>(at - data);
    }
    // Neither blank nor a time line, so text: Line() would only add it. It begins with
    // no blank, so none is left out unless markup goes.
    if (at == end || !BeginsPlainText(*at)) return 0;
    lf = FindByte(at, end, '\n');
    if (lf == nullptr) return 0;
    const bool crLf = lf[-1] == '\r';
    cue.crLfEnds = cue.crLfEnds && crLf;
    commonText_.emplace_back(at, static_cast<std::size_t>(lf - crLf - at));
    at = lf + 1;
  }
}

void TextCueReader::TakeCommonCues() {
  CommonCue cue;
  std::string_view rest = splitter_.Rest();
  const char* const restEnd = rest.data() + rest.size();
  // The first '<' and '{' at or after the text in hand, searched again only once a cue's
  // text passes them: most cues hold neither, and need no search of their own.
  const char* nextTag = rest.data();
  const char* nextBrace = rest.data();
  const auto next = [restEnd](const char* from, char c) {
    const char* found = FindByte(from, restEnd, c);
    return found == nullptr ? restEnd : found;
  };
  while (const std::size_t size = MeasureCommonCue(rest, cue)) {
    verbatim_.AddLasting(cue.number.whole());
    StartCue(cue.time, cue.times, cue.number.text);
    endedByTimeLine_ = false;
    bool markup = false;
    if (!commonText_.empty()) {
      const char* const textStart = commonText_.front().data();
      const char* const textEnd = commonText_.back().data() + commonText_.back().size();
      if (nextTag < textStart) nextTag = next(textStart, '<');
      if (nextBrace < textStart) nextBrace = next(textStart, '{');
      markup = nextTag < textEnd || nextBrace < textEnd;
    }
    if (markup) {
      for (const std::string_view text : commonText_) {
        SplitLine line;
        line.text = text;
        line.end =
            std::string_view(text.data() + text.size(), text.data()[text.size()] == '\r' ? 2 : 1);
        line.inPiece = true;
        AddTextLine(line);
      }
      EndCue(cue.empty.whole(), MarkupIn::kSome);
    } else {
      HandCommonCue(cue);
    }
    verbatim_.AddLasting(cue.empty.whole());
    splitter_.Skip(size, static_cast<long long>(commonText_.size()) + 3);
    rest.remove_prefix(size);
  }
}

void TextCueReader::HandCommonCue(const CommonCue& cue) {
  markup_.Clear();
  std::string_view raw;
  std::string_view lastEnd;
  if (!commonText_.empty()) {
    const std::string_view last = commonText_.back();
    const char* const end = last.data() + last.size();
    raw = std::string_view(commonText_.front().data(),
                           static_cast<std::size_t>(end - commonText_.front().data()));
    lastEnd = std::string_view(end, *end == '\r' ? 2 : 1);
  }
  HandCue(raw, commonText_, CrLfBlock(raw, cue.crLfEnds, cue.empty.whole()));
  verbatim_.AddLasting(lastEnd);
  inCue_ = false;
}

bool TextCueReader::BreaksCue(std::span<const std::string_view> lines) const {
  for (const std::string_view line : lines) {
    if (!line.empty() && BeginsPlainText(line.front())) continue;  // most lines, at a look
    if (IsBlank(line) || TimeLineOf(line)) return true;
  }
  return endedByTimeLine_ && !lines.empty() && IsNumberLine(lines.back());
}

void TextCueReader::AddTextLine(const SplitLine& line) {
  // The first line decides whether the cue's text starts out as a view into the piece or as a copy
  // in `text_`.
  if (lineCount_ == 0) {
    inPiece_ = line.inPiece;
    pieceText_ = line.text.data();
    text_.clear();
  } else if (inPiece_) {
    const TextLine& last = lines_[lineCount_ - 1];
    const char* next = pieceText_ + last.start + last.size + last.endSize;
    // Offsets from `pieceText_` work only while the lines lie back to back in one piece; otherwise
    // the text so far moves to `text_` and this line is appended there.
    if (!line.inPiece || line.text.data() != next) KeepText();
  }
  TextLine added;
  added.size = line.text.size();
  added.endSize = line.end.size();
  if (inPiece_) {
    added.start = static_cast<std::size_t>(line.text.data() - pieceText_);
  } else {
    added.start = text_.size();
    text_.append(line.text);
    text_.append(line.end);
  }
  // `lines_` is never shrunk, so its entries are reused from cue to cue; only the first
  // `lineCount_` belong to this one.
  if (lineCount_ == lines_.size()) lines_.emplace_back();
  lines_[lineCount_++] = added;
}

void TextCueReader::KeepText() {
  if (!inPiece_) return;
  inPiece_ = false;
  text_.clear();
  if (lineCount_ == 0) return;
  const TextLine& last = lines_[lineCount_ - 1];
  // Copies from the first line's start, so the stored offsets hold for `text_` too. "Hi\r\n" and
  // "you\n" start at 0 and 4 in either place.
  text_.assign(pieceText_, last.start + last.size + last.endSize);
}

void TextCueReader::HandCue(std::string_view raw, std::span<const std::string_view> lines,
                            std::string_view crLfBlock) {
  Cue cue;
  cue.position = position_;
  cue.label = label_;
  cue.number = number_;
  cue.startMs = startMs_;
  cue.endMs = endMs_;
  cue.raw = raw;
  cue.lines = lines;
  cue.crLfBlock = crLfBlock;
  verbatim_.Flush();
  sink_.CueText(cue);
}

void TextCueReader::EndCue(std::string_view closing, MarkupIn markup) {
  markup_.Clear();
  std::string_view raw;
  if (lineCount_ > 0) {
    const TextLine& last = lines_[lineCount_ - 1];
    raw = std::string_view(TextBase(), last.start + last.size);
  }
  // Most cues hold no markup: one look at their text spares each line its own.
  const bool anyMarkup = markup == MarkupIn::kUnknown ? raw.find('<') != std::string_view::npos ||
                                                            raw.find('{') != std::string_view::npos
                                                      : markup == MarkupIn::kSome;
  // Without markup the lines are the text's own bytes; with it, their text without it.
  views_.clear();
  std::size_t kept = 0;
  bool crLfEnds = true;
  for (std::size_t i = 0; i < lineCount_; ++i) {
    crLfEnds = crLfEnds && lines_[i].endSize == 2;
    std::string_view line = TextOf(lines_[i]);
    if (anyMarkup) {
      if (kept == plain_.size()) plain_.emplace_back();
      std::string& plain = plain_[kept];
      plain.clear();
      markup_.LiftFrom(line, MarkupKind::kTags, plain);
      line = plain;
    }
    // A line of spaces only once its markup is out is left out; its markup goes with the
    // text after it.
    if (line.find_first_not_of(' ') == std::string_view::npos) continue;
    ++kept;
    if (!anyMarkup) views_.push_back(line);
  }
  if (anyMarkup) views_.assign(plain_.begin(), plain_.begin() + static_cast<std::ptrdiff_t>(kept));
  HandCue(raw, views_,
          !anyMarkup && kept == lineCount_ && inPiece_ ? CrLfBlock(raw, crLfEnds, closing)
                                                       : std::string_view());
  if (lineCount_ > 0) {
    const std::string_view end = EndOf(lines_[lineCount_ - 1]);
    if (inPiece_) {
      verbatim_.AddLasting(end);
    } else {
      verbatim_.AddCopy(end);
    }
  }
  inCue_ = false;
}

}  // namespace kestro
