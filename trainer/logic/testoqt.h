#pragma once
// Conversions at the edge between the core's Windows-1252 texts and Qt.
// QString::fromLatin1 would be wrong for bytes 0x80-0x9F.

#include <QString>

#include <string>
#include <string_view>

namespace Testo {

QString Qs(std::string_view cp1252);
// Characters outside the code page become "?".
std::string Cp(const QString& testo);
// Two Windows-1252 texts equal but for letter case.
bool UgualiSenzaMaiuscole(std::string_view a, std::string_view b);

} // namespace Testo

#include <QFileDevice>

#include <exception>
#include <filesystem>

namespace Testo {

// A path as the user reads it: UTF-8 on every system, the system's
// separators.
QString Percorso(const std::filesystem::path& percorso);

// Why a file operation failed, in Italian: the system error `nErrno` when
// known (not 0), otherwise what Qt's file says in its own terms. Never the
// system's or Qt's English text.
QString MotivoErrore(int nErrno, QFileDevice::FileError errore = QFileDevice::UnspecifiedError);

// "\"<percorso>\": <motivo>", the path with the system's separators.
QString ErroreFile(const QString& sPercorso, int nErrno,
                   QFileDevice::FileError errore = QFileDevice::UnspecifiedError);

// A caught exception for a message: system and file-system errors in our
// Italian wording (their what() is English), our own exceptions as they are.
QString DescriviEccezione(const std::exception& e);

} // namespace Testo
