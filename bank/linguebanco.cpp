#include "linguebanco.h"

#include <cctype>

#include "edizione.h"
#include "quesiti.h"

namespace ModLingue {

void ApplicaLingue(cQuesiti& quesiti, std::string_view sArea, std::string_view tabella) {
    if (sArea.empty())
        return;
    const char area = static_cast<char>(std::toupper(static_cast<unsigned char>(sArea.front())));
    const bool unaLettera = sArea.size() == 1;
    const int nPrimo = Edizione::kPrimoIDLingue;
    const int nUltimo = nPrimo + static_cast<int>(tabella.size()) - 1;
    for (const QuesitoPtr& q : quesiti) {
        if (q->IDGazzetta < nPrimo || q->IDGazzetta > nUltimo)
            continue;
        const char lettera = static_cast<char>(
            std::toupper(static_cast<unsigned char>(tabella[q->IDGazzetta - nPrimo])));
        q->Difficolta = (unaLettera && lettera == area) ? 0 : 9;
    }
}

} // namespace ModLingue
