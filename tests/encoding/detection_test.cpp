/*
 * Gives DetectEncoding bytes whose encoding the test already knows and checks that it names that
 * encoding. Russian text held as UTF-8 goes through Utf16, InCodePage or Cp1251 to become those
 * bytes, while damaged and NUL-ridden inputs are spelled out by hand. Two parts of the answer
 * matter: the encoding with its byte order mark flag, and the evidence, which tells a real reading
 * from a guess. The second argument says whether the text is whole or only the head of a longer
 * one, where the last sequence may be cut. Windows-1251 is the expected answer in doubt, so many
 * tests guard it against look-alikes. ResolveEncoding, tested last, puts the user's choice on top
 * of detection.
 */
#include "encoding/detection.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "encoding/russian_samples.hpp"
#include "encoding/utf8.hpp"
#include "support/cp1251.hpp"

namespace kestro {
namespace {

using test_support::Cp1251;
using test_support::InCodePage;
using test_support::kSampleCount;
using test_support::RussianSample;
using test_support::SampleSize;

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// UTF-8 text as UTF-16 with its byte order mark.
std::string Utf16(std::string_view utf8, bool bigEndian) {
  // The mark is always written. A test that wants UTF-16 without one cuts off the first two bytes
  // of the result.
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  const auto unit = [&](int u) {
    const char high = static_cast<char>(u >> 8);
    const char low = static_cast<char>(u & 0xFF);
    out += bigEndian ? high : low;
    out += bigEndian ? low : high;
  };
  // The step is the length of the decoded sequence, so i stands at the start of a sequence on
  // every turn.
  for (std::size_t i = 0; i < utf8.size();) {
    const DecodedSequence sequence = DecodeUtf8Sequence(utf8, i);
    i += static_cast<std::size_t>(sequence.length);
    if (sequence.codePoint < 0x10000) {
      unit(sequence.codePoint);
    } else {
      // Code points past U+FFFF take a surrogate pair. For 😀, U+1F600, the rest after subtracting
      // 0x10000 is 0xF600: its upper bits give D800 + 3D = D83D and its lower ten give DC00 + 200
      // = DE00.
      unit(0xD800 + ((sequence.codePoint - 0x10000) >> 10));
      unit(0xDC00 + ((sequence.codePoint - 0x10000) & 0x3FF));
    }
  }
  return out;
}

std::string Describe(FileEncoding encoding) {
  return std::string(DescribeEncoding(encoding));
}

// ---- The seven encodings, text by text ---------------------------------------------------

struct EncodingCase {
  const char* name;
  // The flag says whether a byte order mark is expected, and it takes part in the comparison:
  // UTF-8 found without its mark is a miss in the "UTF-8 BOM" row.
  FileEncoding expected;
  // A plain function pointer, so the lambdas in the table below cannot capture anything.
  std::string (*encode)(std::string_view utf8);
};

// The order matters: each leastRight row in kSizes is read by the same index. A new encoding needs
// a new number at the same place in every row.
const EncodingCase kEncodings[] = {
    {"UTF-8", {TextEncoding::kUtf8, false}, [](std::string_view s) { return std::string(s); }},
    {"UTF-8 BOM",
     {TextEncoding::kUtf8, true},
     [](std::string_view s) { return std::string(kUtf8Mark) + std::string(s); }},
    {"UTF-16 LE",
     {TextEncoding::kUtf16Le, true},
     [](std::string_view s) { return Utf16(s, false); }},
    {"UTF-16 BE",
     {TextEncoding::kUtf16Be, true},
     [](std::string_view s) { return Utf16(s, true); }},
    {"Windows-1251",
     {TextEncoding::kWin1251, false},
     [](std::string_view s) { return InCodePage(s, CyrillicCodePage::kWin1251); }},
    {"KOI8-R",
     {TextEncoding::kKoi8R, false},
     [](std::string_view s) { return InCodePage(s, CyrillicCodePage::kKoi8R); }},
    {"CP866",
     {TextEncoding::kCp866, false},
     [](std::string_view s) { return InCodePage(s, CyrillicCodePage::kCp866); }},
    {"ISO-8859-5",
     {TextEncoding::kIso8859_5, false},
     [](std::string_view s) { return InCodePage(s, CyrillicCodePage::kIso8859_5); }},
    {"Mac Cyrillic",
     {TextEncoding::kMacCyrillic, false},
     [](std::string_view s) { return InCodePage(s, CyrillicCodePage::kMacCyrillic); }},
};

// How many of the kSampleCount samples of each size must come out right, per encoding (in
// the order of kEncodings). Windows-1251 and the Unicode forms must be right every time; the
// other pages fall back to Windows-1251 on short texts: no other page is named on fewer than
// 24 letters, where a text of capitals in one page reads as well as small letters in another.
struct SizeCase {
  SampleSize size;
  const char* name;
  // The length follows kEncodings, but a row with too few numbers still compiles. The missing ones
  // become 0, and a floor of 0 passes whatever the detector answers.
  int leastRight[std::size(kEncodings)];
};

// A 60 asks for every sample. The zeros for single words ask nothing of the four other pages, and
// 44 or 41 leaves room for subtitles with too few letters to name a page.
const SizeCase kSizes[] = {
    {SampleSize::kOneWord, "one word", {60, 60, 60, 60, 60, 0, 0, 0, 0}},
    {SampleSize::kOneSubtitle, "one subtitle", {60, 60, 60, 60, 60, 44, 44, 44, 41}},
    {SampleSize::kTenSubtitles, "ten subtitles", {60, 60, 60, 60, 60, 60, 60, 60, 60}},
    {SampleSize::kWholeFile, "whole file", {60, 60, 60, 60, 60, 60, 60, 60, 60}},
};

TEST(DetectEncodingTest, TellsEachEncodingOfRussianSubtitles) {
  for (const SizeCase& size : kSizes) {
    for (std::size_t e = 0; e < std::size(kEncodings); ++e) {
      const EncodingCase& encoding = kEncodings[e];
      int right = 0;
      for (int i = 0; i < kSampleCount; ++i) {
        const std::string text = encoding.encode(RussianSample(size.size, i));
        const Detection detection = DetectEncoding(text, true);
        // Compares the encoding and the mark flag together, so a right page with a wrong flag
        // counts as a miss.
        if (detection.encoding == encoding.expected) {
          ++right;
          continue;
        }
        // A miss on subtitles is the fallback, never a third page.
        if (size.size != SampleSize::kOneWord) {
          // This holds for every row, so a UTF-8 or UTF-16 text that is missed must also come out
          // as Windows-1251. Single words are left out of the check and are only counted.
          EXPECT_EQ(Describe(detection.encoding), "Windows-1251")
              << encoding.name << ", " << size.name << ": " << RussianSample(size.size, i);
        }
      }
      // The numbers are floors, so a detector that gets more samples right still passes.
      EXPECT_GE(right, size.leastRight[e]) << encoding.name << ", " << size.name;
    }
  }
}

// ---- Windows-1251 stays Windows-1251 ------------------------------------------------------

// Texts that read nearly as well in another page: single words, capitals only (which read as
// small letters in KOI8-R), the punctuation of 0x80-0x9F (Mac Cyrillic capitals), sentences
// starting with Я (a Mac Cyrillic я), Latin mixed in, ё and №.
// clang-format off
constexpr std::string_view kHardWindows1251[] = {
    "Я?", "Я.", "А?", "Ы!", "Э-э-э...", "Ой!", "Эх!", "Ух ты!", "Фу!", "Цыц!", "Хм...", "Гм.",
    "Щас!", "Юля!", "Чё?", "Ёлки!", "Ё-моё!", "Ёжик.", "Щёлк!", "Жёлтый.", "Её?", "ЕЁ!", "ВСЁ!",
    "ЕЩЁ!", "ЧЁРТ!", "НЕТ!", "ДА!", "СТОЙ!", "ИВАН", "МАША:", "ЗИЛ", "США", "ФСБ", "МВД", "ЧТО?!",
    "ЭЙ!", "ЮРА!", "ЯША!", "ЩИ", "Я знаю.", "Я тоже.", "Это я.",
    "Я иду.\n\nЯ здесь.\n\nЯ тоже.\n\nЯ знаю.\n\nЯ готов.",
    "Что?\n\nТак.\n\nТут.\n\nТам.\n\nЧто это?", "Как? Когда? Кто?", "— Что?\n— Ничего…",
    "— Да…\n— Ну…", "«Титаник», “Аватар” и „Матрица“.", "ООО „Вектор“ и ЗАО «Ромашка».",
    "Цена — 100 € за штуку.", "Рост — 180 см, вес — 75 кг.", "Т-34 — лучший танк.", "№ 1",
    "Дом № 5, кв. № 12.", "Тел.: 8 (495) 123-45-67", "Открой Google Maps.",
    "Это iPhone 15 Pro Max.", "Марка BMW X5.", "Песня «Yesterday» группы The Beatles.",
    "Сайт www.example.ru", "OK, Маша.", "Hello, Вася!", "Wi-Fi пароль: qwerty123",
    "Пришли мне e-mail.", "SMS-ку получил?", "Он IT-шник.", "Mr. Смит, вас ждут.",
    "Это Nike или Adidas?", "Смотри, это Tesla!", "ИВАН ПЕТРОВИЧ: Где документы?", "[СМЕХ]",
    "(ВЗДЫХАЕТ)", "ГОЛОС ЗА КАДРОМ:", "ВСЕ: Ура!", "ЖЕНЩИНА: Ой!", "ЮРИЙ ГАГАРИН: Поехали!",
    "ЭДУАРД: Чё?", "ВНИМАНИЕ! ОПАСНАЯ ЗОНА!", "ВЫХОД", "СТОП", "ФИНАЛ", "КОНЕЦ ФИЛЬМА",
    "Щука, ёрш и язь.", "Юбка, шуба, щётка.", "Эх, Ёжик, Ёжик…", "Фёдор, Фрол и Фима.",
    "Цапля, Чайка и Щегол.", "Ты уже ел?", "Ешь, пока горячее.", "Её муж — юрист.", "Пьёшь чай?",
    "Объявление: «Сдаётся комната».", "Въезд запрещён!", "‘Нет’, — сказал он.",
    "Он сказал: “Нет”.", "Он сказал: „Нет“.", "Итак… начнём.", "…и всё.", "Ну — и?",
    "Джон О’Брайен", "Рок-н-ролл", "ТВ-шоу «Голос»", "Температура +25°, ветер 5 м/с.",
    "<i>Где ты?</i>", "{\\an8}Москва, 1941 год", "Ъ", "Ь", "Ы", "ы", "я", "ё", "Ё", "№", "«»", "—",
    "…",
};
// clang-format on

TEST(DetectEncodingTest, NeverTakesWindows1251ForAnotherPage) {
  const auto check = [](std::string_view utf8) {
    const std::string text = Cp1251(utf8);
    // Both values are tried because a head is judged more leniently at its end than a whole text.
    // A last byte that looks like the start of a UTF-8 sequence must not tip the answer either
    // way.
    for (const bool whole : {true, false}) {
      const Detection detection = DetectEncoding(text, whole);
      EXPECT_EQ(detection.encoding, (FileEncoding{TextEncoding::kWin1251, false}))
          << utf8 << " taken for " << Describe(detection.encoding);
    }
  };
  // The hand-picked texts come first, then the whole word and subtitle lists that the samples
  // share, each entry as a text of its own.
  for (const std::string_view text : kHardWindows1251)
    check(text);
  for (const std::string_view word : test_support::kRussianWords)
    check(word);
  for (const std::string_view subtitle : test_support::kRussianSubtitles)
    check(subtitle);
}

// Subtitle files written in capitals only. Windows-1251 capitals are the bytes of KOI8-R
// small letters (and of ISO-8859-5 and Mac Cyrillic letters too), so a scorer that prefers
// small letters takes them for another page.
// clang-format off
constexpr std::string_view kCapitalsWindows1251[] = {
    "ХА-ХА-ХА!\r\n\r\nЛАДНО, ПОШЛИ.\r\n\r\nНЕТ.\r\n\r\nОЙ!\r\n\r\nБЕГИ!\r\n",
    "ОЙ-ОЙ-ОЙ.\r\n", "У-У-У!\r\n", "СЭР, ДА, СЭР!\r\n", "Э-Э-Э...\r\n",
    "[ХРАП]\r\nХА-ХА!\r\n", "УХ!\r\nАУ!\r\n", "[ХРАП]\r\n\r\n[ХРАП]\r\n\r\nХА-ХА!\r\n",
    "[СТОН]\r\n\r\nАЙ!\r\n\r\nУ-У-У...\r\n", "(ХРИПИТ)\r\n\r\n(КАШЛЯЕТ)\r\n",
    "- ЭЙ!\r\n- ЧЕГО?\r\n\r\n- ЭХ...\r\n- АГА.\r\n", "ФУ-У-У!\r\n\r\nЮХУ!\r\n",
    "[ВЗРЫВ]\r\n\r\n[КРИКИ]\r\n\r\n[ВОЙ СИРЕНЫ]\r\n\r\n[ТИШИНА]\r\n",
    "1\r\n00:00:01,000 --> 00:00:02,000\r\nУГУ.\r\n\r\n2\r\n00:00:03,000 --> 00:00:04,000\r\nАХА!\r\n",
    "ШШШ!\r\n\r\nТСС!\r\n\r\nЦЫЦ!\r\n", "ЭЙ, ЭЙ, ЭЙ!\r\n\r\nХВАТИТ!\r\n\r\nУХОДИ!\r\n",
    "ЖУ-ЖУ-ЖУ.\r\n\r\nБУ!\r\n\r\nОХ, ЭТИ ДЕТИ...\r\n",
};
// clang-format on

TEST(DetectEncodingTest, CapitalsOnlyStayWindows1251) {
  // Owned strings rather than views, because the capitals added below are made on the fly and have
  // to outlive the loops that make them.
  std::vector<std::string> texts(std::begin(kCapitalsWindows1251), std::end(kCapitalsWindows1251));
  // And every sample subtitle and run of subtitles in capitals.
  for (const std::string_view subtitle : test_support::kRussianSubtitles)
    texts.push_back(test_support::InCapitals(subtitle));
  // Single words are not among the sizes here.
  for (int i = 0; i < kSampleCount; ++i) {
    texts.push_back(test_support::InCapitals(RussianSample(SampleSize::kOneSubtitle, i)));
    texts.push_back(test_support::InCapitals(RussianSample(SampleSize::kTenSubtitles, i)));
    texts.push_back(test_support::InCapitals(RussianSample(SampleSize::kWholeFile, i)));
  }
  // The texts are still UTF-8 at this point: capitals are made first and the code page comes last,
  // in Cp1251 below.
  for (const std::string& utf8 : texts) {
    const std::string text = Cp1251(utf8);
    for (const bool whole : {true, false}) {
      EXPECT_EQ(Describe(DetectEncoding(text, whole).encoding), "Windows-1251") << utf8;
    }
  }
}

// Windows-1251 texts that are well-formed UTF-8: a capital just before …, a no-break space,
// », № or ё, and nothing else above 0x7F. Their UTF-8 reading is a lone letter in NKo, C1
// controls, or a Russian letter standing alone between ASCII bytes.
// clang-format off
constexpr std::string_view kUtf8LookingWindows1251[] = {
    "Я…", "Я\u00A0", "Р»", "Я… В…\r\nИ…", "— Я…\r\n— И?", "С…", "Я»", "В «Х»", "Я —\r\nУ…",
    "Т№ 5", "Я… Я…\r\n\r\nЯ…", "ЕЁ", "Р° 12",
};
// clang-format on

TEST(DetectEncodingTest, Windows1251ThatIsWellFormedUtf8) {
  // For example, "Я…" is DF 85 in Windows-1251. Read as UTF-8 that is one valid two-byte sequence,
  // U+07C5 in NKo, so being well formed is not enough to call a text UTF-8.
  for (const std::string_view utf8 : kUtf8LookingWindows1251) {
    const std::string text = Cp1251(utf8);
    for (const bool whole : {true, false}) {
      EXPECT_EQ(Describe(DetectEncoding(text, whole).encoding), "Windows-1251") << utf8;
    }
  }
}

TEST(DetectEncodingTest, Utf8WithAFewBadBytes) {
  const std::string ten = RussianSample(SampleSize::kTenSubtitles, 4);
  const std::string file = RussianSample(SampleSize::kWholeFile, 7);
  // Cuts `text` inside its last multi-byte sequence.
  const auto cutInLast = [](std::string text) {
    // Walks back to the last lead byte and keeps it while dropping what follows: "Всё" ends in D1
    // 91 and comes out ending in D1. The text must hold a byte of 0xC0 or above, since only that
    // stops the walk.
    std::size_t end = text.size();
    while (static_cast<unsigned char>(text[end - 1]) < 0xC0)
      --end;
    return text.substr(0, end);
  };
  // The offsets count bytes and take no notice of where sequences begin, so an insertion may also
  // split a letter. substr throws when the offset lies past the end, so the whole-file sample has
  // to be at least 1000 bytes long.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"stray 0x97 in ten subtitles", ten.substr(0, 40) + "\x97" + ten.substr(40)},
      {"stray 0x97 in a whole file", file.substr(0, 400) + "\x97" + file.substr(400)},
      {"stray 0xFF in a whole file", file.substr(0, 1000) + "\xFF" + file.substr(1000)},
      {"Windows-1251 dash in a whole file", file.substr(0, 200) + Cp1251(" — ") + file.substr(200)},
      {"ten subtitles cut in the last letter", cutInLast(ten + "Всё")},
      {"whole file cut in the last letter", cutInLast(file + "Конец")},
      {"whole file cut in a three-byte sequence", file + "Конец\xE2\x80"},
  };
  for (const auto& c : cases) {
    // The text is passed as whole, so the three cut endings get no allowance for being a head.
    // They have to be outweighed by the good sequences before them, just like the stray bytes.
    const Detection detection = DetectEncoding(c.bytes, true);
    EXPECT_EQ(detection.encoding, (FileEncoding{TextEncoding::kUtf8, false})) << c.name;
    // The evidence stays kUtf8 as well: a few bad bytes do not turn the reading into a fallback.
    EXPECT_EQ(detection.evidence, EncodingEvidence::kUtf8) << c.name;
  }
}

// UTF-16 without a byte order mark: Cyrillic is the bytes 0x10-0x4F and 0x04, all ASCII.
TEST(DetectEncodingTest, Utf16WithoutMark) {
  // The Latin row has a zero in every second byte, while Cyrillic letters have 04 there: Н is 1D
  // 04 in little endian and 04 1D in big endian. Byte order has to be told from either pattern.
  const struct {
    const char* name;
    std::string utf8;
  } texts[] = {
      {"one subtitle", RussianSample(SampleSize::kOneSubtitle, 5)},
      {"ten subtitles", RussianSample(SampleSize::kTenSubtitles, 2)},
      {"whole file", RussianSample(SampleSize::kWholeFile, 1)},
      {"capitals", test_support::InCapitals(RussianSample(SampleSize::kTenSubtitles, 9))},
      {"Latin only", "1\r\n00:00:01,000 --> 00:00:03,500\r\nHello, world!\r\n"},
      {"ellipses and dashes", "— Ну…\r\n— Что «ну»?\r\n"},
  };
  for (const auto& t : texts) {
    for (const bool bigEndian : {false, true}) {
      // Utf16 puts a two-byte mark in front. Cutting it off leaves the units aligned, and the
      // expected flag is false to match.
      const std::string text = Utf16(t.utf8, bigEndian).substr(2);
      const FileEncoding expected{bigEndian ? TextEncoding::kUtf16Be : TextEncoding::kUtf16Le,
                                  false};
      EXPECT_EQ(DetectEncoding(text, true).encoding, expected)
          << t.name << (bigEndian ? " BE" : " LE");
    }
  }
}

TEST(DetectEncodingTest, AFewNulBytesInAShortFileAreNoUtf16) {
  // The lengths are given because a string_view made from a bare literal ends at the first NUL.
  // The third text is the hardest: CD 00 E5 00 F2 00 21 00 is also valid little-endian UTF-16 for
  // "Íåò!", yet four such units are too few to believe.
  for (const std::string_view text :
       {std::string_view("a\0b\0", 4), std::string_view("\xC4\xE0\0\xED\xE5\xF2\0", 7),
        std::string_view("\xCD\0\xE5\0\xF2\0!\0", 8)}) {
    // Only the two UTF-16 answers are ruled out. Which encoding is named instead is left open.
    const TextEncoding found = DetectEncoding(text, true).encoding.encoding;
    EXPECT_NE(found, TextEncoding::kUtf16Le) << testing::PrintToString(text);
    EXPECT_NE(found, TextEncoding::kUtf16Be) << testing::PrintToString(text);
  }
}

TEST(DetectEncodingTest, NulBytesAreNeverAscii) {
  // All these bytes are below 0x80, so a test of the high bit alone would call them ASCII. The
  // lengths are explicit to keep the NULs inside the views.
  const std::string_view cases[] = {
      std::string_view("OK\0OK, ready.\r\n", 15),
      std::string_view("\0\0\0\0", 4),
      std::string_view("Text\r\n\0", 7),
  };
  for (const std::string_view text : cases) {
    // Checks the evidence only, so the encoding reported for such a text may change without
    // failing here.
    EXPECT_NE(DetectEncoding(text, true).evidence, EncodingEvidence::kAsciiOnly) << text;
  }
}

TEST(DetectEncodingTest, SameAnswersOnManyThreads) {
  // Short texts in pages other than Windows-1251 are the ones that ask enca, whose analyser
  // keeps the state of one analysis: shared between threads, it gives wrong answers here.
  std::vector<std::string> texts;
  // Single words are used because they are the short texts in question. Whether the answers are
  // right does not matter here, only that they stay the same.
  for (const auto page : {CyrillicCodePage::kMacCyrillic, CyrillicCodePage::kKoi8R})
    for (int i = 0; i < kSampleCount; ++i)
      texts.push_back(InCodePage(RussianSample(SampleSize::kOneWord, i), page));
  std::vector<FileEncoding> expected;
  // Worked out on this thread before any other starts, so these answers come from undisturbed
  // analyses and serve as the reference.
  for (const std::string& text : texts)
    expected.push_back(DetectEncoding(text, true).encoding);
  // One counter for each thread, so no two threads write the same element. The vector must not be
  // resized while they run, since they reach it by reference.
  std::vector<int> mismatches(4);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < mismatches.size(); ++t) {
    // t is captured by value because the loop changes it while earlier threads are still running.
    // The rest is captured by reference and outlives the threads, which are joined below.
    threads.emplace_back([&, t] {
      for (int round = 0; round < 300; ++round)
        for (std::size_t i = 0; i < texts.size(); ++i)
          mismatches[t] += DetectEncoding(texts[i], true).encoding == expected[i] ? 0 : 1;
    });
  }
  // Joining comes before the counters are read. Without it the reads would race with the threads,
  // and destroying a thread that is still joinable ends the program.
  for (std::thread& thread : threads)
    thread.join();
  for (const int count : mismatches)
    EXPECT_EQ(count, 0);
}

