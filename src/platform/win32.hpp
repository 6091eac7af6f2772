// Windows only: <windows.h> without the macros that would rename the program's own
// functions (ReplaceFile, OperationHost::Yield). Include this in its place.
#pragma once

#include <windows.h>

#undef ReplaceFile
#undef Yield
