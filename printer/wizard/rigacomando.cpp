/*
 * Joins the wizard's arguments into one line and reads the session path and the shuffle flag from
 * it. It also carries file-name bytes through QString and back without loss. DecodificaArgomento
 * maps each byte outside a valid UTF-8 sequence to U+DC00 plus the byte. CodificaPercorso turns
 * those codes back into the same bytes and encodes the rest as UTF-8, so a path from argv survives
 * the round trip.
 */
#include "printer/wizard/rigacomando.h"

namespace {

// Trims only U+0020, not tabs or other spaces. An all-blank view gives an empty string.
QString trimBlanks(QStringView s) {
    qsizetype inizio = 0;
    qsizetype fine = s.size();
    while (inizio < fine && s[inizio] == u' ')
        ++inizio;
    while (fine > inizio && s[fine - 1] == u' ')
        --fine;
    return s.sliced(inizio, fine - inizio).toString();
}

} // namespace

QString TestoRigaComando(const QStringList& argomenti) {
    return argomenti.join(u' ');
}

cRigaComando LeggiRigaComando(const QString& sTesto) {
    cRigaComando riga;
    riga.bVuota = trimBlanks(sTesto).isEmpty();
    if (riga.bVuota)
        return riga;
    // A lone "*" is not blank, so it yields an empty path with shuffling on. "*  a.ses " gives the
    // path "a.ses".
    if (sTesto.startsWith(u'*')) {
        riga.sNomeFile = trimBlanks(QStringView(sTesto).sliced(1));
        riga.bShuffle = true;
    } else {
        riga.sNomeFile = trimBlanks(sTesto);
    }
    return riga;
}

namespace {

// Length of the valid UTF-8 sequence at `i`, or 0; its code in `cp`.
qsizetype SequenzaValida(const QByteArray& b, qsizetype i, char32_t& cp) {
    const auto u = [&b](qsizetype k) { return static_cast<unsigned char>(b[k]); };
    const unsigned char c = u(i);
    cp = c;
    if (c < 0x80)
        return 1;
    qsizetype n = 0;
    char32_t minimo = 0;
    // The lead byte sets the length and the payload bits. For example, C3 A8 gives n 2 and cp
    // (0x03 << 6) | 0x28 = 0xE8. Continuation bytes and F8 to FF as a lead byte fall through to 0.
    if ((c & 0xE0) == 0xC0) {
        n = 2;
        cp = c & 0x1F;
        minimo = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3;
        cp = c & 0x0F;
        minimo = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4;
        cp = c & 0x07;
        minimo = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the argument is invalid, so each of its bytes becomes its
    // own escape.
    if (i + n > b.size())
        return 0;
    for (qsizetype k = 1; k < n; ++k) {
        if ((u(i + k) & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (u(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and codes beyond Unicode are not valid.
    if (cp < minimo || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

} // namespace

QString DecodificaArgomento(const QByteArray& argomento) {
    QString s;
    qsizetype i = 0;
    while (i < argomento.size()) {
        char32_t cp = 0;
        const qsizetype n = SequenzaValida(argomento, i, cp);
        if (n == 0) {
            // Each bad byte becomes one escape, and decoding resumes at the next byte. For
            // example, a lone byte 0xE9 becomes U+DCE9. Bytes below 0x80 always decode, so escapes
            // lie in 0xDC80 to 0xDCFF.
            s += QChar(static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(argomento[i])));
            ++i;
        } else {
            // The code itself, not a decoder's view of it: a decoder drops
            // U+FEFF as a byte order mark, and the name would lose 3 bytes.
            if (QChar::requiresSurrogates(cp)) {
                s += QChar(QChar::highSurrogate(cp));
                s += QChar(QChar::lowSurrogate(cp));
            } else {
                s += QChar(static_cast<char16_t>(cp));
            }
            i += n;
        }
    }
    return s;
}

QByteArray CodificaPercorso(const QString& sPercorso) {
    QByteArray b;
    qsizetype inizio = 0; // start of the run of ordinary text
    const auto chiudi = [&](qsizetype fine) {
        if (fine > inizio)
            b += sPercorso.mid(inizio, fine - inizio).toUtf8();
    };
    for (qsizetype i = 0; i < sPercorso.size(); ++i) {
        const char16_t c = sPercorso[i].unicode();
        const bool bAlta = i > 0 && QChar::isHighSurrogate(sPercorso[i - 1].unicode());
        // Only codes in the escape range count, and a low surrogate that follows a high one is
        // part of a real pair, so it stays text. Text between escapes is flushed as UTF-8 by
        // chiudi.
        if (c >= 0xDC80 && c <= 0xDCFF && !bAlta) {
            chiudi(i);
            b += static_cast<char>(c - 0xDC00);
            inizio = i + 1;
        }
    }
    // Flushes the text after the last escape, or the whole path when there was no escape.
    chiudi(sPercorso.size());
    return b;
}
