#pragma once
// `quorvia-bank importa`: official PDF banks into a plain bank.
#include <string_view>
#include <utility>
#include <vector>

namespace ComandoImporta {

// `posizionali`: PDF files or folders, then the plain bank to write;
// `opzioni`: --nome, --esame, --minuti with their values. Prints the report;
// 0 when a bank was written, 1 when not, 2 for a bad option value.
int Esegui(const std::vector<std::string_view>& posizionali,
           const std::vector<std::pair<std::string_view, std::string_view>>& opzioni);

} // namespace ComandoImporta
