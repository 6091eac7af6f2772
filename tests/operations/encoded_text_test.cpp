// Inputs and outputs in other encodings than Windows-1251, decoded and encoded on threads of
// their own or on the running one: the same files either way.
#include "operations/encoded_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// An empty block marks the end of the source, so the loop stops at the first one.
std::string TakeAll(ThreadedSource& source) {
  std::string taken;
  for (std::string_view block = source.Take(); !block.empty(); block = source.Take())
    taken += block;
  return taken;
}

TEST(ThreadedSourceTest, BytesComeInOrderAndAnErrorComesThrough) {
  std::string expected;
  // Growing numbers with runs of 0 to 699 letters make the stretches differ, so a lost, repeated
  // or swapped block changes the text.
  for (int i = 0; expected.size() < (std::size_t{3} << 20); ++i)
    expected += std::to_string(i) + std::string(static_cast<std::size_t>(i % 700), 'x');
  ThreadedSource whole([&](ByteSink& sink) {
    for (std::size_t at = 0; at < expected.size(); at += 1000)
      sink.Write(std::string_view(expected).substr(at, 1000));
  });
  // A plain truth check, because EXPECT_EQ would print megabytes of text on a failure.
  EXPECT_TRUE(TakeAll(whole) == expected);

  ThreadedSource failing([&](ByteSink& sink) {
    sink.Write(expected);
    throw FileError("film.txt", "Input/output error");
  });
  std::string taken;
  // Written out here because TakeAll would lose its string when Take throws; taken keeps what
  // arrived before the error.
  EXPECT_THROW(for (std::string_view block = failing.Take(); !block.empty(); block = failing.Take())
                   taken += block,
               FileError);
  EXPECT_TRUE(expected.starts_with(taken));  // what came before the error, in order
}

TEST(ThreadedSourceTest, GivingUpEndsAProducerThatWouldNeverEnd) {
  ThreadedSource endless([](ByteSink& sink) {
    const std::string piece(4096, 'a');
    for (;;)
      sink.Write(piece);
  });
  // Taking one block proves that the producer is running when the source is destroyed. If giving
  // up failed, the test would hang here, not report a failure.
  EXPECT_FALSE(endless.Take().empty());
}  // the destructor returns

// What one run left on disk. The defaulted comparison covers both texts, so a difference in the
// log alone also counts.
struct Files {
  std::string output;
  std::string log;
  bool operator==(const Files&) const = default;
};

// Subtitles in UTF-8 with characters Windows-1251 lacks, over several blocks.
std::string LargeUtf8Input() {
  // Gives the steps something to do: a space before a comma, a double space and a line longer than
  // the limit of 30 set in RunWith.
  const std::string subtitle =
      "12\r\n"
      "Ударе\xCC\x81ние ,и «кавычки» — всё тут 😀 !\r\n"
      "Очень  длинная строка, которую придётся разрезать на несколько частей ,café.\r\n\r\n";
  std::string text = "\xEF\xBB\xBF";
  while (text.size() < (std::size_t{3} << 20))
    text += subtitle;
  return text;
}

// Each run gets a new folder, host and options, so nothing carries over between the two thread
// settings being compared.
Files RunWith(const OperationStep& step, const std::string& input, RunThreads threads) {
  TempFolder folder;
  WriteFile(folder / "film.txt", input);
  RecordingHost host;
  ProcessingOptions options;
  options.sedSubLineLength = 30;
  options.CaseCorrection = true;
  RunOperation(step, {folder / "film.txt", folder / "film.out", false}, options, host, threads);
  return {ReadOrNone(folder / "film.out"),
          ReadOrNone(folder / ("film." + std::string(step.traits.logExtension)))};
}

TEST(EncodedRunTest, DecodingAndEncodingOnThreadsOfTheirOwnChangeNothing) {
  ProcessingOptions cut;
  // The cut step takes its options when it is made, so the limit is set here too, with the same
  // value as in RunWith.
  cut.sedSubLineLength = 30;
  const OperationStep steps[] = {TextDelimitersFixStep(FixMode::kFixAround),
                                 SubtitlesCorrectionStep(), TextToOneLineStep(),
                                 TextLineCutStep(cut), TextLineTestStep()};
  const std::string input = LargeUtf8Input();
  for (const OperationStep& step : steps) {
    // The run on one thread is the reference for the threaded one.
    const Files plain = RunWith(step, input, RunThreads::kOne);
    EXPECT_EQ(RunWith(step, input, RunThreads::kTwo), plain) << step.traits.logExtension;
    // Two runs that wrote nothing would also be equal, so at least one of the two files has to
    // exist.
    EXPECT_NE(plain.output + plain.log, "<none><none>") << step.traits.logExtension;
  }
}

}  // namespace
}  // namespace kestro
