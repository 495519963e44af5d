/*
 * Turns user-given names into bank file names, reads and rewrites the tab-separated index of
 * display names, and builds the sorted bank list. Elenca reads the index once. It gathers the
 * valid .dat regular files of the data folder, and the shipped bank when no local file has its
 * name, then passes each to Descrivi. Descrivi loads the bank to count its questions and topics
 * and to choose a display name. ScriviNome rewrites the whole index through
 * ModFile::SostituisciFile, and LeggiNomi refuses an index that grows past 1 MiB.
 */
#include "bank/banche.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "bank/cp1252.h"
#include "bank/documento.h"
#include "platform/piattaforma.h"
#include "bank/sostituzione.h"

namespace ModBanche {

namespace fs = std::filesystem;

std::optional<std::string> FileDaNome(std::string_view nome) {
    // The suffix test is case-sensitive: "X.DAT" keeps ".DAT" and is then refused for its dot;
    // ".dat" alone is not stripped (the size must exceed 4) and fails on its dot too.
    if (nome.size() > 4 && nome.substr(nome.size() - 4) == ".dat")
        nome.remove_suffix(4);
    if (nome.empty() || nome.size() > 40 || nome.front() == '-')
        return std::nullopt;
    std::string file;
    for (const char c : nome) {
        // Only ASCII A-Z are folded; any other byte, Windows-1252 accented letters included, is
        // refused below.
        const char m = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (!((m >= 'a' && m <= 'z') || (m >= '0' && m <= '9') || m == '-' || m == '_'))
            return std::nullopt;
        file += m;
    }
    return file + ".dat";
}

bool FileBancaValido(std::string_view sFile) {
    // At least one character must precede ".dat"; only the three separators below are refused, so
    // blanks or upper case pass here even though FileDaNome never produces them.
    if (sFile.size() < 5 || sFile.substr(sFile.size() - 4) != ".dat")
        return false;
    if (sFile.find_first_of("/\\:") != std::string_view::npos)
        return false;
    // The leading-dot test already covers "." and "..", and it also rejects hidden names such as
    // "..dat".
    return sFile != "." && sFile != ".." && sFile.front() != '.';
}

std::string FileStatistiche(std::string_view sFile) {
    return std::string(sFile) + ".rec";
}

std::string FileRegistro(std::string_view sFile) {
    // stem drops only the last extension: "anac2024.dat" gives "anac2024.log".
    return fs::path(std::string(sFile)).stem().string() + ".log";
}

std::map<std::string, std::string> LeggiNomi(const fs::path& cartellaDati) {
    std::map<std::string, std::string> nomi;
    const fs::path indice = cartellaDati / std::string(kFileNomi);
    Piattaforma::cFileLettura file;
    std::error_code ec;
    // A missing or unopenable index reads the same as an empty one.
    if (!file.Apri(indice, ec))
        return nomi;
    std::string dati;
    char blocco[4096];
    for (;;) {
        std::size_t n = 0;
        // Reading stops at the first failed or empty read, and whatever was read so far is still
        // parsed.
        if (!file.Leggi(blocco, sizeof blocco, n, ec) || n == 0)
            break;
        dati.append(blocco, n);
        // The check runs after each 4096-byte block and returns an empty map once more than 1 MiB
        // has been gathered.
        if (dati.size() > (1u << 20))
            return {}; // no index of names is this long
    }
    std::string_view resto = dati;
    while (!resto.empty()) {
        const std::size_t fine = resto.find('\n');
        std::string_view riga = resto.substr(0, fine);
        // The last line needs no final newline.
        resto = fine == std::string_view::npos ? std::string_view{} : resto.substr(fine + 1);
        if (!riga.empty() && riga.back() == '\r')
            riga.remove_suffix(1);
        // Only the first tab splits, so any later tabs stay in the name; lines without a tab are
        // skipped.
        const std::size_t tab = riga.find('\t');
        if (tab == std::string_view::npos)
            continue;
        const std::string_view sFile = riga.substr(0, tab);
        const std::string_view sNome = riga.substr(tab + 1);
        if (FileBancaValido(sFile) && !sNome.empty())
            nomi[std::string(sFile)] = std::string(sNome);
    }
    return nomi;
}

bool ScriviNome(const fs::path& cartellaDati, std::string_view sFile, std::string_view sNome) {
    if (!FileBancaValido(sFile))
        return false;
    // Read-modify-write of the whole index: other entries survive, and lines the reader skipped
    // are dropped on rewrite.
    std::map<std::string, std::string> nomi = LeggiNomi(cartellaDati);
    // A name is one line: tabs and line ends become blanks.
    std::string nome(sNome);
    std::replace_if(nome.begin(), nome.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; },
                    ' ');
    // The empty test comes after the replacement, so a name of only a tab becomes " " and still
    // sets an entry.
    if (nome.empty())
        nomi.erase(std::string(sFile));
    else
        nomi[std::string(sFile)] = nome;
    std::string testo;
    for (const auto& [file, n] : nomi)
        testo += file + '\t' + n + "\r\n";
    return ModFile::SostituisciFile(cartellaDati / std::string(kFileNomi), testo);
}

