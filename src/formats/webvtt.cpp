// WebVTT (.vtt): the line WEBVTT and a header block, then blocks parted by empty lines. A
// block is a comment (NOTE), a style sheet (STYLE), a region (REGION), all kept as they
// are, or a cue: an optional identifier line, a time line with optional cue settings, and
// lines of text.
//
//   WEBVTT
//
//   1
//   00:01.000 --> 00:04.000 line:0 align:start
//   <v Анна>Привет, как дела?
#include "formats/reader_parts.hpp"
#include "formats/timecode.hpp"

namespace kestro {
namespace {

// Whether `text` is `word` alone or followed by a space or tab.
bool StartsWithWord(std::string_view text, std::string_view word) {
  return text.starts_with(word) && (text.size() == word.size() || IsBlankByte(text[word.size()]));
}

constexpr std::string_view kNoSignature = "a WebVTT file starts with the line WEBVTT";

class WebVttReader final : public TextCueReader {
 public:
  explicit WebVttReader(CueSink& sink) : TextCueReader(sink, WebVttTimeMs, false) {}

 private:
  enum class Place {
    kSignature,        // line 1 comes next
    kBlock,            // in the header, a comment, a style sheet or a region
    kBetween,          // between blocks
    kAfterIdentifier,  // a cue's identifier came, its time line comes next
  };

  void LineOutside(const SplitLine& line) override {
    switch (place_) {
      case Place::kSignature:
        if (!StartsWithWord(WithoutBom(line.text, line.number), "WEBVTT")) {
          throw FormatError(line.number, kNoSignature);
        }
        place_ = Place::kBlock;
        break;
      case Place::kBlock:
        if (IsBlank(line.text)) place_ = Place::kBetween;
        break;
      case Place::kAfterIdentifier:
        if (const auto times = TimeLineOf(line.text)) {
          place_ = Place::kBetween;
          StartCue(line, *times, {});
          return;
        }
        throw FormatError(line.number,
                          "expected the time line (00:00:01.000 --> 00:00:04.000) of the cue "
                          "named on the line before");
      case Place::kBetween:
        if (IsBlank(line.text)) break;
        if (StartsWithWord(line.text, "NOTE") || StartsWithWord(line.text, "STYLE") ||
            StartsWithWord(line.text, "REGION")) {
          place_ = Place::kBlock;
          break;
        }
        if (line.text.find("-->") != std::string_view::npos) {
          if (const auto times = TimeLineOf(line.text)) {
            StartCue(line, *times, {});
            return;
          }
          throw FormatError(line.number, "not a cue time line (00:00:01.000 --> 00:00:04.000)");
        }
        place_ = Place::kAfterIdentifier;
        identifierLine_ = line.number;
        break;
    }
    verbatim_.AddLine(line);
  }

  void EndOutside(long long lines) override {
    if (lines == 0) throw FormatError(1, kNoSignature);
    if (place_ == Place::kAfterIdentifier) {
      throw FormatError(identifierLine_, "a cue identifier without a time line after it");
    }
  }

  Place place_ = Place::kSignature;
  long long identifierLine_ = 0;
};

}  // namespace

std::unique_ptr<SubtitleReader> MakeWebVttReader(CueSink& sink) {
  return std::make_unique<WebVttReader>(sink);
}

}  // namespace kestro
