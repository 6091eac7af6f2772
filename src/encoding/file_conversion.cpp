/*
 * Rewrites a text file into a new one: in another code page, with its line ends redone, or with a
 * space added to HTML lines. The commands first pass guards that refuse an existing output, then
 * stream the input through WriteNewFile, which deletes the output if an exception ends the work.
 * UnixToDos and AppendSpaceToLines return false when their output is not worth keeping, and the
 * commands that call them then remove it.
 */
#include "encoding/file_conversion.hpp"

#include "encoding/utf8.hpp"
#include "platform/file_system.hpp"
#include "platform/text_file.hpp"
#include "text/strings.hpp"

namespace kestro {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Writes `output` through `write`; a file error removes what was written and goes on up.
template <typename Write>
void WriteNewFile(const std::string& output, Write&& write) {
  // Creation stands outside the try: if it throws, RemoveFile is not reached, so a file that
  // already had this name is left alone.
  TextFileWriter writer(output, TextFileWriter::Mode::kCreateNew);
  try {
    write(writer);
    // Closing inside the try makes an error at this last step remove the output as well.
    writer.Close();
  } catch (...) {
    RemoveFile(output);
    throw;
  }
}

// The guards the conversion commands share: an empty output path and a missing input end
// without a word, an existing output with its message.
bool OutputMayBeWritten(const std::string& output, bool interactive, OperationHost& host) {
  if (output.empty()) return false;
  if (FileExists(output)) {
    if (interactive) host.ShowMessage(kOutputFileExistMessage);
    return false;
  }
  return true;
}

bool InputMayBeRead(const std::string& input, const std::string& output) {
  return output != input && input.find('*') == std::string::npos && FileExists(input);
}

}  // namespace

OperationOutcome ConvertFileCodePage(const std::string& input, const std::string& output,
                                     ConversionType code, OperationHost& host) {
  // Equal paths need no test of their own here: if the input exists, so does the output, and the
  // first guard stops the command.
  if (!OutputMayBeWritten(output, /*interactive=*/true, host) || !FileExists(input)) {
    return OperationOutcome::kStoppedAtGuard;
  }
  TextFileReader reader(input);
  WriteNewFile(output, [&](TextFileWriter& writer) {
    std::string converted;
    bool first = true;
    // The end is tested after the body, so an empty input still makes one pass and gets its byte
    // order mark, if the target is UTF-8, and one line.
    do {
      const std::string_view line = reader.ReadLine();
      host.Yield(reader.BytesConsumed(), reader.FileSize());
      if (code == kWin1251ToUtf8) {
        if (first) writer.WriteRaw(kByteOrderMark);
        ByteTextToUtf8Into(line, Win1251ToUtf8Table, converted);
      } else if (code == kUtf8ToWin1251) {
        Utf8ToByteTextInto(line, CodePointToWin1251, converted);
      } else {
        ConvertCyrillicTextInto(line, code, converted);
      }
      writer.WriteLine(converted);
      first = false;
    } while (!reader.AtEnd());
  });
  return OperationOutcome::kCompleted;
}

// Returns true only when the input has been read to its end and its last line was closed by an LF.
// An empty input, a last line without an LF and a CR after text all give false, and the output is
// then incomplete or empty.
bool UnixToDos(const std::string& input, const std::string& output) {
  TextFileReader reader(input);
  bool afterLf = false;
  WriteNewFile(output, [&](TextFileWriter& writer) {
    std::string pending;  // the current line so far, when it spans chunks
    for (std::string_view chunk = reader.ReadChunk(); !chunk.empty(); chunk = reader.ReadChunk()) {
      while (!chunk.empty()) {
        if (afterLf) {  // CRs right after an LF are dropped
          const std::size_t text = chunk.find_first_not_of('\r');
          // The rest of the chunk is CRs only; afterLf stays true, so CRs that open the next chunk
          // are dropped too.
          if (text == std::string_view::npos) break;
          chunk.remove_prefix(text);
        }
        const std::size_t lf = chunk.find('\n');
        const std::string_view segment = chunk.substr(0, lf);
        if (segment.find('\r') != std::string_view::npos) {
          afterLf = false;  // a CR after text: not in Unix form; reading stops here
          return;
        }
        if (lf == std::string_view::npos) {
          pending.append(segment);
          afterLf = false;
          break;
        }
        // With the chunks "a\nb" and "\n", "b" waits in pending; the second chunk then has an
        // empty segment, and the line is written as "b" plus its line end.
        writer.WriteRaw(pending);
        writer.WriteLine(segment);
        pending.clear();
        afterLf = true;
        chunk.remove_prefix(lf + 1);
      }
    }
  });
  return afterLf;
}

OperationOutcome RunUnixToDos(const std::string& input, const std::string& output,
                              OperationHost& host) {
  if (!OutputMayBeWritten(output, /*interactive=*/true, host) ||
      !InputMayBeRead(input, output)) {
    return OperationOutcome::kStoppedAtGuard;
  }
  const std::string extension = ExtractExt(input);
  host.SetCurrentExtension(extension);
  BusyScope busy(host);
  if (FoldCase(extension) != "txt") {
    host.ShowMessage(std::string(kNotSupportExtensionMessage) + extension);
    return OperationOutcome::kRejectedExtension;
  }
  // The outcome is kCompleted even when the input was not in Unix form: the message and the
  // missing output are what tell the user.
  if (!UnixToDos(input, output)) {
    host.ShowMessage(kNoUnixFileMessage);
    RemoveFile(output);
  }
  return OperationOutcome::kCompleted;
}

bool AppendSpaceToLines(const std::string& input, const std::string& output) {
  TextFileReader reader(input);
  bool appended = false;
  WriteNewFile(output, [&](TextFileWriter& writer) {
    while (!reader.AtEnd()) {  // tested before reading: an empty input gives an empty output
      const std::string_view line = reader.ReadLine();
      // "word" becomes "word ", while "<p>" and an empty line stay as they are, so a page made
      // only of such lines counts as not edited.
      if (!line.empty() && line.back() != '>' && line.back() != '<') {
        writer.WriteRaw(line);
        writer.WriteLine(" ");
        appended = true;
      } else {
        writer.WriteLine(line);
      }
    }
  });
  return appended;
}

OperationOutcome HtmlSpaceFix(const std::string& input, const std::string& output,
                              bool interactive, OperationHost& host) {
  if (!OutputMayBeWritten(output, interactive, host) || !InputMayBeRead(input, output)) {
    return OperationOutcome::kStoppedAtGuard;
  }
  const std::string extension = ExtractExt(input);
  host.SetCurrentExtension(extension);
  BusyScope busy(host);
  const std::string folded = FoldCase(extension);
  if (folded != "htm" && folded != "html") {
    if (interactive) host.ShowMessage(std::string(kNotSupportExtensionMessage) + extension);
    return OperationOutcome::kRejectedExtension;
  }
  if (!AppendSpaceToLines(input, output)) {
    if (interactive) host.ShowMessage(kHtmlNotEditedMessage);
    RemoveFile(output);
  }
  return OperationOutcome::kCompleted;
}

}  // namespace kestro
