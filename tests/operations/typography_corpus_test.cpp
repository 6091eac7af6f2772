// How well "join, then cut at 42" breaks real-looking Russian subtitles: the corpus in
// tests/data/typography holds some 400 subtitles broken by hand, in sections of different
// genres, each section opened by a "# ..." heading line and an empty line, which are left
// out here. The runs print their figures as a table and hold RussianTypography to its
// promises; without it only the words are checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "encoding/utf8.hpp"
#include "operations/delimiters_fix.hpp"
#include "operations/frame.hpp"
#include "operations/line_cut.hpp"
#include "operations/text_to_one_line.hpp"
#include "support/cp1251.hpp"
#include "support/recording_host.hpp"
#include "support/temp_folder.hpp"

namespace kestro {
namespace {

using namespace test_support;  // the test support

using Lines = std::vector<std::string>;
using Words = std::vector<std::string_view>;

constexpr std::size_t kWidth = 42;  // the line length of the runs

// ---- Texts, lines and words ----------------------------------------------------------

// The non-empty pieces of `text` between bytes of `separators`.
Words SplitAt(std::string_view text, std::string_view separators) {
  Words pieces;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find_first_of(separators, start), text.size());
    if (end > start) pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

// The words of a text: what stands between spaces and line ends.
Words WordsOf(std::string_view text) {
  return SplitAt(text, " \r\n");
}

Lines NonEmptyLines(std::string_view text) {
  Lines lines;
  for (const std::string_view line : SplitAt(text, "\r\n"))
    lines.emplace_back(line);
  return lines;
}

// The subtitles of a text: its groups of lines between empty lines.
std::vector<Lines> Subtitles(std::string_view text) {
  std::vector<Lines> subtitles(1);
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) {
      subtitles.back().push_back(line);
    } else if (!subtitles.back().empty()) {
      subtitles.emplace_back();
    }
  }
  if (subtitles.back().empty()) subtitles.pop_back();
  return subtitles;
}

// `word` without its style tags <...> and override blocks {...}.
std::string Bare(std::string_view word) {
  std::string bare;
  char closing = 0;
  for (const char c : word) {
    if (closing != 0) {
      if (c == closing) closing = 0;
    } else if (c == '<' || c == '{') {
      closing = c == '<' ? '>' : '}';
    } else {
      bare += c;
    }
  }
  return bare;
}

bool IsLetter(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || byte >= 0xC0 ||
         byte == 0xA8 || byte == 0xB8;  // Ё ё
}

// в и с к а о у я in either case, the words that must not end a line.
bool IsOneLetterWord(std::string_view word) {
  static const std::string kLetters = Cp1251("вВиИсСкКаАоОуУяЯ");
  const std::string bare = Bare(word);
  return bare.size() == 1 && kLetters.find(bare[0]) != std::string::npos;
}

// Whether a break after `word` is a break after punctuation: the word ends with . , ! ? :
// ; or … before any closing quotes or brackets. A lone letter with a dot is an initial or
// an abbreviation ("А. С.", "т. е.", "1998 г."), not the end of a phrase.
bool EndsWithPunctuation(std::string_view word) {
  std::string bare = Bare(word);
  while (!bare.empty() && std::string_view("\xBB\x94\")]").find(bare.back()) != std::string::npos)
    bare.pop_back();
  if (bare.size() == 2 && IsLetter(bare[0]) && bare[1] == '.') return false;
  return !bare.empty() && std::string_view(".,!?:;\x85").find(bare.back()) != std::string::npos;
}

std::string_view LastWord(std::string_view line) {
  const Words words = WordsOf(line);
  return words.empty() ? std::string_view() : words.back();
}

// Whether the break between `first` and `second` comes after punctuation and leaves both
// lines within the width.
bool IsFittingPunctuationBreak(std::string_view first, std::string_view second) {
  return first.size() <= kWidth && second.size() <= kWidth && EndsWithPunctuation(LastWord(first));
}

// Whether `line` (words between single spaces) can be cut in two that way.
bool HasFittingPunctuationBreak(std::string_view line) {
  for (std::size_t space = line.find(' '); space != std::string_view::npos;
       space = line.find(' ', space + 1)) {
    if (IsFittingPunctuationBreak(line.substr(0, space), line.substr(space + 1))) return true;
  }
  return false;
}

// ---- The figures of one run -----------------------------------------------------------

// A joined line longer than the width and the lines the cut made of it.
struct Cut {
  std::string line;
  Lines pieces;
};

