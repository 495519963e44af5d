#include "importa/pdf/lettorepdf.h"

#include "importa/importa.h"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace ModPdf {

namespace {

// The library's own complaints about a damaged file would go to the
// terminal; the reader says what matters in its own words.
void Tacito(const std::string&, void*) {}

bool IntestazionePdf(const std::filesystem::path& percorso) {
    std::ifstream f(percorso, std::ios::binary);
    char testa[1024] = {};
    f.read(testa, sizeof testa);
    const std::string_view letto(testa, static_cast<std::size_t>(f.gcount()));
    // Readers accept the mark anywhere in the first kilobyte.
    return letto.find("%PDF-") != std::string_view::npos;
}

// TeX's own fonts carry their style in a short code before the design
// size: "CMBX10", "CMB10", "CMSSBX10" (Computer Modern), "ECBX1000",
// "ECRB1000", "ECSX1000" (its Cork-encoded forms), "SFBX1095" (the same as
// outlines); "CMR10", "CMBR10" (a family, not bold), "ECRM1000" are not.
bool GrassettoTeX(const std::string& f) {
    std::size_t n = 0;
    while (n < f.size() && f[n] >= 'a' && f[n] <= 'z')
        ++n;
    if (n < 3 || n == f.size())
        return false;
    for (std::size_t k = n; k < f.size(); ++k)
        if (f[k] < '0' || f[k] > '9')
            return false;
    const std::string_view fam = std::string_view(f).substr(0, 2);
    if (fam != "cm" && fam != "ec" && fam != "sf" && fam != "tc")
        return false;
    const std::string_view stile = std::string_view(f).substr(2, n - 2);
    return stile.find("bx") != std::string_view::npos || (stile[0] == 'b' && stile.substr(0, 2) != "br") ||
           stile.substr(0, 2) == "rb" || stile.substr(0, 2) == "sx";
}

// Small capitals: "LMRomanCaps10-Regular", "…-SmallCaps", "…SC" faces,
// TeX's "CMCSC10", "ECCC1000", "SFCC1000".
bool Maiuscoletto(const std::string& sFont) {
    std::string f;
    for (char c : sFont.substr(sFont.find('+') == std::string::npos ? 0 : sFont.find('+') + 1))
        f += static_cast<char>((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c);
    if (f.find("caps") != std::string::npos || f.find("smcp") != std::string::npos)
        return true;
    std::size_t n = 0;
    while (n < f.size() && f[n] >= 'a' && f[n] <= 'z')
        ++n;
    if (n == f.size() || std::any_of(f.begin() + static_cast<std::ptrdiff_t>(n), f.end(),
                                     [](char c) { return c < '0' || c > '9'; }))
        return false;
    const std::string_view nome = std::string_view(f).substr(0, n);
    return nome == "cmcsc" || nome == "eccc" || nome == "sfcc";
}

bool Grassetto(const std::string& sFont) {
    // A subset prefix ("BAAAAA+") and the family do not matter; the style
    // is in the name: "-Bold", "-BoldItalic", ",Bold", "Semibold", "Demi",
    // "Black".
    std::string f;
    for (char c : sFont.substr(sFont.find('+') == std::string::npos ? 0 : sFont.find('+') + 1))
        f += static_cast<char>((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c);
    return f.find("bold") != std::string::npos || f.find("black") != std::string::npos ||
           f.find("heavy") != std::string::npos || f.find("demi") != std::string::npos || GrassettoTeX(f);
}

// A bitmap (Type 3) font made from a TeX font has no names for its
// glyphs, so the signs its Cork encoding puts among the control codes reach
// the text as those codes, which stand for nothing else in a word: quotes,
// guillemets, dashes and ligatures ("a\x1Edata" is "affidata").
void Legature(std::string& s) {
    static constexpr struct {
        char c;
        const char* s;
    } kCork[] = {{0x0D, "\xE2\x80\x9A"}, {0x0E, "\xE2\x80\xB9"}, {0x0F, "\xE2\x80\xBA"},
                 {0x10, "\xE2\x80\x9C"}, {0x11, "\xE2\x80\x9D"}, {0x12, "\xE2\x80\x9E"},
                 {0x13, "\xC2\xAB"},      {0x14, "\xC2\xBB"},      {0x15, "\xE2\x80\x93"},
                 {0x16, "\xE2\x80\x94"}, {0x1B, "ff"},               {0x1C, "fi"},
                 {0x1D, "fl"},               {0x1E, "ffi"},              {0x1F, "ffl"}};
    if (std::none_of(s.begin(), s.end(), [](char c) { return c >= 0x0D && c <= 0x1F; }))
        return;
    std::string out;
    for (char c : s) {
        const auto k = std::find_if(std::begin(kCork), std::end(kCork), [c](const auto& x) { return x.c == c; });
        if (k != std::end(kCork))
            out += k->s;
        else
            out += c;
    }
    s = std::move(out);
}

} // namespace

struct cLettorePdf::cDati {
    std::unique_ptr<poppler::document> doc;
};

cLettorePdf::cLettorePdf() : m_dati(std::make_unique<cDati>()) {}
cLettorePdf::~cLettorePdf() = default;

bool cLettorePdf::Apri(const std::filesystem::path& percorso) {
    poppler::set_debug_error_function(Tacito, nullptr);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(percorso, ec)) {
        m_esito = eEsito::NonLeggibile;
        m_sMotivo = "il file non esiste o non \xC3\xA8 un file";
        return false;
    }
    if (!IntestazionePdf(percorso)) {
        m_esito = eEsito::NonPdf;
        m_sMotivo = "non \xC3\xA8 un file PDF";
        return false;
    }
#ifdef _WIN32
    // The library opens files by a narrow name, which on Windows is the
    // ANSI code page: a name outside it would not open. Read through the
    // wide name here, and hand the library the bytes.
    {
        std::ifstream f(percorso, std::ios::binary);
        poppler::byte_array dati((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        if (f.bad()) {
            m_esito = eEsito::NonLeggibile;
            m_sMotivo = "il file non si pu\xC3\xB2 leggere";
            return false;
        }
        m_dati->doc.reset(poppler::document::load_from_data(&dati));
    }
#else
    m_dati->doc.reset(poppler::document::load_from_file(percorso.string()));
#endif
    if (!m_dati->doc) {
        m_esito = eEsito::Danneggiato;
        m_sMotivo = "il file PDF \xC3\xA8 danneggiato e non si pu\xC3\xB2 aprire";
        return false;
    }
    if (m_dati->doc->is_locked()) {
        m_dati->doc.reset();
        m_esito = eEsito::Password;
        m_sMotivo = "il file PDF \xC3\xA8 protetto da una password di apertura";
        return false;
    }
    if (m_dati->doc->pages() <= 0) {
        m_dati->doc.reset();
        m_esito = eEsito::Danneggiato;
        m_sMotivo = "il file PDF non ha pagine";
        return false;
    }
    m_esito = eEsito::Ok;
    return true;
}

int cLettorePdf::Pagine() const { return m_dati->doc ? m_dati->doc->pages() : 0; }

ModImporta::cPagina cLettorePdf::Pagina(int i, bool bFont, const std::string& sFile) const {
    ModImporta::cPagina out;
    out.sFile = sFile;
    out.nNumero = i + 1;
    out.bFont = bFont;
    if (!m_dati->doc)
        return out;
    std::unique_ptr<poppler::page> p(m_dati->doc->create_page(i));
    if (!p)
        return out;
    const poppler::rectf r = p->page_rect();
    out.dLarghezza = r.width();
    out.dAltezza = r.height();
    auto boxes = bFont ? p->text_list(poppler::page::text_list_include_font) : p->text_list();
    out.parole.reserve(boxes.size());
    for (const auto& b : boxes) {
        ModImporta::cParola w;
        const auto u = b.text().to_utf8();
        w.sTesto.assign(u.begin(), u.end());
        Legature(w.sTesto);
        const poppler::rectf bb = b.bbox();
        w.x0 = bb.left();
        w.y0 = bb.top();
        w.x1 = bb.right();
        w.y1 = bb.bottom();
        w.bSpazioDopo = b.has_space_after();
        w.nRotazione = b.rotation();
        if (bFont && b.has_font_info()) {
            w.bGrassetto = Grassetto(b.get_font_name());
            w.bMaiuscoletto = Maiuscoletto(b.get_font_name());
            w.dCorpo = b.get_font_size();
        }
        out.parole.push_back(std::move(w));
    }
    return out;
}

void cLettorePdf::SegnaSenzaTesto() {
    m_esito = eEsito::SenzaTesto;
    m_sMotivo = "il file PDF non ha testo (\xC3\xA8 una scansione: solo immagini)";
}

namespace {
// Pages read with fonts to judge whether the rest needs them.
constexpr int kPagineProva = 3;
} // namespace

eEsito LeggiPdf(const std::filesystem::path& percorso, const std::string& sNome,
                std::vector<ModImporta::cPagina>& pagine, std::string& sMotivo) {
    cLettorePdf lettore;
    if (!lettore.Apri(percorso)) {
        sMotivo = lettore.Motivo();
        return lettore.Esito();
    }
    const int n = lettore.Pagine();
    std::vector<ModImporta::cPagina> questo;
    questo.reserve(static_cast<std::size_t>(n));
    const int prova = std::min(n, kPagineProva);
    for (int i = 0; i < prova; ++i)
        questo.push_back(lettore.Pagina(i, true, sNome));
    const bool bFont = ModImporta::ServonoFont(questo);
    if (!bFont) {
        // the same document either way: no page tells bold when the rest cannot
        for (auto& pg : questo) {
            pg.bFont = false;
            for (auto& w : pg.parole)
                w.bGrassetto = w.bMaiuscoletto = false;
        }
    }
    for (int i = prova; i < n; ++i)
        questo.push_back(lettore.Pagina(i, bFont, sNome));
    // A scan has no text layer; at most a stamped line or two per page.
    const bool bTesto = std::any_of(questo.begin(), questo.end(),
                                    [](const ModImporta::cPagina& pg) { return pg.parole.size() >= 20; });
    if (!bTesto) {
        lettore.SegnaSenzaTesto();
        sMotivo = lettore.Motivo();
        return lettore.Esito();
    }
    std::move(questo.begin(), questo.end(), std::back_inserter(pagine));
    return eEsito::Ok;
}

} // namespace ModPdf

// poppler looks fonts up through fontconfig, which keeps its configuration
// for the life of the process and never frees it. Under LeakSanitizer that
// would fail every run that read a PDF needing a substitute font, so that
// library's allocations are not reported; ours still are.
#if defined(__SANITIZE_ADDRESS__)
#define ZEL7_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZEL7_LSAN 1
#endif
#endif
#ifdef ZEL7_LSAN
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif
