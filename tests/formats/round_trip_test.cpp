// Generated files of each format, with every variation the readers take, read in pieces of
// random sizes: the text comes back byte for byte, the cues are the ones written, their
// lines rebuild their text, and changed lines keep every markup piece and visible byte.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "formats/line_splitter.hpp"
#include "formats/reader_parts.hpp"
#include "formats/reading.hpp"
#include "formats/subtitle_format.hpp"

namespace kestro {
namespace {

using namespace test_support;

// Writes random SubRip, WebVTT and ASS files from fixed seeds and notes beside each text what its
// cues must turn out to be. Random makes the draws, LineWriter adds the line ends, and one
// generator per format returns text and facts, which CheckGeneratedFiles compares with what Read
// hands back. The line changes it passes touch only spaces and line breaks, so TakeApart can
// demand the same markup and visible bytes before and after. Further tests hold the SubRip
// shortcut against the general reader and check line splitting, reading time and format names. A
// generator and its check share one Random, so an added or reordered draw changes the files that
// follow.
class Random {
 public:
  explicit Random(unsigned seed) : engine_(seed) {}
  // Both bounds are included, and `low` must not exceed `high`.
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine_); }
  // Pick gives 0 to 99, so 0 percent never holds, 100 always does, and 30 holds for the thirty
  // values 0 to 29.
  bool Chance(int percent) { return Pick(0, 99) < percent; }
  template <typename T, std::size_t N>
  const T& Of(const T (&items)[N]) {
    return items[Pick(0, static_cast<int>(N) - 1)];
  }
  template <typename T>
  const T& Of(const std::vector<T>& items) {
    // The list must not be empty: its last index would be -1, below the lower bound of Pick.
    return items[static_cast<std::size_t>(Pick(0, static_cast<int>(items.size()) - 1))];
  }

 private:
  std::mt19937 engine_;
};

// What a generated cue is expected to be.
struct CueFacts {
  // The cue's number, or its position when it has none, then a space and the start time exactly as
  // written.
  std::string label;
  long long startMs = 0;
  long long endMs = 0;
  bool rebuildsRaw = true;  // its lines end alike and none is left out
};

// A file's text and, in file order, one entry for each cue the reader must hand over; comments and
// other sections get no entry.
struct GeneratedFile {
  std::string text;
  std::vector<CueFacts> cues;
};

// Writes lines with the line ends of a file: all CR LF, all LF, all CR, or mixed.
class LineWriter {
 public:
  LineWriter(Random& random, std::string& text) : random_(random), text_(text) {
    // Modes 0 to 2 index kEnds and hold for the whole file; mode 3 draws a new end for each line.
    mode_ = random.Pick(0, 3);
  }

  // Writes a line and returns its end.
  std::string_view Line(std::string_view content) {
    text_ += content;
    std::string_view end = kEnds[mode_ < 3 ? mode_ : random_.Pick(0, 2)];
    // An LF right after a CR would join the two ends into one.
    if (content.empty() && end == "\n" && afterCr_) end = "\r";
    text_ += end;
    // Only a lone CR counts here. After CR LF an LF cannot be joined to the end before it.
    afterCr_ = end == "\r";
    return end;
  }
  // The last line loses its end now and then.
  void Finish(std::string_view lastEnd) {
    // `lastEnd` must be the end of the very last line written, or the cut would take bytes of
    // text. An empty view removes nothing, which covers a file where no end was noted. When the
    // last line is empty, losing its end makes the line itself disappear.
    if (random_.Chance(30)) text_.resize(text_.size() - lastEnd.size());
  }

 private:
  static constexpr std::string_view kEnds[] = {"\r\n", "\n", "\r"};
  Random& random_;
  std::string& text_;
  int mode_ = 0;
  bool afterCr_ = false;
};

// No entry holds a digit, a bracket, a backslash or an arrow. A generated text line therefore
// cannot pass for a cue number or a time line, and TakeApart finds brackets only where markup was
// put. The no-break space is a byte of its own in Windows-1251 and counts as visible, unlike the
// plain space.
const std::vector<std::string>& Words() {
  static const std::vector<std::string> words =
      Cp1251({"Привет,", "как", "дела?", "Хорошо.", "А", "у", "тебя?", "Ёлка", "мир", "Стой!", "OK",
              "т.е.", "...", "—", "«Север»", "\u00A0", "Анна:"});
  return words;
}

