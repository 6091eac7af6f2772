// The string routines: total on any bytes, and what each promises of its result.
#include <algorithm>

#include "fuzz/fuzz_input.hpp"
#include "shell/ini_file.hpp"
#include "text/byte_search.hpp"
#include "text/strings.hpp"

using namespace kestro;
using kestro::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kestro::fuzz::Input input(data, size);
  const char c = static_cast<char>(input.Number(0, 255));
  // Both ranges start below zero, so negative, zero and past-the-end arguments are all tried on
  // short texts.
  const int index = input.Number(-3, 300);
  const int count = input.Number(-3, 300);
  const std::string pattern(input.Piece(4));
  const std::string_view s = input.Rest();

  Check(FoldCase(s).size() == s.size(), "FoldCase keeps the length");
  const std::string sub = SubText(s, index, count);
  // A negative count must give an empty result: for -3 the bound is 0, where a bare cast would
  // make it huge.
  Check(sub.size() <= static_cast<std::size_t>(std::max(count, 0)), "SubText takes at most count");
  Check(s.find(sub) != std::string_view::npos || sub.empty(), "SubText is a piece of s");
  Check(TrimChar(s, c).size() <= s.size(), "TrimChar adds nothing");
  Check(RemoveChar(s, c).find(c) == std::string::npos, "RemoveChar leaves no c");
  const std::string collapsed = CollapseCharRuns(s, c);
  Check(collapsed.find(std::string(2, c)) == std::string::npos, "no run of c is left");
  Check(kestro::fuzz::Without(collapsed, std::string(1, c)) ==
            kestro::fuzz::Without(s, std::string(1, c)),
        "CollapseCharRuns drops only c");
  const std::string replaced = ReplaceText(pattern, "", s, true);
  Check(replaced.size() <= s.size(), "removing a pattern never grows the text");
  // Positions count from 1 and 0 means no match, hence found - 1 as the offset. A wrongly reported
  // 0 passes here, since only a claimed match is checked.
  const int found = PosNoCase(pattern, s);
  Check(found == 0 || StartsWithNoCase(s.substr(static_cast<std::size_t>(found - 1)), pattern),
        "PosNoCase points at a match");
  // Lowered in place and kept, since the check of kKeepInNames below compares against it byte by
  // byte.
  std::string lowered(s);
  LowerCapitalsAfterJoiners(lowered);
  Check(FoldCase(lowered) == FoldCase(s), "LowerCapitalsAfterJoiners only changes case");
  std::string kept(s);
  LowerCapitalsAfterJoiners(kept, HyphenCapitals::kKeepInNames);
  // Equal sizes are settled first because the loop indexes all three strings by i; it stops at the
  // first byte that is neither the original nor the lowered one.
  bool keptOnlyLowers = kept.size() == s.size();
  for (std::size_t i = 0; keptOnlyLowers && i < s.size(); ++i)
    keptOnlyLowers = kept[i] == s[i] || kept[i] == lowered[i];
  Check(keptOnlyLowers, "kKeepInNames lowers only what kLower lowers");
  Check(IsInteger(s) == ParseIniInteger(s).has_value(), "IsInteger and the INI parse agree");
  // The searches that run 16 bytes a step agree with plain ones.
  LetterCounts counts;
  CountLetterCases(s, counts);
  const auto countOf = [&](auto isOfClass) {
    return static_cast<int>(std::count_if(s.begin(), s.end(), isOfClass));
  };
  // The four letter classes are counted again one byte at a time. The sum then ties down other, so
  // a byte missed or counted twice shows up.
  Check(counts.upperLatin == countOf(IsLatinCapital) &&
            counts.lowerLatin == countOf(IsLatinSmall) &&
            counts.upperCyrillic == countOf(IsCyrillicCapital) &&
            counts.lowerCyrillic == countOf(IsCyrillicSmall) &&
            counts.other + counts.upperLatin + counts.lowerLatin + counts.upperCyrillic +
                    counts.lowerCyrillic ==
                static_cast<int>(s.size()),
        "CountLetterCases counts every byte into its class");
  // With an empty pattern the second byte is c as well, so the search is for a doubled c.
  const std::size_t pair = FindPair(s, c, pattern.empty() ? c : pattern.front());
  const std::string both = {c, pattern.empty() ? c : pattern.front()};
  Check(pair == s.find(both), "FindPair finds the first pair");
  Check(CountByte(s, c) == static_cast<std::size_t>(std::count(s.begin(), s.end(), c)),
        "CountByte counts every c");
  const std::size_t lone = FindCrWithoutLf(s, 0);
  std::size_t expectedLone = std::string_view::npos;
  // A CR as the last byte counts as lone: in "a\r\nb\r" the CR at 1 is skipped for its LF and the
  // answer is 4.
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r' && (i + 1 == s.size() || s[i + 1] != '\n')) {
      expectedLone = i;
      break;
    }
  }
  Check(lone == expectedLone, "FindCrWithoutLf finds the first CR without an LF");
  (void)ReplaceFileExt(s, pattern, static_cast<ExtReplacement>(index & 1));
  (void)ExtractExt(s);
  (void)CeilDiv(index * 1000003, count);
  // The three results above are discarded: those calls only have to return. The product given to
  // CeilDiv is at most 300 * 1000003 = 300000900, which fits a 32-bit int.
  return 0;
}
