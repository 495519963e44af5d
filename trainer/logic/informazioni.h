#pragma once
// What the window "Informazioni e guida" shows: the version, the licence,
// where the data live and which bank is in use, and where the user's guide
// (the README) is on this machine.

#include <QString>

#include <filesystem>
#include <vector>

namespace ModInformazioni {

// The licence, as the package declares it.
inline constexpr char kLicenza[] = "GPL-3.0-or-later";

struct cInformazioni {
    QString sVersione;      // "1.4.0"
    QString sCartellaDati;  // native separators
    QString sBanca;         // the bank in use's display name
    QString sFileBanca;     // where it is read from, native separators
    QString sStatistiche;   // its statistics file, native separators
    QString sRegistro;      // its log, native separators
};

// The product's brand label (its web address, or its name while it has
// none) and the version as the set-up screen shows it ("3.17").
QString Marchio();
QString VersioneBreve();

// The figures of the running trainer.
cInformazioni Raccogli();

// Where the guide may be, in the order it is looked for: beside the
// program (the Windows copy's "LEGGIMI.md", the build tree's "README.md"),
// then the installed documentation (<prefix>/share/doc/quorvia-zel7).
std::vector<std::filesystem::path> PostiManuale(const std::filesystem::path& programma);

// The first of PostiManuale(CartellaProgramma()) that is a file; empty when
// none is.
std::filesystem::path Manuale();

} // namespace ModInformazioni