// A line of cue text: words, spaces and markup; `markupOnly` makes one without words.
std::string TextLine(Random& random, const std::vector<std::string>& markup, bool markupOnly) {
  std::string line;
  if (random.Chance(15)) line += "- ";
  const int tokens = random.Pick(1, 7);
  bool word = false;
  // The loop runs past `tokens` until a word has come, so a line not meant as markup only has at
  // least one. For a markup-only line the word condition is off and the count alone ends it.
  for (int t = 0; t < tokens || (!word && !markupOnly); ++t) {
    const int what = random.Pick(0, 9);
    if (what < 5 && !markupOnly) {
      // `word` being set means the line is not empty, so back() may be called.
      if (word && line.back() != ' ') line += ' ';
      line += random.Of(Words());
      word = true;
    } else if (what < 7) {
      line += std::string(static_cast<std::size_t>(random.Pick(1, 2)), ' ');
    } else {
      line += random.Of(markup);
    }
  }
  // A markup-only line may have drawn nothing but spaces; one piece of markup is then added so
  // that it is not a blank line, which could end the cue.
  if (markupOnly && line.find_first_not_of(' ') == std::string::npos) line += random.Of(markup);
  return line;
}

// A time as written, its milliseconds in `ms`: hours of `hourDigits` digits (none without
// `withHours`), minutes, seconds, `separator` and a fraction of `fractionDigits` digits.
std::string TimeText(Random& random, long long& ms, int hourDigits, bool withHours, char separator,
                     int fractionDigits) {
  // Three digits still mean at most 99 hours, padded with zeros: 7 hours become "007".
  const int hours = withHours ? random.Pick(0, hourDigits == 1 ? 9 : 99) : 0;
  const int minutes = random.Pick(0, 59);
  const int seconds = random.Pick(0, 59);
  const int fraction = random.Pick(0, fractionDigits == 1 ? 9 : fractionDigits == 2 ? 99 : 999);
  char buffer[64];
  std::string text;
  if (withHours) {
    std::snprintf(buffer, sizeof buffer, "%0*d:", hourDigits, hours);
    text += buffer;
  }
  std::snprintf(buffer, sizeof buffer, "%02d:%02d%c%0*d", minutes, seconds, separator,
                fractionDigits, fraction);
  text += buffer;
  // The fraction is a decimal part, not a count of milliseconds: ",5" is 5 * 100 = 500 ms and
  // ",25" is 25 * 10 = 250 ms.
  const int scale = fractionDigits == 1 ? 100 : fractionDigits == 2 ? 10 : 1;
  // For 1:02:03,5 this is ((1 * 60 + 2) * 60 + 3) * 1000 + 500 = 3723500.
  ms = ((hours * 60LL + minutes) * 60 + seconds) * 1000 + fraction * scale;
  return text;
}

// Each piece closes its own bracket, as TakeApart needs. Some hold spaces, so a change of lines
// that cut at any space of the raw text would show up as a broken piece.
const std::vector<std::string>& TagMarkup() {
  static const std::vector<std::string> markup =
      Cp1251({"<i>", "</i>", "<b>", "</b>", "{\\an8}", "<font color=\"#ffff00\">", "</font>",
              "<c.yellow>", "</c>", "<v Анна>", "<00:01.500>"});
  return markup;
}

// The cue text of SubRip and WebVTT after its time line, and whether its lines rebuild it.
bool WriteTextLines(Random& random, LineWriter& writer, std::string_view timeLineEnd,
                    std::string_view& lastEnd) {
  bool rebuilds = true;
  const int lines = random.Pick(0, 4);
  for (int l = 0; l < lines; ++l) {
    const bool markupOnly = random.Chance(5);
    // A line without words may be left out of the lines an operation gets, so the cue is no longer
    // expected to rebuild its raw text.
    rebuilds = rebuilds && !markupOnly;
    const std::string_view end = writer.Line(TextLine(random, TagMarkup(), markupOnly));
    // Ends between text lines must equal the time line's end for the rebuilt text to match. The
    // last line's end is not compared, as no further text line follows it.
    if (l + 1 < lines && end != timeLineEnd) rebuilds = false;
    // With no lines at all `lastEnd` stays as the caller set it, which is why callers first store
    // the end of the time line there.
    lastEnd = end;
  }
  return rebuilds;
}

