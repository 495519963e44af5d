#pragma once
// Where a program keeps its files. A copy whose program folder is writable
// (the build tree, a portable copy) keeps everything there, as it always
// did. An installed copy cannot write its program folder, so the statistics
// file and the log go to the user's own data folder instead. Every program
// asks here, so all of them agree.

#include <filesystem>
#include <string_view>
#include <vector>

namespace Cartelle {

// The user's data folder: $XDG_DATA_HOME/Quorvia/ZEL7 when that variable
// holds an absolute path, otherwise $HOME/.local/share/Quorvia/ZEL7; empty
// when neither is known. The arguments are the two variables' values
// (nullptr = not set).
std::filesystem::path CartellaUtente(const char* xdgDataHome, const char* home);
// The same from the process environment. On Windows it is
// %APPDATA%\Quorvia\ZEL7 instead, the system's place for a user's program
// data (a folder already private to the user).
std::filesystem::path CartellaUtente();

// The folder of the running executable (the program folder of a program
// without Qt); `argv0` serves where the system cannot tell.
std::filesystem::path CartellaEseguibile(const char* argv0);

// True when the program may create files in `cartella`.
bool Scrivibile(const std::filesystem::path& cartella);
// Tests replace the check (a user with every right, such as a build
// machine's administrator, sees every folder as writable); nullptr restores
// the real one.
using FnScrivibile = bool (*)(const std::filesystem::path& cartella);
void ImpostaVerificaScrittura(FnScrivibile fn);

// The marker file that an installer lays down: beside the programs (the
// Windows setup) or in the installed shared data (the Debian package).
inline constexpr char kMarcatoreInstallazione[] = "installato";

// True when the copy in `programma` was installed, not unpacked or built:
// the marker is a regular file in the program folder or in
// CartellaCondivisa(programma).
bool Installata(const std::filesystem::path& programma);

// The data folder of a program whose executable lives in `programma`. An
// installed copy always uses CartellaUtente(), even where its program folder
// happens to be writable (an administrator, root, Wine), so that every user
// keeps their own statistics. A portable copy or a build tree uses the
// program folder when it is writable, otherwise CartellaUtente().
std::filesystem::path CartellaDati(const std::filesystem::path& programma);

// Creates `cartella` if it is missing. The levels from "Quorvia" down that
// it creates are made readable by their owner only: statistics and log are
// a candidate's own business. False when the folder cannot be made.
bool PreparaCartella(const std::filesystem::path& cartella);

// The installed shared data of a program in `programma` (the program folder
// is <prefix>/bin, the shared data <prefix>/share/quorvia-zel7).
std::filesystem::path CartellaCondivisa(const std::filesystem::path& programma);

// Where the bank is looked for, in order: data folder, program folder,
// installed shared data. A folder that appears twice is listed once.
std::vector<std::filesystem::path> CartelleBanco(const std::filesystem::path& programma);

// Path of the bank `nome`: the first of CartelleBanco() that holds it as a
// regular file; when none does, the path in the program folder (so that a
// missing bank reads as missing there).
std::filesystem::path TrovaBanco(const std::filesystem::path& programma, std::string_view nome);

} // namespace Cartelle
