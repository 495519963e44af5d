#!/usr/bin/python3
"""Makes the fixtures tx_*.pdf and tx_*.atteso of the import tests with a
fifth PDF producer, a TeX typesetting system (pdflatex): the layouts of
genera.py as a TeX user writes them, with the questions of genera.py given
Italian accents, apostrophes, ligatures and typographic signs.

- tx_tabella: a longtable whose header comes back on every page, "always A"
  (T1 encoding, Latin Modern: accents as one glyph).
- tx_chiave: "MATERIA:" headings, answers in a list lettered "a.", a key at
  the end (OT1 encoding, Computer Modern: each accent a glyph of its own over
  its letter, "\\`e").
- tx_grassetto: bold section headings, answers in a list lettered "A)", the
  right one in bold (OT1, Computer Modern bold extended), justified text
  hyphenated at line ends by the Italian patterns.
- tx_indicata: topics in small capitals, "\\item[a)]" labels and "Risposta
  esatta: B" (T1, Latin Modern; guillemets, euro, degree signs).
- tx_colonne: two columns (multicol), small-caps topics, bold right answers
  (T1, Latin Modern).
- tx_bitmap: two columns (twocolumn), "MATERIA:" headings that wrap in
  the narrow column, "Risposta esatta: C", T1 encoding without an outline font for it, so that the fonts
  are bitmaps (Type 3) whose ligatures, quotes and dashes reach the text as
  raw character codes. No euro: a bitmap TS1 euro reads as "¿", which no
  reader can tell from one.
- tx_affiancate: topics in small capitals, answers side by side on one
  line, the right one marked with "*" (OT1).
Page numbers centred in the footer throughout (LaTeX's plain page style).

    tests/importa/altro_produttore/genera_tx.py OUT_DIR [--grande N]

With --grande N it writes only tx_grande.pdf/.atteso: N questions in two
columns, for timing and exactness on a large file (not a test fixture)."""
import os, random, shutil, subprocess, sys, tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import genera  # noqa: E402

# Italian touches added to genera.py's questions, by position, so that
# every document has accented capitals, apostrophes, ligatures, real
# hyphens, signs and very long answers.
ACCENTATE = ["attività", "città", "perché", "più", "università", "così", "perciò", "dell’ufficio",
             "l’efficacia", "all’affidamento", "dell’autorità", "fiducia", "flusso", "effetto",
             "socio-economico", "tecnico-amministrativo"]
SEGNI_T1 = ["«urgente»", "€ 150", "n° 3", "– secondo la legge –", "…"]
SEGNI_OT1 = ["– secondo la legge –", "…"]
# with Latin Modern, € and ° come from a font of their own (TS1): one
# document has them, so that the others stay small
SEGNI_T1_SOLI = ["«urgente»", "– secondo la legge –", "…", "“virgolette”"]


