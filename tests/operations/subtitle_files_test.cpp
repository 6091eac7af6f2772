// The subtitle commands on SubRip, WebVTT and ASS files: only the text of the cues is
// theirs to change, their logs name the cues, and the length test checks the times.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/subtitle_reader.hpp"
#include "operations/delimiters_fix.hpp"
#include "operations/frame.hpp"
#include "operations/length_warnings.hpp"
#include "operations/line_cut.hpp"
#include "operations/subtitles_correction.hpp"
#include "operations/text_to_one_line.hpp"
#include "platform/file_error.hpp"
#include "support/recording_host.hpp"
#include "support/temp_folder.hpp"

namespace kestro {
namespace {

using namespace test_support;  // the test support

// What a file holds apart from its cues' text, and the text of each cue without spaces and
// line breaks.
struct Parts {
  std::string skeleton;  // every byte that is no cue text
  std::vector<std::string> visible;
  std::vector<std::vector<std::string>> lines;
};

class PartsSink final : public CueSink {
 public:
  explicit PartsSink(Parts& parts) : parts_(parts) {}
  void Verbatim(std::string_view bytes) override { parts_.skeleton.append(bytes); }
  void CueText(const Cue& cue) override {
    parts_.skeleton.append("|");
    // The text and its markup without what only spaces it or breaks it into lines.
    std::string visible;
    for (std::size_t i = 0; i < cue.raw.size(); ++i) {
      const char c = cue.raw[i];
      if (c == '\\' && i + 1 < cue.raw.size() && (cue.raw[i + 1] == 'N' || cue.raw[i + 1] == 'n')) {
        ++i;
      } else if (c != ' ' && c != '\r' && c != '\n') {
        visible += c;
      }
    }
    parts_.visible.push_back(visible);
    parts_.lines.emplace_back(cue.lines.begin(), cue.lines.end());
  }

