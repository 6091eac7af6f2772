// The check of a subtitle reader that each reader's fuzz target runs on its own format.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formats/subtitle_reader.hpp"
#include "fuzz/fuzz_input.hpp"

namespace kestro::fuzz {
namespace reader_check {

// How lines of a cue may be joined: each line end of the file, and ASS's breaks.
constexpr std::string_view kJoiners[] = {"\r\n", "\n", "\r", "\\N", "\\n"};

// Whether `out` interleaves `text` and `markup`, each in its order. Cues too large for the
// quadratic check are only measured.
inline bool Interleaves(std::string_view out, std::string_view text, std::string_view markup) {
  if (out.size() != text.size() + markup.size()) return false;
  if (text.size() * markup.size() > 4'000'000) return true;
  // can[j]: out's first i + j bytes interleave text's first i and markup's first j.
  std::vector<char> can(markup.size() + 1);
  for (std::size_t i = 0; i <= text.size(); ++i) {
    for (std::size_t j = 0; j <= markup.size(); ++j) {
      if (i == 0 && j == 0) {
        can[0] = 1;
        continue;
      }
      const char c = out[i + j - 1];
      const bool fromText = i > 0 && can[j] && text[i - 1] == c;
      const bool fromMarkup = j > 0 && can[j - 1] && markup[j - 1] == c;
      can[j] = fromText || fromMarkup;
    }
  }
  return can[markup.size()] != 0;
}

inline std::string Joined(const std::vector<std::string>& lines, std::string_view joiner) {
  std::string joined;
  for (const std::string& line : lines) {
    if (line.empty()) continue;
    if (!joined.empty()) joined += joiner;
    joined += line;
  }
  return joined;
}

// ASS gives hard spaces back as \h.
inline std::string WithHardSpacesWritten(std::string_view text) {
  std::string written;
  for (const char c : text) {
    if (c == '\xA0') {
      written += "\\h";
    } else {
      written += c;
    }
  }
  return written;
}

class CheckingSink final : public CueSink {
 public:
  explicit CheckingSink(SubtitleFormat format) : format_(format) {}

  const SubtitleReader* reader = nullptr;
  std::string written;
  std::string seen;  // what the reader handed over, which the pieces must not change

  void Verbatim(std::string_view bytes) override { written.append(bytes); }

  void CueText(const Cue& cue) override {
    written.append(cue.raw);
    seen.append(cue.label);
    seen += '\0';
    seen += std::to_string(cue.startMs) + ' ' + std::to_string(cue.endMs) + '\0';
    for (const std::string_view line : cue.lines) {
      Check(line.find_first_not_of(' ') != std::string_view::npos, "no line is empty or blank");
      seen.append(line);
      seen += '\0';
    }
    const std::vector<std::string> lines(cue.lines.begin(), cue.lines.end());
    std::string markup;  // with no text to go by, all markup goes at the end in its order
    reader->RebuildCue({}, markup);
    CheckRebuilt(lines, markup);
    std::vector<std::string> oneLine = {Joined(lines, " ")};
    CheckRebuilt(oneLine, markup);
    std::vector<std::string> split;
    for (const std::string& line : lines) {
      const std::size_t space = line.find(' ', line.size() / 2);
      split.push_back(line.substr(0, space));
      if (space != std::string::npos) split.push_back(line.substr(space + 1));
    }
    CheckRebuilt(split, markup);
  }

 private:
  void CheckRebuilt(const std::vector<std::string>& lines, std::string_view markup) {
    const std::vector<std::string_view> views(lines.begin(), lines.end());
    std::string out;
    reader->RebuildCue(views, out);
    for (const std::string_view joiner : kJoiners) {
      const std::string text = Joined(lines, joiner);
      if (Interleaves(out, text, markup)) return;
      if (format_ == SubtitleFormat::kAss && Interleaves(out, WithHardSpacesWritten(text), markup))
        return;
    }
    Check(false, "the rebuilt text holds the lines and the markup in order");
  }

  SubtitleFormat format_;
};

struct Outcome {
  bool refused = false;
  long long errorLine = 0;
  std::string written;
  std::string seen;
};

using ReaderMaker = std::unique_ptr<SubtitleReader> (*)(CueSink&);

// `make`: the reader to use in place of the one of `format`.
inline Outcome ReadInPieces(SubtitleFormat format, std::string_view text, unsigned step,
                            unsigned offset, ReaderMaker make = nullptr) {
  Outcome outcome;
  CheckingSink sink(format);
  const std::unique_ptr<SubtitleReader> reader =
      make != nullptr ? make(sink) : MakeSubtitleReader(format, sink);
  sink.reader = reader.get();
  try {
    for (std::size_t at = 0, piece = 0; at < text.size(); ++piece) {
      const std::size_t size = step == 0 ? text.size() : 1 + (piece * step + offset) % 61;
      reader->Write(text.substr(at, size));
      at += std::min(size, text.size() - at);
    }
    reader->Finish();
  } catch (const FormatError& error) {
    Check(error.lineNumber() >= 1, "a FormatError names a line");
    outcome.refused = true;
    outcome.errorLine = error.lineNumber();
  }
  outcome.written = std::move(sink.written);
  outcome.seen = std::move(sink.seen);
  return outcome;
}

}  // namespace reader_check

// The reader of `format` on the fuzzer's data: refused with a FormatError, or the text back
// whole, the same for any pieces, every cue rebuilt with its lines and markup in order.
inline int CheckReader(SubtitleFormat format, const std::uint8_t* data, std::size_t size) {
  using namespace reader_check;
  Input input(data, size);
  const auto step = static_cast<unsigned>(input.Number(1, 255));
  const auto offset = static_cast<unsigned>(input.Number(0, 255));
  const std::string_view text = input.Rest();
  const Outcome whole = ReadInPieces(format, text, 0, 0);
  if (!whole.refused) Check(whole.written == text, "the text comes back byte for byte");
  const Outcome pieces = ReadInPieces(format, text, step, offset);
  Check(pieces.refused == whole.refused, "the pieces do not decide whether a text is refused");
  // Verbatim bytes reach the sink at the end of each piece, so a refused text may have
  // handed over more of them in pieces than whole.
  Check(pieces.seen == whole.seen && (whole.refused || pieces.written == whole.written),
        "the pieces do not change what the reader hands over");
  return 0;
}

}  // namespace kestro::fuzz
