// ASS and SSA (.ass, .ssa): sections in brackets; in [Events], a Format line names the
// fields of the events, and each Dialogue line is one cue whose last field, Text, is its
// text. Everything else stays as it is.
//
//   [Events]
//   Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text
//   Dialogue: 0,0:00:01.00,0:00:04.00,Default,,0,0,0,,{\fad(320,689)}Привет,\Nкак дела?
//
// Text holds override blocks in braces, "\N" and "\n" as line breaks and "\h" as a hard
// space; an operation sees the lines between the breaks, the blocks lifted out and each
// "\h" as the byte 0xA0, a space that lines are not broken at.
#include <algorithm>
#include <cstring>

#include "formats/reader_parts.hpp"
#include "formats/timecode.hpp"
#include "text/byte_search.hpp"
#include "text/strings.hpp"

namespace kestro {
namespace {

constexpr char kHardSpace = '\xA0';

// The fields of an event when no Format line names them: ASS's "Layer, Start, End, Style,
// Name, MarginL, MarginR, MarginV, Effect, Text" and SSA's, which has Marked for Layer.
constexpr std::size_t kDefaultFields = 10;

class AssReader final : public SubtitleReader {
 public:
  explicit AssReader(CueSink& sink) : sink_(sink), verbatim_(sink) {}

  void Write(std::string_view bytes) override {
    splitter_.Feed(bytes);
    SplitLine line;
    while (splitter_.Next(line))
      Line(line);
    verbatim_.Flush();
  }

  void Finish() override {
    SplitLine line;
    if (splitter_.Finish(line)) Line(line);
    verbatim_.Flush();
  }

  [[nodiscard]] bool BreaksCue(std::span<const std::string_view>) const override { return false; }

  void RebuildCue(std::span<const std::string_view> lines, std::string& out) const override {
    if (!hardSpaces_) {
      markup_.PutBack(lines, joiner_, out);
      return;
    }
    rebuilt_.clear();
    markup_.PutBack(lines, joiner_, rebuilt_);
    std::string_view rest = rebuilt_;
    for (;;) {
      const std::size_t space = rest.find(kHardSpace);
      out.append(rest.substr(0, space));
      if (space == std::string_view::npos) break;
      out.append("\\h");
      rest.remove_prefix(space + 1);
    }
  }

 private:
  void Line(const SplitLine& line) {
    std::string_view text = WithoutBom(line.text, line.number);
    while (!text.empty() && IsBlankByte(text.front()))
      text.remove_prefix(1);
    if (text.starts_with('[')) {
      const std::size_t close = text.find(']');
      if (close != std::string_view::npos)
        inEvents_ = EqualsNoCase(text.substr(1, close - 1), "Events");
    } else if (inEvents_ && StartsWithAsciiNoCase(text, "format:")) {
      ReadFormat(text.substr(7), line.number);
    } else if (inEvents_ && StartsWithAsciiNoCase(text, "dialogue:")) {
      ReadDialogue(line, static_cast<std::size_t>(text.data() - line.text.data()) + 9);
      return;
    }
    verbatim_.AddLine(line);
  }

  void ReadFormat(std::string_view names, long long number) {
    std::size_t count = 0;
    std::size_t start = kNone;
    std::size_t end = kNone;
    bool textLast = false;
    for (;;) {
      const std::size_t comma = names.find(',');
      const std::string_view name = TrimBlanks(names.substr(0, comma));
      textLast = EqualsNoCase(name, "Text");
      if (start == kNone && EqualsNoCase(name, "Start")) start = count;
      if (end == kNone && EqualsNoCase(name, "End")) end = count;
      ++count;
      if (comma == std::string_view::npos) break;
      names.remove_prefix(comma + 1);
    }
    if (start == kNone || end == kNone || !textLast) {
      throw FormatError(number,
                        "the Format line of [Events] must name Start and End, and Text last");
    }
    fields_ = count;
    startField_ = start;
    endField_ = end;
  }

  void ReadDialogue(const SplitLine& line, std::size_t fieldsAt) {
    const std::string_view text = line.text;
    while (fieldsAt < text.size() && text[fieldsAt] == ' ')
      ++fieldsAt;
    // The fields before Text hold no comma; Text is the rest of the line, commas and all.
    std::string_view start;
    std::string_view end;
    std::size_t fieldStart = fieldsAt;
    for (std::size_t field = 0; field + 1 < fields_; ++field) {
      std::size_t comma = fieldStart;  // the fields are short: no search call for each
      while (comma < text.size() && text[comma] != ',')
        ++comma;
      if (comma == text.size()) {
        std::string reason = "a Dialogue line needs ";
        AppendNumber(reason, static_cast<long long>(fields_));
        reason += " fields separated by commas";
        throw FormatError(line.number, reason);
      }
      if (field == startField_) start = TrimBlanks(text.substr(fieldStart, comma - fieldStart));
      if (field == endField_) end = TrimBlanks(text.substr(fieldStart, comma - fieldStart));
      fieldStart = comma + 1;
    }
    const auto startMs = ParseAssTime(start);
    const auto endMs = ParseAssTime(end);
    if (!startMs || !endMs) {
      throw FormatError(line.number, "not a start or end time (0:00:01.00) of a Dialogue line");
    }
    AddVerbatim(line, text.substr(0, fieldStart));
    ++position_;
    positionText_.Increment();
    label_.assign(positionText_.text());
    label_ += ' ';
    label_.append(start);
    HandCue(text.substr(fieldStart), *startMs, *endMs);
    AddVerbatim(line, line.end);
  }