// ---- Byte order marks and UTF-8 ------------------------------------------------------------

TEST(DetectEncodingTest, ByteOrderMarks) {
  const std::string_view word = "Нет!";
  // A mark is enough by itself: two or three bytes with nothing after them are still named. It
  // also outranks the content, so "OK" after a UTF-8 mark is UTF-8 and not plain ASCII.
  const struct {
    const char* name;
    std::string text;
    FileEncoding expected;
  } cases[] = {
      {"UTF-8 mark and a word",
       std::string(kUtf8Mark) + std::string(word),
       {TextEncoding::kUtf8, true}},
      {"UTF-8 mark alone", std::string(kUtf8Mark), {TextEncoding::kUtf8, true}},
      {"UTF-8 mark, ASCII after", std::string(kUtf8Mark) + "OK", {TextEncoding::kUtf8, true}},
      {"UTF-16 LE word", Utf16(word, false), {TextEncoding::kUtf16Le, true}},
      {"UTF-16 BE word", Utf16(word, true), {TextEncoding::kUtf16Be, true}},
      {"UTF-16 LE mark alone", "\xFF\xFE", {TextEncoding::kUtf16Le, true}},
      {"UTF-16 BE mark alone", "\xFE\xFF", {TextEncoding::kUtf16Be, true}},
      {"UTF-16 LE, Latin only", Utf16("Hello", false), {TextEncoding::kUtf16Le, true}},
  };
  for (const auto& c : cases) {
    const Detection detection = DetectEncoding(c.text, true);
    EXPECT_EQ(detection.encoding, c.expected) << c.name;
    EXPECT_EQ(detection.evidence, EncodingEvidence::kByteOrderMark) << c.name;
  }
}