GeneratedFile SubRipFile(Random& random) {
  GeneratedFile file;
  LineWriter writer(random, file.text);
  // The byte order mark goes straight into the text, not through the writer, since it is no line
  // and has no end.
  if (random.Chance(10)) file.text += "\xEF\xBB\xBF";
  std::string_view lastEnd;
  if (random.Chance(10)) lastEnd = writer.Line(random.Chance(50) ? "" : " \t");
  // Zero cues are allowed, so the file may be quite empty or hold only a byte order mark or one
  // blank line.
  const int cues = random.Pick(0, 12);
  for (int c = 1; c <= cues; ++c) {
    CueFacts& facts = file.cues.emplace_back();
    std::string number;
    if (!random.Chance(10)) {
      // One number in ten is drawn freely, so numbers may repeat, jump or run backwards and the
      // reader must still take the cue.
      number = std::to_string(random.Chance(90) ? c : random.Pick(0, 99999));
      // The spaces around the number are not part of `number`, so the expected label has it
      // without them.
      lastEnd = writer.Line(random.Chance(10) ? " " + number + "\t" : number);
    }
    const bool dot = random.Chance(10);
    const int hourDigits = random.Chance(90) ? 2 : random.Pick(1, 3);
    const int fractionDigits = random.Chance(90) ? 3 : random.Pick(1, 2);
    // Only the start time varies in its separator and digits; the end time below keeps the usual
    // form. Its text goes into the label unchanged, dot or short fraction included.
    const std::string start =
        TimeText(random, facts.startMs, hourDigits, true, dot ? '.' : ',', fractionDigits);
    const std::string end = TimeText(random, facts.endMs, 2, true, ',', 3);
    std::string timeLine = start +
                           (random.Chance(80)   ? " --> "
                            : random.Chance(50) ? "-->"
                                                : "  -->\t") +
                           end;
    if (random.Chance(10)) timeLine += "  X1:100 X2:600 Y1:50 Y2:80";
    // A third cue without a number gets a label such as "3 00:00:05,000", from its position; one
    // numbered 812 gets "812 00:00:05,000".
    facts.label = (number.empty() ? std::to_string(c) : number) + " " + start;
    const std::string_view timeEnd = writer.Line(timeLine);
    // Set before the text lines are written: a cue without any would otherwise leave an older
    // line's end here for Finish.
    lastEnd = timeEnd;
    facts.rebuildsRaw = WriteTextLines(random, writer, timeEnd, lastEnd);
    // Empty lines after the cue; none at times, which the next number or time line ends.
    const int blanks = c == cues ? random.Pick(0, 1) : random.Chance(10) ? 0 : random.Pick(1, 3);
    for (int b = 0; b < blanks; ++b)
      lastEnd = writer.Line(random.Chance(10) ? "  " : "");
  }
  writer.Finish(lastEnd);
  return file;
}

GeneratedFile WebVttFile(Random& random) {
  GeneratedFile file;
  LineWriter writer(random, file.text);
  if (random.Chance(10)) file.text += "\xEF\xBB\xBF";
  std::string_view lastEnd = writer.Line(random.Chance(70) ? "WEBVTT" : Cp1251("WEBVTT - Фильм"));
  if (random.Chance(30)) lastEnd = writer.Line("Kind: captions");
  lastEnd = writer.Line("");
  const int cues = random.Pick(0, 12);
  // The empty line after the header counts, so the first cue may have a block or a text identifier
  // before it.
  bool blankBefore = true;
  for (int c = 1; c <= cues; ++c) {
    // A NOTE, STYLE or REGION line right under a cue would be read as more of that cue's text, so
    // a block is written only after an empty line.
    if (blankBefore && random.Chance(15)) {
      const int block = random.Pick(0, 2);
      if (block == 0) {
        writer.Line(Cp1251("NOTE Заметка переводчика"));
        writer.Line(Cp1251("в две строки"));
      } else if (block == 1) {
        writer.Line("STYLE");
        writer.Line("::cue { color: yellow; }");
      } else {
        writer.Line("REGION");
        writer.Line("id:fred width:40%");
      }
      // Closes the block. `blankBefore` stays true, so a text identifier may follow.
      lastEnd = writer.Line("");
    }
    CueFacts& facts = file.cues.emplace_back();
    // Without an empty line before, only a number may name the cue: other text would be the
    // last cue's.
    const int identifier = random.Pick(0, 2);
    if (identifier == 1) lastEnd = writer.Line(std::to_string(c));
    if (identifier == 2 && blankBefore) lastEnd = writer.Line(Cp1251("сцена-") + std::to_string(c));
    // Start and end share this choice. Without hours the time stays below one hour, as in
    // "05:07.250".
    const bool hours = random.Chance(50);
    const std::string start = TimeText(random, facts.startMs, 2, hours, '.', 3);
    const std::string end = TimeText(random, facts.endMs, 2, hours, '.', 3);
    std::string timeLine = start + " --> " + end;
    if (random.Chance(20)) timeLine += " line:0 position:20% align:start";
    // The label takes the cue's position, not its identifier: the second cue is "2 " and its start
    // time even when it is named by text.
    facts.label = std::to_string(c) + " " + start;
    const std::string_view timeEnd = writer.Line(timeLine);
    lastEnd = timeEnd;
    facts.rebuildsRaw = WriteTextLines(random, writer, timeEnd, lastEnd);
    blankBefore = c == cues ? random.Chance(50) : !random.Chance(10);
    if (blankBefore) lastEnd = writer.Line("");
  }
  writer.Finish(lastEnd);
  return file;
}