// The cuts of the long lines of `joined` found in `cut`, the output of Set Length on it;
// nullopt when a line of the output does not hold exactly the words of a cut, in order.
std::optional<std::vector<Cut>> PairCuts(std::string_view joined, std::string_view cut) {
  const Lines output = NonEmptyLines(cut);
  std::vector<Cut> cuts;
  std::size_t next = 0;
  for (const std::string& line : NonEmptyLines(joined)) {
    const Words words = WordsOf(line);
    Cut pair{line, {}};
    Words taken;
    while (taken.size() < words.size() && next < output.size()) {
      for (const std::string_view word : WordsOf(output[next]))
        taken.push_back(word);
      pair.pieces.push_back(output[next++]);
    }
    if (taken != words) return std::nullopt;
    if (line.size() > kWidth) cuts.push_back(std::move(pair));
  }
  if (next != output.size()) return std::nullopt;
  return cuts;
}

struct Figures {
  int cutLines = 0;
  int breaks = 0;
  int oneLetterEnds = 0;         // breaks after в, и, с, ...
  int punctuationChoices = 0;    // two-line cuts where a break after punctuation fits
  int punctuationTaken = 0;      // ... and the cut took one
  std::vector<double> balances;  // shorter / longer line of each two-line cut
  bool wordsKept = false;
  Lines changedSpans;  // by Fix Delimiters and Text To One Line

  [[nodiscard]] double OneLetterShare() const { return Share(oneLetterEnds, breaks); }
  [[nodiscard]] double PunctuationShare() const {
    return Share(punctuationTaken, punctuationChoices);
  }
  [[nodiscard]] double MedianBalance() const {
    if (balances.empty()) return 0;
    std::vector<double> sorted = balances;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t middle = sorted.size() / 2;
    return sorted.size() % 2 == 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
  }
  static double Share(int part, int whole) { return whole == 0 ? 0 : 100.0 * part / whole; }
};

// The figures of the cut that made `cut` of `joined`, itself made of `input` by joining.
Figures Measure(std::string_view input, std::string_view joined, std::string_view cut) {
  Figures figures;
  const std::optional<std::vector<Cut>> cuts = PairCuts(joined, cut);
  figures.wordsKept = cuts.has_value() && WordsOf(input) == WordsOf(cut);
  if (!cuts) return figures;
  for (const Cut& each : *cuts) {
    ++figures.cutLines;
    for (std::size_t i = 0; i + 1 < each.pieces.size(); ++i) {
      ++figures.breaks;
      if (IsOneLetterWord(LastWord(each.pieces[i]))) ++figures.oneLetterEnds;
    }
    if (each.pieces.size() != 2) continue;
    const std::string_view first = each.pieces[0];
    const std::string_view second = each.pieces[1];
    figures.balances.push_back(static_cast<double>(std::min(first.size(), second.size())) /
                               static_cast<double>(std::max(first.size(), second.size())));
    if (!HasFittingPunctuationBreak(each.line)) continue;
    ++figures.punctuationChoices;
    if (IsFittingPunctuationBreak(first, second)) ++figures.punctuationTaken;
  }
  return figures;
}

// ---- Spans that fixing and joining must leave as they are ------------------------------

enum SpanKind : std::size_t { kGuillemets, kStraightQuotes, kTag, kBlock, kAddress, kLink, kKinds };
// Each kind's spans, in order.
using Spans = std::array<std::vector<std::string>, kKinds>;

// Past the `closing` byte after `from`; npos when there is none.
std::size_t PastNext(std::string_view text, std::size_t from, char closing) {
  const std::size_t at = text.find(closing, from + 1);
  return at == std::string_view::npos ? at : at + 1;
}

bool IsAddressByte(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         std::string_view("._%+-").find(c) != std::string_view::npos;
}

