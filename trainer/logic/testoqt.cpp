/*
 * Converts texts between Windows-1252 and QString through UTF-8 and compares them regardless of
 * letter case. It also turns paths, file errors and exceptions into the Italian texts shown to the
 * user.
 */
#include "trainer/logic/testoqt.h"

#include "bank/cp1252.h"

namespace Testo {

QString Qs(std::string_view cp1252) {
    const std::string utf8 = Cp1252::ToUtf8(cp1252);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string Cp(const QString& testo) {
    return Cp1252::FromUtf8(testo.toStdString());
}

bool UgualiSenzaMaiuscole(std::string_view a, std::string_view b) {
    return Cp1252::EqualsNoCase(a, b);
}

} // namespace Testo

#include "bank/errori.h"
#include "platform/piattaforma.h"

#include <QDir>

#include <filesystem>
#include <new>
#include <system_error>

namespace Testo {

QString Percorso(const std::filesystem::path& percorso) {
    // The path passes through Utf8DaPercorso, so it is the same UTF-8 text on every system before
    // the separators are converted.
    return QDir::toNativeSeparators(QString::fromStdString(Piattaforma::Utf8DaPercorso(percorso)));
}

// A nonzero errno takes precedence over Qt's code. Qt codes without a wording of their own,
// NoError included, fall to "errore sconosciuto".
QString MotivoErrore(int nErrno, QFileDevice::FileError errore) {
    if (nErrno != 0)
        return QString::fromStdString(ModErrori::MotivoErrno(nErrno));
    switch (errore) {
    case QFileDevice::ReadError:
        return QStringLiteral("errore di lettura");
    case QFileDevice::WriteError:
        return QStringLiteral("errore di scrittura");
    case QFileDevice::ResourceError:
        return QStringLiteral("spazio su disco esaurito o risorse del sistema insufficienti");
    case QFileDevice::PermissionsError:
        return QStringLiteral("permesso negato");
    case QFileDevice::OpenError:
        return QStringLiteral("il file non può essere aperto");
    default:
        return QStringLiteral("errore sconosciuto");
    }
}

QString ErroreFile(const QString& sPercorso, int nErrno, QFileDevice::FileError errore) {
    return QStringLiteral("\"%1\": %2").arg(QDir::toNativeSeparators(sPercorso),
                                            MotivoErrore(nErrno, errore));
}

QString DescriviEccezione(const std::exception& e) {
    // filesystem_error is tested before system_error because it derives from it; the other order
    // would lose the path. Only bad_alloc and types derived from it get the fixed text. Anything
    // else shows its what(), read as UTF-8.
    if (const auto* fs = dynamic_cast<const std::filesystem::filesystem_error*>(&e))
        return QStringLiteral("\"%1\": %2")
            .arg(QDir::toNativeSeparators(QString::fromStdString(fs->path1().string())),
                 QString::fromStdString(ModErrori::Motivo(fs->code())));
    if (const auto* se = dynamic_cast<const std::system_error*>(&e))
        return QString::fromStdString(ModErrori::Motivo(se->code()));
    if (dynamic_cast<const std::bad_alloc*>(&e) != nullptr)
        return QStringLiteral("memoria insufficiente");
    return QString::fromUtf8(e.what());
}

} // namespace Testo
