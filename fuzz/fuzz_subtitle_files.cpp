// Each subtitle operation on a random SubRip, WebVTT or ASS file with random options: a file
// its reader refuses leaves no output and no log; any other is not refused, and keeps every
// byte that is no cue text and its cues, and the operations that only move spaces and line
// breaks keep every other byte of each cue.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "formats/subtitle_reader.hpp"
#include "fuzz/fuzz_files.hpp"
#include "fuzz/fuzz_input.hpp"
#include "fuzz/fuzz_options.hpp"
#include "fuzz/fuzz_runs.hpp"
#include "operations/length_warnings.hpp"
#include "platform/file_error.hpp"

using namespace kestro;
using kestro::fuzz::Check;

namespace {

// What a file holds apart from its cues' text, and the visible bytes of each cue's lines.
struct Parts {
  std::vector<std::string> skeleton;  // the bytes between cues
  std::vector<std::string> visible;   // of each cue
};

class PartsSink final : public CueSink {
 public:
  explicit PartsSink(Parts& parts) : parts_(parts) {}
  void Verbatim(std::string_view bytes) override {
    if (parts_.skeleton.empty()) parts_.skeleton.emplace_back();
    parts_.skeleton.back().append(bytes);
  }
  void CueText(const Cue& cue) override {
    if (parts_.skeleton.empty()) parts_.skeleton.emplace_back();
    parts_.skeleton.emplace_back();
    // The cue as written, without what only spaces it or breaks it into lines (and the NULs
    // fix delimiters drops): joined lines may read as markup that they were not before.
    std::string visible;
    for (std::size_t i = 0; i < cue.raw.size(); ++i) {
      const char c = cue.raw[i];
      if (c == '\\' && i + 1 < cue.raw.size() && (cue.raw[i + 1] == 'N' || cue.raw[i + 1] == 'n')) {
        ++i;
      } else if (c != ' ' && c != '\r' && c != '\n' && c != '\0') {
        visible += c;
      }
    }
    parts_.visible.push_back(visible);
  }

 private:
  Parts& parts_;
};

// `text` read as `format`; false when the reader refuses it.
bool Read(SubtitleFormat format, std::string_view text, Parts& parts) {
  PartsSink sink(parts);
  const auto reader = MakeSubtitleReader(format, sink);
  try {
    reader->Write(text);
    reader->Finish();
  } catch (const FormatError&) {
    return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const int operation = input.Number(0, 4);
  static constexpr SubtitleFormat kFormats[] = {SubtitleFormat::kSubRip, SubtitleFormat::kWebVtt,
                                                SubtitleFormat::kAss};
  const SubtitleFormat format = kFormats[input.Number(0, 2)];
  ProcessingOptions options = fuzz::RandomOptions(input);
  options.Encoding = EncodingChoice::kWin1251;
  options.Format = format;
  options.MaxCharsPerSecond = input.Number(0, 30);
  options.MinGapMs = input.Number(0, 100);
  const std::string_view text = input.Rest();
  const std::string_view read = text.substr(0, text.find('\x1A'));  // the input ends there

  const std::string folder = fuzz::ScratchFolder();
  for (const char* name : {"film.out", "film.fix", "film.corr", "film.full", "film.len"})
    std::filesystem::remove(folder + "/" + name);
  const std::string in = folder + "/film.sub";
  const std::string out = folder + "/film.out";
  std::ofstream(in, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));

  Parts before;
  const bool accepted = Read(format, read, before);
  SilentHost host;
  const OperationCall call{in, out, false};
  bool refused = false;
  try {
    if (!fuzz::RunNumberedOperation(operation, call, options, host)) {
      TextLineTest(call, options, host);
    }
  } catch (const FileError&) {
    refused = true;
  }
  // A command its own guard stops reads nothing, and refuses nothing.
  Check(!refused || !accepted, "refused only when the reader refuses the file");
  if (!accepted) {
    for (const char* name : {"film.out", "film.fix", "film.corr", "film.full", "film.len"})
      Check(!std::filesystem::exists(folder + "/" + name), "a refused file leaves nothing");
    return 0;
  }
  if (!std::filesystem::exists(out)) return 0;
  Parts after;
  Check(Read(format, fuzz::ReadWhole(out), after), "the output reads as its format");
  Check(after.skeleton == before.skeleton, "every byte that is no cue text stays, and every cue");
  // Markup is placed by the visible bytes before it, so one that drops a NUL (fix delimiters
  // does, at the end of a line) moves the markup after it by a byte.
  if (operation <= 2 && read.find('\0') == std::string_view::npos) {
    Check(after.visible == before.visible, "only spaces and line breaks change in a cue");
  }
  return 0;
}
