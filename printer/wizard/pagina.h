#pragma once
// Common ground of the wizard's pages: the page size and colour, the title
// line and the body texts, and the do-nothing defaults of IStep.

#include "istep.h"

#include <QColor>
#include <QWidget>

#include <functional>

class QLabel;
class QTimer;

class cPagina : public QWidget, public IStep {
    Q_OBJECT
public:
    QString AHeader() const override { return m_sHeader; }
    QString ADescription() const override { return m_sDescription; }
    bool ForwardOnly() const override { return m_bForwardOnly; }
    void Enter() override {}
    void Initialize() override {}
    bool Validate() override { return true; }

protected:
    cPagina(const QString& sHeader, const QString& sDescription, bool bForwardOnly,
            QWidget* parent);

    // Title line, 14.25 pt bold, by default at its usual place.
    QLabel* Titolo(const QString& sTesto, const QColor& colore = Qt::white, int xTwips = 780,
                   int yTwips = 630);
    // Body text, 12 pt light grey, wrapping in the body width.
    QLabel* Testo(const QString& sTesto, int yTwips = 1170);

    // A one-shot timer that runs `lavoro` once it has stopped: long work is
    // started from it so that the page is painted first.
    QTimer* TimerDiLavoro(const char* sNome, int nMillisecondi, std::function<void()> lavoro);

private:
    QString m_sHeader;
    QString m_sDescription;
    bool m_bForwardOnly;
};