def arricchisci(qs, seme, segni, lunghe=True, composte=True):
    r = random.Random(seme)
    # A compound cut at its hyphen in a cell too narrow to show its words
    # whole anywhere cannot be told from a hyphenated word: the table has none.
    accentate = ACCENTATE if composte else [w for w in ACCENTATE if "-" not in w]
    for i, q in enumerate(qs):
        p = q["testo"].rstrip("?").split()
        k = i % 6
        if k == 0:
            p = ["È", "vero", "che", p[0].lower()] + p[1:]
        elif k == 1:
            p.insert(min(3, len(p)), r.choice(accentate))
        elif k == 2:
            p += ["ai", "sensi", "dell’art.", "3,", "comma", "2.", "della", "legge", "n.", "241"]
        elif k == 3:
            p.insert(len(p) // 2, r.choice(segni))
        elif k == 4:
            p.insert(1, r.choice(accentate))
            p.append(r.choice(accentate))
        else:
            p = ["A", "quale", "città"] + [w.lower() for w in p[1:]]
        if i == 1:  # a compound's words on their own, as a bank has them somewhere
            p += ["in", "ambito", "tecnico", "e", "amministrativo,", "socio", "ed", "economico"]
        q["testo"] = " ".join(p) + "?"
        for j, a in enumerate(q["risp"]):
            w = a.split()
            if (i + j) % 5 == 0:
                w.append(r.choice(accentate))
            if (i + j) % 7 == 0:
                w = ["È"] + [w[0].lower()] + w[1:]
            if (i + j) % 11 == 0:
                w.append(r.choice(segni))
            q["risp"][j] = " ".join(w)
        if lunghe and i % 9 == 4:  # an answer over four lines
            q["risp"][i % 4] = genera.frase(r, 45) + " " + r.choice(accentate)
    return qs


OT1 = {"à": r"\`a", "è": r"\`e", "é": r"\'e", "ì": r"\`\i{}", "ò": r"\`o", "ù": r"\`u", "È": r"\`E",
       "À": r"\`A", "’": "'", "–": "--", "…": r"\ldots{}"}
T1 = {"’": "'", "“": "``", "”": "''", "–": "--", "…": r"\ldots{}", "«": r"\guillemotleft{}", "»": r"\guillemotright{}",
      "€": r"\texteuro{}", "°": r"\textdegree{}"}
SPECIALI = {"&": r"\&", "%": r"\%", "$": r"\$", "#": r"\#", "_": r"\_", "{": r"\{", "}": r"\}",
            "~": r"\textasciitilde{}", "^": r"\textasciicircum{}", "\\": r"\textbackslash{}"}


def tex(s, mappa):
    out = []
    for c in s:
        if c in SPECIALI:
            out.append(SPECIALI[c])
        elif c in mappa:
            out.append(mappa[c])
        elif ord(c) > 127 and mappa is OT1:
            raise ValueError("carattere non previsto in OT1: %r" % c)
        else:
            out.append(c)
    return "".join(out)


def preambolo(codifica, corpo="11pt", extra="", colonne="", titolo=True):
    righe = [r"\documentclass[%s,a4paper%s]{article}" % (corpo, colonne)]
    if codifica in ("t1", "bitmap"):
        righe += [r"\usepackage[T1]{fontenc}", r"\usepackage[utf8]{inputenc}", r"\usepackage{textcomp}"]
    if codifica == "t1":
        righe.append(r"\usepackage{lmodern}")
    righe += [r"\usepackage[italian]{babel}", r"\usepackage[margin=2.2cm]{geometry}", extra, r"\begin{document}"]
    if titolo:
        righe.append(r"\begin{center}\textbf{Concorso pubblico per 100 posti -- Banca dati dei quesiti}\end{center}")
    return "\n".join(righe)


def lettere(m, stile):
    return [stile % l for l in m]


def documento(stile, qs):
    if stile == "tabella":
        m = T1
        # one size throughout: each size and weight embeds a font of its own
        out = [preambolo("t1", "10pt", r"\usepackage{longtable}\usepackage{array}"
                         r"\makeatletter\renewcommand{\@oddfoot}{\hfil\footnotesize\thepage\hfil}\makeatother",
                         titolo=False),
               r"\footnotesize\noindent Banca dati -- la risposta esatta \`e sempre la A.\par\medskip",
               r"{\begin{longtable}{|p{0.6cm}|p{4.2cm}|p{2.3cm}|p{2.3cm}|p{2.3cm}|p{2.3cm}|}",
               r"\hline \textbf{N.} & \textbf{Domanda} & \textbf{Risposta A} & \textbf{Risposta B} & "
               r"\textbf{Risposta C} & \textbf{Risposta D}\\ \hline\endhead \hline\endfoot"]
        for q in qs:
            out.append("%d & %s & %s\\\\ \\hline" % (q["n"], tex(q["testo"], m),
                                                      " & ".join(tex(a, m) for a in q["risp"])))
        out.append(r"\end{longtable}}")
    elif stile == "indicata":
        m = T1
        out = [preambolo("t1", "11pt", titolo=False), r"\noindent Banca dati della prova preselettiva\par\medskip"]
        tema = None
        for q in qs:
            if q["tema"] != tema:
                tema = q["tema"]
                out.append(r"\bigskip\noindent\textsc{%s}\par\smallskip" % tema.capitalize())
            out.append(r"\noindent %d. %s" % (q["n"], tex(q["testo"], m)))
            out.append(r"\begin{itemize}" + "".join(
                r"\item[%s)] %s" % ("abcd"[i], tex(a, m)) for i, a in enumerate(q["risp"])) + r"\end{itemize}")
            out.append(r"\noindent Risposta esatta: %s\par\medskip" % "ABCD"[q["esatta"]])
    elif stile == "affiancate":
        m = OT1
        out = [preambolo("ot1", "10pt"),
               r"\noindent La risposta esatta \`e segnata da un asterisco.\par\medskip"]
        tema = None
        for q in qs:
            if q["tema"] != tema:
                tema = q["tema"]
                out.append(r"\bigskip\noindent\textsc{%s}\par\smallskip" % tema.capitalize())
            out.append(r"\noindent %d) %s\\" % (q["n"], tex(q["testo"], m)))
            out.append(r"\qquad ".join("%s) %s%s" % ("ABCD"[i], tex(a, m), " *" if i == q["esatta"] else "")
                                       for i, a in enumerate(q["risp"])) + r"\par\smallskip")
    elif stile == "chiave":
        m = OT1
        out = [preambolo("ot1", "11pt", r"\renewcommand{\labelenumi}{\alph{enumi}.}")]
        tema = None
        for q in qs:
            if q["tema"] != tema:
                tema = q["tema"]
                out.append(r"\section*{MATERIA: %s}" % tema)
            out.append(r"\noindent %d) %s" % (q["n"], tex(q["testo"], m)))
            out.append(r"\begin{enumerate}" + "".join(r"\item %s" % tex(a, m) for a in q["risp"]) +
                       r"\end{enumerate}")
        out.append(r"\section*{CHIAVE DELLE RISPOSTE ESATTE}\noindent " +
                   r"\quad ".join("%d-%s" % (q["n"], "ABCD"[q["esatta"]]) for q in qs))
    elif stile == "grassetto":
        m = OT1
        out = [preambolo("ot1", "11pt", r"\renewcommand{\labelenumi}{\Alph{enumi})}")]
        tema = None
        for q in qs:
            if q["tema"] != tema:
                tema = q["tema"]
                out.append(r"\section*{%s}" % tema)
            out.append(r"\noindent %d. %s" % (q["n"], tex(q["testo"], m)))
            out.append(r"\begin{enumerate}" + "".join(
                r"\item %s" % (r"\textbf{%s}" % tex(a, m) if i == q["esatta"] else tex(a, m))
                for i, a in enumerate(q["risp"])) + r"\end{enumerate}")
    elif stile in ("colonne", "bitmap", "grande"):
        m = T1
        if stile == "colonne":
            out = [preambolo("t1", "10pt", r"\usepackage{multicol}"), r"\begin{multicols}{2}"]
        else:
            out = [preambolo("bitmap" if stile == "bitmap" else "t1", "10pt", "", ",twocolumn")]
        tema = None
        for q in qs:
            if q["tema"] != tema:
                tema = q["tema"]
                if stile == "colonne":
                    out.append(r"\subsubsection*{\textsc{%s}}" % tema.capitalize())
                elif stile == "bitmap":
                    out.append(r"\section*{MATERIA: %s}" % tema)
                else:
                    out.append(r"\section*{%s}" % tema)
            out.append(r"\noindent %d) %s" % (q["n"], tex(q["testo"], m)))
            out.append(r"\begin{itemize}" + "".join(
                r"\item[%s)] %s" % ("ABCD"[i], r"\textbf{%s}" % tex(a, m)
                                    if i == q["esatta"] and stile == "colonne" else tex(a, m))
                for i, a in enumerate(q["risp"])) + r"\end{itemize}")
            if stile != "colonne":
                out.append(r"\noindent Risposta esatta: %s\par\medskip" % "ABCD"[q["esatta"]])
        if stile == "colonne":
            out.append(r"\end{multicols}")
    out.append(r"\end{document}")
    return "\n".join(out) + "\n"


def atteso(stile, qs, bitmap=False):
    righe = []
    for q in qs:
        tema = "Quesiti" if stile == "tabella" else q["tema"]
        if stile in ("colonne", "indicata", "affiancate"):
            tema = q["tema"].capitalize()
        righe.append("QI:%d|%s|0|%d" % (q["n"], tema, q["esatta"] + 1))
        righe.append("QD:" + q["testo"])
        righe += ["R%d:%s" % (i + 1, a) for i, a in enumerate(q["risp"])]
    # \ldots is three dots set apart, read as such
    testo = ("\n".join(righe) + "\n").replace("…", "...")
    # bitmap fonts carry no glyph names: the apostrophe is the plain one
    return testo.replace("’", "'") if bitmap else testo


STILI = [(7, "grassetto"), (8, "chiave"), (9, "tabella"), (10, "affiancate"), (11, "indicata"),
         (31, "colonne"), (32, "bitmap")]


def componi(stile, qs, cartella, nome):
    with tempfile.TemporaryDirectory() as tmp:
        sorgente = os.path.join(tmp, nome + ".tex")
        with open(sorgente, "w", encoding="utf-8") as f:
            f.write(documento(stile, qs))
        # a fixed date: the same source gives the same file
        env = dict(os.environ, SOURCE_DATE_EPOCH="1767225600", FORCE_SOURCE_DATE="1")
        for _ in range(3):  # longtable settles its column widths over runs
            subprocess.run(["pdflatex", "-interaction=nonstopmode", "-halt-on-error", nome + ".tex"], cwd=tmp,
                           check=True, capture_output=True, env=env)
        shutil.copy(os.path.join(tmp, nome + ".pdf"), cartella)
    with open(os.path.join(cartella, nome + ".atteso"), "w", encoding="utf-8") as f:
        f.write(atteso(stile, qs, bitmap=stile == "bitmap"))


def main():
    cartella = os.path.abspath(sys.argv[1])
    if "--grande" in sys.argv:
        n = int(sys.argv[sys.argv.index("--grande") + 1])
        temi = ["DIRITTO AMMINISTRATIVO", "STORIA", "INFORMATICA", "DIRITTO COSTITUZIONALE", "ECONOMIA"]
        qs = arricchisci(genera.banca(50, temi, n // len(temi)), 50, SEGNI_T1)
        componi("grande", qs, cartella, "tx_grande")
        return
    for seme, stile in STILI:
        qs = genera.banca(seme, genera.TEMI, 12, brevi=stile == "affiancate")
        ot1 = stile in ("grassetto", "chiave", "affiancate")
        segni = SEGNI_OT1 if ot1 else SEGNI_T1 if stile == "indicata" else SEGNI_T1_SOLI
        qs = arricchisci(qs, seme, segni, lunghe=stile != "affiancate", composte=stile != "tabella")
        if stile == "tabella":
            for q in qs:  # the first column holds the right answer
                q["risp"].insert(0, q["risp"].pop(q["esatta"]))
                q["esatta"] = 0
        componi(stile, qs, cartella, "tx_" + stile)


if __name__ == "__main__":
    main()
