#include "operations/file_conversion.hpp"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "encoding/complete_conversion.hpp"
#include "encoding/detection.hpp"
#include "encoding/utf8.hpp"
#include "operations/line_feed.hpp"
#include "operations/path_guards.hpp"
#include "platform/text_file.hpp"
#include "text/byte_search.hpp"
#include "text/strings.hpp"

namespace kestro {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Writes `output` through `write`, which returns whether the file is to be kept. The output
// appears only when complete and kept; a file error leaves nothing and goes on up.
template <typename Write>
bool WriteNewFile(const std::string& output, Write&& write) {
  TextFileWriter writer(output, TextFileWriter::Mode::kCreateNew);
  const bool keep = write(writer);
  if (keep) writer.Close();
  return keep;
}

// Converts a file block by block with the result of converting it line by line: the line
// ends are found in the input (a CR, with an LF right after it), the text between them is
// converted and every line end is written as CR LF. A UTF-8 sequence cut by a block's end
// waits for the next block; a line end ends it. Every conversion keeps CR and LF as they
// are and no sequence runs across them, so lines that already end in CR LF are converted
// together, line ends and all: a block is mostly converted in one call.
//
// It also counts the characters it leaves out, and where in the input the first stood.
class BlockConverter {
 public:
  BlockConverter(ConversionType code, PageConversion pages, TextFileWriter& writer)
      : code_(code), writer_(writer) {
    const std::optional<CodePagePair> pair = CodePagesOf(code);
    if (pair && pages == PageConversion::kAllCharacters) {
      from_ = pair->from;
      table_ = CompleteCodePageTable(pair->from, pair->to);
    }
  }

  void Convert(std::string_view block) {
    std::size_t start = 0;
    if (afterCr_ && !block.empty()) {
      afterCr_ = false;
      if (block.front() == '\n') start = 1;
    }
    for (;;) {
      // Lines that end in CR LF stay in the stretch to convert; a CR alone, or one whose
      // LF may open the next block, ends it.
      const std::size_t cr = FindCrWithoutLf(block, start);
      if (cr == std::string_view::npos) break;
      ConvertText(block.substr(start, cr - start), offset_ + start, /*lineEnds=*/true);
      writer_.WriteLine({});
      start = cr + 1;
      afterCr_ = start == block.size();
    }
    const std::string_view rest = block.substr(start);
    if (!rest.empty()) {
      // Unless it ends in CR LF, the last line goes on in the next block.
      ended_ = rest.ends_with("\r\n");
      ConvertText(rest, offset_ + start, /*lineEnds=*/ended_);
    } else if (start > 0) {
      ended_ = true;
    }
    offset_ += block.size();
  }

  // Ends the last line unless the input ended with a line end (an empty input is one line).
  void Finish() {
    ConvertText({}, offset_, /*lineEnds=*/true);
    if (!ended_) writer_.WriteLine({});
  }

  [[nodiscard]] const CharacterLosses& losses() const { return losses_; }

 private:
  // `offset`: where `text` starts in the input.
  void ConvertText(std::string_view text, std::uint64_t offset, bool lineEnds) {
    if (code_ == kWin1251ToUtf8) {
      CountUndefinedWin1251(text, offset, losses_);
      // The buffer stays at its largest, so it is never cleared again for the next block.
      if (converted_.size() < Win1251ToUtf8Room(text.size())) {
        converted_.resize(Win1251ToUtf8Room(text.size()));
      }
      const char* end = Win1251TextToUtf8To(text, converted_.data());
      writer_.WriteRaw({converted_.data(), static_cast<std::size_t>(end - converted_.data())});
      return;
    }
    if (code_ == kUtf8ToWin1251) {
      // The start of a sequence the last block cut off goes before the text.
      if (!carried_.empty()) {
        carried_.append(text);
        text = carried_;
        offset = carriedOffset_;
      }
      // The byte order mark opens the input and is no text: it goes, as it always went,
      // but is not counted among the characters left out.
      if (offset == 0 && text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
        offset = kByteOrderMark.size();
      }
      const std::size_t keep = lineEnds ? 0 : Utf8CutTail(text);
      Utf8ToWin1251Counting(text.substr(0, text.size() - keep), offset, converted_, losses_);
      const std::string tail(text.substr(text.size() - keep));
      carried_ = tail;
      carriedOffset_ = offset + (text.size() - keep);
    } else if (table_) {
      ConvertThroughTable(text, from_, *table_, offset, converted_, losses_);
    } else {
      ConvertCyrillicTextInto(text, code_, converted_);
    }
    writer_.WriteRaw(converted_);
  }