GeneratedFile AssFile(Random& random) {
  // The last block holds a \N inside its braces, which must stay markup and not part the line in
  // two.
  static const std::vector<std::string> blocks =
      Cp1251({"{\\fad(320,689)}", "{\\i1}", "{\\i0}", "{\\an8}", "{\\c&H00FFFF&}", "{заметка}",
              "{\\pos(10,20)\\N}"});
  GeneratedFile file;
  LineWriter writer(random, file.text);
  if (random.Chance(10)) file.text += "\xEF\xBB\xBF";
  writer.Line("[Script Info]");
  writer.Line(Cp1251("; Сделано вручную"));
  writer.Line("ScriptType: v4.00+");
  writer.Line("");
  writer.Line("[V4+ Styles]");
  writer.Line("Format: Name, Fontname, Fontsize, PrimaryColour");
  writer.Line("Style: Default,Arial,20,&H00FFFFFF");
  writer.Line("");
  // This line stands before the events section and gets no entry in `cues`; a reader that takes it
  // for a cue fails the count.
  writer.Line("Dialogue: 0,not,in,events");
  writer.Line(random.Chance(50) ? "[Events]" : "[events]");
  // Which fields, in which order; the start and end times at their places.
  const int format = random.Pick(0, 3);
  std::vector<std::string> names = {"Layer",   "Start",   "End",     "Style",  "Name",
                                    "MarginL", "MarginR", "MarginV", "Effect", "Text"};
  // Form 0 is the full list, 1 renames the first field, 2 has four fields with End before Start,
  // and 3 writes no Format line and relies on the full order above. The reader must find the times
  // by name, not by place.
  if (format == 1) names[0] = "Marked";
  if (format == 2) names = {"End", "Style", "Start", "Text"};
  if (format != 3) {
    std::string line = "Format: ";
    for (std::size_t i = 0; i < names.size(); ++i)
      line += (i > 0 ? (random.Chance(50) ? ", " : ",") : "") + names[i];
    writer.Line(line);
  }
  // Stays empty when there are no events and no fonts section; Finish then cuts nothing, although
  // lines were written.
  std::string_view lastEnd;
  const int events = random.Pick(0, 12);
  // Counts Dialogue lines only, so a comment between two cues does not move the later labels.
  int cue = 0;
  for (int e = 0; e < events; ++e) {
    const bool comment = random.Chance(15);
    long long startMs = 0;
    long long endMs = 0;
    const std::string start = TimeText(random, startMs, 1, true, '.', 2);
    const std::string end = TimeText(random, endMs, 1, true, '.', 2);
    std::string line = random.Chance(10) ? "  " : "";
    line += comment ? "Comment: " : random.Chance(50) ? "Dialogue: " : "Dialogue:";
    // The loop stops before Text, which is appended last because it may hold commas itself.
    for (std::size_t i = 0; i + 1 < names.size(); ++i) {
      const std::string pad = random.Chance(10) ? " " : "";
      // The padding around a time must be dropped by the reader: `start`, as used in the label
      // below, has none.
      line += names[i] == "Start" ? pad + start + pad
              : names[i] == "End" ? pad + end + pad
              : names[i] == "Style"
                  ? "Default"
                  : std::string(names[i] == "Name" && random.Chance(30) ? Cp1251("Анна") : "0");
      line += ',';
    }
    // The text: lines parted by \N or \n, with commas, blocks and hard spaces.
    const bool soft = random.Chance(20);
    const bool mixed = random.Chance(10);
    bool rebuilds = true;
    const int pieces = random.Pick(1, 3);
    for (int p = 0; p < pieces; ++p) {
      // A soft text uses \n throughout and a mixed one draws for each break; the others use \N
      // throughout.
      if (p > 0) line += soft || (mixed && random.Chance(50)) ? "\\n" : "\\N";
      const bool markupOnly = random.Chance(5);
      rebuilds = rebuilds && !markupOnly;
      std::string text = TextLine(random, blocks, markupOnly);
      // The comma must not end the text field, and \h must stay in the text: TakeApart counts both
      // of its characters as visible.
      if (!markupOnly && random.Chance(30)) text += Cp1251(", и\\hещё");
      line += text;
    }
    if (mixed) {
      // The search covers the whole line, also a \N inside a block. Such a cue may be marked as
      // not rebuilding without need, which only skips one comparison.
      const bool hasN = line.find("\\N") != std::string::npos;
      const bool hasn = line.find("\\n") != std::string::npos;
      rebuilds = rebuilds && !(hasN && hasn);
    }
    lastEnd = writer.Line(line);
    // Leaves the event in the text but out of the expected cues.
    if (comment) continue;
    ++cue;
    file.cues.push_back({std::to_string(cue) + " " + start, startMs, endMs, rebuilds});
  }
  // A section after the events must end them and still come back byte for byte.
  if (random.Chance(30)) {
    writer.Line("");
    writer.Line("[Fonts]");
    lastEnd = writer.Line("fontname: x.ttf");
  }
  writer.Finish(lastEnd);
  return file;
}

