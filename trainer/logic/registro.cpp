#include "logic/registro.h"

#include <fstream>

#include "logic/globals.h"

namespace ModGlobal {

void ScriviLog(std::string_view sRiga) {
    try {
        std::ofstream file(PercorsoDati(NomeFileLog()), std::ios::binary | std::ios::app);
        if (!file)
            return;
        file.write(sRiga.data(), static_cast<std::streamsize>(sRiga.size()));
        file.write("\r\n", 2);
    } catch (...) {
        // A log line is worth less than the test it describes.
    }
}

} // namespace ModGlobal