  const ConversionType code_;
  TextFileWriter& writer_;
  std::optional<CodePageTable> table_;  // set for a conversion of all characters
  CyrillicCodePage from_ = CyrillicCodePage::kWin1251;
  std::string converted_;
  std::string carried_;
  std::uint64_t carriedOffset_ = 0;
  std::uint64_t offset_ = 0;  // of the next block, in the input
  CharacterLosses losses_;
  bool afterCr_ = false;
  bool ended_ = false;
};

// The encodings a conversion reads and writes; nullopt for the codes that copy.
struct ConversionEncodings {
  TextEncoding from;
  TextEncoding to;
};

std::optional<ConversionEncodings> EncodingsOf(ConversionType code) {
  if (code == kWin1251ToUtf8)
    return ConversionEncodings{TextEncoding::kWin1251, TextEncoding::kUtf8};
  if (code == kUtf8ToWin1251)
    return ConversionEncodings{TextEncoding::kUtf8, TextEncoding::kWin1251};
  const std::optional<CodePagePair> pair = CodePagesOf(code);
  if (!pair) return std::nullopt;
  return ConversionEncodings{EncodingOfPage(pair->from), EncodingOfPage(pair->to)};
}

std::string_view NameOf(TextEncoding encoding) {
  return DescribeEncoding({encoding, /*byteOrderMark=*/false});
}

// The encoding a text starting with `head` plainly is, when a conversion reads it as
// `source`; nullopt unless the evidence is strong. A byte order mark or UTF-8 with
// multi-byte sequences is strong against any other source; against a UTF-8 source, so are
// bytes that are no UTF-8. What a single-byte page the text is in never is: any bytes are
// text in every page.
std::optional<FileEncoding> PlainlyOtherEncoding(std::string_view head, bool whole,
                                                 TextEncoding source) {
  const Detection detected = DetectEncoding(head, whole);
  if (detected.encoding.encoding == source) return std::nullopt;
  switch (detected.evidence) {
    case EncodingEvidence::kByteOrderMark:
    case EncodingEvidence::kUtf8:
      return detected.encoding;
    case EncodingEvidence::kCodePage:
    case EncodingEvidence::kFallback:
      // Detection reads text as a page only when it is no UTF-8.
      if (source == TextEncoding::kUtf8 &&
          std::any_of(head.begin(), head.end(), [](char c) { return (c & 0x80) != 0; })) {
        return detected.encoding;
      }
      break;
    case EncodingEvidence::kAsciiOnly:
      break;
  }
  return std::nullopt;
}

// Where the byte at `offset` of the file at `path` stands (see TextPlaceCounter).
TextPlaceCounter PlaceInFile(const std::string& path, std::uint64_t offset, bool utf8) {
  TextPlaceCounter place(utf8);
  TextFileReader reader(path);
  std::uint64_t at = 0;
  for (std::string_view chunk; at < offset && !(chunk = reader.ReadChunk()).empty();) {
    const std::size_t take =
        static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), offset - at));
    place.Take(chunk.substr(0, take));
    at += take;
  }
  return place;
}

// The warning for `count` characters left out by a conversion into `target`, the first at
// `line` and `column`: "(U+0301)", or "(byte 0x98)" for a byte that is no character.
std::string DescribeLosses(std::uint64_t count, std::string_view target, std::uint64_t line,
                           std::uint64_t column, int codePoint, unsigned char byte) {
  char what[24];
  if (codePoint < 0) {
    std::snprintf(what, sizeof what, "byte 0x%02X", static_cast<unsigned>(byte));
  } else {
    std::snprintf(what, sizeof what, "U+%04X", static_cast<unsigned>(codePoint));
  }
  std::string text = std::to_string(count);
  text += count == 1 ? " character has no form in " : " characters have no form in ";
  text += target;
  text += count == 1 ? " and was left out" : " and were left out";
  text += "; the first at line " + std::to_string(line) + ", column " + std::to_string(column);
  text += " (";
  text += what;
  text += ")";
  return text;
}

}  // namespace

OperationOutcome ConvertFileCodePage(const std::string& input, const std::string& output,
                                     ConversionType code, OperationHost& host,
                                     PageConversion pages) {
  if (!OutputPathIsFree(output, input, /*interactive=*/true, host) ||
      !InputFileExists(input, host)) {
    return OperationOutcome::kStoppedAtGuard;
  }
  const std::optional<ConversionEncodings> encodings = EncodingsOf(code);
  TextFileReader reader(input);
  std::optional<FileEncoding> other;
  if (encodings) {
    const std::string_view head = reader.PeekHead(kDetectionHeadSize);
    other = PlainlyOtherEncoding(head, head.size() == reader.FileSize(), encodings->from);
    const bool mark = encodings->from == TextEncoding::kUtf8 && head.starts_with(kByteOrderMark);
    host.TellEncoding(input, DescribeEncoding({encodings->from, mark}));
  }
  CharacterLosses losses;
  WriteNewFile(output, [&](TextFileWriter& writer) {
    if (code == kWin1251ToUtf8) writer.WriteRaw(kByteOrderMark);
    BlockConverter converter(code, pages, writer);
    for (std::string_view block = reader.ReadChunk(); !block.empty(); block = reader.ReadChunk()) {
      host.Yield(reader.BytesConsumed(), reader.FileSize());
      converter.Convert(block);
    }
    converter.Finish();
    losses = converter.losses();
    return true;
  });
  reader.Close();
  if (losses.count > 0) {
    const bool utf8 = encodings->from == TextEncoding::kUtf8;
    const TextPlaceCounter place = PlaceInFile(input, losses.firstOffset, utf8);
    host.Warn(input, DescribeLosses(losses.count, NameOf(encodings->to), place.line(),
                                    place.column(), losses.firstCodePoint, losses.firstByte));
  }
  // Last, so that a window showing one warning at a time keeps the one that explains the
  // rest.
  if (other) {
    host.Warn(input, "looks like " + std::string(DescribeEncoding(*other)) + ", not " +
                         std::string(NameOf(encodings->from)));
  }
  return OperationOutcome::kCompleted;
}