// The spans of a text whose line ends count as spaces, as joining makes them: «...»,
// "...", <...>, {...}, e-mail addresses and links (up to a space, without the punctuation
// after them).
Spans SpansOf(std::string_view text) {
  std::string flat;
  for (const std::string_view line : SplitAt(text, "\r\n"))
    flat.append(line).push_back(' ');
  const std::string_view s = flat;
  Spans spans;
  std::size_t openQuote = std::string_view::npos;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '"') {
      if (openQuote == std::string_view::npos) {
        openQuote = i;
      } else {
        spans[kStraightQuotes].emplace_back(s.substr(openQuote, i + 1 - openQuote));
        openQuote = std::string_view::npos;
      }
      continue;
    }
    SpanKind kind = kKinds;
    std::size_t start = i;
    std::size_t end = std::string_view::npos;
    if (c == '\xAB') {
      kind = kGuillemets;
      end = PastNext(s, i, '\xBB');
    } else if (c == '<' || c == '{') {
      kind = c == '<' ? kTag : kBlock;
      end = PastNext(s, i, c == '<' ? '>' : '}');
    } else if (c == '@' && i > 0 && IsAddressByte(s[i - 1])) {
      kind = kAddress;
      while (start > 0 && IsAddressByte(s[start - 1]))
        --start;
      end = i + 1;
      while (end < s.size() && IsAddressByte(s[end]))
        ++end;
      while (s[end - 1] == '.')
        --end;
    } else if (s.substr(i).starts_with("http://") || s.substr(i).starts_with("https://") ||
               s.substr(i).starts_with("www.")) {
      kind = kLink;
      end = std::min(s.find(' ', i), s.size());
      while (std::string_view(".,!?;:)\xBB\"").find(s[end - 1]) != std::string_view::npos)
        --end;
    }
    if (kind == kKinds || end == std::string_view::npos) continue;
    spans[kind].emplace_back(s.substr(start, end - start));
    // The rest is passed whole: a quote inside a tag pairs with nothing.
    if (kind != kGuillemets) i = end - 1;
  }
  return spans;
}

// The spans of `before` that do not stand, as they were, in their place in `after`, each
// as "was -> is" ("-" for a span that is not there), in UTF-8.
Lines ChangedSpans(std::string_view before, std::string_view after) {
  const Spans was = SpansOf(before);
  const Spans is = SpansOf(after);
  Lines changes;
  for (std::size_t kind = 0; kind < kKinds; ++kind) {
    for (std::size_t i = 0; i < std::max(was[kind].size(), is[kind].size()); ++i) {
      const std::string from = i < was[kind].size() ? was[kind][i] : "-";
      const std::string to = i < is[kind].size() ? is[kind][i] : "-";
      if (from != to) changes.push_back(Win1251TextToUtf8(from + " -> " + to));
    }
  }
  return changes;
}

// ---- The runs --------------------------------------------------------------------------

// The corpus as the operations get it: Windows-1251 with CR LF, without the headings.
std::string LoadCorpus() {
  std::ifstream file(KESTRO_TEST_DATA "/typography/subtitles.txt", std::ios::binary);
  EXPECT_TRUE(file) << "no corpus in " KESTRO_TEST_DATA;
  std::string utf8;
  bool afterHeading = false;
  for (std::string line; std::getline(file, line);) {
    if (line.ends_with('\r')) line.pop_back();
    if (line.starts_with("#") || (afterHeading && line.empty())) {
      afterHeading = line.starts_with("#");
      continue;
    }
    afterHeading = false;
    utf8 += line + "\r\n";
  }
  return Cp1251(utf8);
}

// The output of `steps` run over `input` as one pass; `input` itself when nothing changed.
std::string RunSteps(const std::vector<OperationStep>& steps, const std::string& input,
                     const ProcessingOptions& options) {
  TempFolder folder;
  WriteFile(folder / "corpus.txt", input);
  RecordingHost host;
  const OperationOutcome outcome = RunOperationChain(
      steps, {folder / "corpus.txt", folder / "corpus.out", false}, options, host);
  if (outcome == OperationOutcome::kNothingToChange) return input;
  EXPECT_EQ(outcome, OperationOutcome::kCompleted);
  return ReadOrNone(folder / "corpus.out");
}

ProcessingOptions RunOptions(bool equalCut, bool typography) {
  ProcessingOptions options = ProcessingOptions::WithoutSettingsFile();
  options.sedSubLineLength = static_cast<int>(kWidth);
  options.sedSubLineCount = 2;
  options.cbLineCutEqual = equalCut;
  options.RussianTypography = typography;
  return options;
}

struct CorpusRun {
  bool equalCut = false;
  bool typography = false;
  Figures figures;
};

