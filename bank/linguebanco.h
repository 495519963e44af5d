#pragma once
// The language marks every extraction applies before it selects anything:
// the questions of the chosen foreign language become ordinary questions,
// those of the other languages are excluded. The trainer, the exam estimate
// and quorvia-bank padronanza all see the bank through these marks.

#include <string_view>

class cQuesiti;
struct cEdizione;

namespace ModLingue {

// Every question whose official number lies in a language block of
// `edizione` becomes an ordinary question (difficulty 0) when the block's
// letter is `sArea` and excluded (9) otherwise. Letters compare without
// case; an empty `sArea`, or an edition without language blocks, changes
// nothing.
void ApplicaLingue(cQuesiti& quesiti, std::string_view sArea, const cEdizione& edizione);

} // namespace ModLingue
