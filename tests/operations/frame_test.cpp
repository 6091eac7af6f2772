/*
 * Runs small operations on real files in a temporary folder and checks what a run leaves behind:
 * the output, the log beside the input, the outcome and the events the host recorded. Most tests
 * send CopyStage through RunOperation with the traits from CopyTraits, changing one trait, path or
 * option at a time. A run passes the guards, then the extension gate, then the line loop, then the
 * end rules for output and log, and the tests follow roughly that order. Each test gets a new
 * fixture, so files and events do not carry over between tests.
 */
#include "operations/frame.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/file_error.hpp"
#include "support/recording_host.hpp"
#include "support/temp_folder.hpp"
#include "support/unprivileged.hpp"

namespace kestro {
namespace {

using namespace test_support;  // the test support

// A plain operation on the frame: copies every line and logs the numbers of the lines that
// hold "!" (as "N = bang").
OperationTraits CopyTraits() {
  OperationTraits traits;
  traits.logExtension = "fix";
  traits.nothingLoggedMessage = "Null Fix-length-file";
  return traits;
}

class CopyStage final : public LineStage {
 public:
  using LineStage::LineStage;
  void Line(std::string_view line) override {
    // Counted before the check, so the first line is 1 and a "!" in the second line logs "2 =
    // bang".
    ++number_;
    if (line.find('!') != std::string_view::npos) {
      context_.log().Add(std::to_string(number_) + " = bang");
    }
    // The line comes without its end and WriteLine adds CR LF, so "three\r" in the input becomes
    // "three\r\n" in the output.
    context_.WriteLine(line);
  }

 private:
  // Belongs to one stage object; the factory in CopyStep makes a new one when it is called, so
  // numbering starts again at 1.
  int number_ = 0;
};

OperationStep CopyStep(const OperationTraits& traits) {
  return {traits, [](OperationContext& context) -> std::unique_ptr<LineStage> {
            return std::make_unique<CopyStage>(context);
          }};
}

class FrameTest : public ::testing::Test {
 protected:
  // Uses the fixture's options and host, so a test sets options before the call and reads events
  // after it. Events of several runs in one test add up.
  OperationOutcome Run(const OperationTraits& traits, bool interactive = true) {
    return RunOperation(CopyStep(traits), {input, output, interactive}, options, host);
  }