TEST(DetectEncodingTest, Windows1251StartingWithTheBytesOfAUtf16Mark) {
  // "яю" is FF FE and "юя" FE FF in Windows-1251; the text after them is no UTF-16.
  for (const std::string_view utf8 : {"яю — мяукнул котёнок.", "юя — мяукнул котёнок."}) {
    // "яю — м" is FF FE 20 97 20 EC. After the supposed mark, little-endian units would be U+9720,
    // a Chinese character, and U+EC20, a private-use one, so what follows the mark has to be
    // weighed too.
    EXPECT_EQ(DetectEncoding(Cp1251(utf8), true).encoding,
              (FileEncoding{TextEncoding::kWin1251, false}))
        << utf8;
  }
}

TEST(DetectEncodingTest, Utf8WithoutMark) {
  // Two letters are enough here, as in "Ёж", while a code page needs far more. The text need not
  // be Russian either: accented Latin, notes and an emoji count just the same.
  const std::string_view cases[] = {
      "Нет!",     "Café au lait, s'il vous plaît.", "♪ Ля-ля-ля, жу-жу-жу ♪",
      "Привет 😀", "— Кто там?\r\n— Сто грамм.",     "Ёж",
  };
  for (const std::string_view text : cases) {
    const Detection detection = DetectEncoding(text, true);
    EXPECT_EQ(detection.encoding, (FileEncoding{TextEncoding::kUtf8, false})) << text;
    EXPECT_EQ(detection.evidence, EncodingEvidence::kUtf8) << text;
  }
}

