/*
 * Builds a unified diff in memory. Lines become numbers, equal lines the same one, so the search
 * compares integers; ShortestEdit() turns them into a list of edits, and ReplaceMiddle() steps in
 * when it gives up. The list is then walked once, with changes close together joined into hunks.
 * Lines are views into the caller's texts, which must stay alive during the call.
 */
#include "cli/unified_diff.hpp"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace kestro::cli {
namespace {

constexpr int kContext = 3;
// At this limit the trace holds 2001 * 2001 numbers, about 16 MB at four bytes each.
constexpr int kMaxEdits = 2000;  // keeps the search's memory (edits squared) small

// The "\n" stays in its line, so "b" and "b\n" count as different lines. "a\nb" gives "a\n" and
// "b"; a closing "\n" adds no empty line, and an empty text has none.
std::vector<std::string_view> LinesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end + 1 - start));
    start = end + 1;
  }
  return lines;
}

enum class Edit : char { kKeep, kRemove, kAdd };

// Myers' greedy search for the shortest edit of a into b (lines as numbers); empty when it
// takes more than kMaxEdits.
std::vector<Edit> ShortestEdit(const std::vector<int>& a, const std::vector<int>& b) {
  const int n = static_cast<int>(a.size());
  const int m = static_cast<int>(b.size());
  const int limit = std::min(n + m, kMaxEdits);
  std::vector<std::vector<int>> trace;  // trace[d][k + d]: the furthest x on diagonal k
  // Diagonal k is x - y and may be negative, hence the offset: indexes 0 to 2 * limit + 2 cover
  // the diagonals from -limit - 1 to limit + 1. The zeros matter, since the first round reads
  // diagonal 1 as its start.
  std::vector<int> v(2 * static_cast<std::size_t>(limit) + 3, 0);
  const int offset = limit + 1;
  for (int d = 0; d <= limit; ++d) {
    // An odd number of edits ends on an odd diagonal and an even number on an even one, so k goes
    // by twos and the neighbours read from v still hold the round before.
    for (int k = -d; k <= d; k += 2) {
      // Coming from k + 1 adds a line of b and leaves x; coming from k - 1 removes a line of a and
      // moves x on by one. The outermost diagonals have one neighbour each; elsewhere the one
      // further along wins.
      int x = (k == -d || (k != d && v[k - 1 + offset] < v[k + 1 + offset]))
                  ? v[k + 1 + offset]
                  : v[k - 1 + offset] + 1;
      int y = x - k;
      while (x < n && y < m && a[x] == b[y]) {
        ++x;
        ++y;
      }
      v[k + offset] = x;
      if (x >= n && y >= m) {
        trace.emplace_back(v.begin() + offset - d, v.begin() + offset + d + 1);
        // Back from the end, one edit a step.
        std::vector<Edit> edits;
        int cx = n;
        int cy = m;
        for (int step = d; step > 0; --step) {
          const std::vector<int>& before = trace[step - 1];
          const int ck = cx - cy;
          const auto at = [&](int diagonal) { return before[diagonal + step - 1]; };
          // Must be the same choice as in the forward search, or the way back would leave the path
          // that was found.
          const bool down = ck == -step || (ck != step && at(ck - 1) < at(ck + 1));
          const int pk = down ? ck + 1 : ck - 1;
          const int px = at(pk);
          const int py = px - pk;
          // Undoes the kept lines that followed this edit, down to the point just after it: (px,
          // py + 1) for an added line, (px + 1, py) for a removed one.
          while (cx > (down ? px : px + 1) && cy > (down ? py + 1 : py)) {
            edits.push_back(Edit::kKeep);
            --cx;
            --cy;
          }
          edits.push_back(down ? Edit::kAdd : Edit::kRemove);
          cx = px;
          cy = py;
        }
        // What remains are the equal lines before the first edit.
        while (cx > 0 && cy > 0) {
          edits.push_back(Edit::kKeep);
          --cx;
          --cy;
        }
        std::reverse(edits.begin(), edits.end());
        return edits;
      }
    }
    trace.emplace_back(v.begin() + offset - d, v.begin() + offset + d + 1);
  }
  return {};
}

