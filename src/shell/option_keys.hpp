// The settings keys of the processing options: which field each key names, its section of
// the settings file, its kind and, for spin edits, the range a loaded value is brought into.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "operations/processing_options.hpp"

namespace kestro {

struct IntRange {
  int min;
  int max;
};

// A field that holds a mode (an enum), which the settings keep as its number.
struct ModeField {
  int (*number)(const ProcessingOptions& options);
  void (*set)(ProcessingOptions& options, int number);
};

// A field that holds one of a few named choices, which the settings keep by name.
struct NamedField {
  std::string_view (*name)(const ProcessingOptions& options);
  bool (*set)(ProcessingOptions& options, std::string_view name);  // false for an unknown name
  std::span<const std::string_view> (*names)();                    // every name, for messages
};

// The key of the encoding of the inputs.
inline constexpr std::string_view kEncodingKey = "Encoding";
// The window's choice between the conversions of all characters and of the letters only.
inline constexpr std::string_view kConvertAllCharactersKey = "ConvertAllCharacters";

struct OptionKey {
  std::string_view section;  // "Settings" or "Parameters"
  std::string_view name;     // "SubLineLength"
  std::variant<bool ProcessingOptions::*, int ProcessingOptions::*,
               std::string ProcessingOptions::*, ModeField, NamedField>
      field;
  std::optional<IntRange> spinRange;  // set for the values shown in spin edits
};

// Every key that names a field of ProcessingOptions, plus "ChangeYo", which the settings
// file keeps under "Parameters".
[[nodiscard]] std::span<const OptionKey> OptionKeys();

// The key named `name`, compared without regard to letter case; nullptr when none is.
[[nodiscard]] const OptionKey* FindOptionKey(std::string_view name);

// A decimal integer: optional sign, digits, within 32-bit signed range, nothing else.
[[nodiscard]] std::optional<int> ParseDecimal(std::string_view text);

// Sets the field of `key` from `value`: booleans and integers from a decimal integer (any
// integer but 0 is true; spin-edit values brought into range), texts as they stand
// (Windows-1251 bytes), choices by their names. False, with `options` unchanged, when the
// value is malformed.
bool SetOptionValue(ProcessingOptions& options, const OptionKey& key, std::string_view value);

// The value of the field of `key` as SetOptionValue takes it: "0" or "1", a decimal number,
// a choice's name, or the text (Windows-1251 bytes) as it stands.
[[nodiscard]] std::string OptionValueText(const ProcessingOptions& options, const OptionKey& key);

// The number that the field of a key for an integer or a mode holds.
[[nodiscard]] int NumberValue(const ProcessingOptions& options, const OptionKey& key);

// Sets the field of a key for an integer or a mode to `number`, brought into the spin-edit
// range where the key has one. A mode takes any number.
void SetNumberValue(ProcessingOptions& options, const OptionKey& key, int number);

}  // namespace kestro
