// How often encoding detection names the right single-byte page, on Russian subtitle text of
// four sizes in each of the five pages, beside the detectors found on this machine (uchardet,
// enca); then the time of one detection on a 64 KiB head.
// Usage: kestro-bench-detection [REPEATS]   (timing repeats, default 2000)
//        kestro-bench-detection --misses   (also lists every sample a detector got wrong)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "encoding/detection.hpp"
#include "encoding/russian_samples.hpp"

#ifdef KESTRO_HAVE_UCHARDET
#include <uchardet/uchardet.h>
#endif
#ifdef KESTRO_HAVE_ENCA
#include <enca.h>
#endif

namespace {

using kestro::CyrillicCodePage;
using kestro::test_support::SampleSize;

// The order of the rows, which differs from the order of the enum's values: kPageNames is indexed
// by the value itself, so cp866 comes first there and Windows-1251 last. A new page needs its name
// at the place its value gives.
constexpr CyrillicCodePage kPages[] = {CyrillicCodePage::kWin1251, CyrillicCodePage::kKoi8R,
                                       CyrillicCodePage::kCp866, CyrillicCodePage::kIso8859_5,
                                       CyrillicCodePage::kMacCyrillic};
constexpr const char* kPageNames[] = {"cp866", "iso-8859-5", "koi8-r", "mac", "win1251"};
constexpr SampleSize kSizes[] = {SampleSize::kOneWord, SampleSize::kOneSubtitle,
                                 SampleSize::kTenSubtitles, SampleSize::kWholeFile};
// Runs parallel to kSizes: main takes both by one index and counts to four, so a new size changes
// all three places.
constexpr const char* kSizeNames[] = {"one word", "one subtitle", "ten subtitles", "whole file"};

// The page of a detector's charset name; nullopt for any other answer.
std::optional<CyrillicCodePage> PageOfName(std::string_view name) {
  // Names are compared in capitals, so "windows-1251" and "WINDOWS-1251" give the same page. An
  // empty name, or one such as UTF-8, matches nothing and counts as no answer.
  std::string folded;
  for (const char c : name)
    folded += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  if (folded == "WINDOWS-1251" || folded == "CP1251") return CyrillicCodePage::kWin1251;
  if (folded == "KOI8-R") return CyrillicCodePage::kKoi8R;
  if (folded == "IBM866" || folded == "CP866") return CyrillicCodePage::kCp866;
  if (folded == "ISO-8859-5") return CyrillicCodePage::kIso8859_5;
  if (folded == "MAC-CYRILLIC" || folded == "MACCYRILLIC" || folded == "X-MAC-CYRILLIC")
    return CyrillicCodePage::kMacCyrillic;
  return std::nullopt;
}

std::optional<CyrillicCodePage> Kestro(std::string_view text) {
  const kestro::Detection detection = kestro::DetectEncoding(text, true);
  return kestro::CodePageOf(detection.encoding.encoding);
}

#ifdef KESTRO_HAVE_UCHARDET
std::optional<CyrillicCodePage> Uchardet(std::string_view text) {
  // One detector serves all calls, so making it is not repeated in the timed runs. It gathers what
  // it is fed, hence the reset before each text; the charset is read after uchardet_data_end,
  // which closes the text.
  static uchardet_t detector = uchardet_new();
  uchardet_reset(detector);
  uchardet_handle_data(detector, text.data(), text.size());
  uchardet_data_end(detector);
  return PageOfName(uchardet_get_charset(detector));
}
#endif

#ifdef KESTRO_HAVE_ENCA
std::optional<CyrillicCodePage> Enca(std::string_view text) {
  // Set up once, at the first call, for Russian. The multibyte tests are off because the question
  // is about single-byte pages, and one significant character is enough, so that even a one-word
  // sample can get an answer.
  static EncaAnalyser analyser = [] {
    EncaAnalyser a = enca_analyser_alloc("ru");
    enca_set_threshold(a, 1.0);
    enca_set_multibyte(a, 0);
    enca_set_ambiguity(a, 1);
    enca_set_garbage_test(a, 0);
    enca_set_significant(a, 1);
    enca_set_termination_strictness(a, 0);
    enca_set_filtering(a, 0);
    return a;
  }();
  const EncaEncoding encoding = enca_analyse_const(
      analyser, reinterpret_cast<const unsigned char*>(text.data()), text.size());
  if (encoding.charset < 0) return std::nullopt;
  return PageOfName(enca_charset_name(encoding.charset, ENCA_NAME_STYLE_ICONV));
}
#endif

struct Detector {
  const char* name;
  std::optional<CyrillicCodePage> (*detect)(std::string_view);
};

// The columns of both tables, left to right. The last entry depends on no macro, so the array has
// an element in any build.
constexpr Detector kDetectors[] = {
#ifdef KESTRO_HAVE_UCHARDET
    {"uchardet", Uchardet},
#endif
#ifdef KESTRO_HAVE_ENCA
    {"enca", Enca},
#endif
    {"kestro", Kestro},
};

// The average over the whole loop, the cost of calling run included: 2000 runs in 50,000
// microseconds give 25.0.
template <typename Run>
double MicrosecondsPerRun(int repeats, Run run) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < repeats; ++i)
    run();
  const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
  return spent.count() / repeats;
}

}  // namespace

