/*
 * Fills the "Informazioni e guida" figures from the product and version constants, the contest
 * title and the data and bank paths, turning every path into a QString with native separators
 * through Nativo. Manuale walks the candidates of PostiManuale in order and stops at the first one
 * that is a regular file.
 */
#include "trainer/logic/informazioni.h"

#include <QDir>

#include <system_error>

#include "bank/banche.h"
#include "bank/cartelle.h"
#include "platform/piattaforma.h"
#include "bank/prodotto.h"
#include "bank/versione.h"

#include "trainer/logic/globals.h"
#include "trainer/logic/testoqt.h"

using namespace ModGlobal;

namespace ModInformazioni {

namespace {

// The path becomes UTF-8 bytes through the platform's conversion before Qt reads it; on Windows
// the separators then become backslashes.
QString Nativo(const std::filesystem::path& p) {
    return QDir::toNativeSeparators(QString::fromStdString(Piattaforma::Utf8DaPercorso(p)));
}

} // namespace

QString Marchio() {
    // The constant carries its own size, so the length is passed instead of relying on a
    // terminating zero.
    return QString::fromUtf8(Prodotto::kMarchio.data(), static_cast<qsizetype>(Prodotto::kMarchio.size()));
}

QString VersioneBreve() {
    return QString::fromUtf8(Versione::kBreve.data(), static_cast<qsizetype>(Versione::kBreve.size()));
}

cInformazioni Raccogli() {
    cInformazioni i;
    i.sVersione = QString::fromUtf8(Versione::kNumero.data(), static_cast<qsizetype>(Versione::kNumero.size()));
    i.sCartellaDati = Nativo(CartellaDati());
    i.sBanca = Testo::Qs(g_sTitoloConcorso);
    i.sFileBanca = Nativo(PercorsoBanco());
    i.sStatistiche = Nativo(PercorsoDati(NomeFileStatistiche()));
    i.sRegistro = Nativo(PercorsoDati(NomeFileLog()));
    return i;
}

std::vector<std::filesystem::path> PostiManuale(const std::filesystem::path& programma) {
    // The third place is normalized lexically: "x/.." collapses without touching the disk, so the
    // path is tidy even when the folders do not exist.
    return {programma / "LEGGIMI.md", programma / "README.md",
            (Cartelle::CartellaCondivisa(programma) / ".." / "doc" / "quorvia-zel7" / "README.md")
                .lexically_normal()};
}

std::filesystem::path Manuale() {
    for (const std::filesystem::path& p : PostiManuale(CartellaProgramma())) {
        // A fresh error_code for each candidate keeps is_regular_file from throwing, so a place
        // that cannot be checked counts as absent and the search goes on.
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec))
            return p;
    }
    // An empty path when no candidate is a file.
    return {};
}

} // namespace ModInformazioni
