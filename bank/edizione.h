#pragma once
// What varies between editions of the product is fixed here, in one place,
// so that both programs and the tools agree on it.

#include <string_view>

namespace Edizione {

// Bank file, in the program folder.
inline constexpr std::string_view kFileDati = "zel7.dat";

// Number of topics of this edition's bank; a bank with another count belongs
// to another edition and is refused.
inline constexpr int kNumeroArgomenti = 10;

// First line of a session file; the trainer writes it, both programs check it.
inline constexpr std::string_view kIntestazioneSessione = "Quorvia ZEL7 SaveFile";

// Official numbers covered by the language letter table.
inline constexpr int kPrimoIDLingue = 3997;
inline constexpr int kNumeroIDLingue = 598;

} // namespace Edizione