int main(int argc, char** argv) {
  const bool showMisses = argc > 1 && std::string_view(argv[1]) == "--misses";
  // The flag stands where the count would, so it has to be ruled out first: atoi would read it as
  // 0.
  const int repeats = argc > 1 && !showMisses ? std::atoi(argv[1]) : 2000;
  const int samples = kestro::test_support::kSampleCount;

  std::printf(
      "Right answers of %d samples (Windows-1251 taken for another page: the count in "
      "brackets)\n\n%-11s %-14s",
      samples, "page", "size");
  for (const Detector& detector : kDetectors)
    std::printf(" %10s", detector.name);
  std::printf("\n");
  for (const CyrillicCodePage page : kPages) {
    for (int s = 0; s < 4; ++s) {
      std::printf("%-11s %-14s", kPageNames[static_cast<int>(page)], kSizeNames[s]);
      for (const Detector& detector : kDetectors) {
        int right = 0;
        int wrongPage = 0;
        for (int i = 0; i < samples; ++i) {
          const std::string text = kestro::test_support::InCodePage(
              kestro::test_support::RussianSample(kSizes[s], i), page);
          const auto answer = detector.detect(text);
          // An empty optional equals no page, so there are three outcomes, and a missing answer
          // lands in neither count. Of 20 samples, 17 right and 2 taken for another page leave 1
          // unanswered, shown as "17 ( 2)".
          if (answer == page)
            ++right;
          else if (answer)
            ++wrongPage;
          if (answer != page && showMisses)
            std::printf("\n    %s -> %s: %s", detector.name,
                        answer ? kPageNames[static_cast<int>(*answer)] : "-",
                        kestro::test_support::RussianSample(kSizes[s], i).substr(0, 60).c_str());
        }
        if (page == CyrillicCodePage::kWin1251)
          std::printf(" %5d (%2d)", right, wrongPage);
        else
          std::printf(" %10d", right);
      }
      std::printf("\n");
    }
  }

  // A 64 KiB head of a subtitle file and a typical 30 KB file, in each page; then the heads
  // that detection reads to the end: UTF-8, and small letters other than я alone, which read
  // the same in Windows-1251 and Mac Cyrillic.
  std::printf("\nMicroseconds per detection (%d runs)\n%-26s", repeats, "text");
  for (const Detector& detector : kDetectors)
    std::printf(" %10s", detector.name);
  std::printf("\n");
  std::string utf8;
  // Text shrinks on its way to a single-byte page: two-byte Cyrillic letters halve, and three-byte
  // marks fall to a third. Three heads of UTF-8 therefore still leave a full head in each page.
  for (int i = 0; utf8.size() < 3 * kestro::kDetectionHeadSize; ++i)
    utf8 += kestro::test_support::WholeSubtitleFile(i);
  std::string smallLetters;
  for (int i = 0; smallLetters.size() < kestro::kDetectionHeadSize; ++i)
    smallLetters +=
        kestro::test_support::InCodePage("ну вот, снова дождь. ", CyrillicCodePage::kWin1251);
  struct Timed {
    std::string name;
    std::string text;
  };
  std::vector<Timed> timed;
  for (const CyrillicCodePage page : kPages) {
    const std::string text = kestro::test_support::InCodePage(utf8, page);
    for (const std::size_t size : {std::size_t{30000}, kestro::kDetectionHeadSize})
      timed.push_back(
          {std::string(kPageNames[static_cast<int>(page)]) + ", " + std::to_string(size) + " bytes",
           text.substr(0, size)});
  }
  // The size is written out in this name and the next, unlike the page rows, so both follow
  // kDetectionHeadSize by hand. The cut counts bytes and may split a two-byte letter.
  timed.push_back({"UTF-8, 65536 bytes", utf8.substr(0, kestro::kDetectionHeadSize)});
  timed.push_back(
      {"win1251 small, 65536 bytes", smallLetters.substr(0, kestro::kDetectionHeadSize)});
  for (const Timed& t : timed) {
    std::printf("%-26s", t.name.c_str());
    for (const Detector& detector : kDetectors) {
      // Writing each answer to a volatile keeps the compiler from dropping detections whose result
      // nobody reads; value_or just supplies a number when there is no page.
      volatile int sink = 0;
      const double micros = MicrosecondsPerRun(repeats, [&] {
        sink =
            sink + static_cast<int>(detector.detect(t.text).value_or(CyrillicCodePage::kWin1251));
      });
      std::printf(" %10.1f", micros);
    }
    std::printf("\n");
  }
  return 0;
}
