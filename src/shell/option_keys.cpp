/*
 * Links each settings key to a field of ProcessingOptions through one constant table and converts
 * between that field and its text. The type held in a row's variant picks the conversion: texts
 * are copied, named choices use their own functions, and flags, integers and modes are read as
 * decimal numbers. SetOptionValue and OptionValueText handle texts, names and flags themselves and
 * pass integers and modes on to SetNumberValue and NumberValue. The option values stay with the
 * caller, who passes them to every call.
 */
#include "shell/option_keys.hpp"

#include <algorithm>
#include <charconv>
#include <type_traits>
#include <utility>

#include "text/strings.hpp"

namespace kestro {
namespace {

using O = ProcessingOptions;

// The field is a template argument, not a function parameter, so the lambdas capture nothing and
// convert to the plain function pointers of ModeField.
template <auto field>
constexpr ModeField Mode() {
  using Enum = std::remove_reference_t<decltype(std::declval<O&>().*field)>;
  // The cast back to the enum checks nothing, so a number that matches no enumerator is stored as
  // well.
  return {[](const O& options) { return static_cast<int>(options.*field); },
          [](O& options, int number) { options.*field = static_cast<Enum>(number); }};
}
constexpr NamedField kEncodingField = {
    [](const O& options) { return EncodingChoiceName(options.Encoding); },
    [](O& options, std::string_view name) {
      const std::optional<EncodingChoice> choice = ParseEncodingChoice(name);
      // An unknown name leaves the encoding as it was; the false result reaches the caller through
      // SetOptionValue.
      if (choice) options.Encoding = *choice;
      return choice.has_value();
    },
    EncodingChoiceNames};

constexpr std::string_view kSettings = "Settings";
constexpr std::string_view kParameters = "Parameters";

// The member pointer's type selects the variant alternative, so changing a field's type in
// ProcessingOptions also changes how its text is read and written. An empty last column means that
// a number is stored without clamping.
const OptionKey kOptionKeys[] = {
    {kSettings, "LineAddSpaceAfterDelimiters", &O::cbLineAddSpaceAfterDelimiters, {}},
    {kSettings, "Delimiters", &O::edDelimiters, {}},
    {kSettings, "DelimitersFix", &O::edDelimitersFix, {}},
    {kSettings, "ExcludeFix", &O::edExcludeFix, {}},
    {kSettings, "UseExclude", &O::cbUseExclude, {}},
    {kSettings, "LineCutEqual", &O::cbLineCutEqual, {}},
    {kSettings, "LineAnalySym", &O::cbLineAnalySym, {}},
    {kSettings, "LineReCut", &O::cbLineReCut, {}},
    {kSettings, "FromTextEnd", &O::cbFromTextEnd, {}},
    {kSettings, "TAGtest", &O::cbTAGtest, {}},
    {kSettings, "FirstNumber", &O::cbFirstNumber, {}},
    {kSettings, "DeltaSym", &O::seDeltaSym, IntRange{0, 10}},
    {kSettings, "SubLineCount", &O::sedSubLineCount, IntRange{1, 7}},
    {kSettings, "SubLineLength", &O::sedSubLineLength, IntRange{1, 100}},
    {kSettings, "SubtitleFullLength", &O::SubtitleFullLength, IntRange{0, 1000}},
    {kSettings, "BreakMode", Mode<&O::BreakMode>(), {}},
    {kSettings, kEncodingKey, kEncodingField, {}},
    {kSettings, kConvertAllCharactersKey, &O::ConvertAllCharacters, {}},
    {kParameters, "SaveLastOpenFileString", &O::SaveLastOpenFileString, {}},
    {kParameters, "WideLetters", &O::WideLetters, {}},
    {kParameters, "WriteLogOnSetLength", &O::WriteLogOnSetLength, {}},
    {kParameters, "CheckFirslLastNumberInSubLine", &O::CheckFirslLastNumberInSubLine, {}},
    {kParameters, "CaseCorrection", &O::CaseCorrection, {}},
    {kParameters, "DeltaNumCorrection", &O::DeltaNumCorrection, {}},
    {kParameters, "CheckPixelTextWidthMax", &O::CheckPixelTextWidthMax, {}},
    {kParameters, "PixelTextWidthMax", &O::PixelTextWidthMax, {}},
    {kParameters, "CheckLineLengthDisbalance", &O::CheckLineLengthDisbalance, {}},
    {kParameters, "LineLengthDisbalance", &O::LineLengthDisbalance, {}},
    {kParameters, "DisbalanceExcludeDialog", &O::DisbalanceExcludeDialog, {}},
    {kParameters,
     "CheckSubCntLinesMoreThatTruncCntSymbols",
     &O::CheckSubCntLinesMoreThatTruncCntSymbols,
     {}},
    {kParameters, "ChangeApostroph", &O::ChangeApostroph, {}},
    {kParameters, "FixDelimitersMode", Mode<&O::FixDelimitersMode>(), {}},
    {kParameters, "ChangeYo", &O::ChangeYo, {}},
    {kParameters, "MaxCharsPerSecond", &O::MaxCharsPerSecond, IntRange{0, 100}},
    {kParameters, "MinDurationMs", &O::MinDurationMs, IntRange{0, 60000}},
    {kParameters, "MaxDurationMs", &O::MaxDurationMs, IntRange{0, 600000}},
    {kParameters, "MinGapMs", &O::MinGapMs, IntRange{0, 10000}},
    {kParameters, "CheckCueOrder", &O::CheckCueOrder, {}},
    {kParameters, "RussianTypography", &O::RussianTypography, {}},
    {kParameters, "RestoreYo", &O::RestoreYo, {}},
};

}  // namespace

std::span<const OptionKey> OptionKeys() {
  return kOptionKeys;
}

// The section takes no part in the comparison, so a name listed under both sections would find the
// earlier row only.
const OptionKey* FindOptionKey(std::string_view name) {
  const std::string folded = FoldCase(name);
  for (const OptionKey& key : OptionKeys()) {
    // The pointer leads into the static table and stays valid for the life of the program.
    if (FoldCase(key.name) == folded) return &key;
  }
  return nullptr;
}

std::optional<int> ParseDecimal(std::string_view text) {
  // from_chars takes "-" but not "+"; one sign of either kind is allowed.
  const bool plus = !text.empty() && text.front() == '+';
  if (plus) text.remove_prefix(1);
  // A minus is skipped only when no plus was removed, so "+-5" keeps its "-" among the digits and
  // is rejected.
  const std::string_view digits =
      !plus && !text.empty() && text.front() == '-' ? text.substr(1) : text;
  // from_chars would stop at the first other character and read "12x" as 12, so all characters are
  // checked beforehand. A lone sign leaves no digits and fails here too.
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), IsDigit)) return std::nullopt;
  int value = 0;
  // Parses `text`, which still has its minus, because the digits of "-2147483648" alone would
  // overflow an int.
  if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc()) {
    return std::nullopt;  // out of range
  }
  return value;
}

