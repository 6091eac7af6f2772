#include "encoding/transcoding.hpp"

#include <bit>
#include <cstring>

#include "encoding/code_pages.hpp"
#include "encoding/utf8.hpp"
#include "text/simd/russian_utf8.hpp"

namespace kestro {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";
constexpr int kSubstitute = 0x1A;  // ends the text

constexpr CyrillicCodePage kWin1251Page = CyrillicCodePage::kWin1251;

std::string_view MarkOf(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::kUtf8:
      return kUtf8Mark;
    case TextEncoding::kUtf16Le:
      return kUtf16LeMark;
    case TextEncoding::kUtf16Be:
      return kUtf16BeMark;
    default:
      return {};
  }
}

bool IsUtf16(TextEncoding encoding) {
  return encoding == TextEncoding::kUtf16Le || encoding == TextEncoding::kUtf16Be;
}

// Handles code points below 0x10000 only, which is enough for the characters of Windows-1251. For
// 0x0410 the bytes are 0xC0 | 0x10 = D0 and 0x80 | 0x10 = 90.
void EncodeUtf8Into(int codePoint, char* bytes, unsigned char& length) {
  if (codePoint < 0x80) {
    bytes[0] = static_cast<char>(codePoint);
    length = 1;
  } else if (codePoint < 0x800) {
    bytes[0] = static_cast<char>(0xC0 | (codePoint >> 6));
    bytes[1] = static_cast<char>(0x80 | (codePoint & 0x3F));
    length = 2;
  } else {
    bytes[0] = static_cast<char>(0xE0 | (codePoint >> 12));
    bytes[1] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    bytes[2] = static_cast<char>(0x80 | (codePoint & 0x3F));
    length = 3;
  }
}

// The plain form of a typographic character for a page that lacks it; "" when it has none.
std::string_view PlainFormOf(int codePoint) {
  switch (codePoint) {
    case 0x00AB:  // « »
    case 0x00BB:
    case 0x201C:  // “ ” „
    case 0x201D:
    case 0x201E:
      return "\"";
    case 0x2018:  // ‘ ’ ‚
    case 0x2019:
    case 0x201A:
      return "'";
    case 0x2013:  // – —
    case 0x2014:
      return "-";
    case 0x2026:
      return "...";
    case 0x00A0:
      return " ";
    default:
      return {};
  }
}

}  // namespace

void StandIns::Keep(std::string& batch, std::string_view bytes) {
  // Each entry is a length byte followed by the source bytes: C3 A9 is kept as 02 C3 A9.
  // NextStandIn reads the length back from a char, so entries must stay short; the decoder's are
  // at most four bytes.
  batch.push_back(static_cast<char>(bytes.size()));
  batch.append(bytes);
}

void StandIns::Add(std::string& batch) {
  if (batch.empty()) return;
  // The decoder collects a whole stretch in its own batch, so the lock is taken once per stretch
  // and not once per character.
  const std::lock_guard lock(mutex_);
  queued_.append(batch);
  batch.clear();
}

void StandIns::TakeAll(std::string& taken) {
  const std::lock_guard lock(mutex_);
  taken.append(queued_);
  queued_.clear();
}

Win1251Decoder::Win1251Decoder(FileEncoding from, StandIns* standIns)
    : from_(from), standIns_(standIns) {
  if (const auto page = CodePageOf(from.encoding)) {
    for (int b = 0; b < 256; ++b) {
      const int codePoint = CodePageToCodePoint(*page, static_cast<unsigned char>(b));
      pageToWin1251_[b] = static_cast<short>(codePoint < 0 ? -1 : CodePointToWin1251(codePoint));
    }
  }
}

void Win1251Decoder::Decode(std::string_view bytes, std::string& out) {
  if (ended_ || bytes.empty()) return;
  if (atStart_ && from_.byteOrderMark) {
    // The mark goes, also when the stretches cut it.
    const std::string_view mark = MarkOf(from_.encoding);
    // A three-byte mark arriving as EF, BB and BF 41 waits twice; the third call joins all four
    // bytes, drops the mark and decodes 41 at offset 3.
    if (waiting_.size() + bytes.size() < mark.size()) {
      waiting_.append(bytes);
      return;
    }
    atStart_ = false;
    joined_.assign(waiting_);
    joined_.append(bytes);
    waiting_.clear();
    std::string_view text = joined_;
    if (text.starts_with(mark)) {
      text.remove_prefix(mark.size());
      offset_ += mark.size();
    }
    DecodeStretch(text, false, out);
    return;
  }
  atStart_ = false;
  if (waiting_.empty()) {
    DecodeStretch(bytes, false, out);
    return;
  }
  // A character cut by the last stretch: decoded from a copy that joins the two.
  joined_.assign(waiting_);
  joined_.append(bytes);
  // The held bytes were already counted in the last stretch. If that one ended at offset 10 with
  // one byte held back, the joined text starts at 9, and fault offsets stay right.
  offset_ -= waiting_.size();
  waiting_.clear();
  DecodeStretch(joined_, false, out);
}

void Win1251Decoder::Finish(std::string& out) {
  if (ended_ || waiting_.empty()) return;
  // DecodeStretch assigns to waiting_, so the bytes it reads must lie in another buffer; the swap
  // moves them there without a copy.
  joined_.swap(waiting_);
  waiting_.clear();
  // What waits for a byte order mark was never counted; what a stretch cut was.
  if (!atStart_) offset_ -= joined_.size();
  atStart_ = false;
  // With `last` set nothing is held back again: what is still incomplete is decoded as faults.
  DecodeStretch(joined_, true, out);
}

void Win1251Decoder::DecodeStretch(std::string_view s, bool last, std::string& out) {
  // Every character takes at least one byte and gives one.
  const std::size_t start = out.size();
  out.resize(start + s.size());
  char* write = out.data() + start;
  std::size_t taken = 0;
  if (from_.encoding == TextEncoding::kUtf8) {
    taken = DecodeUtf8(s, last, write);
  } else if (IsUtf16(from_.encoding)) {
    taken = DecodeUtf16(s, last, write);
  } else {
    taken = DecodePage(s, write);
  }
  out.resize(static_cast<std::size_t>(write - out.data()));
  // After the end mark of UTF-16 nothing is held, and Decode ignores later input.
  if (!ended_) waiting_.assign(s.substr(taken));
  offset_ += s.size();
  // The batch is handed over before the decoded text gets back to the caller, so the queue already
  // has the entries when that text is encoded.
  if (standIns_ != nullptr) standIns_->Add(batch_);
}

void Win1251Decoder::KeepStandIn(std::string_view bytes) {
  if (standIns_ != nullptr) StandIns::Keep(batch_, bytes);
}

void Win1251Decoder::Fault(std::size_t offsetInStretch, std::string_view bytes, char*& write) {
  // offset_ still points at the start of the current stretch, because DecodeStretch moves it only
  // after decoding.
  if (faults_.count == 0) faults_.firstOffset = offset_ + offsetInStretch;
  faults_.count += bytes.size();
  KeepStandIn(bytes);
  *write++ = kStandInByte;
}

// Called back by the vector kernel for the parts it leaves; `context` is the decoder. The range
// limits only where a character may start: one that begins before `to` is read whole, so `from`
// may come back greater than `to`.
void Win1251Decoder::DecodeUtf8Range(std::string_view s, std::size_t& from, std::size_t to,
                                     char*& write, void* context) {
  auto& decoder = *static_cast<Win1251Decoder*>(context);
  const auto* bytes = reinterpret_cast<const unsigned char*>(s.data());
  std::size_t i = from;
  while (i < to) {
    const unsigned char lead = bytes[i];
    if (lead < 0x80) {
      *write++ = static_cast<char>(lead);
      ++i;
      continue;
    }
    const Utf8Sequence sequence = ReadUtf8Sequence(s.substr(i));
    if (sequence.length <= 0) {
      // Only one byte is given up, so a good character right after it is still read.
      decoder.Fault(i, s.substr(i, 1), write);
      ++i;
      continue;
    }
    const auto length = static_cast<std::size_t>(sequence.length);
    const int mapped = CodePointToWin1251(sequence.codePoint);
    if (mapped >= 0) {
      *write++ = static_cast<char>(mapped);
    } else {
      // A valid character without a Windows-1251 form is kept but is not a fault, so faults_
      // counts damaged input only.
      decoder.KeepStandIn(s.substr(i, length));
      *write++ = kStandInByte;
    }
    i += length;
  }
  from = i;
}

