/*
 * Turns watched log entries into counts and, depending on the form, JSON or plain lines in UTF-8.
 * Entry has FactsOf split an entry into its opening number or label and its message, then counts
 * and writes it under the mutex, so entries from several threads come out as whole lines. The
 * error count of one file is drained by TakeFileErrors, while the totals run on until
 * WriteSummary.
 */
#include "cli/log_report.hpp"

#include <algorithm>
#include <utility>

#include "encoding/utf8.hpp"
#include "operations/frame.hpp"
#include "operations/length_warnings.hpp"
#include "text/strings.hpp"

namespace kestro::cli {
namespace {

constexpr char kHex[] = "0123456789abcdef";

void AppendEscape(std::string& json, unsigned code) {
  json += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4)
    json += kHex[(code >> shift) & 0xF];
}

// Windows-1251 log text in UTF-8; a stand-in (a character the page lacks) as U+FFFD, as a
// log in UTF-8 shows it.
std::string LogTextToUtf8(std::string_view text) {
  std::string utf8;
  std::size_t from = 0;
  for (std::size_t at = text.find(kStandInByte); at != std::string_view::npos;
       at = text.find(kStandInByte, from)) {
    Win1251TextToUtf8Into(text.substr(from, at - from), utf8);
    utf8 += "\xEF\xBF\xBD";
    from = at + 1;
  }
  Win1251TextToUtf8Into(text.substr(from), utf8);
  return utf8;
}

}  // namespace

std::string JsonString(std::string_view text) {
  std::string json = "\"";
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      switch (byte) {
        case '"':
          json += "\\\"";
          break;
        case '\\':
          json += "\\\\";
          break;
        case '\n':
          json += "\\n";
          break;
        case '\r':
          json += "\\r";
          break;
        case '\t':
          json += "\\t";
          break;
        default:
          if (byte < 0x20 || byte == 0x7F) {
            AppendEscape(json, byte);
          } else {
            json += static_cast<char>(byte);
          }
      }
      ++i;
      continue;
    }
    const Utf8Sequence sequence = ReadUtf8Sequence(text.substr(i));
    if (sequence.length <= 0) {
      AppendEscape(json, 0xFFFD);  // a byte that is no UTF-8
      // Only the one bad byte is passed over, so a valid sequence right after it is still read
      // whole.
      ++i;
      continue;
    }
    const int code = sequence.codePoint;
    if ((code >= 0x80 && code <= 0x9F) || code == 0x2028 || code == 0x2029) {
      AppendEscape(json, static_cast<unsigned>(code));
    } else {
      json.append(text.substr(i, static_cast<std::size_t>(sequence.length)));
    }
    i += static_cast<std::size_t>(sequence.length);
  }
  json += '"';
  return json;
}

EntryFacts FactsOf(const WatchedEntry& entry) {
  EntryFacts facts;
  std::string_view rest = entry.text;
  if (entry.labelSize > 0) {
    facts.label = LogTextToUtf8(rest.substr(0, entry.labelSize));
    // substr cuts a size beyond the end by itself, but remove_prefix does not, hence the min.
    rest.remove_prefix(std::min(entry.labelSize, rest.size()));
  } else if (entry.number) {
    facts.line = entry.number;
    // The number's decimal form tells how much to drop: 120 takes off three characters.
    rest.remove_prefix(std::min(std::to_string(*entry.number).size(), rest.size()));
  } else {
    // The length test opens an entry with its block's header, a subtitle number in a text
    // file.
    std::size_t digits = 0;
    // Eighteen digits always fit a long long, so stoll below cannot overflow. A longer run of
    // digits stops here with another digit next, fails the test below and stays in the message.
    while (digits < rest.size() && digits < 18 && rest[digits] >= '0' && rest[digits] <= '9')
      ++digits;
    if (digits > 0 && (digits == rest.size() || rest[digits] == ' ')) {
      facts.line = std::stoll(std::string(rest.substr(0, digits)));
      rest.remove_prefix(digits);
    }
  }
  if (facts.line || !facts.label.empty()) {
    // For number 12, "12 = too long" has become " = too long" and ends as "too long". This test
    // must precede that for a single space, which would match too and leave "= ". Without an
    // opening, leading spaces are kept.
    if (rest.starts_with(" = ")) {
      rest.remove_prefix(3);
    } else if (rest.starts_with(" ")) {
      rest.remove_prefix(1);
    }
  }
  facts.message = LogTextToUtf8(rest);
  if (entry.cut) facts.message += "\xE2\x80\xA6";  // the rest was too long to keep
  // Entries of any log but the length test's never raise the error counts.
  facts.error = entry.log == kTextLineTestTraits.logExtension && IsErrorEntry(entry.tail);
  return facts;
}

void LogReport::ShowAs(std::string hidden, std::string shown) {
  const std::lock_guard lock(mutex_);
  hidden_ = std::move(hidden);
  shown_ = std::move(shown);
}

void LogReport::Entry(const WatchedEntry& entry) {
  // Done before the lock, as it uses no member, so threads wait only for the counting and writing.
  const EntryFacts facts = FactsOf(entry);
  const std::lock_guard lock(mutex_);
  ++entries_;
  if (facts.error) {
    ++errors_;
    ++fileErrors_;
  }
  // This view may point into shown_, which ShowAs can replace, so it is used only while the lock
  // is held.
  const std::string_view file =
      !hidden_.empty() && entry.file == hidden_ ? std::string_view(shown_) : entry.file;
  if (form_ == Form::kJson) {
    out_ << "{\"file\":" << JsonString(file) << ",\"log\":" << JsonString(entry.log)
         << ",\"line\":" << (facts.line ? std::to_string(*facts.line) : "null")
         << ",\"label\":" << (facts.label.empty() ? "null" : JsonString(facts.label))
         << ",\"message\":" << JsonString(facts.message)
         << ",\"error\":" << (facts.error ? "true" : "false") << "}\n";
  } else if (form_ == Form::kPlain) {
    // The plain form writes the whole entry with its opening, not the split facts.
    out_ << LogPathFor(file, entry.log) << ": " << LogTextToUtf8(entry.text)
         << (entry.cut ? "\xE2\x80\xA6" : "") << '\n';
  }
}

std::uint64_t LogReport::TakeFileErrors() {
  const std::lock_guard lock(mutex_);
  return std::exchange(fileErrors_, 0);
}

void LogReport::WriteSummary(int files, int status) {
  const std::lock_guard lock(mutex_);
  // The totals cover the report's whole life, so this belongs after the last entry.
  out_ << "{\"summary\":true,\"files\":" << files << ",\"entries\":" << entries_
       << ",\"errors\":" << errors_ << ",\"status\":" << status << "}\n";
}

}  // namespace kestro::cli
