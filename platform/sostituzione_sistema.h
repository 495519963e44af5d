#pragma once
// The few operating-system calls that safe file replacement
// (bank/sostituzione.h) needs and the standard library does not offer, with
// a POSIX side (sostituzione_sistema_posix.cpp) and a Windows side
// (sostituzione_sistema_win.cpp: MoveFileExW, wide-character names).

#include <cstddef>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace Piattaforma::Sostituzione {

// Creates `percorso` as a new file for writing; fails when a file of that
// name already exists. Returns an open handle, or -1 with `ec` set.
int CreaNuovo(const std::filesystem::path& percorso, std::error_code& ec);
bool ScriviTutto(int file, std::string_view dati, std::error_code& ec);
// Waits until the content is on the disk.
bool Sincronizza(int file, std::error_code& ec);
bool Chiudi(int file, std::error_code& ec);
// True when the current user may write to the existing file `percorso`.
bool Scrivibile(const std::filesystem::path& percorso);
// Gives `da` the name `a` in one step, replacing what `a` was.
bool Rinomina(const std::filesystem::path& da, const std::filesystem::path& a,
              std::error_code& ec);
// Makes a finished rename in `cartella` survive a crash; failures ignored.
void SincronizzaCartella(const std::filesystem::path& cartella);

} // namespace Piattaforma::Sostituzione
