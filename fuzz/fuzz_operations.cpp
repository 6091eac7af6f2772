// Each subtitle operation on a random file with random options: what it must keep, it keeps.
// Fix delimiters, Text to one line and Set length change only spaces and line ends (fix
// delimiters, unless it only adds spaces, also drops a NUL that ends a line); Text
// correction changes only what its steps name. Fix delimiters and the correction copy runs
// of lines they cannot change without handling them; with lone CRs for line ends every
// line is handled, and output and log must be the same.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/fuzz_files.hpp"
#include "fuzz/fuzz_input.hpp"
#include "fuzz/fuzz_options.hpp"
#include "fuzz/fuzz_runs.hpp"
#include "operations/length_warnings.hpp"
#include "text/strings.hpp"

using namespace kestro;
using kestro::fuzz::Check;
using kestro::fuzz::Without;

namespace {

// What survives of a text once spaces and line ends are set aside.
std::string Substance(std::string_view text) {
  return Without(text, " \r\n");
}

// The text without each NUL that ends a line: before a CR, or last.
std::string WithoutNulsEndingLines(std::string_view text) {
  std::string kept;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool endsLine = i + 1 == text.size() || text[i + 1] == '\r';
    if (text[i] != '\0' || !endsLine) kept.push_back(text[i]);
  }
  return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const int operation = input.Number(0, 4);
  ProcessingOptions options = fuzz::RandomOptions(input);
  // The operations' own rules, on bytes: the text is read as Windows-1251 whatever it looks
  // like (fuzz_stand_ins covers the other encodings).
  options.Encoding = EncodingChoice::kWin1251;
  const std::string_view text = input.Rest();

  const std::string in = fuzz::ScratchFolder() + "/film.txt";
  const std::string out = fuzz::ScratchFolder() + "/film.out";
  // No output or log of an earlier input may stay to be mistaken for this one's.
  for (const char* name : {"film.out", "film.fix", "film.corr", "film2.fix", "film2.corr"}) {
    std::filesystem::remove(fuzz::ScratchFolder() + "/" + name);
  }
  std::ofstream(in, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
  const std::string_view read = text.substr(0, text.find('\x1A'));  // the input ends there
  SilentHost host;
  const OperationCall call{in, out, false};
  if (!fuzz::RunNumberedOperation(operation, call, options, host)) {
    TextLineTest(call, options, host);
    return 0;
  }
  Check(fuzz::ReadWhole(in) == text, "the input is never changed");
  if (operation == 0 || operation == 3) {
    // Every CR LF made a lone CR: the same lines, unless a line began with an LF.
    const std::string_view lines = read;
    if (lines.find("\r\n\n") == std::string_view::npos) {
      std::string crOnly;
      for (std::size_t i = 0; i < lines.size(); ++i) {
        crOnly.push_back(lines[i]);
        if (lines[i] == '\r' && i + 1 < lines.size() && lines[i + 1] == '\n') ++i;
      }
      const std::string in2 = fuzz::ScratchFolder() + "/film2.txt";
      const std::string out2 = fuzz::ScratchFolder() + "/film2.out";
      const std::string_view logExtension = operation == 0 ? "fix" : "corr";
      std::filesystem::remove(out2);
      std::ofstream(in2, std::ios::binary)
          .write(crOnly.data(), static_cast<std::streamsize>(crOnly.size()));
      if (operation == 0) {
        TextDelimitersFix({in2, out2, false}, static_cast<FixMode>(options.FixDelimitersMode),
                          options, host);
      } else {
        SubtitlesCorrection({in2, out2, false}, options, host);
      }
      Check(std::filesystem::exists(out) == std::filesystem::exists(out2) &&
                (!std::filesystem::exists(out) || fuzz::ReadWhole(out) == fuzz::ReadWhole(out2)),
            "the same output whatever the line ends");
      const std::string log = fuzz::ScratchFolder() + "/film." + std::string(logExtension);
      const std::string log2 = fuzz::ScratchFolder() + "/film2." + std::string(logExtension);
      Check(std::filesystem::exists(log) == std::filesystem::exists(log2) &&
                (!std::filesystem::exists(log) || fuzz::ReadWhole(log) == fuzz::ReadWhole(log2)),
            "the same log whatever the line ends");
    }
  }
  if (!std::filesystem::exists(out)) return 0;  // nothing to fix or correct
  const std::string result = fuzz::ReadWhole(out);
  if (operation <= 2) {
    const bool dropsNuls =
        operation == 0 && static_cast<FixMode>(options.FixDelimitersMode) != FixMode::kAddAfter;
    const std::string kept = dropsNuls ? WithoutNulsEndingLines(read) : std::string(read);
    Check(Substance(result) == Substance(kept),
          "only spaces, line ends and line-ending NULs change");
    return 0;
  }
  std::string expected = ReplaceChar('\x96', '-', RemoveChar(Substance(read), '\0'));
  if (options.ChangeApostroph) expected = ReplaceChar('>', '"', ReplaceChar('<', '"', expected));
  // Case and yo changes leave the folded text as it was; with the Russian rules a dash may
  // become an em dash or stay an en dash.
  std::string got = Substance(result);
  if (options.RussianTypography) {
    expected = ReplaceChar('\x97', '-', expected);
    got = ReplaceChar('\x97', '-', ReplaceChar('\x96', '-', got));
  }
  Check(FoldCase(got) == FoldCase(expected), "only the corrections change");
  return 0;
}