// The markup pieces of a generated text (brackets stand nowhere else) and its visible
// bytes: no spaces, no line ends, no \N or \n.
void TakeApart(std::string_view text, std::vector<std::string>& pieces, std::string& visible) {
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '<' || c == '{') {
      // Each bracket must have its closing partner. For a missing one find gives npos, adding 1
      // wraps it to 0, and the loop would start over from the beginning without end.
      const std::size_t end = text.find(c == '<' ? '>' : '}', i) + 1;
      pieces.emplace_back(text.substr(i, end - i));
      i = end;
    } else if (c == '\\' && i + 1 < text.size() && (text[i + 1] == 'N' || text[i + 1] == 'n')) {
      i += 2;
    } else {
      if (c != ' ' && c != '\r' && c != '\n') visible += c;
      ++i;
    }
  }
}

// Makes one line of all. No space is added while the result is still empty, so leading empty lines
// leave no trace; no lines at all give one empty line.
std::vector<std::string> JoinedWithSpace(const std::vector<std::string>& lines) {
  std::string joined;
  for (const std::string& line : lines)
    joined += (joined.empty() ? "" : " ") + line;
  return {joined};
}

// Cuts each line at the first space at or after its middle and drops that space: "aaaa bb cc" has
// 10 bytes, the search starts at 5 and finds 7, giving "aaaa bb" and "cc". A line without such a
// space stays whole, and one that ends in it gives an empty second line.
std::vector<std::string> SplitAtMiddleSpaces(const std::vector<std::string>& lines) {
  std::vector<std::string> split;
  for (const std::string& line : lines) {
    const std::size_t space = line.find(' ', line.size() / 2);
    split.push_back(line.substr(0, space));
    if (space != std::string::npos) split.push_back(line.substr(space + 1));
  }
  return split;
}

void CheckGeneratedFiles(SubtitleFormat format, GeneratedFile (*generate)(Random&)) {
  // The format is part of the seed, so each format gets a sequence of its own, the same on every
  // run with the same standard library.
  Random random(static_cast<unsigned>(format) * 1000 + 17);
  for (int round = 0; round < 400; ++round) {
    const GeneratedFile file = generate(random);
    const std::size_t pieceSize =
        random.Chance(30) ? 0 : static_cast<std::size_t>(random.Pick(1, 64));
    const bool join = random.Chance(50);
    const Reading reading =
        Read(format, file.text, pieceSize, join ? JoinedWithSpace : SplitAtMiddleSpaces);
    SCOPED_TRACE("round " + std::to_string(round) + ", piece size " + std::to_string(pieceSize));
    // The asserts leave the function at the first bad file, and the equal counts below are what
    // makes indexing both lists with `i` valid.
    ASSERT_EQ(reading.error, "") << file.text;
    ASSERT_EQ(reading.written, file.text);
    ASSERT_EQ(reading.cues.size(), file.cues.size()) << file.text;
    for (std::size_t i = 0; i < file.cues.size(); ++i) {
      const ReadCue& cue = reading.cues[i];
      const CueFacts& facts = file.cues[i];
      EXPECT_EQ(cue.label, facts.label);
      EXPECT_EQ(cue.startMs, facts.startMs);
      EXPECT_EQ(cue.endMs, facts.endMs);
      if (facts.rebuildsRaw) {
        EXPECT_EQ(cue.rebuilt, cue.raw) << file.text;
      }
      std::vector<std::string> rawPieces, changedPieces;
      std::string rawVisible, changedVisible;
      // Raw and changed text are taken apart alike, so moved spaces and line breaks drop out of
      // the comparison while lost, doubled or reordered markup does not.
      TakeApart(cue.raw, rawPieces, rawVisible);
      TakeApart(cue.changed, changedPieces, changedVisible);
      EXPECT_EQ(changedPieces, rawPieces) << cue.raw;
      EXPECT_EQ(changedVisible, rawVisible) << cue.raw;
    }
  }
}

TEST(RoundTripTest, SubRipFilesComeBackWhole) {
  CheckGeneratedFiles(SubtitleFormat::kSubRip, SubRipFile);
}

