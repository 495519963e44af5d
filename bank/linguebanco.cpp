/*
 * Sets Difficolta on each question that has a language letter: 0 when the letter equals a
 * one-letter area, otherwise 9.
 */
#include "bank/linguebanco.h"

#include <cctype>

#include "bank/edizione.h"
#include "bank/quesiti.h"

namespace ModLingue {

void ApplicaLingue(cQuesiti& quesiti, std::string_view sArea, const cEdizione& edizione) {
    if (sArea.empty() || !edizione.HaLingue())
        return;
    const char area = static_cast<char>(std::toupper(static_cast<unsigned char>(sArea.front())));
    const bool unaLettera = sArea.size() == 1;
    for (const QuesitoPtr& q : quesiti) {
        const char lettera = edizione.Lingua(q->IDGazzetta);
        if (lettera == 0)
            continue;
        // Longer areas give 9 to every such question; only the area is upper-cased before
        // comparing.
        q->Difficolta = (unaLettera && lettera == area) ? 0 : 9;
    }
}

} // namespace ModLingue