  // Splits Text into its lines, lifts their markup and hands the cue over.
  void HandCue(std::string_view field, long long startMs, long long endMs) {
    const std::size_t size = field.size();
    // A 0xA0 of the field's own would come back as "\h": then "\h" stays two characters.
    hardSpaces_ = field.find(kHardSpace) == std::string_view::npos;
    const bool convert = hardSpaces_ && field.find("\\h") != std::string_view::npos;
    // A "{" opens a block when a "}" follows it anywhere in the field.
    const void* close = FindLastByte(field.data(), '}', size);
    const std::string_view blocks =
        close == nullptr
            ? std::string_view()
            : field.substr(
                  0, static_cast<std::size_t>(static_cast<const char*>(close) - field.data()));
    liftMarkup_ = blocks.find('{') != std::string_view::npos;
    markup_.Clear();
    converted_.clear();
    kept_ = 0;
    std::size_t breaks = 0;
    std::size_t softBreaks = 0;
    std::size_t lineStart = 0;  // in the field, or in converted_ when converting
    // Goes from one "\" or block to the next; each search is made again only once passed.
    std::size_t nextSlash = field.find('\\');
    std::size_t nextOpen = blocks.find('{');
    std::size_t i = 0;
    for (;;) {
      if (nextSlash < i) nextSlash = field.find('\\', i);
      if (nextOpen < i) nextOpen = blocks.find('{', i);
      const std::size_t next = std::min({nextSlash, nextOpen, size});
      if (convert) converted_.append(field.substr(i, next - i));
      i = next;
      if (i == size) break;
      if (i == nextOpen) {
        const std::size_t blockEnd = field.find('}', i + 1) + 1;
        if (convert) converted_.append(field.substr(i, blockEnd - i));
        i = blockEnd;
        continue;
      }
      const char after = i + 1 < size ? field[i + 1] : '\0';
      if (after == 'N' || after == 'n') {
        ++breaks;
        softBreaks += after == 'n' ? 1 : 0;
        if (convert) {
          LiftLine(std::string_view(converted_).substr(lineStart));
          lineStart = converted_.size();
        } else {
          LiftLine(field.substr(lineStart, i - lineStart));
          lineStart = i + 2;
        }
        i += 2;
      } else if (after == 'h' && convert) {
        converted_ += kHardSpace;
        i += 2;
      } else {
        if (convert) converted_ += '\\';
        ++i;
      }
    }
    LiftLine(convert ? std::string_view(converted_).substr(lineStart) : field.substr(lineStart));
    joiner_ =
        breaks > 0 && softBreaks == breaks ? std::string_view("\\n") : std::string_view("\\N");

    Cue cue;
    cue.inTimeOrder = false;
    cue.position = position_;
    cue.label = label_;
    cue.startMs = startMs;
    cue.endMs = endMs;
    cue.raw = field;
    views_.assign(plain_.begin(), plain_.begin() + static_cast<std::ptrdiff_t>(kept_));
    cue.lines = views_;
    verbatim_.Flush();
    sink_.CueText(cue);
  }

  // Part of `line` that is no cue text.
  void AddVerbatim(const SplitLine& line, std::string_view part) {
    if (line.inPiece) {
      verbatim_.AddLasting(part);
    } else {
      verbatim_.AddCopy(part);
    }
  }

  void LiftLine(std::string_view line) {
    if (kept_ == plain_.size()) plain_.emplace_back();
    std::string& plain = plain_[kept_];
    if (liftMarkup_) {
      plain.clear();
      markup_.LiftFrom(line, MarkupKind::kOverrideBlocks, plain);
    } else {
      plain.assign(line);
    }
    // A line of spaces only once its markup is out is left out; its markup goes with the
    // text after it.
    if (plain.find_first_not_of(' ') != std::string::npos) ++kept_;
  }

  static constexpr std::size_t kNone = std::string_view::npos;

  CueSink& sink_;
  VerbatimOut verbatim_;
  LineSplitter splitter_;
  bool inEvents_ = false;
  std::size_t fields_ = kDefaultFields;
  std::size_t startField_ = 1;
  std::size_t endField_ = 2;
  long long position_ = 0;
  DecimalCount positionText_;
  std::string label_;
  LiftedMarkup markup_;
  std::vector<std::string> plain_;       // the first kept_ are the cue's lines
  std::vector<std::string_view> views_;  // those lines, for the cue
  std::size_t kept_ = 0;
  bool liftMarkup_ = false;  // the cue's text holds a block
  std::string converted_;    // Text with each "\h" a hard space, when it has any
  std::string_view joiner_ = "\\N";
  bool hardSpaces_ = false;      // the cue's 0xA0 bytes are its "\h"
  mutable std::string rebuilt_;  // RebuildCue's text before "\h" goes back in
};

}  // namespace

std::unique_ptr<SubtitleReader> MakeAssReader(CueSink& sink) {
  return std::make_unique<AssReader>(sink);
}

}  // namespace kestro