// Compares two readings field by field. A difference in the number of cues ends it before the
// loop, which indexes both lists up to the size of `got`.
void ExpectSameReading(const Reading& got, const Reading& want) {
  EXPECT_EQ(got.written, want.written);
  EXPECT_EQ(got.rewritten, want.rewritten);
  EXPECT_EQ(got.error, want.error);
  EXPECT_EQ(got.errorLine, want.errorLine);
  ASSERT_EQ(got.cues.size(), want.cues.size());
  for (std::size_t i = 0; i < got.cues.size(); ++i) {
    const ReadCue& a = got.cues[i];
    const ReadCue& b = want.cues[i];
    SCOPED_TRACE("cue " + std::to_string(i + 1));
    EXPECT_EQ(a.position, b.position);
    EXPECT_EQ(a.label, b.label);
    EXPECT_EQ(a.number, b.number);
    EXPECT_EQ(a.startMs, b.startMs);
    EXPECT_EQ(a.endMs, b.endMs);
    EXPECT_EQ(a.raw, b.raw);
    EXPECT_EQ(a.lines, b.lines);
    EXPECT_EQ(a.rebuilt, b.rebuilt);
    EXPECT_EQ(a.changed, b.changed);
    EXPECT_EQ(a.crLfBlock, b.crLfBlock);
  }
}

// The SubRip reader with its shortcut for common cues against the general reader alone: the
// same cues, bytes, labels and errors, whatever the pieces.
void ExpectReadsAsTheGeneralReader(std::string_view text, std::size_t pieceSize) {
  SCOPED_TRACE("piece size " + std::to_string(pieceSize));
  // Joining the lines makes the changed text differ from the raw one in cues of several lines, so
  // the rebuilding of both readers is compared as well.
  const auto change = [](const std::vector<std::string>& lines) { return JoinedWithSpace(lines); };
  ExpectSameReading(ReadWith(MakeSubRipReader, text, pieceSize, change),
                    ReadWith(MakeGeneralSubRipReader, text, pieceSize, change));
}

// Cues at the edges of the common shape, each of which the shortcut must take as the
// general reader does or leave to it.
TEST(RoundTripTest, SubRipShortcutTakesEdgeCuesAsTheGeneralReader) {
  const char* const cases[] = {
      "1\n00:00:01,000 --> 00:00:02,500\nПривет, как дела?\nХорошо.\n\n"
      "2\n00:00:03,000 --> 00:00:04,000\n- Стой!\n- Кто там?\n\n",
      "99\n9:59:59,999 --> 100:00:00,000\nДолгий фильм.\n\n"
      "100\n123456789:00:00,000 --> 1234567890:00:00,000\nОчень долгий.\n\n",
      "1\n00:00:01,000 --> 00:00:02,000  X1:100 X2:600 Y1:50 Y2:80\nС позицией.\n\n",
      "1\n00:00:01,000 --> 00:00:02,000\n1984 год.\n\n",
      "1\n00:00:01,000 --> 00:00:02,000\n  С отступом.\n\tИ с табуляцией.\n\n",
      "1\n00:00:01,000 --> 00:00:02,000\n\n2\n00:00:03,000 --> 00:00:04,000\nТекст.\n\n",
      "1\n00:00:01,000 --> 00:00:02,000\nБез пустой строки в конце.",
      "1\n00:00:01,000 --> 00:00:02,000\nБез пустой строки в конце.\n",
      "1\n00:00:01,000 --> 00:00:02,000\nОдна\rстрока.\n\n",
      "1\n00:00:01,000 --> 00:00:02,000\nПервая.\n2\n00:00:03,000 --> 00:00:04,000\nВторая.\n\n",
      "1\n00:00:01,000 --> 00:00:02,000\nКонец с пробелами.\n  \n2\n00:00:03,000 --> "
      "00:00:04,000\nДальше.\n\n",
      " 1 \n00:00:01,000 --> 00:00:02,000\nНомер с пробелами.\n\n",
      "1\n00:00:01.000 --> 00:00:02,000\nС точкой.\n\n",
      "1\n00:00:01,5 --> 00:00:02,25\nКороткие доли.\n\n2\n0:00:01,00000 --> "
      "0:0:02,000\nДлинные.\n\n",
      "1\n00:00:01,000 --> 00:00:02,000X\nХвост.\n\n2\n00:00\n00,000 --> 00:00:02,000\nРазрыв.\n\n",
      "1\n00:00:01,000-->00:00:02,000\nБез пробелов.\n\n",
      "1\n00:00:01,000 --> 00:00:02,000\n<i>Курсив</i> и {\\an8}сверху.\n<b> </b>\n\n",
      "1\n00:61:01,000 --> 00:00:02,000\nМинута вне счёта.\n\n",
      "1\n00:00:01,000 --> 00:00:02,000\nТекст.\n\n2\nНе время.\n\n",
      "1\n00:00:01,000 --> 00:00:02,000\nТекст.\n\n3",
      "1\n00:00:01,000 --> 00:00:02,0",
  };
  for (const char* const utf8 : cases) {
    SCOPED_TRACE(utf8);
    for (const std::string_view end :
         {std::string_view("\r\n"), std::string_view("\n"), std::string_view("\r")}) {
      const std::string text = File(utf8, end);
      // 0 is one piece. A time such as "00:00:01,000" has 12 bytes, so the sizes 1 to 9 cut every
      // one of that length at least once.
      for (std::size_t pieceSize = 0; pieceSize <= 9; ++pieceSize) {
        ExpectReadsAsTheGeneralReader(text, pieceSize);
        // With the mark in front the cuts fall three bytes later, and the first line has to be
        // recognised behind it.
        ExpectReadsAsTheGeneralReader(std::string(kUtf8Bom) + text, pieceSize);
      }
    }
  }
}

