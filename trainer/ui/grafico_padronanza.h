#pragma once
// "Padronanza", the fourth picture of the progress window: per topic, its
// questions as one stacked bar of consolidated (known with at least 90%
// probability a week from now), in learning and new, each part with its
// count, and how many are due today. Dark solid, hatched and light plain
// parts, so that a grey-scale printout still tells them apart.

#include "trainer/ui/grafico.h"

struct cVocePadronanza {
    QString sTitolo;
    int nNuove = 0;
    int nInApprendimento = 0;
    int nConsolidate = 0;
    int nDaRipassare = 0;
    int Totale() const { return nNuove + nInApprendimento + nConsolidate; }
};

class cGraficoPadronanza : public cGrafico {
    Q_OBJECT
public:
    explicit cGraficoPadronanza(QWidget* parent = nullptr);
    void ImpostaDati(std::vector<cVocePadronanza> voci);
    const std::vector<cVocePadronanza>& Dati() const { return m_voci; }

    struct cRiga {
        QRectF titolo;
        QRectF traccia;       // whole length = every question of the topic
        QRectF consolidate;   // from the left: consolidated,
        QRectF apprendimento; // then in learning,
        QRectF nuove;         // then new
        QRectF numeri;        // the counts written out, under the bar
    };
    struct cGeometria {
        QRectF legenda;
        std::vector<cRiga> righe;
        qreal dAltezza = 0; // what the picture needs, margins included
    };
    cGeometria Geometria(const QSizeF& dimensione) const;

    void Disegna(QPainter& p, const QRectF& area) const override;
    QString Descrizione() const override;
    QString SuggerimentoIn(const QPointF& punto) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int nLarghezza) const override;
    bool hasHeightForWidth() const override;

private:
    std::vector<cVocePadronanza> m_voci;
};