TEST(DetectEncodingTest, MalformedUtf8IsNotUtf8) {
  // Six good letters stand before each bad sequence. That is too few to outweigh it, unlike the
  // long texts in Utf8WithAFewBadBytes.
  const std::string prefix = "Привет, ";
  // Some of these have the right lead and continuation pattern and fail only on their value: C0 AF
  // would decode to 2F, a slash that fits in one byte, and F4 90 80 80 to U+110000, one past the
  // last code point.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"overlong slash", "\xC0\xAF"},
      {"overlong three-byte", "\xE0\x80\xAF"},
      {"surrogate", "\xED\xA0\x80"},
      {"past U+10FFFF", "\xF4\x90\x80\x80"},
      {"byte F5", "\xF5\x80\x80\x80"},
      {"lone continuation", "\x80"},
      {"lead before ASCII",
       "\xD0"
       "A"},
      {"three-byte lead cut inside the text", "\xE2\x80 ok"},
  };
  for (const auto& c : cases) {
    // Passed as a head, which forgives a sequence cut at the very end. Each case therefore has to
    // be refused for being malformed and not for being unfinished.
    const Detection detection = DetectEncoding(prefix + c.bytes, false);
    EXPECT_NE(detection.encoding.encoding, TextEncoding::kUtf8) << c.name;
  }
}

