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

} // namespace Testo
