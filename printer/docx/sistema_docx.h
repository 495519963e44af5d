#pragma once
// The document layer's door to the operating system, with a POSIX and a
// Windows side (sistema_posix.cpp, sistema_win.cpp; the build picks one).

#include <filesystem>

namespace docx::sistema {

// Hands `file` to the desktop's default application for its type and does
// not wait: on POSIX "xdg-open FILE" started from an argument vector (no
// shell), on Windows the shell's "open" verb. Throws ShowError when the
// file cannot be handed over.
void ApriConApplicazionePredefinita(const std::filesystem::path& file);

} // namespace docx::sistema