TEST(DetectEncodingTest, SequenceCutByTheEndOfTheHead) {
  // A head of kDetectionHeadSize bytes of a longer UTF-8 file, cut inside a sequence: fine
  // for a head, and one bad byte among thousands of good sequences in a whole text.
  std::string file;
  // Twice the head size leaves plenty of text after the cut. The added line makes sure that
  // three-byte dashes occur, and the search for a two-byte cut depends on them.
  for (int i = 0; file.size() < 2 * kDetectionHeadSize; ++i)
    file += RussianSample(SampleSize::kWholeFile, i) + "— Конец —\r\n";
  for (const int taken : {1, 2}) {  // bytes of the cut sequence inside the head
    std::size_t end = kDetectionHeadSize;
    // Moves the end back until the byte that stands `taken` places before it is a lead byte. With
    // two bytes taken the lead must be 0xE0 or above, because a two-byte letter would then be
    // complete. For a dash, E2 80 94, the head ends in E2 80.
    while (static_cast<unsigned char>(file[end - static_cast<std::size_t>(taken)]) < 0xC0 ||
           (taken == 2 && static_cast<unsigned char>(file[end - 2]) < 0xE0))
      --end;
    const std::string_view head = std::string_view(file).substr(0, end);
    for (const bool whole : {false, true}) {
      EXPECT_EQ(DetectEncoding(head, whole).encoding, (FileEncoding{TextEncoding::kUtf8, false}))
          << taken << (whole ? " whole" : " head");
    }
  }
  // A short text cut in its last sequence is no UTF-8 when whole: too little to go on.
  EXPECT_NE(DetectEncoding("Привет\xD0", true).encoding.encoding, TextEncoding::kUtf8);
  // The same 13 bytes as above. Only the flag differs, and it turns the last D0 from an error into
  // a letter whose second byte has not been read yet.
  EXPECT_EQ(DetectEncoding("Привет\xD0", false).encoding,
            (FileEncoding{TextEncoding::kUtf8, false}));
}

