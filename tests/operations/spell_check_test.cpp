#include "operations/spell_check.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "encoding/utf8.hpp"
#include "operations/subtitles_correction.hpp"
#include "platform/file_system.hpp"
#include "support/cp1251.hpp"
#include "support/recording_host.hpp"
#include "support/temp_folder.hpp"
#include "text/strings.hpp"

namespace kestro {
namespace {

using namespace test_support;

// The whole event has to match, prefix included: "status: >> 4 Unknown Words" is found, ">> 4
// Unknown Words" alone is not.
bool Recorded(const RecordingHost& host, std::string_view event) {
  return std::find(host.events.begin(), host.events.end(), event) != host.events.end();
}

// A dictionary of the words it is given (UTF-8), counting the questions it is asked.
class ListSpeller final : public Speller {
 public:
  explicit ListSpeller(std::initializer_list<std::string_view> words) {
    for (const std::string_view word : words)
      words_.insert(Cp1251(word));
  }
  // Compares bytes, so case counts: "Привет" is known only because the fixture lists it beside
  // "привет". The question is counted before the lookup, whatever the answer.
  bool Knows(std::string_view word) override {
    ++asked;
    return words_.contains(std::string(word));
  }
  int asked = 0;

 private:
  std::set<std::string> words_;
};

class SpellCheckTest : public ::testing::Test {
 protected:
  // The .spell log of `utf8` written in Windows-1251 to a file named `name`, in UTF-8;
  // "<none>" when there is none.
  std::string Check(std::string_view utf8, std::string_view name = "in.txt") {
    WriteFile(folder / std::string(name), Cp1251(utf8));
    // Reads the member when the run asks for it, so a test may change dictionaries between two
    // calls of Check. A loader that a test sets itself is replaced here.
    options.LoadSpelling = [this] { return dictionaries; };
    outcome = SpellCheck({folder / std::string(name), "", true}, options, host);
    const std::string log = ReadOrNone(LogPathFor(folder / std::string(name), "spell"));
    return log == "<none>" ? log : Win1251TextToUtf8(log);
  }