namespace {

std::string DataUltimaModifica(const fs::path& percorso) {
    std::error_code ec;
    const fs::file_time_type t = fs::last_write_time(percorso, ec);
    if (ec)
        return {};
    // The file clock's epoch differs between systems: measured from now.
    const auto sys = std::chrono::system_clock::now() +
                     std::chrono::duration_cast<std::chrono::system_clock::duration>(
                         t - fs::file_time_type::clock::now());
    const std::time_t tt = std::chrono::system_clock::to_time_t(sys);
    // Single-threaded programs: the shared result of localtime is safe here.
    const std::tm* locale = std::localtime(&tt);
    if (locale == nullptr)
        return {};
    char testo[40];
    // Only the date is kept, as dd/mm/yyyy; tm_mon counts from 0 and tm_year from 1900.
    std::snprintf(testo, sizeof testo, "%02d/%02d/%04d", locale->tm_mday, locale->tm_mon + 1,
                  locale->tm_year + 1900);
    return testo;
}

} // namespace

cBanca Descrivi(const fs::path& percorso, const fs::path& cartellaDati,
                const std::map<std::string, std::string>& nomi) {
    cBanca b;
    b.sFile = percorso.filename().string();
    b.percorso = percorso;
    cDocumento doc;
    // A file that loads but has no questions is still unreadable; the counts below come from
    // whatever was loaded.
    b.bLeggibile = doc.LoadFromText(percorso) && doc.Quesiti().Count() > 0;
    const cEdizione& e = doc.Edizione();
    // Only an edition that the bank defines itself supplies the contest name.
    b.sConcorso = e.bPropria ? e.sNome : std::string();
    b.nQuesiti = doc.Quesiti().Count();
    b.nArgomenti = doc.Argomenti().Count();
    b.nDomandeEsame = e.nDomandeEsame;
    b.nMinutiEsame = e.nMinutiEsame;
    b.bLingue = e.HaLingue();
    // Display name order: index entry, then edition name, then the fixed name of the shipped bank
    // file, then the file name without extension.
    if (const auto n = nomi.find(b.sFile); n != nomi.end())
        b.sNome = n->second;
    else if (!b.sConcorso.empty())
        b.sNome = b.sConcorso;
    else if (b.sFile == "zel7.dat")
        b.sNome = std::string(kNomeDistribuita);
    else
        b.sNome = fs::path(b.sFile).stem().string();
    std::error_code ec;
    const fs::path registro = cartellaDati / FileRegistro(b.sFile);
    // Without a log the bank counts as never used, and sUltimoUso stays empty.
    if (fs::is_regular_file(registro, ec))
        b.sUltimoUso = DataUltimaModifica(registro);
    return b;
}

std::vector<cBanca> Elenca(const fs::path& cartellaDati, const fs::path& distribuita) {
    std::vector<cBanca> banche;
    const std::map<std::string, std::string> nomi = LeggiNomi(cartellaDati);
    std::error_code ec;
    std::vector<fs::path> file;
    // An iteration error ends the scan quietly, keeping the files found so far.
    for (fs::directory_iterator it(cartellaDati, ec), fine; !ec && it != fine; it.increment(ec)) {
        const fs::path p = it->path();
        const std::string nome = p.filename().string();
        std::error_code ec2;
        if (FileBancaValido(nome) && fs::is_regular_file(p, ec2))
            file.push_back(p);
    }
    // The shipped bank is added only when no data-folder file has the same bare name, so a local
    // copy takes its place.
    if (!distribuita.empty() && fs::is_regular_file(distribuita, ec) &&
        std::none_of(file.begin(), file.end(),
                     [&](const fs::path& p) { return p.filename() == distribuita.filename(); }))
        file.push_back(distribuita);
    for (const fs::path& p : file)
        banche.push_back(Descrivi(p, cartellaDati, nomi));
    // Names are compared lower-cased in Windows-1252 byte order, and ties fall back to the file
    // name, so the order is always the same.
    std::sort(banche.begin(), banche.end(), [](const cBanca& a, const cBanca& b) {
        const std::string na = Cp1252::ToLower(a.sNome);
        const std::string nb = Cp1252::ToLower(b.sNome);
        return na != nb ? na < nb : a.sFile < b.sFile;
    });
    return banche;
}

} // namespace ModBanche