bool SetOptionValue(ProcessingOptions& options, const OptionKey& key, std::string_view value) {
  if (const auto* text = std::get_if<std::string ProcessingOptions::*>(&key.field)) {
    options.** text = std::string(value);
    return true;
  }
  if (const auto* named = std::get_if<NamedField>(&key.field)) return named->set(options, value);
  // Parsing comes before any write, so a malformed number leaves the options unchanged.
  const std::optional<int> number = ParseDecimal(value);
  if (!number) return false;
  if (const auto* flag = std::get_if<bool ProcessingOptions::*>(&key.field)) {
    // "2" and "-1" both set the flag, and OptionValueText then gives "1" for it.
    options.** flag = *number != 0;
    return true;
  }
  // A number out of range still counts as success: "250" for SubLineLength is stored as 100.
  SetNumberValue(options, key, *number);
  return true;
}

std::string OptionValueText(const ProcessingOptions& options, const OptionKey& key) {
  if (const auto* text = std::get_if<std::string ProcessingOptions::*>(&key.field)) {
    return options.**text;
  }
  if (const auto* named = std::get_if<NamedField>(&key.field)) {
    return std::string(named->name(options));
  }
  if (const auto* flag = std::get_if<bool ProcessingOptions::*>(&key.field)) {
    return options.**flag ? "1" : "0";
  }
  return std::to_string(NumberValue(options, key));
}

int NumberValue(const ProcessingOptions& options, const OptionKey& key) {
  if (const auto* mode = std::get_if<ModeField>(&key.field)) return mode->number(options);
  // The key must hold an integer here; for a text, named choice or flag std::get throws
  // std::bad_variant_access.
  return options.*std::get<int ProcessingOptions::*>(key.field);
}

void SetNumberValue(ProcessingOptions& options, const OptionKey& key, int number) {
  if (const auto* mode = std::get_if<ModeField>(&key.field)) {
    mode->set(options, number);
    return;
  }
  // Modes have returned by now, so a range given to a mode's row would have no effect.
  if (key.spinRange) number = std::clamp(number, key.spinRange->min, key.spinRange->max);
  options.*std::get<int ProcessingOptions::*>(key.field) = number;
}

}  // namespace kestro
