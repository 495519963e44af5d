#pragma once
// The PDF reader of the import: a PDF file as pages of positioned words.
// The only code of the program that knows the PDF library.
#include "importa/pagine.h"

#include <filesystem>
#include <memory>
#include <string>

namespace ModPdf {

enum class eEsito { Ok, NonPdf, Danneggiato, Password, SenzaTesto, NonLeggibile };

// One opened PDF. Pages are read on demand, with or without fonts: fonts
// cost about a third more, and only a layout that sets the right answer
// apart by type needs them.
class cLettorePdf {
public:
    cLettorePdf();
    ~cLettorePdf();
    cLettorePdf(const cLettorePdf&) = delete;
    cLettorePdf& operator=(const cLettorePdf&) = delete;

    // Opens `percorso`; on failure Esito() and Motivo() (Italian) say why.
    // A file that opens without a password but restricts copying or
    // printing opens as any viewer shows it.
    bool Apri(const std::filesystem::path& percorso);
    eEsito Esito() const { return m_esito; }
    const std::string& Motivo() const { return m_sMotivo; }

    int Pagine() const;
    // Page `i` (0-based); `sFile` names it in the report.
    ModImporta::cPagina Pagina(int i, bool bFont, const std::string& sFile) const;

    // After reading every page: a document whose pages hold no word is a
    // scan (its text is only in images) and is refused as such.
    void SegnaSenzaTesto();

private:
    struct cDati;
    std::unique_ptr<cDati> m_dati;
    eEsito m_esito = eEsito::Ok;
    std::string m_sMotivo;
};

// A whole PDF as the import reads it: the first pages with fonts, the rest
// with fonts only when those pages show that type marks the right answer;
// a file without a text layer refused as a scan. Pages are appended to
// `pagine`; on failure nothing is appended and `sMotivo` says why.
eEsito LeggiPdf(const std::filesystem::path& percorso, const std::string& sNome,
                std::vector<ModImporta::cPagina>& pagine, std::string& sMotivo);

} // namespace ModPdf