  // Must stay above input and output: members are initialised in declaration order, and both paths
  // are built from it.
  TempFolder folder;
  std::string input = folder / "film.txt";
  std::string output = folder / "film.out";
  ProcessingOptions options;
  RecordingHost host;
};

TEST_F(FrameTest, CopiesLinesWithCrLfAndSavesTheLog) {
  WriteFile(input, "one\r\ntwo!\nthree\rfour!");
  EXPECT_EQ(Run(CopyTraits()), OperationOutcome::kCompleted);
  EXPECT_EQ(ReadFile(output), "one\r\ntwo!\nthree\r\nfour!\r\n");
  EXPECT_EQ(ReadFile(folder / "film.fix"), "2 = bang\r\n3 = bang\r\n");
  // The log is saved while busy is still on. With entries in the log, no "nothing logged" message
  // appears.
  EXPECT_EQ(host.events, (Events{"extension: txt", "busy: on", "select: *.fix", "busy: off"}));
  EXPECT_EQ(host.yields, 1);  // once for each block read
}

TEST_F(FrameTest, EmptyInputIsOneEmptyLineAndNothingLoggedIsShown) {
  WriteFile(input, "");
  EXPECT_EQ(Run(CopyTraits()), OperationOutcome::kCompleted);
  EXPECT_EQ(ReadFile(output), "\r\n");
  EXPECT_FALSE(Exists(folder / "film.fix"));
  EXPECT_EQ(host.Messages(), (Events{"Null Fix-length-file"}));
}

TEST_F(FrameTest, InputEndsAtTheFirstEndOfFileByte) {
  // The literal is split after \x1A because a hex escape takes every hex digit that follows, and
  // "c" is one.
  WriteFile(input,
            "a!\r\nb\x1A"
            "c!\r\n");
  Run(CopyTraits());
  EXPECT_EQ(ReadFile(output), "a!\r\nb\r\n");
  EXPECT_EQ(ReadFile(folder / "film.fix"), "1 = bang\r\n");
}

TEST_F(FrameTest, GuardsRunInOrderAndTouchNothing) {
  struct Case {
    const char* name;
    std::string input, output;
    bool emptyDelimiters;
    // The message tells which guard stopped the run; an empty list means a guard that stops
    // silently.
    Events messages;
  } const cases[] = {
      {"empty delimiters win over everything", "", "", true, {"Not Set Delimiters!!!"}},
      {"empty output path", input, "", false, {}},
      {"output exists", input, folder / "old.out", false, {"Output File Exist!!!"}},
      {"equal paths: the output exists first", input, input, false, {"Output File Exist!!!"}},
      {"equal paths of a missing input", folder / "gone.txt", folder / "gone.txt", false, {}},
      {"mask in the input", folder / "*.txt", output, false, {}},
      {"missing input", folder / "missing.txt", output, false, {}},
      {"input is a folder", folder / "sub.txt", output, false, {}},
  };
  // The "!" makes a run that slipped past the guards leave a log, which the check for film.fix
  // would then catch.
  WriteFile(input, "x!\r\n");
  WriteFile(folder / "old.out", "old");
  // A folder with an accepted extension, so that it is refused for being a folder and not for its
  // name.
  MakeFolder(folder / "sub.txt");
  for (const Case& c : cases) {
    for (const bool interactive : {true, false}) {
      RecordingHost quietHost;
      OperationTraits traits = CopyTraits();
      // Set for each case; the "," delimiter lets the other cases get past this first guard to the
      // one they test.
      traits.needsFixDelimiters = true;
      options.edDelimitersFix = c.emptyDelimiters ? "" : ",";
      EXPECT_EQ(
          RunOperation(CopyStep(traits), {c.input, c.output, interactive}, options, quietHost),
          OperationOutcome::kStoppedAtGuard)
          << c.name;
      EXPECT_EQ(quietHost.Messages(), interactive ? c.messages : Events{}) << c.name;
      // Equal counts mean that messages were the sole events: the run stopped before the extension
      // was reported or busy turned on.
      EXPECT_EQ(quietHost.events.size(), quietHost.Messages().size()) << c.name;
    }
    EXPECT_FALSE(Exists(output)) << c.name;
    EXPECT_FALSE(Exists(folder / "film.fix")) << c.name;
    EXPECT_EQ(ReadFile(folder / "old.out"), "old") << c.name;
    EXPECT_EQ(ReadFile(input), "x!\r\n") << c.name;
  }
}

TEST_F(FrameTest, OperationsWithoutOutputCheckOnlyTheInputGuards) {
  OperationTraits traits = CopyTraits();
  // An empty output path would stop a copying operation at its guard; here it is accepted, and the
  // log is still saved.
  traits.writesOutput = false;
  WriteFile(input, "x!\r\n");
  EXPECT_EQ(RunOperation(CopyStep(traits), {input, "", true}, options, host),
            OperationOutcome::kCompleted);
  EXPECT_FALSE(Exists(output));
  EXPECT_EQ(ReadFile(folder / "film.fix"), "1 = bang\r\n");
  EXPECT_EQ(RunOperation(CopyStep(traits), {folder / "*.txt", "", true}, options, host),
            OperationOutcome::kStoppedAtGuard);
}

// Letter case does not matter to the gate, but the message keeps the spelling of the name. "tx"
// shows that a mere beginning of "txt" is not enough.
TEST_F(FrameTest, ExtensionGateRemovesTheOutputItCreated) {
  struct Case {
    const char* name;
    const char* extension;  // as the message shows it
    OperationOutcome outcome;
  } const cases[] = {
      {"film.TXT", "TXT", OperationOutcome::kCompleted},
      {"film.Txt", "Txt", OperationOutcome::kCompleted},
      {"film.tx", "tx", OperationOutcome::kRejectedExtension},
      {"film.sub", "sub", OperationOutcome::kRejectedExtension},
  };
  for (const Case& c : cases) {
    // The cases share the names film.out and film.fix, so each needs its own folder; an output
    // left by one would stop the next at a guard.
    TempFolder own;
    RecordingHost gateHost;
    WriteFile(own / c.name, "x!\r\n");
    EXPECT_EQ(RunOperation(CopyStep(CopyTraits()), {own / c.name, own / "film.out", true}, options,
                           gateHost),
              c.outcome)
        << c.name;
    const bool passed = c.outcome == OperationOutcome::kCompleted;
    EXPECT_EQ(Exists(own / "film.out"), passed) << c.name;
    EXPECT_EQ(Exists(own / "film.fix"), passed) << c.name;
    if (!passed) {
      // A refused extension still goes through the normal end: busy was already on, the empty log
      // gives its message, and busy goes off last.
      EXPECT_EQ(gateHost.events,
                (Events{std::string("extension: ") + c.extension, "busy: on",
                        std::string("message: Not Support File extension: ") + c.extension,
                        "message: Null Fix-length-file", "busy: off"}))
          << c.name;
    }
  }
}

TEST_F(FrameTest, PathWithoutDotNamesTheWholePathAsExtension) {
  const std::string bare = folder / "noext";
  WriteFile(bare, "x\r\n");
  EXPECT_EQ(RunOperation(CopyStep(CopyTraits()), {bare, output, true}, options, host),
            OperationOutcome::kRejectedExtension);
  EXPECT_EQ(host.Messages()[0], "Not Support File extension: " + bare);
  EXPECT_FALSE(Exists(output));
}

// Covers two sources of messages: a refused extension and an empty log. The first run leaves no
// output, so the second can use the same path.
TEST_F(FrameTest, NonInteractiveRunsShowNoMessage) {
  WriteFile(folder / "film.tx", "x\r\n");
  RunOperation(CopyStep(CopyTraits()), {folder / "film.tx", output, false}, options, host);
  WriteFile(input, "x\r\n");
  RunOperation(CopyStep(CopyTraits()), {input, output, false}, options, host);
  EXPECT_TRUE(host.Messages().empty());
}

TEST_F(FrameTest, EndRulesForRemovingOutputAndEarlierLogs) {
  OperationTraits traits = CopyTraits();
  // The three runs build on each other: traits stay set, and the first two remove their output,
  // which leaves the path free for the next.
  traits.removesOutputWhenNothingLogged = true;
  WriteFile(input, "calm\r\n");
  Run(traits);
  EXPECT_FALSE(Exists(output));  // nothing logged: the output goes

  traits.removesEarlierLog = true;
  WriteFile(folder / "film.fix", "earlier");
  Run(traits);
  EXPECT_FALSE(Exists(folder / "film.fix"));

  // "loud!" adds an entry, so the output stays although the log itself is not saved.
  traits.savesLog = false;
  WriteFile(input, "loud!\r\n");
  Run(traits);
  EXPECT_TRUE(Exists(output));
  EXPECT_FALSE(Exists(folder / "film.fix"));
}

TEST_F(FrameTest, ALogOfTheSameNameIsReplaced) {
  WriteFile(input, "a!\r\n");
  // The earlier log has 27 bytes and the new one 10, so writing over it without cutting it short
  // would leave a visible tail.
  WriteFile(folder / "film.fix", "a much longer earlier log\r\n");
  Run(CopyTraits());
  EXPECT_EQ(ReadFile(folder / "film.fix"), "1 = bang\r\n");
}

TEST_F(FrameTest, ErrorInTheLoopLeavesNoOutputAndTurnsBusyOff) {
  WriteFile(input, "a\r\nb\r\n");
  class FailingStage final : public LineStage {
   public:
    using LineStage::LineStage;
    void Line(std::string_view line) override {
      // Writes before it throws, so the run has output under way that must be removed.
      context_.WriteLine(line);
      throw FileError("somewhere", "Input/output error");
    }
  };
  const OperationStep failing{CopyTraits(),
                              [](OperationContext& context) -> std::unique_ptr<LineStage> {
                                return std::make_unique<FailingStage>(context);
                              }};
  // The error reaches the caller unchanged in type, after the output is gone and busy is off.
  EXPECT_THROW(RunOperation(failing, {input, output, true}, options, host), FileError);
  EXPECT_FALSE(Exists(output));
  EXPECT_EQ(host.events.back(), "busy: off");
  EXPECT_EQ(ReadFile(input), "a\r\nb\r\n");
}

#ifndef _WIN32  // Windows has no permission bit that keeps the owner from reading a file
TEST_F(FrameTest, UnreadableInputIsAnErrorWithTheSystemText) {
  // Root reads files whatever their permission bits, so the test needs a user without that right.
  AsUnprivilegedUser([&] {
    TempFolder own;
    WriteFile(own / "film.txt", "a\r\n");
    ::chmod((own / "film.txt").c_str(), 0);
    try {
      RunOperation(CopyStep(CopyTraits()), {own / "film.txt", own / "film.out", true}, options,
                   host);
      // Unlike FAIL, this does not return, so the check for a leftover output still runs.
      ADD_FAILURE() << "no error";
    } catch (const FileError& error) {
      EXPECT_EQ(error.reason(), "Permission denied");
    }
    EXPECT_FALSE(Exists(own / "film.out"));
  });
}
#endif

TEST_F(FrameTest, UnwritableOutputFolderIsAnError) {
  WriteFile(input, "a\r\n");
  try {
    RunOperation(CopyStep(CopyTraits()), {input, folder / "no/such/dir/film.out", true}, options,
                 host);
    FAIL() << "no error";
  } catch (const FileError& error) {
    // Searches what() for the system text, since the message may hold more than the reason.
    EXPECT_NE(std::string(error.what()).find("No such file or directory"), std::string::npos);
  }
  EXPECT_EQ(host.events.back(), "busy: off");
}

TEST_F(FrameTest, LogPathReplacesTheExtension) {
  // The new extension is given without its dot; folder and letter case of the name stay as they
  // are. Only strings are handled, so no file is needed.
  EXPECT_EQ(LogPathFor("/subs/film.txt", "len"), "/subs/film.len");
  EXPECT_EQ(LogPathFor("/subs/FILM.TXT", "full"), "/subs/FILM.full");
}

}  // namespace
}  // namespace kestro
