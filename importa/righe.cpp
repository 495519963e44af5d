#include "importa/righe.h"

#include "importa/importa.h"
#include "importa/riconosci.h"
#include "importa/testo.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace ModImporta {

namespace {

double Altezza(const cParola& p) { return p.y1 - p.y0; }

double Mediana(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Words that are body text: not rotated, not empty, not the oversized
// letters of a watermark (a diagonal watermark comes out as a few
// "words" whose boxes are several lines tall).
std::vector<cParola> Corpo(const cPagina& p, int& nFiligrana) {
    std::vector<double> altezze;
    altezze.reserve(p.parole.size());
    for (const auto& w : p.parole)
        if (w.nRotazione == 0 && !w.sTesto.empty() && Altezza(w) > 0)
            altezze.push_back(Altezza(w));
    const double h = Mediana(altezze);
    std::vector<cParola> out;
    out.reserve(p.parole.size());
    for (const auto& w : p.parole) {
        bool bVuota = true;
        for (char c : w.sTesto)
            if (c != ' ' && c != '\t')
                bVuota = false;
        if (bVuota || !std::isfinite(w.x0) || !std::isfinite(w.y0) || !std::isfinite(w.x1) ||
            !std::isfinite(w.y1))
            continue;
        if (w.nRotazione != 0 || (h > 0 && Altezza(w) > 2.6 * h) || w.x1 < w.x0 || w.y1 < w.y0) {
            ++nFiligrana;
            continue;
        }
        out.push_back(w);
        // an accent set as a glyph of its own comes as a combining mark
        // (U+0300-U+036F: bytes CC and CD lead it)
        if (w.sTesto.find_first_of("\xCC\xCD") != std::string::npos)
            out.back().sTesto = Testo::ComponiAccenti(w.sTesto);
    }
    return out;
}

// The gutter of a two-column page: an empty vertical strip near the middle
// that the body's words never cross, with text on both sides of most of
// the page's height. Returns its middle, or a negative value.
double SolcoDa(const std::vector<cParola>& parole, double dLarghezza, double dAltezza, double alto) {
    if (parole.size() < 20 || dLarghezza <= 0 || dLarghezza > 20000)
        return -1;
    const double basso = dAltezza * 0.92;
    const int n = static_cast<int>(dLarghezza) + 1;
    std::vector<int> occupato(static_cast<std::size_t>(n), 0);
    int nCorpo = 0;
    for (const auto& w : parole) {
        if (w.y0 < alto || w.y1 > basso)
            continue;
        ++nCorpo;
        const int a = std::clamp(static_cast<int>(w.x0), 0, n - 1);
        const int b = std::clamp(static_cast<int>(std::ceil(w.x1)), 0, n - 1);
        for (int x = a; x <= b; ++x)
            occupato[static_cast<std::size_t>(x)] = 1;
    }
    if (nCorpo < 20)
        return -1;
    int migliore = -1, lunghezza = 0;
    const int da = static_cast<int>(dLarghezza * 0.3), a = static_cast<int>(dLarghezza * 0.7);
    for (int x = da; x < a;) {
        if (occupato[static_cast<std::size_t>(x)]) {
            ++x;
            continue;
        }
        int y = x;
        while (y < a && !occupato[static_cast<std::size_t>(y)])
            ++y;
        if (y - x > lunghezza) {
            lunghezza = y - x;
            migliore = (x + y) / 2;
        }
        x = y;
    }
    if (lunghezza < 6)
        return -1;
    // Text on both sides over much of the page, not a short column of
    // labels beside long lines.
    double sinistraAlto = 1e18, sinistraBasso = -1, destraAlto = 1e18, destraBasso = -1;
    int nSinistra = 0, nDestra = 0;
    for (const auto& w : parole) {
        if (w.y0 < alto || w.y1 > basso)
            continue;
        if (w.x1 <= migliore) {
            ++nSinistra;
            sinistraAlto = std::min(sinistraAlto, w.y0);
            sinistraBasso = std::max(sinistraBasso, w.y1);
        } else {
            ++nDestra;
            destraAlto = std::min(destraAlto, w.y0);
            destraBasso = std::max(destraBasso, w.y1);
        }
    }
    if (nSinistra < nCorpo / 5 || nDestra < nCorpo / 12)
        return -1;
    // Columns of running text hold words; the gaps of a grid of numbers and
    // letters (an answer key) are no gutter.
    int nParoleS = 0, nParoleD = 0;
    for (const auto& w : parole) {
        if (w.y0 < alto || w.y1 > basso)
            continue;
        int nLettere = 0;
        for (unsigned char c : w.sTesto)
            nLettere += (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0xC0;
        if (nLettere >= 3)
            ++(w.x1 <= migliore ? nParoleS : nParoleD);
    }
    if (nParoleS * 5 < nSinistra * 2 || nParoleD * 5 < nDestra * 2)
        return -1;
    const double hS = sinistraBasso - sinistraAlto, hD = destraBasso - destraAlto;
    if (hS < (basso - alto) * 0.2 || hD < (basso - alto) * 0.1)
        return -1;
    return migliore;
}

// The gutter of a two-column page, or -1. A first page often opens with a
// title or a notice across both columns: then the columns are looked for
// below it, and `dTaglio` says where they start (0 when they fill the page).
double Solco(const std::vector<cParola>& parole, double dLarghezza, double dAltezza, double& dTaglio) {
    dTaglio = 0;
    const double alto = dAltezza * 0.08;
    const double solco = SolcoDa(parole, dLarghezza, dAltezza, alto);
    if (solco > 0)
        return solco;
    // the words across the page's middle, all in its upper third (a
    // centred title's blank may fall on the middle: a word and a blank
    // around it count); a footer centred in the bottom strip ("Pagina 1 di
    // 4") is no title
    const double mezzo = dLarghezza / 2;
    double fine = -1;
    for (const auto& w : parole) {
        const double blank = 0.3 * Altezza(w);
        if (w.y0 < alto || w.y1 > dAltezza * 0.92 || w.x0 - blank >= mezzo || w.x1 + blank <= mezzo)
            continue;
        if (w.y1 > dAltezza * 0.35)
            return -1;
        fine = std::max(fine, w.y1);
    }
    if (fine < 0)
        return -1;
    const double sotto = SolcoDa(parole, dLarghezza, dAltezza, fine + 0.5);
    if (sotto > 0)
        dTaglio = fine + 0.5;
    return sotto;
}

// Words into lines: a word joins a line when its vertical middle falls
// inside the line's band.
std::vector<cRiga> InLinee(std::vector<cParola> parole) {
    std::stable_sort(parole.begin(), parole.end(), [](const cParola& a, const cParola& b) {
        return (a.y0 + a.y1) < (b.y0 + b.y1);
    });
    std::vector<cRiga> out;
    for (auto& w : parole) {
        const double m = (w.y0 + w.y1) / 2;
        if (!out.empty()) {
            cRiga& r = out.back();
            const double hR = r.y1 - r.y0, hW = w.y1 - w.y0;
            const double sovrapposto = std::min(r.y1, w.y1) - std::max(r.y0, w.y0);
            // A word over one already in the line is on a line of its own:
            // cells centred in a table row put their lines half a line
            // apart from their neighbours'.
            const bool bSopra = std::any_of(r.parole.begin(), r.parole.end(), [&](const cParola& e) {
                return w.x0 < e.x1 - 0.5 && w.x1 > e.x0 + 0.5;
            });
            if (!bSopra && ((m >= r.y0 && m <= r.y1) || sovrapposto > 0.5 * std::min(hR, hW))) {
                r.y0 = std::min(r.y0, w.y0);
                r.y1 = std::max(r.y1, w.y1);
                r.parole.push_back(std::move(w));
                continue;
            }
        }
        cRiga r;
        r.y0 = w.y0;
        r.y1 = w.y1;
        r.parole.push_back(std::move(w));
        out.push_back(std::move(r));
    }
    for (auto& r : out) {
        std::stable_sort(r.parole.begin(), r.parole.end(),
                         [](const cParola& a, const cParola& b) { return a.x0 < b.x0; });
        r.x0 = r.parole.front().x0;
        r.x1 = 0;
        for (const auto& w : r.parole)
            r.x1 = std::max(r.x1, w.x1);
    }
    return out;
}

// Text compared across pages to find what repeats: digits stand for any
// number, so "Pagina 3" and "Pagina 4" are one footer.
std::string Impronta(const std::string& s) {
    std::string n = Testo::Normale(s);
    std::string out;
    for (char c : n) {
        if (Testo::Cifra(c)) {
            if (out.empty() || out.back() != '#')
                out += '#';
        } else {
            out += c;
        }
    }
    return out;
}

// "Pagina 3", "Pag. 3", "3 di 120", "3/120", "- 3 -", "Versione A - pag. 3":
// a line that is only a page number.
bool NumeroPagina(const std::string& sTesto, bool bMargine) {
    const std::string n = Testo::Normale(sTesto);
    const auto p = Testo::Parole(n);
    if (p.empty())
        return false;
    auto numero = [](std::string_view w) {
        return !w.empty() && std::all_of(w.begin(), w.end(), [](char c) { return Testo::Cifra(c); });
    };
    // find "pag"/"pagina" followed by a number, with at most "di N" after
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        if ((p[i] == "pag" || p[i] == "pagina" || p[i] == "pg" || p[i] == "p") && numero(p[i + 1])) {
            const std::size_t resto = p.size() - (i + 2);
            if (resto == 0 || (resto == 2 && (p[i + 2] == "di" || p[i + 2] == "su") && numero(p[i + 3])))
                return i == 0 || bMargine;
        }
    }
    if (!bMargine)
        return false;
    if (p.size() == 1 && numero(p[0]))
        return true;
    if (p.size() == 3 && numero(p[0]) && (p[1] == "di" || p[1] == "su") && numero(p[2]))
        return true;
    if (p.size() == 2 && numero(p[0]) && numero(p[1]) && sTesto.find('/') != std::string::npos)
        return true;
    return false;
}

// The page's own number, where the writer put it a little above the strip
// the margin test looks at (some programs draw it inside the text area,
// close under the last line): a line that is only a number, the last or
// first line of its page, not touching the text, whose number follows the
// pages (page index plus one offset) at the same height on two pages or
// more. A number alone on a wrapped line ("1948.") does not follow the
// pages at a fixed height.
std::set<std::size_t> NumeriInSequenza(const std::vector<cRiga>& righe) {
    struct cCandidato {
        std::size_t i;
        long nScarto; // number printed less page index
        double y0;
    };
    std::vector<cCandidato> candidati;
    std::size_t inizio = 0;
    while (inizio < righe.size()) {
        std::size_t fine = inizio;
        while (fine < righe.size() && righe[fine].nPagina == righe[inizio].nPagina)
            ++fine;
        // the lowest and the highest line of the page, and the blank each
        // leaves to the rest
        std::size_t basso = inizio, alto = inizio;
        for (std::size_t j = inizio; j < fine; ++j) {
            if (righe[j].y1 > righe[basso].y1)
                basso = j;
            if (righe[j].y0 < righe[alto].y0)
                alto = j;
        }
        const auto prova = [&](std::size_t k, bool bInBasso) {
            const cRiga& r = righe[k];
            if (fine - inizio < 2 || !NumeroPagina(r.sTesto, true))
                return;
            const double h = std::max(1.0, r.y1 - r.y0);
            double vuoto = 1e9;
            for (std::size_t j = inizio; j < fine; ++j)
                if (j != k)
                    vuoto = std::min(vuoto, bInBasso ? r.y0 - righe[j].y1 : righe[j].y0 - r.y1);
            if (vuoto < 0.3 * h)
                return;
            // the first number of the line is the page's
            std::size_t c = r.sTesto.find_first_of("0123456789");
            int n = 0;
            if (c != std::string::npos && Testo::LeggiIntero(r.sTesto, c, n))
                candidati.push_back({k, n - static_cast<long>(r.nPagina), r.y0});
        };
        prova(basso, true);
        if (alto != basso)
            prova(alto, false);
        inizio = fine;
    }
    // Sorted by offset, then height: a page number has a neighbour of the
    // same offset within 2 points.
    std::sort(candidati.begin(), candidati.end(), [](const cCandidato& a, const cCandidato& b) {
        return a.nScarto != b.nScarto ? a.nScarto < b.nScarto : a.y0 < b.y0;
    });
    std::set<std::size_t> via;
    for (std::size_t a = 0; a + 1 < candidati.size(); ++a) {
        const cCandidato& p = candidati[a];
        const cCandidato& q = candidati[a + 1];
        if (p.nScarto == q.nScarto && q.y0 - p.y0 <= 2) {
            via.insert(p.i);
            via.insert(q.i);
        }
    }
    return via;
}

} // namespace

std::string UnisciParole(const std::vector<cParola>& parole, std::size_t da, std::size_t a) {
    std::string s;
    a = std::min(a, parole.size());
    for (std::size_t i = da; i < a; ++i) {
        const auto& w = parole[i];
        if (i > da) {
            const auto& p = parole[i - 1];
            const double h = std::max(1.0, std::min(p.y1 - p.y0, w.y1 - w.y0));
            // an ellipsis set as spaced dots (". . .") is one sign
            const bool bPuntini = w.sTesto == "." && !p.sTesto.empty() && p.sTesto.back() == '.' &&
                                  w.x0 - p.x1 < 0.5 * h;
            if ((p.bSpazioDopo || w.x0 - p.x1 > 0.5 * h) && !bPuntini)
                s += ' ';
        }
        s += w.sTesto;
    }
    return s;
}

namespace {

// Two columns that start again lower on the page (a section, or a layout
// table per block of questions) are read band by band: the left column of
// a band, its right column, then the next band. A blank across both
// columns can also fall between two questions of columns that run on, so
// a cut is kept only where it puts more question numbers in sequence
// (one after the other) than reading without it.
std::vector<std::vector<cParola>> Fasce(std::vector<cParola> sinistra, std::vector<cParola> destra) {
    std::vector<std::vector<cParola>> senza;
    senza.push_back(sinistra);
    senza.push_back(destra);
    if (sinistra.empty() || destra.empty())
        return senza;
    // the blanks across both columns: gaps in the union of the words' heights
    std::vector<std::pair<double, double>> occupato;
    std::vector<double> altezze;
    for (const auto* v : {&sinistra, &destra})
        for (const auto& w : *v) {
            occupato.emplace_back(w.y0, w.y1);
            altezze.push_back(w.y1 - w.y0);
        }
    std::sort(occupato.begin(), occupato.end());
    std::nth_element(altezze.begin(), altezze.begin() + static_cast<long>(altezze.size() / 2), altezze.end());
    const double h = std::max(1.0, altezze[altezze.size() / 2]);
    std::vector<double> tagli;
    double fine = occupato.front().second;
    for (const auto& [a, b] : occupato) {
        if (a - fine >= h)
            tagli.push_back((a + fine) / 2);
        fine = std::max(fine, b);
    }
    // a cut with both columns on both sides of it
    const auto ambo = [&](double y) {
        const auto lati = [y](const std::vector<cParola>& v) {
            bool bSopra = false, bSotto = false;
            for (const auto& w : v)
                (w.y1 <= y ? bSopra : bSotto) = true;
            return bSopra && bSotto;
        };
        return lati(sinistra) && lati(destra);
    };
    tagli.erase(std::remove_if(tagli.begin(), tagli.end(), [&](double y) { return !ambo(y); }), tagli.end());
    if (tagli.empty() || tagli.size() > 40)
        return senza;
    const auto dividi = [&](std::vector<double> scelti) {
        std::sort(scelti.begin(), scelti.end());
        scelti.push_back(1e18);
        std::vector<std::vector<cParola>> out(2 * scelti.size());
        for (int lato = 0; lato < 2; ++lato)
            for (const auto& w : lato == 0 ? sinistra : destra) {
                const std::size_t f = static_cast<std::size_t>(
                    std::upper_bound(scelti.begin(), scelti.end(), w.y0) - scelti.begin());
                out[2 * f + static_cast<std::size_t>(lato)].push_back(w);
            }
        return out;
    };
    const auto inSequenza = [](const std::vector<std::vector<cParola>>& colonne) {
        int n = 0, nPrima = -1;
        for (const auto& c : colonne)
            for (const auto& r : InLinee(c)) {
                int num = 0;
                std::string resto;
                if (!Riconosci::InizioDomanda(UnisciParole(r.parole), num, resto))
                    continue;
                n += num == nPrima + 1;
                nPrima = num;
            }
        return n;
    };
    std::vector<double> scelti;
    int nMeglio = inSequenza(senza);
    for (;;) {
        double dTaglio = 0;
        int nQui = nMeglio;
        for (double y : tagli) {
            if (std::find(scelti.begin(), scelti.end(), y) != scelti.end())
                continue;
            auto prova = scelti;
            prova.push_back(y);
            if (const int n = inSequenza(dividi(prova)); n > nQui) {
                nQui = n;
                dTaglio = y;
            }
        }
        if (nQui == nMeglio)
            break;
        scelti.push_back(dTaglio);
        nMeglio = nQui;
    }
    return scelti.empty() ? senza : dividi(scelti);
}

} // namespace

cRighe Righe(const std::vector<cPagina>& pagine, bool bColonne,
             const std::function<bool(const cRiga&)>& bProtetta) {
    cRighe out;
    struct cCorpo {
        std::vector<cParola> parole;
        double solco = -1, taglio = 0;
    };
    std::vector<cCorpo> corpi(pagine.size());
    std::vector<double> solchi;
    for (std::size_t ip = 0; ip < pagine.size(); ++ip) {
        corpi[ip].parole = Corpo(pagine[ip], out.nFiligrana);
        if (bColonne && !corpi[ip].parole.empty())
            corpi[ip].solco =
                Solco(corpi[ip].parole, pagine[ip].dLarghezza, pagine[ip].dAltezza, corpi[ip].taglio);
        if (corpi[ip].solco > 0)
            solchi.push_back(corpi[ip].solco);
    }
    // A page of a two-column document whose columns are too short to show
    // their gutter by themselves (the last page, a left column of one line)
    // keeps the document's gutter, where no word of its body crosses it.
    if (!solchi.empty()) {
        std::nth_element(solchi.begin(), solchi.begin() + static_cast<std::ptrdiff_t>(solchi.size() / 2), solchi.end());
        const double g = solchi[solchi.size() / 2];
        for (std::size_t ip = 0; ip < pagine.size(); ++ip) {
            cCorpo& c = corpi[ip];
            if (c.solco > 0 || c.parole.empty())
                continue;
            const double alto = pagine[ip].dAltezza * 0.08, basso = pagine[ip].dAltezza * 0.92;
            bool bAttraversa = false, bSinistra = false, bDestra = false;
            for (const auto& w : c.parole) {
                if (w.y0 < alto || w.y1 > basso)
                    continue;
                bAttraversa = bAttraversa || (w.x0 < g && w.x1 > g);
                (w.x1 <= g ? bSinistra : bDestra) = true;
            }
            if (!bAttraversa && bSinistra && bDestra)
                c.solco = g;
        }
    }
    for (std::size_t ip = 0; ip < pagine.size(); ++ip) {
        const cPagina& p = pagine[ip];
        auto parole = std::move(corpi[ip].parole);
        if (parole.empty())
            continue;
        std::vector<std::vector<cParola>> colonne;
        const double taglio = corpi[ip].taglio;
        const double solco = corpi[ip].solco;
        if (solco > 0) {
            ++out.nPagineDueColonne;
            // The opening across both columns first, if any; then the left
            // column, then the right. A line of the strip above the columns
            // that crosses the gutter (a title, a header) is read before
            // both: a title went into the right column's first question, and
            // a header repeated on many pages is taken out below wherever
            // it is read.
            // So is a footer across the gutter in the bottom strip, after
            // both ("Pagina 1 di 4" centred: its words fell on both sides).
            std::vector<cParola> sopra, sinistra, destra, striscia, fondo, sotto;
            const double dStriscia = p.dAltezza * 0.08, dFondo = p.dAltezza * 0.92;
            for (auto& w : parole) {
                if (taglio > 0 && w.y1 <= taglio && w.y0 >= dStriscia)
                    sopra.push_back(std::move(w));
                else if (w.y0 < dStriscia)
                    striscia.push_back(std::move(w));
                else if (w.y0 > dFondo)
                    fondo.push_back(std::move(w));
                else
                    (w.x1 <= solco ? sinistra : destra).push_back(std::move(w));
            }
            const auto attraversa = [&](const cRiga& r) {
                // across: a word over the gutter, or a word's blank where
                // two columns' lines at one height leave the gutter
                bool bAttraversa = false;
                double dFineSinistra = -1, dInizioDestra = -1;
                for (const auto& w : r.parole) {
                    bAttraversa = bAttraversa || (w.x0 < solco && w.x1 > solco);
                    if (w.x1 <= solco)
                        dFineSinistra = std::max(dFineSinistra, w.x1);
                    else if (dInizioDestra < 0)
                        dInizioDestra = w.x0;
                }
                return bAttraversa || (dFineSinistra >= 0 && dInizioDestra >= 0 &&
                                       dInizioDestra - dFineSinistra < 0.5 * (r.y1 - r.y0));
            };
            for (auto& r : InLinee(std::move(fondo))) {
                const bool bAttraversa = attraversa(r);
                for (auto& w : r.parole)
                    (bAttraversa ? sotto : w.x1 <= solco ? sinistra : destra).push_back(std::move(w));
            }
            for (auto& r : InLinee(std::move(striscia))) {
                const bool bAttraversa = attraversa(r);
                for (auto& w : r.parole)
                    (bAttraversa ? sopra : w.x1 <= solco ? sinistra : destra).push_back(std::move(w));
            }
            if (!sopra.empty())
                colonne.push_back(std::move(sopra));
            for (auto& c : Fasce(std::move(sinistra), std::move(destra)))
                if (!c.empty())
                    colonne.push_back(std::move(c));
            if (!sotto.empty())
                colonne.push_back(std::move(sotto));
        } else {
            colonne.push_back(std::move(parole));
        }
        int nRiga = 0;
        for (std::size_t c = 0; c < colonne.size(); ++c) {
            auto righe = InLinee(std::move(colonne[c]));
            double fineSopra = -1;
            for (auto& r : righe) {
                r.nPagina = static_cast<int>(ip);
                r.nRiga = ++nRiga;
                r.nColonna = static_cast<int>(c);
                r.dSpazioSopra = fineSopra < 0 ? 1e9 : r.y0 - fineSopra;
                fineSopra = r.y1;
                r.sTesto = TestoBanco(UnisciParole(r.parole), &r.nRifiutato);
                r.bGrassetto = p.bFont && std::all_of(r.parole.begin(), r.parole.end(),
                                                      [](const cParola& w) { return w.bGrassetto; });
                r.bMaiuscoletto = p.bFont && std::all_of(r.parole.begin(), r.parole.end(),
                                                         [](const cParola& w) { return w.bMaiuscoletto; });
                out.righe.push_back(std::move(r));
            }
        }
    }

    // Headers and footers: lines in the top or bottom strip of the page
    // whose text (numbers aside) comes back on many pages.
    const auto margine = [&](const cRiga& r) {
        const double h = pagine[static_cast<std::size_t>(r.nPagina)].dAltezza;
        return h > 0 && (r.y1 < h * 0.12 || r.y0 > h * 0.88);
    };
    // A question, an answer or a stated right answer is never a header:
    // short answers ("A) Vero", "A. Accesso") and "Risposta esatta: B" come
    // back at the top and foot of pages, and in a short document two pages
    // are already half of them.
    const auto quesitoORisposta = [](const cRiga& r) {
        int n = 0;
        char c = 0;
        std::string resto;
        return Riconosci::InizioDomanda(r.sTesto, n, resto) || Riconosci::EtichettaRisposta(r.sTesto, c, resto) ||
               Riconosci::RispostaIndicata(Testo::Normale(r.sTesto), n);
    };
    std::map<std::string, std::set<int>> ripetute;
    for (const auto& r : out.righe)
        if (margine(r) && !quesitoORisposta(r))
            ripetute[Impronta(r.sTesto)].insert(r.nPagina);
    std::set<int> pagineConTesto;
    for (const auto& r : out.righe)
        pagineConTesto.insert(r.nPagina);
    const std::size_t nPagine = pagineConTesto.size();

    // A header or footer on some pages only (the first pages, one section,
    // odd pages): the same text at the same height on three pages or more,
    // set apart from the text by a blank a line tall or more. Text that
    // merely starts or ends pages alike has no such blank; questions and
    // answers never count.
    std::map<std::string, std::vector<std::pair<int, double>>> staccate; // impronta -> page, top
    const auto staccata = [&](std::size_t i) {
        const cRiga& r = out.righe[i];
        if (!margine(r) || (bProtetta && bProtetta(r)) || quesitoORisposta(r))
            return false;
        const double h = std::max(1.0, r.y1 - r.y0);
        const bool bAlto = r.y1 < pagine[static_cast<std::size_t>(r.nPagina)].dAltezza * 0.5;
        // the blank between it and the nearest line on the text's side;
        // lines nearer the edge, or beside it, do not count
        double vuoto = 1e9;
        const auto misura = [&](const cRiga& o) {
            const double d = bAlto ? o.y0 - r.y1 : r.y0 - o.y1;
            if (d >= -0.3 * h)
                vuoto = std::min(vuoto, d);
        };
        for (std::size_t j = i; j-- > 0 && out.righe[j].nPagina == r.nPagina;)
            misura(out.righe[j]);
        for (std::size_t j = i + 1; j < out.righe.size() && out.righe[j].nPagina == r.nPagina; ++j)
            misura(out.righe[j]);
        return vuoto >= 1.2 * h;
    };
    std::vector<bool> bStaccata(out.righe.size(), false);
    for (std::size_t i = 0; i < out.righe.size(); ++i) {
        if (!staccata(i))
            continue;
        bStaccata[i] = true;
        staccate[Impronta(out.righe[i].sTesto)].push_back({out.righe[i].nPagina, out.righe[i].y0});
    }
    const auto ripetutaStaccata = [&](std::size_t i) {
        if (!bStaccata[i])
            return false;
        std::set<int> pagine;
        for (const auto& [nPagina, y0] : staccate[Impronta(out.righe[i].sTesto)])
            if (std::abs(y0 - out.righe[i].y0) <= 2)
                pagine.insert(nPagina);
        return pagine.size() >= 3;
    };
    const std::set<std::size_t> numeriInSequenza = NumeriInSequenza(out.righe);
    // A line of its column's text, one line pitch from the line before or
    // after it: a bare number there ends a wrapped sentence ("n." / "241?",
    // "€" / "150") when the text area reaches into the page's strip, and it
    // looks like every page's number to the comparison of repeated lines.
    const auto tocca = [&](std::size_t i) {
        const cRiga& r = out.righe[i];
        const double h = std::max(1.0, r.y1 - r.y0);
        const bool bAlto = r.y1 < pagine[static_cast<std::size_t>(r.nPagina)].dAltezza * 0.5;
        for (std::size_t j = 0; j < out.righe.size(); ++j) {
            const cRiga& o = out.righe[j];
            if (j == i || o.nPagina != r.nPagina || o.nColonna != r.nColonna)
                continue;
            const double d = bAlto ? o.y0 - r.y1 : r.y0 - o.y1;
            if (d >= -0.3 * h && d < 0.3 * h)
                return true;
        }
        return false;
    };
    std::vector<cRiga> tenute;
    tenute.reserve(out.righe.size());
    for (std::size_t i = 0; i < out.righe.size(); ++i) {
        cRiga& r = out.righe[i];
        const bool bMargine = margine(r);
        bool bVia = NumeroPagina(r.sTesto, false) || (bMargine && NumeroPagina(r.sTesto, true) && !tocca(i)) ||
                    numeriInSequenza.count(i) > 0;
        if (!bVia && bMargine && nPagine >= 2 && !(bProtetta && bProtetta(r)) && !quesitoORisposta(r)) {
            const std::size_t volte = ripetute[Impronta(r.sTesto)].size();
            bVia = (volte >= 2 && volte * 2 >= nPagine && !(NumeroPagina(r.sTesto, true) && tocca(i))) ||
                   ripetutaStaccata(i);
        }
        if (bVia) {
            ++out.nRimosse;
            if (std::find(out.testiRimossi.begin(), out.testiRimossi.end(), r.sTesto) == out.testiRimossi.end() &&
                out.testiRimossi.size() < 64)
                out.testiRimossi.push_back(r.sTesto);
            continue;
        }
        tenute.push_back(std::move(r));
    }
    out.righe = std::move(tenute);
    // blank space above, again, now that headers are gone (within a column)
    for (std::size_t i = 0; i < out.righe.size(); ++i) {
        auto& r = out.righe[i];
        if (i == 0 || out.righe[i - 1].nPagina != r.nPagina || out.righe[i - 1].nColonna != r.nColonna)
            r.dSpazioSopra = 1e9;
        else
            r.dSpazioSopra = r.y0 - out.righe[i - 1].y1;
    }
    return out;
}

} // namespace ModImporta
