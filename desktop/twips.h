#pragma once
// Window geometry is given in twips; 15 twips make one device-independent
// pixel, so the screens keep their proportions at any scaling.

#include <QColor>
#include <QFont>
#include <QRect>
#include <QStringList>
#include <QWidget>

namespace Twips {

// Rounds half away from zero, so that a place left of or above its
// parent (a header band drawn past the edge) mirrors one right of it.
constexpr int Px(int twips) {
    return twips >= 0 ? (twips + 7) / 15 : -((-twips + 7) / 15);
}

inline QRect Rett(int x, int y, int w, int h) {
    return QRect(Px(x), Px(y), Px(w), Px(h));
}

// Places `w` at (x, y) with size (width, height), all in twips.
inline void Posiziona(QWidget* w, int x, int y, int width, int height) {
    w->setGeometry(Rett(x, y, width, height));
}
// Places `w` at (x, y) in twips with the size its content asks for.
inline void PosizionaAuto(QWidget* w, int x, int y) {
    w->adjustSize();
    w->move(Px(x), Px(y));
}

// The layouts were drawn for Tahoma, Arial and MS Sans Serif. Where those
// are missing, the closest metrics come from Arial's look-alikes; the usual
// fallback (DejaVu Sans) is wide enough to push captions under the controls
// beside them.
inline void RegistraSostituzioniFont() {
    static const bool fatto = [] {
        const QStringList simili = {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                                    QStringLiteral("Arimo"), QStringLiteral("Helvetica")};
        for (const char* famiglia : {"Tahoma", "MS Sans Serif", "Arial"})
            QFont::insertSubstitutions(QString::fromLatin1(famiglia), simili);
        return true;
    }();
    (void)fatto;
}

inline QFont Font(const QString& famiglia, double punti, bool grassetto = false,
                  bool corsivo = false, bool sottolineato = false) {
    RegistraSostituzioniFont();
    QFont f(famiglia);
    f.setPointSizeF(punti);
    f.setBold(grassetto);
    f.setItalic(corsivo);
    f.setUnderline(sottolineato);
    return f;
}

// The classic dialog font of the platform the layouts were drawn for.
inline QFont FontPredefinito() {
    return Font(QStringLiteral("MS Sans Serif"), 8.25);
}

// Text and background colours of a widget.
inline void Colori(QWidget* w, const QColor& testo, const QColor& sfondo = QColor()) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, testo);
    p.setColor(QPalette::Text, testo);
    p.setColor(QPalette::ButtonText, testo);
    if (sfondo.isValid()) {
        p.setColor(QPalette::Window, sfondo);
        w->setAutoFillBackground(true);
    }
    w->setPalette(p);
}

} // namespace Twips