std::string Row(const CorpusRun& run) {
  const Figures& f = run.figures;
  std::ostringstream row;
  row << std::fixed << std::setprecision(1) << (run.equalCut ? "equal " : "normal")
      << " cut, typography " << (run.typography ? "on " : "off") << " | cut lines " << f.cutLines
      << " | one-letter ends " << f.OneLetterShare() << " % (" << f.oneLetterEnds << "/" << f.breaks
      << ") | after punctuation " << f.PunctuationShare() << " % (" << f.punctuationTaken << "/"
      << f.punctuationChoices << ") | median balance " << std::setprecision(2) << f.MedianBalance()
      << " | words kept " << (f.wordsKept ? "yes" : "NO") << " | changed spans "
      << f.changedSpans.size();
  return row.str();
}

// The four runs, made once and printed as a table.
const std::vector<CorpusRun>& Runs() {
  static const std::vector<CorpusRun> runs = [] {
    const std::string corpus = LoadCorpus();
    std::vector<CorpusRun> made;
    for (const bool typography : {false, true}) {
      ProcessingOptions fixOptions = RunOptions(false, typography);
      fixOptions.cbLineAddSpaceAfterDelimiters = true;
      const std::string fixed = RunSteps(
          {TextDelimitersFixStep(FixMode::kFixAround), TextToOneLineStep()}, corpus, fixOptions);
      for (const bool equalCut : {false, true}) {
        const ProcessingOptions options = RunOptions(equalCut, typography);
        const std::string joined = RunSteps({TextToOneLineStep()}, corpus, options);
        const std::string cut =
            RunSteps({TextToOneLineStep(), TextLineCutStep(options)}, corpus, options);
        CorpusRun run{equalCut, typography, Measure(corpus, joined, cut)};
        run.figures.changedSpans = ChangedSpans(corpus, fixed);
        made.push_back(std::move(run));
      }
    }
    for (const CorpusRun& run : made)
      std::cout << Row(run) << "\n";
    return made;
  }();
  return runs;
}

const CorpusRun& RunOf(bool equalCut, bool typography) {
  for (const CorpusRun& run : Runs()) {
    if (run.equalCut == equalCut && run.typography == typography) return run;
  }
  throw std::logic_error("no such run");
}

// ---- The metric itself, on subtitles whose figures are known ---------------------------

TEST(TypographyMetricsTest, CountsOneLetterWordsLeftAtLineEnds) {
  const std::string joined = Cp1251(
      "Мы поедем к морю летом, если папа возьмёт отпуск.\r\n\r\n"
      "Она ждала его у окна <i>и</i> смотрела на дорогу до утра.\r\n\r\n"
      "- Коротко.\r\n");
  const std::string cut = Cp1251(
      "Мы поедем к морю летом, если папа\r\nвозьмёт отпуск.\r\n\r\n"
      "Она ждала его у окна <i>и</i>\r\nсмотрела на дорогу до утра.\r\n\r\n"
      "- Коротко.\r\n");
  const Figures figures = Measure(joined, joined, cut);
  EXPECT_TRUE(figures.wordsKept);
  EXPECT_EQ(figures.cutLines, 2);
  EXPECT_EQ(figures.breaks, 2);
  EXPECT_EQ(figures.oneLetterEnds, 1);  // a tagged letter is still a letter
  EXPECT_DOUBLE_EQ(figures.OneLetterShare(), 50.0);

  EXPECT_TRUE(IsOneLetterWord(Cp1251("Я")));
  EXPECT_TRUE(IsOneLetterWord(Cp1251("<i>в")));
  EXPECT_FALSE(IsOneLetterWord(Cp1251("я,")));  // the comma closes the phrase
  EXPECT_FALSE(IsOneLetterWord(Cp1251("ж")));
  EXPECT_FALSE(IsOneLetterWord("-"));
}

