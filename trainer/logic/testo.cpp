/*
 * Converts between Windows-1252 bytes and QString, going through UTF-8 in both directions.
 */
#include "logic/testo.h"

#include "cp1252.h"

namespace Testo {

QString Qs(std::string_view cp1252) {
    const std::string utf8 = Cp1252::ToUtf8(cp1252);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string Cp(const QString& testo) {
    return Cp1252::FromUtf8(testo.toStdString());
}

} // namespace Testo
