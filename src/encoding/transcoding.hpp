// Text in any of the encodings of text_encoding.hpp as Windows-1251 and back, in stretches,
// for routines that work on Windows-1251 bytes.
//
// Every character maps to one Windows-1251 byte, so lengths count characters (a combining
// mark, such as a stress mark, is a character of its own). A character
// that Windows-1251 lacks (a stress mark, a Latin accent, an emoji), and a byte that is no
// character of its encoding, travels as the stand-in byte 0x98, which the page leaves
// undefined; its own bytes wait in a StandIns queue and take the stand-ins' places again,
// in their order, when the text is encoded back. Text that keeps its stand-ins in order
// comes back byte for byte.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "encoding/text_encoding.hpp"

namespace kestro {

inline constexpr char kStandInByte = '\x98';

// The bytes of the characters behind the stand-ins, first in first out. One thread may add
// while another takes.
class StandIns {
 public:
  // Appends `bytes` (1 to 4 of them) to `batch`, for a later Add().
  static void Keep(std::string& batch, std::string_view bytes);
  // Adds a batch made by Keep(), in its order, and empties it.
  void Add(std::string& batch);
  // Appends everything added so far to `taken` in the form Keep() makes, and forgets it.
  void TakeAll(std::string& taken);

 private:
  std::mutex mutex_;
  std::string queued_;
};

// Where a text did not follow the rules of its encoding: bytes that start no character
// (malformed or cut UTF-8, a lone UTF-16 surrogate or odd byte). Each such byte is kept as
// it is, behind a stand-in.
struct DecodingFaults {
  std::uint64_t count = 0;        // bytes
  std::uint64_t firstOffset = 0;  // 0-based, in the file, of the first
};

class Win1251Decoder {
 public:
  // Without `standIns` the characters behind the stand-ins are not kept: for a text that
  // will not be encoded back.
  Win1251Decoder(FileEncoding from, StandIns* standIns);

  // Appends the Windows-1251 text of `bytes`, the next stretch of the input, to `out`. A
  // character cut at the end of the stretch waits for the next one. After the end of the
  // text (U+001A in UTF-16, as 0x1A ends a file of bytes) nothing more is taken.
  void Decode(std::string_view bytes, std::string& out);
  // After the last stretch: a character still waiting was cut by the end of the file.
  void Finish(std::string& out);

  [[nodiscard]] bool ended() const noexcept { return ended_; }
  [[nodiscard]] const DecodingFaults& faults() const noexcept { return faults_; }

 private:
  // Decodes whole characters of `s` into `write` on, up to a character cut at its end
  // (waiting unless `last`); returns the bytes taken.
  std::size_t DecodeUtf8(std::string_view s, bool last, char*& write);
  // The decoder of the sequences the vector kernel leaves (see simd/russian_utf8.hpp).
  static void DecodeUtf8Range(std::string_view s, std::size_t& from, std::size_t to, char*& write,
                              void* context);
  std::size_t DecodeUtf16(std::string_view s, bool last, char*& write);
  std::size_t DecodePage(std::string_view s, char*& write);
  void DecodeStretch(std::string_view s, bool last, std::string& out);
  void Fault(std::size_t offsetInStretch, std::string_view bytes, char*& write);
  void KeepStandIn(std::string_view bytes);

  FileEncoding from_;
  StandIns* standIns_;
  std::array<short, 256> pageToWin1251_{};  // -1: a stand-in
  std::string waiting_;                     // the start of a character cut by a stretch's end
  std::string joined_;                      // waiting_ and the next stretch
  std::string batch_;                       // stand-ins of the stretch being decoded
  std::uint64_t offset_ = 0;                // of the stretch being decoded, in the file
  DecodingFaults faults_;
  bool atStart_ = true;
  bool ended_ = false;
};

// Characters that an encoding lacks, met while encoding into it.
struct EncodingLosses {
  std::uint64_t count = 0;
  int firstCodePoint = 0;
};

class Win1251Encoder {
 public:
  // Without `standIns`, each stand-in is written as the replacement character (U+FFFD, or
  // "?" in a single-byte page).
  Win1251Encoder(FileEncoding to, StandIns* standIns);

  // Appends `text` in the encoding to `out`, the byte order mark first (on the first call,
  // even for an empty text) when the encoding has one. A character the single-byte page lacks (« in
  // KOI8-R) is written as its plain form
  // ("), or as "?", and counted.
  void Encode(std::string_view text, std::string& out);

  [[nodiscard]] const EncodingLosses& losses() const noexcept { return losses_; }

 private:
  struct Form {
    unsigned char length = 0;
    char bytes[3] = {};
    bool lacking = false;  // a plain form for a character the page lacks
  };

  // Encode() for a text that holds stand-ins or characters the encoding lacks.
  void EncodeSpecial(std::string_view text, std::string& out);
  // The bytes of the character behind the next stand-in (the replacement character when
  // none is); valid until the next call.
  std::string_view NextStandIn();

  FileEncoding to_;
  StandIns* standIns_;
  std::array<Form, 256> forms_{};
  std::array<std::uint32_t, 256> packed_{};  // a form and its length in the top byte; 0: special
  std::string replacement_;
  std::string taken_;  // stand-ins taken from the queue, not yet written
  std::size_t next_ = 0;
  EncodingLosses losses_;
  bool atStart_ = true;
};

}  // namespace kestro
