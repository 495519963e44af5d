#pragma once
// What the test window computes without drawing: its texts, the score, the
// countdown figures, the font-size rules, the geometry of its elements and
// the colour state of each answer box under the pointer. Kept apart from
// frmMain so that every rule can be checked with plain values.
//
// Geometry is in twips (1/1440 inch, 15 to a device-independent pixel) in
// the window's client coordinates, as the layout rules are written in twips.

#include <array>
#include <cstdint>
#include <vector>

#include <QColor>
#include <QRect>
#include <QSize>
#include <QString>

#include "trainer/logic/corsatest.h"
#include "trainer/ui/testoschermo.h"

namespace ModRunner {

inline constexpr int kTwipsPerPixel = 15;
inline constexpr int kMaxBox = 5;

// --- Texts -------------------------------------------------------------

// "A" for slot 1 ... "E" for slot 5; "?" outside 1-5.
using TestoSchermo::Lettera;

// "Quesito n.5 su 30 totali - (codice 1207)".
QString TestoNumero(int nPosizione, int nTotale, int nIDGazzetta);

// "Risposte esatte: 3 su 4  (75%)"; no percentage while nMax is 0.
QString TestoPunteggio(int nEsatte, int nMax);

// Integer part of r * 100 / t; 0 for an empty test instead of a division
// by zero.
int Percentuale(int nEsatte, int nTotale);

// The end-of-test message.
QString TestoFinale(int nEsatte, int nTotale);

// The notice for an officially cancelled question with its correct slot.
QString TestoAnnullato(int nSlotCorretto);

QString TestoRispostaCorretta(int nSlotCorretto);

QString TestoTempoScaduto();

// The score frozen when the time limit ran out, added to the final message
// and to the review: "Allo scadere del tempo: 41 esatte su 58 risposte
// (70 quesiti)".
QString TestoScadenza(int nEsatte, int nRisposte, int nTotale);

// The wrong-mark button could not write the mark; `sProblema` says why.
QString TestoContrassegnoNonRegistrato(const QString& sProblema);

// Keys of the side buttons, besides F3 for postponing. Shown in their
// tooltips and in the README.
inline constexpr int kTastoSalva = Qt::Key_F2;
inline constexpr int kTastoContrassegno = Qt::Key_F4;
inline constexpr int kTastoRispostaCorretta = Qt::Key_F5;

// "hh:mm:ss", each part with at least two digits.
QString TestoTempo(int nOre, int nMinuti, int nSecondi);

// Difficulty word and colour; an empty word for any other grade, with
// bCambiaColore false so that the label keeps its colour.
struct cDifficolta {
    QString sTesto;
    QColor colore;
    bool bCambiaColore = false;
};
cDifficolta Difficolta(int nDifficolta);

// Texts of the wrong-mark panel for a record's bnUltimoEsito, and the top
// and height in twips of its button inside the panel.
struct cContrassegno {
    QString sAvviso;
    QString sPulsante;
    int nTop = 0;
    int nAltezza = 0;
};
cContrassegno Contrassegno(int bnUltimoEsito);

// Feedback dialog content for a given and a correct slot.
struct cEsito {
    bool bEsatta = false;
    QColor coloreBanda;
    QString sRiga1;
    QString sRiga2;
};
cEsito Esito(int nRispostaData, int nRispostaCorretta);

// --- Countdown -------------------------------------------------------------

// Remaining time for a limit and the time elapsed since the start: the
// running test's rule (logic/corsatest.h).
using cTempo = ModGlobal::cTempoResiduo;
using ModGlobal::TempoResiduo;

// --- Fonts -----------------------------------------------------------------

// Question font size from the window's outer width in pixels and the
// question length in characters (a width that cannot be read: pass -1).
int FontQuesito(int nLarghezzaFinestraPx, int nLunghezzaTesto);

// Size that one answer text asks for.
int FontRisposta(int nLarghezzaFinestraPx, int nLunghezzaRisposta);

// The common answer size: the smallest of the five, starting from 100.
int FontComuneRisposte(int nLarghezzaFinestraPx, const std::array<int, kMaxBox>& lunghezze);

// --- Layout ------------------------------------------------------------------

inline constexpr int kAltezzaBoxTw = 1335;
inline constexpr int kAltezzaTopTw = 435;
inline constexpr int kAltezzaErrataTw = 1605;
inline constexpr int kAltezzaRispostaCorrettaTw = 1035;

// Every element placed by the layout rules, in twips. Positions of the
// buttons are inside the side panel; all others in the client area.
struct cLayout {
    QRect picSide;
    QRect picErrata;
    QRect picTop;
    QRect lbArgomentoPos; // top-left only; the label sizes itself
    QRect lbQuesito;
    QRect cmdSalva;
    QRect cmdRispDopo;
    QRect cmdRispostaCorretta;
    std::array<QRect, kMaxBox> box;
    std::array<QRect, kMaxBox> lbRisposta; // inside its box
};

// Layout for a client area and the current height h0 of answer box 0.
// Widths that would be negative (a minimised window) are clamped to 0.
cLayout CalcolaLayout(int nClientLarghezzaTw, int nClientAltezzaTw, int nAltezzaBox0Tw);

// The key cap of a side button whose rectangle (client coordinates) is
// `pulsante`: right of the side column, left of the question and the
// answer boxes, centred on the button's height.
QRect PostoTasto(const QRect& pulsante);

// Room in twips that the drawn layout needs to keep every element inside
// the client area: the side column down to the show-correct button, and the
// answer boxes shown (3 to 5) below the question, with a small margin.
QSize SpazioNecessario(int nAltezzaBox0Tw, int nNumRisposte);

// --- Feedback dialog placement ----------------------------------------------

// Top-left corner for the feedback dialog's frame of size `finestra` inside
// `area`, beside the answer boxes `risposte` (all in one coordinate system)
// and covering none of them: left of the boxes, vertically centred on them;
// else below, right of or above them. When no such place exists, the place
// that covers the least of them. `nDistacco` is the gap kept from the boxes.
QPoint PostoEsito(const QSize& finestra, const QRect& area, const std::vector<QRect>& risposte,
                  int nDistacco);

// --- Pointer tracking --------------------------------------------------------

enum StatoBox { kNormale = 0, kSottoPuntatore = 1, kMarcato = 2 };

// Colours of one state: strip, letter and box.
struct cColoriBox {
    QColor side;
    QColor lettera;
    QColor box;
};
cColoriBox ColoriBox(int nStato);

// States of the five boxes for a pointer at `punto` (client coordinates,
// any unit, the same as the rectangles). Bounds are included. While the
// pointer rests on the show-correct button the correct slot's box is
// marked; hidden boxes stay normal.
std::array<int, kMaxBox> StatiBox(const QPoint& punto, const QRect& rispostaCorretta,
                                  const std::array<QRect, kMaxBox>& box,
                                  const std::array<bool, kMaxBox>& visibile, int nSlotCorretto);

} // namespace ModRunner
