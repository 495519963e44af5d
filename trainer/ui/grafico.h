#pragma once
// The pictures of the progress window, drawn with QPainter: bars per topic,
// answers and right share per day, the questions answered wrong most often.
//
// Each picture computes its geometry from its size alone (Geometria), and
// both the widget and the PNG export draw through Disegna, so what is saved
// is what is shown. Coordinates are device-independent pixels; the painter's
// device pixel ratio makes them sharp at any scaling. Every series is told
// apart by texture or shape and by written numbers, not by colour alone, so
// a grey-scale printout stays readable.

#include "trainer/ui/testoschermo.h"

#include <QImage>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QFont;
class QPainter;

// Base of the three pictures.
class cGrafico : public QWidget {
    Q_OBJECT
public:
    explicit cGrafico(QWidget* parent = nullptr);

    // Draws the picture into `area` (white background included).
    virtual void Disegna(QPainter& p, const QRectF& area) const = 0;

    // The picture at the widget's current size as an image with `dDpr`
    // device pixels per unit (2 = twice as many pixels each way).
    QImage Immagine(qreal dDpr) const;
    QImage Immagine(const QSize& dimensione, qreal dDpr) const;

    // What the picture shows, as text, for screen readers.
    virtual QString Descrizione() const = 0;

    // The tooltip at `punto` (widget coordinates): the whole text of what is
    // drawn cut short there; empty where nothing is (the widget's own
    // tooltip then shows, if it has one).
    virtual QString SuggerimentoIn(const QPointF& punto) const;

protected:
    void paintEvent(QPaintEvent* e) override;
    bool event(QEvent* e) override;
    void AggiornaDescrizione();

    // For pictures of one row per topic: the whole title of the row whose
    // title `punto` is on, when it is drawn cut short; empty otherwise.
    template <class Righe, class Voci>
    QString TitoloInteroIn(const QPointF& punto, const Righe& righe, const Voci& voci) const;
};

// A topic title on one line of `r`, in the painter's font, cut with "…"
// when it is longer: a title as long as a page must not spill over the
// rows below. The whole title goes in the tooltip (SuggerimentoIn).
void TitoloSuUnaRiga(QPainter& p, const QRectF& r, const QString& sTitolo);
// Whether TitoloSuUnaRiga cuts `sTitolo` in `font`.
bool TitoloTagliato(const QFont& font, const QRectF& r, const QString& sTitolo);
// The font the pictures write topic titles in, from the widget's font.
QFont FontTitolo(const QFont& base);

// The drawing kit the pictures share.
namespace Disegno {
inline constexpr qreal kMargine = 12; // around the picture
inline constexpr qreal kLegenda = 26; // the legend's strip along the top

QFont Carattere(const QFont& base, int nPixel, bool bGrassetto = false);
// The legend's strip of a picture of size `dim`.
QRectF StrisciaLegenda(const QSizeF& dim);
// The preferred size of a picture of `nRighe` rows of `dRiga` under the
// legend: at least one row, where an empty picture says why.
QSize DimensioneARighe(std::size_t nRighe, qreal dRiga);
// Diagonal lines across `r`, clipped to it: the texture that tells a series
// apart without colour.
void Tratteggia(QPainter& p, const QRectF& r, const QColor& colore, qreal passo, bool bIncrociato);
// Where each legend entry goes in a strip starting at `r`'s top left, in
// `font`: its framed sample and its text, side by side; an entry that would
// run past `r`'s right edge starts a line of its own below, kLegenda high,
// where `r` is tall enough for it.
struct cPostoLegenda {
    QRectF campione;
    QRectF testo;
};
std::vector<cPostoLegenda> PostiLegenda(const QFont& font, const QRectF& r,
                                        const std::vector<QString>& testi);
// The height of that legend: kLegenda per line.
qreal AltezzaLegenda(const QFont& font, qreal dLarghezza, const std::vector<QString>& testi);
// Legend entries placed as PostiLegenda says, in the painter's font: a framed
// sample, drawn by `campione` for entry i, and its text.
void Legenda(QPainter& p, const QRectF& r, const std::vector<QString>& testi,
             const std::function<void(QPainter&, const QRectF&, std::size_t)>& campione);
} // namespace Disegno

// Shared look.
namespace Aspetto {
QColor Sfondo();
QColor Testo();
QColor Traccia();   // the empty part of a bar
QColor Visti();     // solid, dark
QColor Esatte();    // lighter, with a diagonal hatch
QColor Sbagliate(); // dark, with a cross hatch
} // namespace Aspetto

// --- Per topic ---------------------------------------------------------------

struct cVoceArgomento {
    QString sTitolo;
    int nQuesiti = 0;
    int nVisti = 0;
    qint64 nEsatte = 0;
    qint64 nSbagliate = 0;
};

class cGraficoArgomenti : public cGrafico {
    Q_OBJECT
public:
    explicit cGraficoArgomenti(QWidget* parent = nullptr);
    void ImpostaDati(std::vector<cVoceArgomento> voci);
    const std::vector<cVoceArgomento>& Dati() const { return m_voci; }