bool UnixToDos(const std::string& input, const std::string& output) {
  TextFileReader reader(input);
  bool afterLf = false;
  return WriteNewFile(output, [&](TextFileWriter& writer) {
    std::string pending;  // the current line so far, when it spans chunks
    for (std::string_view chunk = reader.ReadChunk(); !chunk.empty(); chunk = reader.ReadChunk()) {
      while (!chunk.empty()) {
        if (afterLf) {  // CRs right after an LF are dropped
          const std::size_t text = chunk.find_first_not_of('\r');
          if (text == std::string_view::npos) break;
          chunk.remove_prefix(text);
        }
        const std::size_t lf = chunk.find('\n');
        const std::string_view segment = chunk.substr(0, lf);
        if (segment.find('\r') != std::string_view::npos) {
          return false;  // a CR after text: not in Unix form; reading stops here
        }
        if (lf == std::string_view::npos) {
          pending.append(segment);
          afterLf = false;
          break;
        }
        writer.WriteRaw(pending);
        writer.WriteLine(segment);
        pending.clear();
        afterLf = true;
        chunk.remove_prefix(lf + 1);
      }
    }
    return afterLf;
  });
}

OperationOutcome RunUnixToDos(const std::string& input, const std::string& output,
                              OperationHost& host) {
  if (!OutputPathIsFree(output, input, /*interactive=*/true, host) ||
      !InputPathIsUsable(input, &output, host)) {
    return OperationOutcome::kStoppedAtGuard;
  }
  const std::string extension = ExtractExt(input);
  host.SetCurrentExtension(extension);
  BusyScope busy(host);
  if (FoldCase(extension) != "txt") {
    host.ShowMessage(std::string(kNotSupportExtensionMessage) + extension);
    return OperationOutcome::kRejectedExtension;
  }
  if (!UnixToDos(input, output)) {
    host.ShowMessage(kNoUnixFileMessage);
    return OperationOutcome::kNothingWritten;
  }
  return OperationOutcome::kCompleted;
}

namespace {

// Appends a space to every line that does not end in a tag bracket.
class SpaceAppender final : public LineHandler {
 public:
  explicit SpaceAppender(TextFileWriter& writer) : writer_(writer) {}

  void Line(std::string_view line) override {
    if (!line.empty() && line.back() != '>' && line.back() != '<') {
      writer_.WriteRaw(line);
      writer_.WriteLine(" ");
      appended_ = true;
    } else {
      writer_.WriteLine(line);
    }
  }
  [[nodiscard]] bool appended() const { return appended_; }

 private:
  TextFileWriter& writer_;
  bool appended_ = false;
};

}  // namespace

bool AppendSpaceToLines(const std::string& input, const std::string& output) {
  TextFileReader reader(input);
  bool appended = false;
  WriteNewFile(output, [&](TextFileWriter& writer) {
    SpaceAppender appender(writer);
    LineFeed feed(appender, reader.FileSize());
    for (std::string_view chunk = reader.ReadChunk(); !chunk.empty(); chunk = reader.ReadChunk())
      feed.Write(chunk);
    feed.Finish();  // an empty input is one empty line, which gets no space
    appended = appender.appended();
    return appended;
  });
  return appended;
}

OperationOutcome HtmlSpaceFix(const std::string& input, const std::string& output, bool interactive,
                              OperationHost& host) {
  if (!OutputPathIsFree(output, input, interactive, host) ||
      !InputPathIsUsable(input, &output, host)) {
    return OperationOutcome::kStoppedAtGuard;
  }
  const std::string extension = ExtractExt(input);
  host.SetCurrentExtension(extension);
  BusyScope busy(host);
  const std::string folded = FoldCase(extension);
  if (folded != "htm" && folded != "html") {
    if (interactive) host.ShowMessage(std::string(kNotSupportExtensionMessage) + extension);
    return OperationOutcome::kRejectedExtension;
  }
  if (!AppendSpaceToLines(input, output)) {
    if (interactive) host.ShowMessage(kHtmlNotEditedMessage);
    return OperationOutcome::kNothingWritten;
  }
  return OperationOutcome::kCompleted;
}

}  // namespace kestro
