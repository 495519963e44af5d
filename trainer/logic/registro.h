#pragma once
// The trainer's append-only log, zel7.log in the program folder.

#include <string>
#include <string_view>

namespace ModGlobal {

// Appends `sRiga` (Windows-1252 bytes) and CR LF to the log, creating the
// file when missing. Every failure is swallowed: the log must never stop a
// test, so the caller is not told.
void ScriviLog(std::string_view sRiga);

} // namespace ModGlobal