  // Must be declared before dictionaries, which copies this pointer during initialization; the
  // tests read the count of questions through this one.
  std::shared_ptr<ListSpeller> russian = std::make_shared<ListSpeller>(
      std::initializer_list<std::string_view>{"привет", "Привет", "как", "дела", "пошли", "домой",
                                              "мы", "Мы", "иду", "дом", "хороший"});
  SpellingDictionaries dictionaries{russian, nullptr, {}};
  TempFolder folder;
  ProcessingOptions options = ProcessingOptions::WithoutSettingsFile();
  RecordingHost host;
  OperationOutcome outcome{};
};

TEST_F(SpellCheckTest, LogsEachUnknownWordWithSuggestionsAndWritesNoOutput) {
  EXPECT_EQ(Check("1\r\nПревет, как дила?\r\n\r\n2\r\nМы пошли дмой, <i>хорошый</i> Вася.\r\n"),
            "2 = Unknown word: Превет (Привет)\r\n"
            "2 = Unknown word: дила (дела)\r\n"
            "5 = Unknown word: дмой (домой)\r\n"
            "5 = Unknown word: хорошый (хороший)\r\n"
            "====================================================\r\n"
            ">> 4 Unknown Words\r\n");
  EXPECT_FALSE(FileExists(folder / "in.out"));
  EXPECT_TRUE(Recorded(host, "status: >> 4 Unknown Words"));
  EXPECT_EQ(outcome, OperationOutcome::kCompleted);
}

TEST_F(SpellCheckTest, AsksOnceAWordAndTakesTheUsersWords) {
  // User words are held in folded case, so one entry covers both "щас" and "ЩАС". They never reach
  // the speller: of four different words it is asked about two.
  dictionaries.userWords = {FoldCase(Cp1251("Хогвартс")), FoldCase(Cp1251("щас"))};
  EXPECT_EQ(Check("привет щас\r\nпривет ЩАС хогвартс\r\nпривет дела\r\n"), "<none>");
  EXPECT_EQ(russian->asked, 2);  // привет and дела: once each
  EXPECT_EQ(host.Messages(), (Events{"No Unknown Words!"}));
}

TEST_F(SpellCheckTest, ChecksLatinWordsOnlyWithAnEnglishDictionary) {
  const std::string_view text = "привет, hello и helo\r\n";
  EXPECT_EQ(Check(text), "<none>");
  dictionaries.english =
      std::make_shared<ListSpeller>(std::initializer_list<std::string_view>{"hello"});
  EXPECT_EQ(Check(text),
            "1 = Unknown word: helo (hello)\r\n"
            "====================================================\r\n"
            ">> 1 Unknown Words\r\n");
}

TEST_F(SpellCheckTest, NamesTheCueOfASubtitleFile) {
  // With the .srt name entries carry cue number and start instead of a line number. "дмой" stands
  // on the second line of its cue and is still logged under that cue's start.
  const std::string log = Check(
      "1\r\n00:00:01,000 --> 00:00:02,500\r\nПривет, как дила?\r\n\r\n"
      "2\r\n00:00:03,000 --> 00:00:04,000\r\nМы пошли\r\nдмой.\r\n",
      "film.srt");
  // Each entry names the cue and its start; the time lines themselves are no text.
  EXPECT_EQ(log,
            "1 00:00:01,000 = Unknown word: дила (дела)\r\n"
            "2 00:00:03,000 = Unknown word: дмой (домой)\r\n"
            "====================================================\r\n"
            ">> 2 Unknown Words\r\n");
}

TEST_F(SpellCheckTest, AMissingDictionaryStopsTheRunWithItsReason) {
  options.LoadSpelling = []() -> SpellingDictionaries {
    throw std::runtime_error("no ru_RU dictionary");
  };
  WriteFile(folder / "in.txt", "test\r\n");
  // Called directly, since Check would replace the throwing loader.
  EXPECT_THROW(SpellCheck({folder / "in.txt", "", false}, options, host), std::runtime_error);
  EXPECT_FALSE(FileExists(folder / "in.spell"));
}

// Text correction with RestoreYo, over a small table of its own.
class YoCorrectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    options.RestoreYo = true;
    // Without the explicit return type the lambda would return a copy instead of a reference to
    // the fixture's table.
    options.LoadYoDictionary = [this]() -> const YoDictionary& { return table; };
  }
  std::string Correct(std::string_view utf8) {
    const TempFolder folder;
    WriteFile(folder / "in.txt", Cp1251(utf8));
    SubtitlesCorrection({folder / "in.txt", folder / "in.out", true}, options, host);
    log = Win1251TextToUtf8(ReadOrNone(folder / "in.corr"));
    return Win1251TextToUtf8(ReadOrNone(folder / "in.out"));
  }

  YoDictionary table = YoDictionary::FromTable("ещё\t++\nвсё\t??\nпридёт\t++\n");
  ProcessingOptions options = ProcessingOptions::WithoutSettingsFile();
  RecordingHost host;
  std::string log;
};

TEST_F(YoCorrectionTest, RestoresAfterTheOtherStepsAndLogsEachWord) {
  EXPECT_EQ(Correct("1\r\nЕще  раз, и все придет.\r\n\r\n2\r\nЕЩЕ.\r\n"),
            "1\r\nЕщё раз, и все придёт.\r\n\r\n2\r\nЕЩЁ.\r\n");
  EXPECT_EQ(log,
            "2 = Remove Double Spaces!\r\n"
            "2 = Restore 'yo' letter: Еще -> Ещё\r\n"
            "2 = Maybe 'yo' letter: все -> всё ?\r\n"
            "2 = Restore 'yo' letter: придет -> придёт\r\n"
            "5 = Restore 'yo' letter: ЕЩЕ -> ЕЩЁ\r\n");
  EXPECT_TRUE(Recorded(host, "status: >> 'yo' letter restored in 3 words, suggested in 1"));
}

TEST_F(YoCorrectionTest, ChangeYoOutweighsItAndOffChangesNothing) {
  // RestoreYo is still on from SetUp and the table holds "ещё", yet the ё is replaced and not
  // restored.
  options.ChangeYo = true;
  EXPECT_EQ(Correct("Ещё раз\r\n"), "Еще раз\r\n");
  options.ChangeYo = false;
  options.RestoreYo = false;
  options.LoadYoDictionary = NoYoDictionary;  // never asked for
  EXPECT_EQ(Correct("Еще раз\r\n"), "<none>");
}

}  // namespace
}  // namespace kestro