// Generated files with bytes that decide a line's kind put in, taken out or changed here and
// there, so that cues fall on every side of the common shape.
TEST(RoundTripTest, SubRipShortcutReadsGeneratedFilesAsTheGeneralReader) {
  constexpr std::string_view kDeciding = "0123456789 \t\r\n:,.->a<{";
  Random random(1511);
  for (int round = 0; round < 600; ++round) {
    std::string text = SubRipFile(random).text;
    // Four files in ten stay as generated; the rest get one to four edits. An edited file may be
    // refused, which is fine as long as both readers refuse it with the same error and line.
    const int edits = random.Chance(40) ? 0 : random.Pick(1, 4);
    // Erasing may empty a short file, and an empty text has no position to draw.
    for (int e = 0; e < edits && !text.empty(); ++e) {
      const auto at = static_cast<std::size_t>(random.Pick(0, static_cast<int>(text.size()) - 1));
      const char byte = kDeciding[static_cast<std::size_t>(
          random.Pick(0, static_cast<int>(kDeciding.size()) - 1))];
      const int how = random.Pick(0, 2);
      if (how == 0) {
        text[at] = byte;
      } else if (how == 1) {
        text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), byte);
      } else {
        text.erase(at, 1);
      }
    }
    SCOPED_TRACE("round " + std::to_string(round));
    ExpectReadsAsTheGeneralReader(text, 0);
    ExpectReadsAsTheGeneralReader(text, static_cast<std::size_t>(random.Pick(1, 80)));
  }
}

TEST(RoundTripTest, WebVttFilesComeBackWhole) {
  CheckGeneratedFiles(SubtitleFormat::kWebVtt, WebVttFile);
}

TEST(RoundTripTest, AssFilesComeBackWhole) {
  CheckGeneratedFiles(SubtitleFormat::kAss, AssFile);
}

// Lines come out whole and with their own ends, whatever the pieces and wherever a CR LF
// falls between two of them.
TEST(LineSplitterTest, GivesTheSameLinesForAnyPieces) {
  const std::string text = "a\r\nb\rc\nd\r\r\n\n\re";
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"a", "\r\n"}, {"b", "\r"}, {"c", "\n"}, {"d", "\r"},
      {"", "\r\n"},  {"", "\n"},  {"", "\r"},  {"e", ""}};
  for (std::size_t pieceSize = 1; pieceSize <= text.size(); ++pieceSize) {
    LineSplitter splitter;
    std::vector<std::pair<std::string, std::string>> got;
    SplitLine line;
    for (std::size_t at = 0; at < text.size(); at += pieceSize) {
      splitter.Feed(std::string_view(text).substr(at, pieceSize));
      // Next is called until it has no more whole line before the next piece is fed, and text and
      // end are stored as strings before `line` is filled again.
      while (splitter.Next(line)) {
        EXPECT_EQ(line.number, static_cast<long long>(got.size() + 1));
        got.emplace_back(line.text, line.end);
      }
    }
    // Gives what Next had to hold back: here the "e" that has no line end.
    if (splitter.Finish(line)) got.emplace_back(line.text, line.end);
    EXPECT_EQ(got, expected) << pieceSize;
    EXPECT_EQ(splitter.lines(), 8);
  }
  // A CR at the very end is a line end; nothing after the last line end is no line.
  for (const auto& [input, lines] :
       {std::pair<std::string, long long>{"x\r", 1}, {"x\n", 1}, {"", 0}}) {
    LineSplitter splitter;
    SplitLine line;
    splitter.Feed(input);
    while (splitter.Next(line)) {
    }
    // After "x\r" the line must come from Finish, not from Next: an LF could still follow in
    // another piece and make the end CR LF.
    const bool last = splitter.Finish(line);
    EXPECT_EQ(splitter.lines(), lines) << input;
    if (input == "x\r") {
      EXPECT_TRUE(last);
      EXPECT_EQ(line.end, "\r");
    }
  }
}