 private:
  Parts& parts_;
};

// `text` (Windows-1251) read as `format`.
Parts Read(SubtitleFormat format, std::string_view text) {
  Parts parts;
  PartsSink sink(parts);
  const auto reader = MakeSubtitleReader(format, sink);
  reader->Write(text);
  reader->Finish();
  return parts;
}

struct RunResult {
  OperationOutcome outcome;
  std::string output;  // "<none>" when there is none
  std::string log;     // likewise
};

// Runs `step` on a file named `name` holding `input`; the log is the step's.
RunResult RunOn(const OperationStep& step, const std::string& name, const std::string& input,
                const ProcessingOptions& options) {
  TempFolder folder;
  WriteFile(folder / name, input);
  RecordingHost host;
  const OperationCall call{folder / name, folder / "film.out", false};
  const OperationOutcome outcome = RunOperation(step, call, options, host);
  EXPECT_EQ(ReadFile(folder / name), input);
  return {outcome, ReadOrNone(call.outputPath),
          ReadOrNone(LogPathFor(call.inputPath, step.traits.logExtension))};
}

ProcessingOptions Win1251Options() {
  ProcessingOptions options;
  options.Encoding = EncodingChoice::kWin1251;
  return options;
}

// Three subtitles, Windows-1251, as people write them: LF line ends, a dialog, a tag, a
// long line, a missing space after a comma.
const std::string kSubRip =
    "1\n00:00:01,000 --> 00:00:04,000\n\xCF\xF0\xE8\xE2\xE5\xF2,\xEA\xE0\xEA \xE4\xE5\xEB\xE0?\n"
    "\xC2\xF1\xB8 \xF5\xEE\xF0\xEE\xF8\xEE.\n\n"
    "2\n00:00:05,000 --> 00:00:07,500\n- \xC4\xE0.\n- <i>\xCD\xE5\xF2,\xED\xE5\xF2.</i>\n\n"
    "3\n00:00:08,000 --> 00:00:12,000 X1:100 X2:200 Y1:10 Y2:20\n"
    "\xCC\xFB \xEF\xF0\xE8\xE5\xF5\xE0\xEB\xE8 \xE2 \xE3\xEE\xF0\xEE\xE4 \xF0\xE0\xED\xEE "
    "\xF3\xF2\xF0\xEE\xEC \xE8 \xF1\xF0\xE0\xE7\xF3 \xEF\xEE\xF8\xEB\xE8 \xE3\xF3\xEB\xFF\xF2\xFC "
    "\xEF\xEE \xED\xE0\xE1\xE5\xF0\xE5\xE6\xED\xEE\xE9.\n";

const std::string kWebVtt =
    "WEBVTT Kind: captions\n\nNOTE \xEF\xF0\xE0\xE2\xEA\xE0,\xED\xE5 \xF2\xF0\xEE\xE3\xE0\xF2\xFC\n"
    "\nSTYLE\n::cue { color: yellow }\n\n"
    "intro\n00:01.000 --> 00:04.000 line:90% align:center\n"
    "<v \xC0\xED\xED\xE0>\xCF\xF0\xE8\xE2\xE5\xF2,<00:02.500>\xEA\xE0\xEA \xE4\xE5\xEB\xE0?</v>\n\n"
    "00:05.000 --> 00:08.000\n<c.yellow>\xC4\xE0,\xE2\xF1\xB8</c> \xF5\xEE\xF0\xEE\xF8\xEE.\n";

const std::string kAss =
    "[Script Info]\r\nTitle: \xD4\xE8\xEB\xFC\xEC,\xEF\xE5\xF0\xE2\xFB\xE9\r\n\r\n"
    "[V4+ Styles]\r\nFormat: Name, Fontname, Fontsize\r\nStyle: Default,Arial,20\r\n\r\n"
    "[Events]\r\n"
    "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n"
    "Dialogue: 0,0:00:01.00,0:00:04.00,Default,,0,0,0,,{\\fad(320,689)}\xCF\xF0\xE8\xE2\xE5\xF2,"
    "\xEA\xE0\xEA \xE4\xE5\xEB\xE0?\\N\xC2\xF1\xB8 \xF5\xEE\xF0\xEE\xF8\xEE.\r\n"
    "Comment: 0,0:00:04.00,0:00:05.00,Default,,0,0,0,,\xE7\xE0\xEC\xE5\xF2\xEA\xE0,\xED\xE5 "
    "\xF2\xF0\xEE\xE3\xE0\xF2\xFC\r\n"
    "Dialogue: 0,0:00:05.00,0:00:07.50,Default,,0,0,0,,- \xC4\xE0,{\\i1}\xED\xE5\xF2{\\i0}.\r\n";

struct FormatCase {
  const char* name;
  SubtitleFormat format;
  const std::string* text;
};

const FormatCase kFormats[] = {{"film.srt", SubtitleFormat::kSubRip, &kSubRip},
                               {"film.vtt", SubtitleFormat::kWebVtt, &kWebVtt},
                               {"film.ass", SubtitleFormat::kAss, &kAss}};

// Every command that writes an output keeps every byte that is no cue text, keeps the cues
// and every visible byte of each (they only move spaces and line breaks here), in every
// format.
TEST(SubtitleFilesTest, CommandsChangeNothingButTheTextOfTheCues) {
  ProcessingOptions options = Win1251Options();
  options.sedSubLineLength = 20;
  options.edDelimitersFix = ",.:!?)]";  // the colons and dots of the times among them
  const std::vector<OperationStep> steps = {TextDelimitersFixStep(FixMode::kFixAround),
                                            TextToOneLineStep(), TextLineCutStep(options),
                                            SubtitlesCorrectionStep()};
  for (const FormatCase& file : kFormats) {
    const Parts input = Read(file.format, *file.text);
    for (const OperationStep& step : steps) {
      SCOPED_TRACE(std::string(file.name) + " " + std::string(step.traits.logExtension));
      const RunResult run = RunOn(step, file.name, *file.text, options);
      const std::string& output = run.output == "<none>" ? *file.text : run.output;
      const Parts result = Read(file.format, output);
      EXPECT_EQ(result.skeleton, input.skeleton);
      EXPECT_EQ(result.visible, input.visible);
    }
  }
}

TEST(SubtitleFilesTest, TextToOneLineJoinsTheLinesOfEachCueAlone) {
  const RunResult run = RunOn(TextToOneLineStep(), "film.srt", kSubRip, Win1251Options());
  EXPECT_EQ(run.outcome, OperationOutcome::kCompleted);
  const Parts result = Read(SubtitleFormat::kSubRip, run.output);
  ASSERT_EQ(result.lines.size(), 3u);
  EXPECT_EQ(result.lines[0],
            std::vector<std::string>{"\xCF\xF0\xE8\xE2\xE5\xF2,\xEA\xE0\xEA \xE4\xE5\xEB\xE0? "
                                     "\xC2\xF1\xB8 \xF5\xEE\xF0\xEE\xF8\xEE."});
  EXPECT_EQ(result.lines[1].size(), 2u);  // dialog lines stay lines of their own
  EXPECT_NE(run.output.find("00:00:01,000 --> 00:00:04,000\n\xCF"), std::string::npos);
  EXPECT_NE(run.output.find("\n- <i>\xCD\xE5\xF2,\xED\xE5\xF2.</i>\n\n3\n"), std::string::npos);
}

TEST(SubtitleFilesTest, SetLengthGivesACueMoreLinesAndKeepsItsTimes) {
  ProcessingOptions options = Win1251Options();
  options.sedSubLineLength = 42;
  const RunResult run = RunOn(TextLineCutStep(options), "film.srt", kSubRip, options);
  const Parts result = Read(SubtitleFormat::kSubRip, run.output);
  ASSERT_EQ(result.lines.size(), 3u);
  ASSERT_EQ(result.lines[2].size(), 2u);
  for (const std::string& line : result.lines[2])
    EXPECT_LE(line.size(), 42u);
  EXPECT_NE(run.output.find("00:00:08,000 --> 00:00:12,000 X1:100 X2:200 Y1:10 Y2:20\n\xCC"),
            std::string::npos);
  EXPECT_EQ(run.output.back(), '\n');
  EXPECT_EQ(run.output.find('\r'), std::string::npos);  // the file's own line ends
}

TEST(SubtitleFilesTest, MarkupIsNeverSpacedOrSplit) {
  ProcessingOptions options = Win1251Options();
  options.edDelimitersFix = ",.:!?)]";
  const RunResult ass =
      RunOn(TextDelimitersFixStep(FixMode::kFixAround), "film.ass", kAss, options);
  EXPECT_NE(ass.output.find(",,{\\fad(320,689)}\xCF\xF0\xE8\xE2\xE5\xF2, \xEA\xE0\xEA"),
            std::string::npos);
  EXPECT_NE(ass.output.find("- \xC4\xE0, {\\i1}\xED\xE5\xF2{\\i0}.\r\n"), std::string::npos);
  // The comment's text and the header are no cue text.
  EXPECT_NE(ass.output.find("\xE7\xE0\xEC\xE5\xF2\xEA\xE0,\xED\xE5"), std::string::npos);
  EXPECT_NE(ass.output.find("Title: \xD4\xE8\xEB\xFC\xEC,\xEF"), std::string::npos);

  const RunResult vtt =
      RunOn(TextDelimitersFixStep(FixMode::kFixAround), "film.vtt", kWebVtt, options);
  EXPECT_NE(vtt.output.find("<v \xC0\xED\xED\xE0>\xCF\xF0\xE8\xE2\xE5\xF2, <00:02.500>\xEA"),
            std::string::npos);
  EXPECT_NE(vtt.output.find("<c.yellow>\xC4\xE0, \xE2\xF1\xB8</c>"), std::string::npos);
  EXPECT_NE(vtt.output.find("NOTE \xEF\xF0\xE0\xE2\xEA\xE0,\xED\xE5"), std::string::npos);
}

TEST(SubtitleFilesTest, LogEntriesNameTheCueAndItsTime) {
  const RunResult srt =
      RunOn(TextDelimitersFixStep(FixMode::kFixAround), "film.srt", kSubRip, Win1251Options());
  EXPECT_EQ(srt.log.substr(0, srt.log.find("=====")),
            "1 00:00:01,000 = Fix Space Around Delimiters\r\n"
            "2 00:00:05,000 = Fix Space Around Delimiters\r\n");
  const RunResult ass =
      RunOn(TextDelimitersFixStep(FixMode::kFixAround), "film.ass", kAss, Win1251Options());
  EXPECT_EQ(ass.log.substr(0, ass.log.find("=====")),
            "1 0:00:01.00 = Fix Space Around Delimiters\r\n"
            "2 0:00:05.00 = Fix Space Around Delimiters\r\n");
}

// A file that needs no change comes out as it went in, byte for byte: its mark, its line
// ends, its encoding.
TEST(SubtitleFilesTest, AFileThatNeedsNoChangeComesOutByteIdentical) {
  const std::string utf8 =
      "\xEF\xBB\xBF"
      "1\r\n00:00:01,000 --> 00:00:03,000\r\n<i>Привет!</i>\r\n\r\n"
      "2\r\n00:00:04,000 --> 00:00:06,000\r\n♪ Всё хорошо ♪\r\n";
  ProcessingOptions options;  // the encoding told from the file
  const RunResult joined = RunOn(TextToOneLineStep(), "song.srt", utf8, options);
  EXPECT_EQ(joined.outcome, OperationOutcome::kCompleted);
  EXPECT_EQ(joined.output, utf8);
  const RunResult corrected = RunOn(SubtitlesCorrectionStep(), "song.srt", utf8, options);
  EXPECT_EQ(corrected.outcome, OperationOutcome::kNothingToChange);
}

// A cue whose new lines would read back as more than its text keeps its text: two lines
// that joined read as a time line, a last line of digits that the next cue's time line
// follows at once (it would be read as that cue's number or identifier). With an empty line
// between, the digits are text and the cut is made.
TEST(SubtitleFilesTest, ACueWhoseNewTextWouldReadAsAnotherCueStaysAsItWas) {
  const std::string times =
      "1\n00:00:01,000 --> 00:00:04,000\n00:00:05,000\n--> 00:00:06,000\n\n"
      "2\n00:00:07,000 --> 00:00:09,000\n\xC4\xE0,\n\xEA\xEE\xED\xE5\xF7\xED\xEE.\n";
  EXPECT_EQ(RunOn(TextToOneLineStep(), "film.srt", times, Win1251Options()).output,
            "1\n00:00:01,000 --> 00:00:04,000\n00:00:05,000\n--> 00:00:06,000\n\n"
            "2\n00:00:07,000 --> 00:00:09,000\n\xC4\xE0, \xEA\xEE\xED\xE5\xF7\xED\xEE.\n");

  ProcessingOptions options = Win1251Options();
  options.sedSubLineLength = 10;
  const std::string said = "\xCE\xED \xF1\xEA\xE0\xE7\xE0\xEB 42";  // "Он сказал 42"
  const std::string next = "00:00:03,000 --> 00:00:04,000\n\xC4\xE0.\n";
  const std::string close = "1\n00:00:01,000 --> 00:00:02,000\n" + said + "\n" + next;
  EXPECT_EQ(RunOn(TextLineCutStep(options), "film.srt", close, options).output, close);
  const std::string webVtt =
      "WEBVTT\n\n00:01.000 --> 00:02.000\n" + said + "\n00:03.000 --> 00:04.000\n\xC4\xE0.\n";
  EXPECT_EQ(RunOn(TextLineCutStep(options), "film.vtt", webVtt, options).output, webVtt);
  const std::string apart = "1\n00:00:01,000 --> 00:00:02,000\n" + said + "\n\n" + next;
  EXPECT_EQ(RunOn(TextLineCutStep(options), "film.srt", apart, options).output,
            "1\n00:00:01,000 --> 00:00:02,000\n\xCE\xED \xF1\xEA\xE0\xE7\xE0\xEB\n42\n\n" + next);
}

TEST(SubtitleFilesTest, AFileNotOfItsFormatIsRefusedNamingTheLine) {
  TempFolder folder;
  const std::string broken = "1\n00:00:01,000 --> 00:00:02,000\nok\n\n2\nno time here\n";
  WriteFile(folder / "film.srt", broken);
  RecordingHost host;
  const OperationCall call{folder / "film.srt", folder / "film.out", false};
  try {
    RunOperation(TextToOneLineStep(), call, Win1251Options(), host);
    ADD_FAILURE() << "no error";
  } catch (const FileError& error) {
    EXPECT_NE(std::string(error.what()).find("line 6"), std::string::npos) << error.what();
  }
  EXPECT_EQ(NamesIn(folder.path()), std::vector<std::string>{"film.srt"});
  EXPECT_EQ(ReadFile(folder / "film.srt"), broken);
}

TEST(SubtitleFilesTest, FormatChosenForARunOverridesTheExtension) {
  ProcessingOptions options = Win1251Options();
  options.Format = SubtitleFormat::kSubRip;
  const RunResult run = RunOn(TextToOneLineStep(), "film.txt", kSubRip, options);
  EXPECT_NE(run.output.find("00:00:01,000 --> 00:00:04,000\n\xCF"), std::string::npos);
  std::string crLf;  // the plain rules end lines at CR
  for (const char c : kSubRip)
    crLf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  options.Format = SubtitleFormat::kPlainText;  // and join the time line in
  const RunResult plain = RunOn(TextToOneLineStep(), "film.srt", crLf, options);
  EXPECT_NE(plain.output.find("00:00:01,000 --> 00:00:04,000 \xCF"), std::string::npos);
}

// The length test over times: each check in the entry style of the test, errors counted.
TEST(SubtitleFilesTest, LengthTestChecksTheTimes) {
  const std::string srt =
      "1\n00:00:01,000 --> 00:00:02,000\n"
      "\xCE\xF7\xE5\xED\xFC \xE4\xEB\xE8\xED\xED\xE0\xFF \xF4\xF0\xE0\xE7\xE0 "
      "\xE7\xE0 \xEE\xE4\xED\xF3 \xF1\xE5\xEA\xF3\xED\xE4\xF3.\n\n"  // 36 symbols in 1 s
      "2\n00:00:02,040 --> 00:00:02,500\n\xC4\xE0.\n\n"              // 40 ms gap, 460 ms
      "4\n00:00:02,400 --> 00:00:12,400\n\xCD\xE5\xF2.\n\n"          // overlap, 10 s, number
      "5\n00:00:01,000 --> 00:00:00,500\n\xCD\xF3?\n";               // backwards twice
  const RunResult run = RunOn(TextLineTestStep(), "film.srt", srt, Win1251Options());
  EXPECT_EQ(run.log,
            "1 00:00:01,000 = >>> Reading Speed is 36.0 symbols/s > 17 <<< Error >>>\r\n"
            "2 00:00:02,040 = >>> Duration is 460 ms < 833 <<< Error >>>\r\n"
            "2 00:00:02,040 = Gap After the Previous Subtitle is 40 ms < 83\r\n"
            "4 00:00:02,400 = >>> Duration is 10000 ms > 7000 <<< Error >>>\r\n"
            "4 00:00:02,400 = >>> Overlaps the Previous Subtitle by 100 ms <<< Error >>>\r\n"
            "4 00:00:02,400 = Subtitle Number 4 Follows 2\r\n"
            "5 00:00:01,000 = >>> Ends 500 ms Before It Starts <<< Error >>>\r\n"
            "5 00:00:01,000 = >>> Time Runs Backwards: Starts 1400 ms Before the Previous "
            "Subtitle <<< Error >>>\r\n" +
                std::string(52, '=') + "\r\n>>> 6 Wrong Subtitles\r\n");

  ProcessingOptions off = Win1251Options();
  off.MaxCharsPerSecond = off.MinDurationMs = off.MaxDurationMs = off.MinGapMs = 0;
  off.CheckCueOrder = false;
  EXPECT_EQ(RunOn(TextLineTestStep(), "film.srt", srt, off).log, "<none>");
}

// ASS events overlap by design; a file without a cue gives the commands no line at all.
TEST(SubtitleFilesTest, OverlappingEventsAndFilesWithoutCuesLogNothing) {
  const std::string ass =
      "[Events]\r\n"
      "Dialogue: 0,0:00:01.00,0:00:05.00,Default,,0,0,0,,\xC4\xE0.\r\n"
      "Dialogue: 0,0:00:02.00,0:00:04.00,Sign,,0,0,0,,{\\an8}\xCC\xE0\xE3\xE0\xE7\xE8\xED\r\n"
      "Dialogue: 0,0:00:00.50,0:00:03.00,Default,,0,0,0,,\xCD\xE5\xF2.\r\n";
  EXPECT_EQ(RunOn(TextLineTestStep(), "film.ass", ass, Win1251Options()).log, "<none>");
  for (const auto& [name, text] : {std::pair<const char*, std::string>{"film.srt", ""},
                                   {"film.vtt", "WEBVTT\n\nNOTE \xEF\xF3\xF1\xF2\xEE\n"},
                                   {"film.ass", "[Script Info]\r\nTitle: x\r\n"}}) {
    ProcessingOptions options = Win1251Options();
    options.WriteLogOnSetLength = true;
    EXPECT_EQ(RunOn(TextLineTestStep(), name, text, options).log, "<none>") << name;
    const RunResult cut = RunOn(TextLineCutStep(options), name, text, options);
    EXPECT_EQ(cut.log, "<none>") << name;
    EXPECT_EQ(cut.output, text) << name;
  }
}

TEST(SubtitleFilesTest, LengthTestOfACueKeepsItsLengthRules) {
  ProcessingOptions options = Win1251Options();
  options.sedSubLineLength = 20;
  options.MaxCharsPerSecond = 0;
  const RunResult run = RunOn(TextLineTestStep(), "film.ass", kAss, options);
  // The override block counts for nothing: 16 symbols, not 31; \N parts the lines.
  EXPECT_EQ(run.log.find("1 0:00:01.00 = >>> 1 line"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("1 0:00:01.00 = >>> 2 lines <<< Error >>>"), std::string::npos) << run.log;
}

// All in One on a subtitle file: the same on one thread and on two, times kept.
TEST(SubtitleFilesTest, OnePassOfAllStepsKeepsTheCues) {
  ProcessingOptions options = Win1251Options();
  options.sedSubLineLength = 30;
  const std::vector<OperationStep> steps = {TextDelimitersFixStep(FixMode::kFixAround),
                                            SubtitlesCorrectionStep(), TextToOneLineStep(),
                                            TextLineCutStep(options)};
  std::vector<std::string> outputs;
  for (const RunThreads threads : {RunThreads::kOne, RunThreads::kTwo}) {
    TempFolder folder;
    WriteFile(folder / "film.srt", kSubRip);
    RecordingHost host;
    const OperationCall call{folder / "film.srt", folder / "film.out", false};
    EXPECT_EQ(RunOperationChain(steps, call, options, host, threads), OperationOutcome::kCompleted);
    outputs.push_back(ReadFile(call.outputPath));
    EXPECT_NE(ReadFile(folder / "film.fix").find("2 00:00:05,000 = "), std::string::npos);
  }
  EXPECT_EQ(outputs[0], outputs[1]);
  EXPECT_EQ(Read(SubtitleFormat::kSubRip, outputs[0]).skeleton,
            Read(SubtitleFormat::kSubRip, kSubRip).skeleton);
}

}  // namespace
}  // namespace kestro