TEST(DetectEncodingTest, AsciiReadsAsWindows1251) {
  // The first text is a default string_view, with a null data pointer and size 0. Empty input has
  // to give the same answer as plain ASCII.
  for (const std::string_view text :
       {std::string_view(), std::string_view("OK"),
        std::string_view("1\r\n00:00:01,000 --> 00:00:03,500\r\nHello, world!\r\n")}) {
    const Detection detection = DetectEncoding(text, true);
    EXPECT_EQ(detection.encoding, (FileEncoding{TextEncoding::kWin1251, false})) << text;
    // The encoding alone cannot tell this case from a text that was really read as Windows-1251;
    // the evidence can.
    EXPECT_EQ(detection.evidence, EncodingEvidence::kAsciiOnly) << text;
  }
}

TEST(DetectEncodingTest, EvidenceTellsAReadingFromTheFallback) {
  const std::string tenSubtitles = RussianSample(SampleSize::kTenSubtitles, 0);
  // Three of these rows have the same encoding, so the evidence is what separates them: ten
  // subtitles are a reading, while a phrase that fits two pages equally well, or a single letter,
  // is only a guess.
  const struct {
    const char* name;
    std::string text;
    FileEncoding encoding;
    EncodingEvidence evidence;
  } cases[] = {
      {"Windows-1251 subtitles",
       InCodePage(tenSubtitles, CyrillicCodePage::kWin1251),
       {TextEncoding::kWin1251, false},
       EncodingEvidence::kCodePage},
      {"KOI8-R subtitles",
       InCodePage(tenSubtitles, CyrillicCodePage::kKoi8R),
       {TextEncoding::kKoi8R, false},
       EncodingEvidence::kCodePage},
      // Small letters other than я are the same bytes in Windows-1251 and Mac Cyrillic.
      {"small letters of both pages",
       Cp1251("да, конечно"),
       {TextEncoding::kWin1251, false},
       EncodingEvidence::kFallback},
      {"one letter", Cp1251("ж"), {TextEncoding::kWin1251, false}, EncodingEvidence::kFallback},
  };
  for (const auto& c : cases) {
    const Detection detection = DetectEncoding(c.text, true);
    EXPECT_EQ(detection.encoding, c.encoding) << c.name;
    EXPECT_EQ(detection.evidence, c.evidence) << c.name;
  }
}

