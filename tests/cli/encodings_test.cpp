// Subtitle commands on files in other encodings than Windows-1251: a file and its
// Windows-1251 twin give the same results, byte for byte after conversion, and characters
// that Windows-1251 lacks come through every command.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "cli/exit_status.hpp"
#include "encoding/iconv_reference.hpp"
#include "encoding/utf8.hpp"
#include "support/cp1251.hpp"
#include "support/run_cli.hpp"
#include "support/temp_folder.hpp"

namespace kestro::cli {
namespace {

using namespace test_support;  // the test support

// Subtitles with what the commands work on: long lines, spaces around delimiters, double
// spaces, dashes, quotes, ё, letter case, tags, numbers.
constexpr std::string_view kRichText =
    "1\r\n"
    "Сегодня  мы поедем в Санкт-Петербург ,правда ?\r\n"
    "- Конечно,если успеем на «Сапсан» — он уходит в 7:45.\r\n"
    "\r\n"
    "2\r\n"
    "<i>Ещё   одна строка ,которую нужно разрезать на части</i>\r\n"
    "ЖДИ МЕНЯ ЗДЕСЬ.а потом -- в гостиницу № 5!\r\n"
    "\r\n"
    "3\r\n"
    "Ну что ж...Посмотрим ,что скажет Фёдор Иванович.\r\n";

// The same kind of text within what every Cyrillic page holds: letters, ё and ASCII.
constexpr std::string_view kPlainText =
    "1\r\n"
    "Сегодня  мы поедем в Санкт-Петербург ,правда ?\r\n"
    "- Конечно,если успеем на поезд - он уходит в 7:45.\r\n"
    "\r\n"
    "2\r\n"
    "<i>Ещё   одна строка ,которую нужно разрезать на части</i>\r\n"
    "ЖДИ МЕНЯ ЗДЕСЬ.а потом -- в гостиницу!\r\n";

// `name` and `iconvName` are separate because both byte orders of UTF-16 go by the one name utf16,
// and the mark tells the command which it has.
struct EncodingCase {
  const char* name;       // for --encoding
  const char* iconvName;  // for the twin's files
  std::string_view mark;  // the byte order mark the files start with
  std::string_view text;  // what the files hold
};

// The one-byte pages take kPlainText because kRichText holds characters such as « that KOI8-R
// lacks, and converting the twin would fail on them. UTF-8 comes with and without a mark, as both
// forms have to be detected.
const EncodingCase kEncodings[] = {
    {"utf8", "UTF-8", "", kRichText},
    {"utf8", "UTF-8", "\xEF\xBB\xBF", kRichText},
    {"utf16", "UTF-16LE", "\xFF\xFE", kRichText},
    {"utf16", "UTF-16BE", "\xFE\xFF", kRichText},
    {"koi8-r", "KOI8-R", "", kPlainText},
    {"cp866", "CP866", "", kPlainText},
    {"iso-8859-5", "ISO-8859-5", "", kPlainText},
    {"mac", "MACCYRILLIC", "", kPlainText},
};

// A setting is written KEY=VALUE; RunIn puts --set before each.
struct CommandCase {
  const char* command;
  std::vector<std::string> settings;
};

// The lengths 30 and 24 are below the 46 characters of the first text line, so there is something
// to cut. set-length stands twice, for its log and for the equal cut.
const CommandCase kCommands[] = {
    {"fix-delimiters", {"UseExclude=0"}},
    {"correct", {"CaseCorrection=1", "ChangeYo=1"}},
    {"to-one-line", {"FirstNumber=1", "SubtitleFullLength=40"}},
    {"set-length", {"SubLineLength=30", "WriteLogOnSetLength=1"}},
    {"set-length", {"SubLineLength=24", "LineCutEqual=1", "SubLineCount=3"}},
    {"test-length", {"SubLineLength=30", "CheckLineLengthDisbalance=1"}},
    {"all-in-one", {"SubLineLength=30"}},
};

// Every file a run leaves in `folder`, by name.
std::vector<std::pair<std::string, std::string>> FilesIn(const TempFolder& folder) {
  std::vector<std::pair<std::string, std::string>> files;
  // Tests compare these lists whole, element by element, so they rely on NamesIn giving the same
  // order for two folders with the same names.
  for (const std::string& name : NamesIn(folder.path()))
    files.emplace_back(name, ReadFile(folder / name));
  return files;
}

// Writes the input as film.txt, runs the command on it and returns every file found afterwards,
// the input and any log included. A null `encoding` leaves --encoding out, so the command has to
// detect it.
std::vector<std::pair<std::string, std::string>> RunIn(const TempFolder& folder,
                                                       const CommandCase& command,
                                                       const std::string& fileBytes,
                                                       const char* encoding) {
  WriteFile(folder / "film.txt", fileBytes);
  std::vector<std::string> args;
  for (const std::string& setting : command.settings) {
    args.push_back("--set");
    args.push_back(setting);
  }
  if (encoding != nullptr) {
    args.push_back("--encoding");
    args.push_back(encoding);
  }
  args.push_back(command.command);
  args.push_back(folder / "film.txt");
  const CliResult result = RunCli(args);
  // Other statuses are let through, since the callers judge a run by its files.
  EXPECT_NE(result.status, kExitFileError) << result.err;
  return FilesIn(folder);
}

// The Windows-1251 run sets the standard: its files, once converted, must equal those of a run on
// the converted input, both with the encoding detected and with it named.
TEST(EncodingsTest, EachCommandGivesWhatItGivesTheWindows1251Twin) {
  for (const EncodingCase& encoding : kEncodings) {
    // Serves for the input and the expected files alike, so every file a command leaves, logs too,
    // must start with the mark. iconv itself writes none for UTF-16LE and UTF-16BE, so the mark is
    // not doubled.
    const auto inEncoding = [&](std::string_view win1251) {
      const IconvResult converted = Iconv("CP1251", encoding.iconvName, win1251);
      EXPECT_TRUE(converted.ok);
      return std::string(encoding.mark) + converted.bytes;
    };
    const std::string twin = Cp1251(encoding.text);
    for (const CommandCase& command : kCommands) {
      const std::string where = std::string(command.command) + " in " + encoding.iconvName +
                                (encoding.mark.empty() ? "" : " with BOM");
      TempFolder twinFolder;
      auto expected = RunIn(twinFolder, command, twin, "win1251");
      for (auto& [name, bytes] : expected)
        bytes = inEncoding(bytes);
      // Detected, and chosen.
      for (const char* choice : {static_cast<const char*>(nullptr), encoding.name}) {
        // Each run needs a new folder: a film.out left by an earlier one would join the list and
        // make all-in-one refuse.
        TempFolder folder;
        EXPECT_EQ(RunIn(folder, command, inEncoding(twin), choice), expected)
            << where << (choice ? " chosen" : " detected");
      }
    }
  }
}

// The characters of `utf8` that Windows-1251 lacks, in their order.
std::vector<std::string> OutsideWin1251(std::string_view utf8) {
  // Goes through the text one code point at a time, so a stress mark counts apart from its letter:
  // café gives é alone, and 漢字 gives two entries. Each step is the decoded length, which has to be
  // at least 1 for the loop to end.
  std::vector<std::string> found;
  for (std::size_t i = 0; i < utf8.size();) {
    const DecodedSequence sequence = DecodeUtf8Sequence(utf8, i);
    const std::string piece(utf8.substr(i, sequence.length));
    if (!Utf8ToWin1251Exact(piece)) found.push_back(piece);
    i += static_cast<std::size_t>(sequence.length);
  }
  return found;
}

// Words and marks of subtitles, some of them outside Windows-1251: a stress mark, Latin
// accents, emoji, CJK.
const std::vector<std::string_view> kPieces = {
    "Мы",  "приехали", "в",           "Шанха\xCC\x81й",
    "  ",  " ",        ",",           "?",
    "!",   ".",        "—",           "«",
    "»",   "café",     "😀",           "漢字",
    "ё",   "-",        "\r\n",        "\r\n\r\n",
    "<i>", "</i>",     "1",           "Zoë",
    "🎬",   "ПРИВЕТ",   "э\xCC\x81то", "...",
    "...",
};

// Commands may change spaces, letter case and line ends, so the whole text cannot be compared.
// Characters that Windows-1251 lacks must not be changed, lost or moved past each other, and two
// lists in text order show that.
TEST(EncodingsTest, CharactersOutsideWindows1251SurviveEveryCommandInOrder) {
  // The fixed seed repeats the same texts on every run, though another standard library may draw
  // others, since the distribution's algorithm is not prescribed.
  std::mt19937 random(11);
  std::uniform_int_distribution<std::size_t> pick(0, kPieces.size() - 1);
  for (int round = 0; round < 12; ++round) {
    std::string text;
    for (int k = 0; k < 80; ++k)
      text += kPieces[pick(random)];
    for (const CommandCase& command : kCommands) {
      if (std::string_view(command.command) == "test-length") continue;  // writes no output
      TempFolder folder;
      const auto files = RunIn(folder, command, text, nullptr);
      // all-in-one replaces its input, so its result is in film.txt, while the others write
      // film.out.
      const std::string output = std::string_view(command.command) == "all-in-one"
                                     ? ReadFile(folder / "film.txt")
                                     : ReadOrNone(folder / "film.out");
      if (output == "<none>") continue;  // changed nothing
      EXPECT_EQ(OutsideWin1251(output), OutsideWin1251(text))
          << command.command << " round " << round;
    }
  }
}

TEST(EncodingsTest, ForcedUtf8KeepsBytesThatAreNoUtf8AndSaysWhere) {
  TempFolder folder;
  // A Windows-1251 word in a UTF-8 file.
  const std::string text = "Привет,мир \xCF\xF0\xE8\xE2\xE5\xF2\r\n";
  WriteFile(folder / "film.txt", text);
  const CliResult result = RunCli({"--encoding", "utf8", "fix-delimiters", folder / "film.txt"});
  EXPECT_EQ(result.status, kExitCompleted);
  EXPECT_EQ(ReadFile(folder / "film.out"), "Привет, мир \xCF\xF0\xE8\xE2\xE5\xF2\r\n");
  // The offset counts from 0 in the input: six letters of two bytes, a comma, three letters of two
  // bytes and a space make 12 + 1 + 6 + 1 = 20. In the output the same word starts at 21, after
  // the added space.
  EXPECT_NE(result.err.find("6 bytes are no text in UTF-8 and were kept as they are; the first "
                            "at byte 20"),
            std::string::npos)
      << result.err;
}

TEST(EncodingsTest, VerboseTellsTheEncodingAndAnUnknownNameIsAUsageError) {
  TempFolder folder;
  WriteFile(folder / "film.txt", "\xEF\xBB\xBFПривет ,мир\r\n");
  const CliResult told = RunCli({"--verbose", "fix-delimiters", folder / "film.txt"});
  EXPECT_NE(told.err.find("film.txt: read as UTF-8 with BOM"), std::string::npos) << told.err;
  EXPECT_EQ(ReadFile(folder / "film.out"), "\xEF\xBB\xBFПривет, мир\r\n");

  const CliResult quiet = RunCli({"correct", folder / "film.txt"});
  EXPECT_EQ(quiet.err.find("read as"), std::string::npos);

  const CliResult unknown = RunCli({"--encoding", "latin1", "correct", folder / "film.txt"});
  EXPECT_EQ(unknown.status, kExitUsageError);
  EXPECT_NE(unknown.err.find("unknown encoding 'latin1'"), std::string::npos) << unknown.err;
}

// The only line is empty, so joining leaves no line to write and the output is just the three
// bytes of the mark.
TEST(EncodingsTest, AnOutputOfNoLinesKeepsTheByteOrderMark) {
  TempFolder folder;
  WriteFile(folder / "film.txt", "\xEF\xBB\xBF\r\n");
  ASSERT_EQ(RunCli({"to-one-line", folder / "film.txt"}).status, kExitCompleted);
  EXPECT_EQ(ReadFile(folder / "film.out"), "\xEF\xBB\xBF");
}

TEST(EncodingsTest, ForcedWin1251ReadsUtf8AsBytesAsBefore) {
  TempFolder folder;
  const std::string text = "Это очень длинная строка\r\n";
  WriteFile(folder / "film.txt", text);
  ASSERT_EQ(RunCli({"--encoding", "win1251", "--set", "SubLineLength=12", "set-length",
                    folder / "film.txt"})
                .status,
            kExitCompleted);
  // Counted in bytes: "Это очень" is 17 of them.
  EXPECT_EQ(ReadFile(folder / "film.out").find("Это очень длинная"), std::string::npos);
  WriteFile(folder / "auto.txt", text);
  ASSERT_EQ(RunCli({"--set", "SubLineLength=12", "set-length", folder / "auto.txt"}).status,
            kExitCompleted);
  // Counted in characters, Это очень is 9 and fits in 12. Adding длинная would make 17, and
  // длинная строка is 14, so each of these words gets its own line.
  EXPECT_EQ(ReadFile(folder / "auto.out"), "Это очень\r\nдлинная\r\nстрока\r\n");
}

}  // namespace
}  // namespace kestro::cli