// The edit that keeps the common start and end and replaces all between.
std::vector<Edit> ReplaceMiddle(const std::vector<int>& a, const std::vector<int>& b) {
  std::size_t head = 0;
  while (head < a.size() && head < b.size() && a[head] == b[head])
    ++head;
  std::size_t tail = 0;
  // The tail is measured in what the head left over, so no line counts twice: for {1, 1} and {1}
  // the head is 1, the tail 0, and the edits are keep, remove.
  while (tail < a.size() - head && tail < b.size() - head &&
         a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
    ++tail;
  std::vector<Edit> edits(head, Edit::kKeep);
  edits.insert(edits.end(), a.size() - head - tail, Edit::kRemove);
  edits.insert(edits.end(), b.size() - head - tail, Edit::kAdd);
  edits.insert(edits.end(), tail, Edit::kKeep);
  return edits;
}

void AppendLine(std::string& diff, char mark, std::string_view line) {
  diff += mark;
  diff.append(line);
  if (line.empty() || line.back() != '\n') diff += "\n\\ No newline at end of file\n";
}

std::string Range(std::size_t start, std::size_t count) {
  // diff -u numbers an empty range by the line before it.
  const std::size_t first = count == 0 ? start : start + 1;
  // A count of 1 is left out: start 4 gives "5" for one line and "5,3" for three, while an empty
  // range at the start of a text gives "0,0".
  return count == 1 ? std::to_string(first) : std::to_string(first) + "," + std::to_string(count);
}

}  // namespace

std::string UnifiedDiff(std::string_view before, std::string_view after,
                        std::string_view beforeName, std::string_view afterName) {
  // Past this point at least one line differs, so an empty edit list can mean nothing but a search
  // given up.
  if (before == after) return {};
  const std::vector<std::string_view> a = LinesOf(before);
  const std::vector<std::string_view> b = LinesOf(after);
  // Shared by both texts: emplace() returns the entry already there for a known line, so equal
  // lines get equal numbers.
  std::unordered_map<std::string_view, int> ids;
  const auto idsOf = [&](const std::vector<std::string_view>& lines) {
    std::vector<int> numbers;
    numbers.reserve(lines.size());
    for (const std::string_view line : lines)
      numbers.push_back(ids.emplace(line, static_cast<int>(ids.size())).first->second);
    return numbers;
  };
  const std::vector<int> aIds = idsOf(a);
  const std::vector<int> bIds = idsOf(b);
  std::vector<Edit> edits = ShortestEdit(aIds, bIds);
  if (edits.empty()) edits = ReplaceMiddle(aIds, bIds);

  std::string diff = "--- " + std::string(beforeName) + "\n+++ " + std::string(afterName) + "\n";
  // Where each edit starts in a and in b.
  std::vector<std::size_t> ai(edits.size() + 1);
  std::vector<std::size_t> bi(edits.size() + 1);
  // Keep, remove, add gives 0, 1, 2, 2 in ai and 0, 1, 1, 2 in bi.
  for (std::size_t e = 0; e < edits.size(); ++e) {
    ai[e + 1] = ai[e] + (edits[e] != Edit::kAdd ? 1 : 0);
    bi[e + 1] = bi[e] + (edits[e] != Edit::kRemove ? 1 : 0);
  }
  std::size_t e = 0;
  while (e < edits.size()) {
    if (edits[e] == Edit::kKeep) {
      ++e;
      continue;
    }
    // A hunk: from kContext kept lines before this change to kContext after the last change
    // that lies within 2 * kContext kept lines of the one before it.
    const std::size_t start = e >= kContext ? e - kContext : 0;
    std::size_t end = e;
    std::size_t kept = 0;
    for (std::size_t f = e; f < edits.size(); ++f) {
      if (edits[f] == Edit::kKeep) {
        // Six kept lines between two changes join them, a seventh splits them. The next hunk's
        // leading context therefore starts after this one's trailing context, and hunks never
        // overlap.
        if (++kept > 2 * kContext) break;
      } else {
        kept = 0;
        end = f + 1;
      }
    }
    end = std::min(edits.size(), end + kContext);
    diff += "@@ -" + Range(ai[start], ai[end] - ai[start]) + " +" +
            Range(bi[start], bi[end] - bi[start]) + " @@\n";
    for (std::size_t f = start; f < end; ++f) {
      switch (edits[f]) {
        case Edit::kKeep:
          AppendLine(diff, ' ', a[ai[f]]);
          break;
        case Edit::kRemove:
          AppendLine(diff, '-', a[ai[f]]);
          break;
        case Edit::kAdd:
          AppendLine(diff, '+', b[bi[f]]);
          break;
      }
    }
    e = end;
  }
  return diff;
}

}  // namespace kestro::cli
