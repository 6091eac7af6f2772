// The checks on paths that a file command makes before it touches any file. Each returns
// false to stop the command, having told why: by the command's message where it has one and
// the call is interactive, else by a notice to the host.
#pragma once

#include <string>
#include <string_view>

#include "operations/operation_host.hpp"

namespace kestro {

// An output path that is empty, or at which a file exists ("Output File Exist!!!" when
// interactive).
bool OutputPathIsFree(const std::string& output, const std::string& input, bool interactive,
                      OperationHost& host);

// An output path equal to the input path (when `output` is given), a "*" in the input
// path, or no file at the input path.
bool InputPathIsUsable(const std::string& input, const std::string* output, OperationHost& host);

// No file at `path`, or one that is no regular file (a FIFO, a device).
bool InputFileExists(const std::string& path, OperationHost& host);

}  // namespace kestro
