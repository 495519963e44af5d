#pragma once
// The windows' side of session files and of the print hand-off: the file
// dialogs and every message, through DialogService(). The set-up screen
// reaches these through the navigator (Finestre::CaricaSessione,
// ConsegnaStampa, LanciaStampaInSospeso); the runner's "Registra sessione"
// calls RegistraSessione.

#include <QString>

#include "trainer/logic/sessione.h"
#include "desktop/dialogservice.h"

class QWidget;

namespace ModSessioneUi {

// A file dialog for session files: filter "Test in sospeso (*.test)|*.test|",
// no proposed name, starting in the folder last used for session files
// (settings key "CartellaSessioni"), or the user's documents folder when
// none was used yet or it is gone.
cRichiestaFile PreparaDialogo(const QString& sTitolo);

// Remembers the folder of `sPercorso`, a session file just chosen, as the
// start folder of the next dialog.
void RicordaCartella(const QString& sPercorso);

// Writes the running test as a session file; on failure shows "Errore
// inaspettato nella registrazione della sessione: " with the description
// (error icon, title "Quorvia") and returns false.
bool SalvaSessione(QWidget* parent, const QString& sPercorso, int nPosizione);

// "Registra sessione": asks for a file name, proposing a dated one
// (NomeProposto) in the remembered folder, adds ".test" to a name without
// extension, asks before replacing a file (No returns to the dialog), saves
// the test with `nPosizione`, the 1-based position of the question on
// screen, and says where it was saved. True when saved; false when the
// user cancelled or the save failed (already reported).
bool RegistraSessione(QWidget* runner, int nPosizione);
// The same for the running test: its position, and once saved the test
// knows that nothing is left unsaved.
bool RegistraSessione(QWidget* runner, ModGlobal::cCorsaTest& corsa);

// "sessione_2024-03-05_0930.test", from the clock.
QString NomeProposto();

// `sPercorso` with ".test" added when its name has no extension.
QString ConEstensione(const QString& sPercorso);

// "Carica un test in sospeso": asks for a file and loads it, showing the
// refusal or failure message. `testoArgomento` gives the set-up screen's
// topic entries (ModSessione::CaricaSessione). True when the globals hold
// the resumed test; the caller then closes the set-up screen without saving
// its settings and opens the runner.
bool ScegliECaricaSessione(QWidget* parent, const ModSessione::FnTestoArgomento& testoArgomento);

// After a print extraction: more than 500 questions are refused with "E'
// possibile stampare solo fino a 500 quesiti per volta."; otherwise the
// hand-off file is written and g_bStampaInSospeso set. True when the printer
// is to be started.
bool PreparaStampa(QWidget* parent);

// Starts the printer if g_bStampaInSospeso is set, clearing it first; a
// printer that is missing or cannot start is reported ("Attenzione!").
void AvviaStampaInSospeso(QWidget* parent);

} // namespace ModSessioneUi
