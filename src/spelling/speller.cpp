#include "spelling/speller.hpp"

#include "encoding/utf8.hpp"
#include "text/strings.hpp"

namespace kestro {

std::vector<std::string> ParseUserWords(std::string_view text) {
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  if (text.starts_with(kBom)) text.remove_prefix(kBom.size());
  const std::string bytes = Utf8ToWin1251Exact(text).value_or(std::string(text));
  std::vector<std::string> words;
  std::string_view rest = bytes;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
      line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
      line.remove_prefix(1);
    if (line.empty() || line.front() == '#') continue;
    words.push_back(FoldCase(line));
  }
  return words;
}

}  // namespace kestro