TEST(TypographyMetricsTest, CountsBreaksAfterPunctuationOnlyWhereOneFits) {
  const std::string joined = Cp1251(
      // After "дня," both lines fit, and the cut broke there.
      "Ладно. У тебя есть два дня, потом дело уходит к другим.\r\n"
      // It fits ("понять," with 33 before it) but the cut broke elsewhere.
      "Пока что. Мы просто хотим понять, где он был в ночь на субботу.\r\n"
      // "Нет." would leave 50 after it: no break after punctuation fits.
      "Нет. Я не пойду туда сегодня вечером без тебя ни за что\r\n"
      // "А." and "С." are initials; "г." too: no break after punctuation here.
      "Книгу А. С. Пушкина издали в 1836 г. тиражом в тысячу штук\r\n");
  const std::string cut = Cp1251(
      "Ладно. У тебя есть два дня,\r\nпотом дело уходит к другим.\r\n"
      "Пока что. Мы просто хотим понять, где\r\nон был в ночь на субботу.\r\n"
      "Нет. Я не пойду туда сегодня вечером без\r\nтебя ни за что\r\n"
      "Книгу А. С. Пушкина издали в 1836 г.\r\nтиражом в тысячу штук\r\n");
  const Figures figures = Measure(joined, joined, cut);
  EXPECT_TRUE(figures.wordsKept);
  EXPECT_EQ(figures.cutLines, 4);
  EXPECT_EQ(figures.punctuationChoices, 2);
  EXPECT_EQ(figures.punctuationTaken, 1);
  EXPECT_DOUBLE_EQ(figures.PunctuationShare(), 50.0);

  EXPECT_TRUE(EndsWithPunctuation(Cp1251("конец.»")));
  EXPECT_TRUE(EndsWithPunctuation(Cp1251("ну…</i>")));
  EXPECT_TRUE(EndsWithPunctuation(Cp1251("\"диагонали\":")));
  EXPECT_FALSE(EndsWithPunctuation(Cp1251("т.")));
  EXPECT_FALSE(EndsWithPunctuation(Cp1251("—")));
}

TEST(TypographyMetricsTest, MedianBalanceOfTwoLineCuts) {
  const std::string joined = Cp1251(
      "аааа бббб вввв гггг дддд ееее жжжж зззз ииии кккк\r\n"
      "аааа бббб вввв гггг дддд ееее жжжж зззз ииии кккк\r\n"
      "аааа бббб вввв гггг дддд ееее жжжж зззз ииии кккк\r\n"
      "аааааааааа ббббббббббб вввввввввв гггггггггг дддддддддд ееееееееее\r\n");
  const std::string cut = Cp1251(
      // 24 and 24, 9 and 39, 34 and 14; the three-line cut counts only in the breaks.
      "аааа бббб вввв гггг дддд\r\nееее жжжж зззз ииии кккк\r\n"
      "аааа бббб\r\nвввв гггг дддд ееее жжжж зззз ииии кккк\r\n"
      "аааа бббб вввв гггг дддд ееее жжжж\r\nзззз ииии кккк\r\n"
      "аааааааааа ббббббббббб\r\nвввввввввв гггггггггг\r\nдддддддддд ееееееееее\r\n");
  const Figures figures = Measure(joined, joined, cut);
  EXPECT_TRUE(figures.wordsKept);
  EXPECT_EQ(figures.breaks, 5);
  EXPECT_EQ(figures.balances.size(), 3U);
  EXPECT_DOUBLE_EQ(figures.MedianBalance(), 14.0 / 34.0);
}

TEST(TypographyMetricsTest, NoticesWordsLostAddedOrMovedBetweenLines) {
  const std::string joined = Cp1251("Один два три четыре.\r\nПять шесть.\r\n");
  struct Case {
    const char* name;
    const char* cut;
    bool kept;
  } const cases[] = {
      {"kept", "Один два\r\nтри четыре.\r\n\r\nПять шесть.\r\n", true},
      {"a word lost", "Один два\r\nчетыре.\r\nПять шесть.\r\n", false},
      {"a word added", "Один два три четыре.\r\nПять шесть. Семь\r\n", false},
      {"a word moved", "Один два три\r\nчетыре. Пять\r\nшесть.\r\n", false},
      {"glued words", "Один два три четыре.\r\nПятьшесть.\r\n", false},
  };
  for (const Case& each : cases)
    EXPECT_EQ(Measure(joined, joined, Cp1251(each.cut)).wordsKept, each.kept) << each.name;
}