std::size_t Win1251Decoder::DecodeUtf8(std::string_view s, bool last, char*& write) {
  // A sequence cut by the end waits; inside, the letters and ASCII go by the vector kernel.
  const std::size_t whole = last ? s.size() : s.size() - Utf8CutTail(s);
  simd::fast::RussianUtf8ToWin1251(s.substr(0, whole), write, DecodeUtf8Range, this);
  return whole;
}

std::size_t Win1251Decoder::DecodeUtf16(std::string_view s, bool last, char*& write) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(s.data());
  const bool little = from_.encoding == TextEncoding::kUtf16Le;
  const auto unitAt = [&](std::size_t i) {
    return little ? bytes[i] | bytes[i + 1] << 8 : bytes[i] << 8 | bytes[i + 1];
  };
  const std::size_t size = s.size();
  std::size_t i = 0;
  while (i + 1 < size) {
    const int unit = unitAt(i);
    if (unit == kSubstitute) {
      ended_ = true;
      return size;
    }
    std::size_t length = 2;
    int codePoint = unit;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      // A pair needs four bytes. With fewer left, the high half waits for the next stretch, unless
      // this is the last.
      if (i + 3 >= size && !last) return i;
      // 0 lies outside the range of low halves, so a missing one takes the same path as a wrong
      // one.
      const int low = i + 3 < size ? unitAt(i + 2) : 0;
      if (low < 0xDC00 || low > 0xDFFF) {
        Fault(i, s.substr(i, 2), write);
        // Only the high half is skipped; the unit after it may be a good character and is read on
        // its own.
        i += 2;
        continue;
      }
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      codePoint = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
      length = 4;
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      Fault(i, s.substr(i, 2), write);
      i += 2;
      continue;
    }
    const int mapped = CodePointToWin1251(codePoint);
    if (mapped >= 0) {
      *write++ = static_cast<char>(mapped);
    } else {
      KeepStandIn(s.substr(i, length));
      *write++ = kStandInByte;
    }
    i += length;
  }
  if (i < size && last) {
    Fault(i, s.substr(i), write);  // an odd byte at the end
    return size;
  }
  // At most one odd byte is left here, and the caller holds it for the next stretch.
  return i;
}

std::size_t Win1251Decoder::DecodePage(std::string_view s, char*& write) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    const short mapped = pageToWin1251_[static_cast<unsigned char>(s[i])];
    if (mapped >= 0) {
      *write++ = static_cast<char>(mapped);
    } else {
      KeepStandIn(s.substr(i, 1));
      *write++ = kStandInByte;
    }
  }
  return s.size();
}