// Files built to make a careless reader go back over a long line or a long cue again and
// again; each must be read in a time that grows with its size alone.
TEST(RoundTripTest, ReadsLongLinesAndLongCuesInLinearTime) {
  const std::size_t size = std::size_t{4} << 20;
  // Appends `unit` until the text has at least 4 MiB, then adds `tail` once, so the size may pass
  // the limit by a part of a unit and the tail.
  auto repeat = [&](std::string head, std::string_view unit, std::string_view tail = "") {
    while (head.size() < size)
      head += unit;
    return head + std::string(tail);
  };
  // The texts aim at places where a reader may look back or ahead: brackets that never close,
  // number lines and empty lines within one cue, an endless number, arrows without a time, and a
  // Format line with a vast number of fields.
  struct Case {
    SubtitleFormat format;
    std::string text;
  } cases[] = {
      {SubtitleFormat::kSubRip, repeat("1\n00:00:01,000 --> 00:00:02,000\n", "<a x <i> ")},
      {SubtitleFormat::kSubRip, repeat("1\n00:00:01,000 --> 00:00:02,000\n", "1\n")},
      {SubtitleFormat::kSubRip, repeat("1\n00:00:01,000 --> 00:00:02,000\n", "\r")},
      {SubtitleFormat::kSubRip, repeat("1\n00:00:01,000 --> 00:00:02,000\n1", "0")},
      {SubtitleFormat::kWebVtt, repeat("WEBVTT\n\n00:01.000 --> 00:02.000\n", "-->-")},
      {SubtitleFormat::kWebVtt, repeat("WEBVTT\nx", "{ {\\")},
      {SubtitleFormat::kAss,
       repeat("[Events]\nDialogue: 0,0:00:01.00,0:00:02.00,,,0,0,0,,", "{\\N")},
      {SubtitleFormat::kAss,
       repeat("[Events]\nDialogue: 0,0:00:01.00,0:00:02.00,,,0,0,0,,", "\\h{", "}")},
      {SubtitleFormat::kAss, repeat("[Events]\nFormat: Start, End", ", x", ", Text")},
  };
  for (const Case& c : cases) {
    const auto begin = std::chrono::steady_clock::now();
    // Pieces of 4096 bytes make about 1024 writes for 4 MiB. A reader that went over the whole
    // unfinished line at each write would visit about 1024 * 2 MiB = 2 GiB.
    const Reading reading = Read(c.format, c.text, 4096);
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin);
    EXPECT_EQ(reading.error, "");
    EXPECT_EQ(reading.written.size(), c.text.size());
    // Far more than a linear reader needs, far less than a quadratic one would.
    EXPECT_LT(seconds.count(), 20.0) << c.text.substr(0, 60);
  }
}

// Extensions match whole and in any case, and an unknown one gives nullopt instead of falling back
// to plain text.
TEST(SubtitleFormatTest, KnowsTheFormatsByExtensionAndName) {
  EXPECT_EQ(FormatOfExtension("srt"), SubtitleFormat::kSubRip);
  EXPECT_EQ(FormatOfExtension("SRT"), SubtitleFormat::kSubRip);
  EXPECT_EQ(FormatOfExtension("Vtt"), SubtitleFormat::kWebVtt);
  EXPECT_EQ(FormatOfExtension("ass"), SubtitleFormat::kAss);
  EXPECT_EQ(FormatOfExtension("SSA"), SubtitleFormat::kAss);
  EXPECT_EQ(FormatOfExtension("TXT"), SubtitleFormat::kPlainText);
  EXPECT_EQ(FormatOfExtension("sub"), std::nullopt);
  EXPECT_EQ(FormatOfExtension(""), std::nullopt);
  EXPECT_EQ(FormatOfExtension("srt "), std::nullopt);
  for (const SubtitleFormat format : {SubtitleFormat::kPlainText, SubtitleFormat::kSubRip,
                                      SubtitleFormat::kWebVtt, SubtitleFormat::kAss}) {
    // FormatOfName must undo FormatName for each format, so a format added to one needs its place
    // in the other.
    EXPECT_EQ(FormatOfName(FormatName(format)), format);
  }
  // "ssa" is known as an extension but not as a name, so the two lookups cannot stand in for each
  // other.
  EXPECT_EQ(FormatOfName("ssa"), std::nullopt);
  EXPECT_EQ(FormatOfName("srtx"), std::nullopt);
}

}  // namespace
}  // namespace kestro