TEST(DetectEncodingTest, MacCapitalsAgainstWindows1251Punctuation) {
  // 0x80-0x9F: Mac Cyrillic А-Я, Windows-1251 „…‘’“”•–— and the like.
  const struct {
    // The same bytes serve both sides: 0x97 is — in Windows-1251 and Ч in Mac Cyrillic, 0x85 is …
    // or Е. Only the letters around them can decide, so there are texts from each page.
    std::string_view utf8;
    CyrillicCodePage page;
  } cases[] = {
      {"«Да», — сказал он… „Нет“, ‘может быть’.", CyrillicCodePage::kWin1251},
      {"Он сказал: “Нет” – и ушёл… • Цена: 100 € ™", CyrillicCodePage::kWin1251},
      {"Пётр — цел. Анна — цела. Лёша молчит.", CyrillicCodePage::kMacCyrillic},
      {"Дело № 17. Убийство на Садовой улице.", CyrillicCodePage::kMacCyrillic},
      {"Завтра едем к бабушке, не забудь.\nОпять на электричке?", CyrillicCodePage::kMacCyrillic},
  };
  for (const auto& c : cases) {
    const std::string text = InCodePage(c.utf8, c.page);
    const auto page = CodePageOf(DetectEncoding(text, true).encoding.encoding);
    EXPECT_EQ(page, c.page) << c.utf8;
  }
}