Win1251Encoder::Win1251Encoder(FileEncoding to, StandIns* standIns) : to_(to), standIns_(standIns) {
  const auto page = CodePageOf(to.encoding);
  for (int b = 0; b < 256; ++b) {
    Form& form = forms_[b];
    const int codePoint = CodePageToCodePoint(kWin1251Page, static_cast<unsigned char>(b));
    if (codePoint < 0) continue;  // the stand-in
    if (page) {
      const int mapped = CodePointToCodePage(*page, codePoint);
      if (mapped >= 0) {
        form.bytes[0] = static_cast<char>(mapped);
        form.length = 1;
        continue;
      }
      std::string_view plain = PlainFormOf(codePoint);
      if (plain.empty()) plain = "?";
      std::memcpy(form.bytes, plain.data(), plain.size());
      form.length = static_cast<unsigned char>(plain.size());
      // The form can be written, but the original character is lost; the flag sends the text
      // through EncodeSpecial, where losses are counted.
      form.lacking = true;
    } else if (to.encoding == TextEncoding::kUtf8) {
      EncodeUtf8Into(codePoint, form.bytes, form.length);
    } else {
      const bool little = to.encoding == TextEncoding::kUtf16Le;
      form.bytes[little ? 0 : 1] = static_cast<char>(codePoint & 0xFF);
      form.bytes[little ? 1 : 0] = static_cast<char>(codePoint >> 8);
      form.length = 2;
    }
  }
  for (int b = 0; b < 256; ++b) {
    const Form& form = forms_[b];
    if (form.length == 0 || form.lacking) continue;  // left to EncodeSpecial
    // The form's first byte goes lowest and the length highest: D0 90 packs to 0x020090D0. Entries
    // skipped above must stay zero, since Encode takes length 0 as its signal.
    std::uint32_t word = static_cast<std::uint32_t>(form.length) << 24;
    for (int k = 0; k < form.length; ++k)
      word |= static_cast<std::uint32_t>(static_cast<unsigned char>(form.bytes[k])) << (8 * k);
    packed_[b] = word;
  }
  if (page) {
    replacement_ = "?";
  } else if (to.encoding == TextEncoding::kUtf8) {
    replacement_ = "\xEF\xBF\xBD";
  } else {
    replacement_ = to.encoding == TextEncoding::kUtf16Le ? "\xFD\xFF" : "\xFF\xFD";
  }
}

void Win1251Encoder::Encode(std::string_view text, std::string& out) {
  // The mark goes out with the first call, even if its text is empty.
  if (atStart_) {
    atStart_ = false;
    if (to_.byteOrderMark) out.append(MarkOf(to_.encoding));
  }
  // The common text first, with no branch per character: each form is written as a word
  // whose top byte is its length, and the next form goes over what lies beyond it.
  const std::size_t start = out.size();
  // Each store writes four bytes though a form has at most three, hence the extra one: for two
  // characters the second word starts at 3 at the latest and ends at 7 = 3 * 2 + 1.
  out.resize(start + 3 * text.size() + 1);
  char* write = out.data() + start;
  std::uint32_t special = 0;
  for (const char c : text) {
    std::uint32_t word = packed_[static_cast<unsigned char>(c)];
    const std::uint32_t length = word >> 24;
    special |= static_cast<std::uint32_t>(length == 0);
    // The bytes must land in memory lowest first, so a big-endian machine has to swap the word.
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap32(word);
    std::memcpy(write, &word, sizeof word);
    write += length;
  }
  if (special == 0) {
    out.resize(static_cast<std::size_t>(write - out.data()));
    return;
  }
  out.resize(start);
  EncodeSpecial(text, out);
}

void Win1251Encoder::EncodeSpecial(std::string_view text, std::string& out) {
  // Sized once for the largest result (a stand-in takes at most four bytes, a form three),
  // cut once at the end.
  const std::size_t start = out.size();
  out.resize(start + 4 * text.size());
  char* write = out.data() + start;
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    const Form& form = forms_[b];
    if (form.length == 0) {
      const std::string_view standIn = NextStandIn();
      // The view points into taken_, which a later NextStandIn call may clear, so it is copied at
      // once. The bytes go out as they were read, in the encoding of the source.
      std::memcpy(write, standIn.data(), standIn.size());
      write += standIn.size();
      continue;
    }
    std::memcpy(write, form.bytes, form.length);
    write += form.length;
    if (form.lacking) {
      if (losses_.count == 0) losses_.firstCodePoint = CodePageToCodePoint(kWin1251Page, b);
      ++losses_.count;
    }
  }
  out.resize(static_cast<std::size_t>(write - out.data()));
}

std::string_view Win1251Encoder::NextStandIn() {
  if (next_ == taken_.size() && standIns_ != nullptr) {
    taken_.clear();
    next_ = 0;
    standIns_->TakeAll(taken_);
  }
  if (next_ == taken_.size()) return replacement_;  // no character behind it
  const auto length = static_cast<std::size_t>(taken_[next_]);
  const std::string_view bytes = std::string_view(taken_).substr(next_ + 1, length);
  // With 02 C3 A9 at position 0 the result is C3 A9, and next_ moves by 1 + 2 to the length byte
  // of the next entry.
  next_ += 1 + length;
  return bytes;
}

}  // namespace kestro
