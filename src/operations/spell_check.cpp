/*
 * Looks up the words of each line in the dictionaries and logs the unknown ones with near known
 * words. The stage loads its dictionaries on construction, so a failing loader ends the run before
 * any line is read. Lines must arrive in order, since the entries use a running line count, and
 * Finish adds the total after the last.
 */
#include "operations/spell_check.hpp"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "spelling/near_words.hpp"
#include "spelling/spelling_words.hpp"
#include "text/strings.hpp"

namespace kestro {
namespace {

// Hashes keys as string views, which together with equal_to<> lets the cache be searched without
// building a std::string for each word.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const noexcept {
    return std::hash<std::string_view>{}(text);
  }
};

bool IsBlank(std::string_view line) {
  return line.empty() || line == " ";
}

class SpellStage final : public LineStage {
 public:
  explicit SpellStage(OperationContext& context)
      : LineStage(context), dictionaries_(context.options().LoadSpelling()) {
    // IsUserWord searches by halves and needs this order. It folds only the word looked up, so an
    // entry not already in folded case never matches.
    std::sort(dictionaries_.userWords.begin(), dictionaries_.userWords.end());
  }

  void Line(std::string_view line) override {
    ++number_;
    if (IsBlank(line)) {
      words_.StartSentence();
      return;
    }
    for (const SpellingWord& found : words_.Find(line)) {
      const std::string_view word = line.substr(found.begin, found.end - found.begin);
      const std::string* verdict = Verdict(word, found.script);
      if (verdict == nullptr) continue;
      entry_.assign(" = Unknown word: ").append(word).append(*verdict);
      context_.log().Add(number_, entry_);
      ++unknown_;
    }
  }

  void Finish() override {
    if (unknown_ == 0) return;
    std::string summary = ">> ";
    AppendNumber(summary, unknown_);
    summary += " Unknown Words";
    context_.log().Add(std::string(52, '='));
    context_.log().Add(summary);
    context_.host().SetStatusText(summary);
  }

 private:
  // What an entry for `word` says after the word (" (привет, прилет)"), or null for a word
  // that is known or not checked. Each word is asked about once a run.
  const std::string* Verdict(std::string_view word, WordScript script) {
    // The key is the word as written, so spellings that differ in case are asked about separately.
    const auto cached = verdicts_.find(word);
    if (cached != verdicts_.end()) return cached->second ? &*cached->second : nullptr;
    Speller* speller =
        script == WordScript::kLatin ? dictionaries_.english.get() : dictionaries_.russian.get();
    // No value means known or unchecked, while an empty text means unknown without suggestions and
    // must still be logged.
    std::optional<std::string> verdict;
    if (speller != nullptr && !IsUserWord(word) && !speller->Knows(word)) {
      verdict.emplace();
      const std::vector<std::string> near = NearWords(
          word, [speller](std::string_view candidate) { return speller->Knows(candidate); },
          kSpellingSuggestions);
      for (std::size_t i = 0; i < near.size(); ++i)
        verdict->append(i == 0 ? " (" : ", ").append(near[i]);
      if (!near.empty()) verdict->append(")");
    }
    // Map elements stay in place when the table grows, so the returned pointer outlives later
    // insertions.
    const auto& stored = verdicts_.emplace(std::string(word), std::move(verdict)).first->second;
    return stored ? &*stored : nullptr;
  }

  bool IsUserWord(std::string_view word) {
    folded_.assign(word);
    FoldCaseInPlace(folded_);
    return std::binary_search(dictionaries_.userWords.begin(), dictionaries_.userWords.end(),
                              folded_);
  }

  SpellingDictionaries dictionaries_;
  SpellingWords words_;
  std::unordered_map<std::string, std::optional<std::string>, TextHash, std::equal_to<>> verdicts_;
  long long number_ = 0;
  // Counts occurrences, not distinct words: one unknown word met twice adds 2.
  long long unknown_ = 0;
  std::string entry_;
  std::string folded_;
};

}  // namespace

OperationStep SpellCheckStep() {
  return StepOf<SpellStage>(kSpellCheckTraits);
}

OperationOutcome SpellCheck(const OperationCall& call, const ProcessingOptions& options,
                            OperationHost& host) {
  return RunOperation(SpellCheckStep(), call, options, host);
}

}  // namespace kestro