TEST(TypographyMetricsTest, CountsChangedQuotesTagsBlocksAddressesAndLinks) {
  const std::string before = Cp1251(
      "Он сказал: «Стой!» и \"Нет!\"\r\n<font color=\"#FFFF00\">Пиши на\r\n"
      "lektor@example.ru.</font>\r\n\r\n{\\pos(320,40)}Ссылка: https://example.ru/a?id=5,6.\r\n");
  const Spans spans = SpansOf(before);
  EXPECT_EQ(spans[kGuillemets], Cp1251({"«Стой!»"}));
  EXPECT_EQ(spans[kStraightQuotes], Cp1251({"\"Нет!\""}));
  EXPECT_EQ(spans[kTag], (std::vector<std::string>{"<font color=\"#FFFF00\">", "</font>"}));
  EXPECT_EQ(spans[kBlock], (std::vector<std::string>{"{\\pos(320,40)}"}));
  EXPECT_EQ(spans[kAddress], (std::vector<std::string>{"lektor@example.ru"}));
  EXPECT_EQ(spans[kLink], (std::vector<std::string>{"https://example.ru/a?id=5,6"}));
  EXPECT_EQ(ChangedSpans(before, before), Lines{});

  struct Case {
    const char* name;
    const char* after;
    std::size_t changed;
  } const cases[] = {
      {"joined only",
       "Он сказал: «Стой!» и \"Нет!\" <font color=\"#FFFF00\">Пиши на lektor@example.ru.</font>"
       "\r\n\r\n{\\pos(320,40)}Ссылка: https://example.ru/a?id=5,6.\r\n",
       0},
      {"spaces after ! inside quotes",
       "Он сказал: «Стой! » и \"Нет! \" <font color=\"#FFFF00\">Пиши на lektor@example.ru."
       "</font>\r\n\r\n{\\pos(320,40)}Ссылка: https://example.ru/a?id=5,6.\r\n",
       2},
      {"a tag, a block and a link opened up",
       "Он сказал: «Стой!» и \"Нет!\" <font color= \"#FFFF00\">Пиши на lektor@example.ru."
       "</font>\r\n\r\n{\\pos(320, 40)}Ссылка: https://example.ru/a? id=5, 6.\r\n",
       3},
      {"an address split, a quote lost",
       "Он сказал: «Стой!» и Нет! <font color=\"#FFFF00\">Пиши на lektor @example.ru."
       "</font>\r\n\r\n{\\pos(320,40)}Ссылка: https://example.ru/a?id=5,6.\r\n",
       2},
  };
  for (const Case& each : cases)
    EXPECT_EQ(ChangedSpans(before, Cp1251(each.after)).size(), each.changed) << each.name;
}

// ---- The corpus and the runs -----------------------------------------------------------

TEST(TypographyCorpusTest, CorpusIsBrokenAsAnEditorWould) {
  const std::string corpus = LoadCorpus();
  const std::vector<Lines> subtitles = Subtitles(corpus);
  std::size_t lines = 0;
  for (const Lines& subtitle : subtitles) {
    lines += subtitle.size();
    EXPECT_LE(subtitle.size(), 2U) << Win1251TextToUtf8(subtitle[0]);
    for (const std::string& line : subtitle)
      EXPECT_LE(line.size(), kWidth) << Win1251TextToUtf8(line);
  }
  const std::string joined = RunSteps({TextToOneLineStep()}, corpus, RunOptions(false, false));
  const Lines joinedLines = NonEmptyLines(joined);
  const auto longer = std::count_if(joinedLines.begin(), joinedLines.end(), [](auto& line) {
    EXPECT_LE(line.size(), 2U * kWidth) << Win1251TextToUtf8(line);
    return line.size() > kWidth;
  });
  std::cout << "corpus: " << subtitles.size() << " subtitles, " << lines << " lines, " << longer
            << " joined lines longer than " << kWidth << "\n";
  EXPECT_GE(subtitles.size(), 380U);
  EXPECT_GE(static_cast<std::size_t>(longer), subtitles.size() / 2);
}

TEST(TypographyCorpusTest, WithoutTypographyEveryWordIsKept) {
  for (const bool equalCut : {false, true}) {
    const CorpusRun& run = RunOf(equalCut, false);
    EXPECT_TRUE(run.figures.wordsKept) << Row(run);
    EXPECT_GT(run.figures.cutLines, 0) << Row(run);
  }
}

TEST(TypographyCorpusTest, WithTypographyLinesBreakAsRussianTypesettersBreakThem) {
  for (const bool equalCut : {false, true}) {
    const CorpusRun& run = RunOf(equalCut, true);
    const Figures& figures = run.figures;
    SCOPED_TRACE(Row(run));
    EXPECT_TRUE(figures.wordsKept);
    EXPECT_LT(figures.OneLetterShare(), 1.0);
    EXPECT_GE(figures.PunctuationShare(), 80.0);
    if (equalCut) {
      EXPECT_GE(figures.MedianBalance(), 0.7);
    }
  }
}

TEST(TypographyCorpusTest, WithTypographyFixingAndJoiningLeaveQuotesTagsAndLinksAlone) {
  const Lines& changes = RunOf(false, true).figures.changedSpans;
  std::string list;
  for (const std::string& change : changes)
    list += change + "\n";
  EXPECT_TRUE(changes.empty()) << list;
}

}  // namespace
}  // namespace kestro