// ---- ResolveEncoding -------------------------------------------------------------------------

TEST(ResolveEncodingTest, ChoiceAndHead) {
  const std::string koi8 =
      InCodePage(RussianSample(SampleSize::kTenSubtitles, 3), CyrillicCodePage::kKoi8R);
  const std::string win1251 = Cp1251("Привет, как дела?");
  const std::string utf8Marked = std::string(kUtf8Mark) + "Привет";
  const std::string utf16Le = Utf16("Привет", false);
  const std::string utf16Be = Utf16("Привет", true);
  // Only kAuto weighs the content. kUtf8 looks for its own mark and stays UTF-8 even on a UTF-16
  // one. kUtf16 takes the byte order from a UTF-16 mark and is little endian without one, also for
  // an empty head. The single-byte choices ignore the head, so their flag is false whatever mark
  // it starts with.
  const struct {
    EncodingChoice choice;
    std::string head;
    FileEncoding expected;
  } cases[] = {
      {EncodingChoice::kAuto, koi8, {TextEncoding::kKoi8R, false}},
      {EncodingChoice::kAuto, win1251, {TextEncoding::kWin1251, false}},
      {EncodingChoice::kAuto, utf16Be, {TextEncoding::kUtf16Be, true}},
      // Windows-1251 does not look at the head at all.
      {EncodingChoice::kWin1251, utf8Marked, {TextEncoding::kWin1251, false}},
      {EncodingChoice::kWin1251, koi8, {TextEncoding::kWin1251, false}},
      {EncodingChoice::kUtf8, utf8Marked, {TextEncoding::kUtf8, true}},
      {EncodingChoice::kUtf8, "Привет", {TextEncoding::kUtf8, false}},
      {EncodingChoice::kUtf8, utf16Le, {TextEncoding::kUtf8, false}},
      {EncodingChoice::kUtf16, utf16Le, {TextEncoding::kUtf16Le, true}},
      {EncodingChoice::kUtf16, utf16Be, {TextEncoding::kUtf16Be, true}},
      {EncodingChoice::kUtf16, utf16Le.substr(2), {TextEncoding::kUtf16Le, false}},
      {EncodingChoice::kUtf16, utf8Marked, {TextEncoding::kUtf16Le, false}},
      {EncodingChoice::kUtf16, "", {TextEncoding::kUtf16Le, false}},
      {EncodingChoice::kKoi8R, win1251, {TextEncoding::kKoi8R, false}},
      {EncodingChoice::kCp866, utf8Marked, {TextEncoding::kCp866, false}},
      {EncodingChoice::kIso8859_5, koi8, {TextEncoding::kIso8859_5, false}},
      {EncodingChoice::kMacCyrillic, utf16Le, {TextEncoding::kMacCyrillic, false}},
  };
  for (const auto& c : cases) {
    // Every head is passed as a whole text, so the kAuto rows get no allowance for a cut ending.
    EXPECT_EQ(ResolveEncoding(c.choice, c.head, true), c.expected)
        << EncodingChoiceName(c.choice) << " on " << c.head;
  }
}

}  // namespace
}  // namespace kestro
