#pragma once
// The language marks every extraction applies before it selects anything:
// the questions of the chosen foreign language become ordinary questions,
// those of the other languages are excluded. The trainer, the exam estimate
// and quorvia-bank padronanza all see the bank through these marks.

#include <string_view>

class cQuesiti;

namespace ModLingue {

// Every question whose official number is covered by `tabella` (one letter
// per number from Edizione::kPrimoIDLingue on) becomes an ordinary question
// (difficulty 0) when its letter is `sArea` and excluded (9) otherwise.
// Letters compare without case; an empty `sArea` changes nothing.
void ApplicaLingue(cQuesiti& quesiti, std::string_view sArea, std::string_view tabella);

} // namespace ModLingue
