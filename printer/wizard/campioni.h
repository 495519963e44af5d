#pragma once
// The clickable parts of the layout page: a caption, and a picture that
// draws a small black-on-white sample of its layout. The samples are
// painted rather than shipped as bitmaps, so they stay sharp at any scale.

#include <QColor>
#include <QIcon>
#include <QLabel>
#include <QWidget>

class cEtichettaCliccabile : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class cCampioneFormato : public QWidget {
    Q_OBJECT
public:
    enum class Tipo { Righe, Colonne };

    cCampioneFormato(Tipo tipo, QWidget* parent = nullptr);

    // The colour around the sample, which shows whether it is chosen.
    void ImpostaSfondo(const QColor& colore);
    QColor Sfondo() const { return m_sfondo; }
    // Chosen: Enter on it then goes to the window (forward) instead of
    // choosing it again.
    void ImpostaScelto(bool b) { m_bScelto = b; }
    // Answers per question on the sample: as many as the document prints.
    void ImpostaRisposte(int n);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Space chooses the sample like a click; so does Enter, until it is
    // chosen.
    void keyPressEvent(QKeyEvent* event) override;

private:
    Tipo m_tipo;
    QColor m_sfondo;
    bool m_bScelto = false;
    int m_nRisposte = 3;
};

// The program's icon: a printed sheet with a question and its answers.
QIcon IconaProgramma();