    struct cRiga {
        QRectF titolo;
        QRectF tracciaVisti;  // whole length = all questions of the topic
        QRectF barraVisti;    // filled part
        QRectF tracciaEsatte; // whole length = 100 %
        QRectF barraEsatte;
    };
    struct cGeometria {
        QRectF legenda;
        std::vector<cRiga> righe;
    };
    cGeometria Geometria(const QSizeF& dimensione) const;

    void Disegna(QPainter& p, const QRectF& area) const override;
    QString Descrizione() const override;
    QString SuggerimentoIn(const QPointF& punto) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    std::vector<cVoceArgomento> m_voci;
};

// --- Per day -------------------------------------------------------------------

struct cVoceGiorno {
    QString sEtichetta; // under the bar: "05/03", its first day "05/03/2023" over long spans
    qint64 nRisposte = 0;
    qint64 nEsatte = 0;
    QString sData; // the whole date or span, for the exact values: "05/03/2024"
};

// Answers per day (or per span of days) as stacked bars on one count scale:
// right answers below, wrong ones above. The exact figures of a bar show in
// a line over the plot and in a tooltip while the pointer rests on it, and
// for the chosen bar while the picture has the keyboard focus (Left and
// Right choose). The exported picture leaves that line out.
class cGraficoGiorni : public cGrafico {
    Q_OBJECT
public:
    explicit cGraficoGiorni(QWidget* parent = nullptr);
    void ImpostaDati(std::vector<cVoceGiorno> voci, const QString& sPeriodo);
    const std::vector<cVoceGiorno>& Dati() const { return m_voci; }

    struct cGeometria {
        QRectF legenda;
        QRectF dettaglio;             // the line with the exact values
        QRectF grafico;               // the plot area, 0 at its bottom
        qint64 nScala = 1;            // answers at the top of the plot area
        std::vector<QRectF> barre;    // one per bar, the whole height
        std::vector<QRectF> esatte;   // its lower part
        std::vector<QRectF> errate;   // its upper part
    };
    cGeometria Geometria(const QSizeF& dimensione) const;
    // Bar whose column holds `punto`, or -1.
    int BarraIn(const QPointF& punto) const;

    // The bar whose values are shown: under the pointer, else the chosen one
    // while focused; -1 when none.
    int BarraMostrata() const;
    int BarraCorrente() const { return m_nCorrente; }
    void ImpostaBarraCorrente(int n);
    // "05/03/2024: 12 risposte, 9 esatte (75%), 3 errate".
    QString Dettaglio(int n) const;

    void Disegna(QPainter& p, const QRectF& area) const override;
    QString Descrizione() const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    bool event(QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    std::vector<cVoceGiorno> m_voci;
    QString m_sPeriodo;
    int m_nCorrente = -1; // chosen by keyboard
    int m_nSotto = -1;    // under the pointer
};

// --- Most often wrong -----------------------------------------------------------

struct cVoceSbagliata {
    int nCodice = 0;
    int nIDGazzetta = 0;
    QString sArgomento;
    int nSbagliate = 0;
    int nEsatte = 0;
    QString sTesto; // the question's text, of which the row shows the start
};

class cGraficoSbagliati : public cGrafico {
    Q_OBJECT
public:
    explicit cGraficoSbagliati(QWidget* parent = nullptr);
    void ImpostaDati(std::vector<cVoceSbagliata> voci);
    const std::vector<cVoceSbagliata>& Dati() const { return m_voci; }
    int RigaCorrente() const { return m_nCorrente; }
    void ImpostaRigaCorrente(int n);

    struct cRiga {
        QRectF riga; // the whole row: a double click here opens the question
        QRectF etichetta;
        QRectF barraSbagliate;
        QRectF barraEsatte;
        QRectF numeri;
    };
    struct cGeometria {
        QRectF legenda;
        std::vector<cRiga> righe;
    };
    cGeometria Geometria(const QSizeF& dimensione) const;
    // Row under `punto`, or -1.
    int RigaIn(const QPointF& punto) const;

    void Disegna(QPainter& p, const QRectF& area) const override;
    QString Descrizione() const override;
    QString SuggerimentoIn(const QPointF& punto) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // A row was double-clicked or chosen with Enter.
    void apriQuesito(int nCodice);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    std::vector<cVoceSbagliata> m_voci;
    int m_nCorrente = -1;
};

template <class Righe, class Voci>
QString cGrafico::TitoloInteroIn(const QPointF& punto, const Righe& righe, const Voci& voci) const {
    for (std::size_t i = 0; i < righe.size() && i < voci.size(); ++i) {
        const QRectF& r = righe[i].titolo;
        if (r.contains(punto) && TitoloTagliato(FontTitolo(font()), r, voci[i].sTitolo))
            return TestoSchermo::SuggerimentoTitolo(voci[i].sTitolo);
    }
    return {};
}
