#pragma once
// The choices a test is made with (estrazione/scelte.h), under the name the
// trainer's code uses.

#include "estrazione/scelte.h"

namespace ModGlobal {

using cImpostazioniTest = ModEstrazione::cImpostazioniTest;

} // namespace ModGlobal
