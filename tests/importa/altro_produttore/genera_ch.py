#!/usr/bin/python3
"""Makes the fixtures ch_*.pdf and ch_*.atteso of the import tests with a
fourth PDF producer, a web browser's print to PDF run headless (glyph runs
placed one by one, blanks as positioning, font subsets of its own): the five
layouts and questions of genera.py, and what a web application publishing a
bank would print:
  bordi     a table with borders and tight padding (the "N." title packed
            against the next), its header on every page, rows split
            across pages, "N." right-aligned, the right answer as a letter
            in a column of its own, 8pt;
  elenco    numbered lists per topic, lettered answers, the right one bold,
            a web font that is not there (the fallback draws it);
  colonne   two CSS columns, justified, a header and a "Pagina N di M"
            footer in the page's margin boxes, the right answer bold;
  segni     accented capitals, apostrophes, quotes, euro, dashes, words
            hyphenated at line ends, answers over three or four lines, a
            question with "2. comma" at a line start, answers a) b) c) in
            lower case, "Risposta esatta: b";
  schede    a card per question, "Domanda N" on a line of its own, answers
            a) b) c), a check mark "✓" after the right one;
  risposte  a table "N." | "Domanda" | "Risposte": all the answers of a row
            in one cell, each on its line, the right one bold;
  gruppo    a table whose answer columns stand under one title "Risposte"
            with their letters on a second header line, repeated on every
            page, and a column of right-answer letters;
  griglia   answers two by two in a grid, long ones wrapping each in its
            own column, the right one marked "*";
  esatta    a table of the answers A-D and the right answer's text again
            in a last column "Risposta esatta".

    tests/importa/altro_produttore/genera_ch.py OUT_DIR
    tests/importa/altro_produttore/genera_ch.py --grande N OUT.pdf
                  # a two-column list of N questions (speed, not committed)
    tests/importa/altro_produttore/genera_ch.py --sottolineata OUT.pdf
                  # the right answer underlined only (not committed)

Needs the browser's package (chromium) and qpdf; the tests read the committed PDFs."""
import html, os, random, shutil, subprocess, sys, tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import genera  # noqa: E402

PAGINA = "@page { size: A4; margin: 2cm } body { margin: 0 }"
esc = html.escape


def con_stile(doc, css=PAGINA, standard=True):
    # without a doctype a table keeps the browser's own font size
    return ("<!DOCTYPE html>\n" if standard else "") + doc.replace("<html>", '<html lang="it"><head><meta charset="utf-8"><style>%s</style></head>' % css, 1)


# Words with the signs banks print: accents, apostrophes (straight and
# typographic), quotes, the euro, a degree sign, a dash between words.
SEGNI = ("l’amministrazione dell'ente perché più città attività «delibera» “parere” € n° 3 – "
         "responsabilità già cioè sarà qualità l'atto all’ufficio dell’art. 97").split(" ")
INIZI = ["È", "À", "L’", "Qual è", "Perché"]


def frase_segni(r, n):
    w = [r.choice(genera.PAROLE + SEGNI) for _ in range(n)]
    s = " ".join(w).replace("€ ", "€ ").replace("n° ", "n° ")
    return s[0].upper() + s[1:]


def banca_segni(seme, per_tema):
    r = random.Random(seme)
    temi = ["ATTIVITÀ E RESPONSABILITÀ", "DIRITTO DELL’UNIONE EUROPEA", "INFORMATICA"]
    qs, n = [], 1
    for t in temi:
        for _ in range(per_tema):
            inizio = r.choice(INIZI + [""] * 5)
            testo = frase_segni(r, r.choice([8, 14, 30]))
            if inizio:
                testo = inizio + (" " if not inizio.endswith("’") else "") + testo[0].lower() + testo[1:]
            if testo.startswith("– "):  # "12. – testo" is a numbering of its own
                testo = "Il " + testo[2:]
            testo += "?"
            risp = []
            while len(risp) < 4:
                a = frase_segni(r, r.choice([1, 3, 8, 45]))  # some over three or four lines
                if a not in risp:
                    risp.append(a)
            qs.append(dict(n=n, tema=t, testo=testo, risp=risp, esatta=r.randint(0, 3)))
            n += 1
    # a number and a dot at a line's start inside a question's text
    qs[4]["testo"] = "Secondo il<br>2. comma dell’art. 3 della legge, chi firma l’atto?"
    qs[20]["testo"] = "Ai sensi dell'articolo 5, comma<br>1. lettera c), quale organo decide?"
    return qs


def con_sillabe(testo, r):
    # soft hyphens inside long words: the browser breaks there with a "-"
    out = []
    for w in testo.split(" "):
        if len(w) >= 10 and w.isalpha():
            k = r.randrange(4, len(w) - 3)
            w = w[:k] + "&shy;" + w[k:]
        out.append(w)
    return " ".join(out)


def segni(qs):
    r = random.Random(5)
    out = ['<html><body style="font-family:Liberation Serif; font-size:11pt; text-align:justify">',
           "<h3 style='text-align:center'>Concorso pubblico – Banca dati dei quesiti</h3>"]
    tema = None
    for q in qs:
        if q["tema"] != tema:
            tema = q["tema"]
            out.append("<p style='margin-top:1.5em'><b>%s</b></p>" % esc(tema))
        testo = con_sillabe(esc(q["testo"]).replace("&lt;br&gt;", "<br>"), r)
        out.append("<p style='margin:0.6em 0 0.1em 0'>%d. %s</p>" % (q["n"], testo))
        for i, a in enumerate(q["risp"]):
            out.append("<p style='margin:0 0 0 1.2em'>%s) %s</p>" % ("abcd"[i], con_sillabe(esc(a), r)))
        out.append("<p style='margin:0.1em 0'>Risposta esatta: %s</p>" % "abcd"[q["esatta"]])
    out.append("</body></html>")
    return "\n".join(out)


def bordi(qs):
    css = PAGINA + """
      body { font-family: "Liberation Sans", Arial, sans-serif; font-size: 8pt }
      table { border-collapse: collapse; width: 100% }
      th, td { border: 0.5pt solid #444; padding: 1pt 2pt; vertical-align: top; text-align: left }
      thead { display: table-header-group }
      tr { break-inside: auto }
      td.n, th.n { text-align: right }
      td.e { text-align: center }"""
    out = ['<html><body>', "<h4>Banca dati – prova preselettiva</h4>",
           '<table><thead><tr><th class="n">N.</th><th>Domanda</th>' +
           "".join("<th>Risposta %s</th>" % l for l in "ABCD") + "<th>Esatta</th></tr></thead><tbody>"]
    for q in qs:
        out.append('<tr><td class="n">%d</td><td>%s</td>%s<td class="e">%s</td></tr>' % (
            q["n"], esc(q["testo"]), "".join("<td>%s</td>" % esc(a) for a in q["risp"]), "ABCD"[q["esatta"]]))
    out.append("</tbody></table></body></html>")
    return con_stile("\n".join(out), css)


def elenco(qs, sottolineata=False):
    css = PAGINA + """
      body { font-family: "Titillium Web", "DejaVu Sans", sans-serif; font-size: 10pt }
      ol.r { list-style-type: upper-alpha; margin: 0.2em 0 0.6em 0 }
      li.q { margin-top: 0.4em }"""
    segna = (lambda a: "<u>%s</u>" % a) if sottolineata else (lambda a: "<b>%s</b>" % a)
    out = ['<html><body>', '<h2 style="text-align:center">Banca dati dei quesiti</h2>']
    if sottolineata:
        out.append("<p>La risposta esatta è sottolineata.</p>")
    tema = None
    for q in qs:
        if q["tema"] != tema:
            if tema:
                out.append("</ol>")
            tema = q["tema"]
            out.append('<h3>%s</h3><ol start="%d">' % (esc(tema), q["n"]))
        out.append('<li class="q">%s<ol class="r">%s</ol></li>' % (esc(q["testo"]), "".join(
            "<li>%s</li>" % (segna(esc(a)) if i == q["esatta"] else esc(a)) for i, a in enumerate(q["risp"]))))
    out.append("</ol></body></html>")
    return con_stile("\n".join(out), css)


def colonne(qs):
    # a header and a page footer in the page's margin boxes
    css = PAGINA + """
      @page { @top-right { content: "Ministero – Concorso 2025 – Banca dati"; font: 8pt "DejaVu Serif" }
              @bottom-center { content: "Pagina " counter(page) " di " counter(pages); font: 8pt "DejaVu Serif" } }
      body { font-family: "DejaVu Serif", serif; font-size: 9pt }
      .corpo { columns: 2; column-gap: 1cm; text-align: justify }
      .corpo p { margin: 0 }
      .corpo p.q { margin-top: 0.5em }
      .corpo p.r { margin-left: 0.5cm }
      .corpo h4 { margin: 1em 0 0.3em 0 }"""
    out = ['<html><body>', '<h3 style="text-align:center">BANCA DATI</h3><div class="corpo">']
    tema = None
    for q in qs:
        if q["tema"] != tema:
            tema = q["tema"]
            out.append("<h4>%s</h4>" % esc(tema))
        out.append('<p class="q">%d) %s</p>' % (q["n"], esc(q["testo"])))
        for i, a in enumerate(q["risp"]):
            t = "%s) %s" % ("ABCD"[i], esc(a))
            out.append('<p class="r">%s</p>' % ("<b>%s</b>" % t if i == q["esatta"] else t))
    out.append("</div></body></html>")
    return con_stile("\n".join(out), css)


def schede(qs):
    # one card per question, "Domanda N" over its text, a check mark after
    # the right answer
    css = PAGINA + """
      body { font-family: "Liberation Sans", sans-serif; font-size: 9pt }
      .s { border: 1px solid #999; border-radius: 6px; padding: 6pt; margin: 6pt 0; break-inside: avoid }
      .s h4 { margin: 0 0 3pt 0 }
      .s ul { list-style: none; margin: 0; padding-left: 10pt }"""
    out = ['<html><body>', '<h2>Banca dati</h2>', '<p>La risposta esatta è indicata con ✓.</p>']
    for q in qs:
        out.append('<div class="s"><h4>Domanda %d</h4><p>%s</p><ul>%s</ul></div>' % (q["n"], esc(q["testo"]), "".join(
            "<li>%s) %s%s</li>" % ("abcd"[i], esc(a), " ✓" if i == q["esatta"] else "") for i, a in enumerate(q["risp"]))))
    out.append("</body></html>")
    return con_stile("\n".join(out), css)


def risposte(qs):
    # all the answers of a row in one cell, each on its line, the right one
    # bold; nothing says so
    css = PAGINA + """
      body { font-family: "Liberation Sans", sans-serif; font-size: 9pt }
      table { border-collapse: collapse; width: 100% }
      th, td { border: 0.5pt solid #000; padding: 2pt 3pt; vertical-align: top; text-align: left }
      thead { display: table-header-group }"""
    out = ['<html><body>', '<table><thead><tr><th>N.</th><th>Domanda</th><th>Risposte</th></tr></thead><tbody>']
    for q in qs:
        out.append("<tr><td>%d</td><td>%s</td><td>%s</td></tr>" % (q["n"], esc(q["testo"]), "<br>".join(
            ("<b>%s) %s</b>" if i == q["esatta"] else "%s) %s") % ("ABCD"[i], esc(a)) for i, a in enumerate(q["risp"]))))
    out.append("</tbody></table></body></html>")
    return con_stile("\n".join(out), css)


def gruppo(qs):
    # the answer columns under one title "Risposte" (colspan) and their
    # letters on a second header line, both on every page
    css = PAGINA + """
      body { font-family: "Liberation Sans", sans-serif; font-size: 8pt }
      table { border-collapse: collapse; width: 100% }
      th, td { border: 0.5pt solid #000; padding: 2pt; vertical-align: top; text-align: left }
      thead { display: table-header-group }"""
    out = ['<html><body>', '<table><thead><tr><th rowspan="2">N.</th><th rowspan="2">Domanda</th>'
           '<th colspan="4" style="text-align:center">Risposte</th><th rowspan="2">Esatta</th></tr><tr>' +
           "".join('<th style="text-align:center">%s</th>' % l for l in "ABCD") + "</tr></thead><tbody>"]
    for q in qs:
        out.append("<tr><td>%d</td><td>%s</td>%s<td>%s</td></tr>" % (
            q["n"], esc(q["testo"]), "".join("<td>%s</td>" % esc(a) for a in q["risp"]), "ABCD"[q["esatta"]]))
    out.append("</tbody></table></body></html>")
    return con_stile("\n".join(out), css)


def griglia(qs):
    # answers two by two in a CSS grid, long ones wrapping each in its own
    # column, the right one marked "*"
    css = PAGINA + """
      body { font-family: "Liberation Sans", sans-serif; font-size: 10pt }
      p { margin: 0.6em 0 0.2em 0 }
      .g { display: grid; grid-template-columns: 1fr 1fr; column-gap: 1em; margin-left: 1em }"""
    out = ['<html><body>', '<p>La risposta esatta è segnata con un asterisco.</p>']
    for q in qs:
        out.append('<p>%d) %s</p><div class="g">%s</div>' % (q["n"], esc(q["testo"]), "".join(
            "<div>%s) %s%s</div>" % ("ABCD"[i], esc(a), " *" if i == q["esatta"] else "")
            for i, a in enumerate(q["risp"]))))
    out.append("</body></html>")
    return con_stile("\n".join(out), css)


def esatta(qs):
    # the answers A-D, then the right answer's text again in a last column
    css = PAGINA + """
      body { font-family: "Liberation Sans", sans-serif; font-size: 8pt }
      table { border-collapse: collapse; width: 100% }
      th, td { border: 0.5pt solid #000; padding: 2pt 3pt; vertical-align: top; text-align: left }
      thead { display: table-header-group }"""
    out = ['<html><body>', '<table><thead><tr><th>N.</th><th>Domanda</th>' +
           "".join("<th>Risposta %s</th>" % l for l in "ABCD") + "<th>Risposta esatta</th></tr></thead><tbody>"]
    for q in qs:
        out.append("<tr><td>%d</td><td>%s</td>%s<td>%s</td></tr>" % (
            q["n"], esc(q["testo"]), "".join("<td>%s</td>" % esc(a) for a in q["risp"]), esc(q["risp"][q["esatta"]])))
    out.append("</tbody></table></body></html>")
    return con_stile("\n".join(out), css)


def stampa(pagina_html, pdf):
    with tempfile.TemporaryDirectory() as tmp:
        sorgente = os.path.join(tmp, "pagina.html")
        with open(sorgente, "w", encoding="utf-8") as f:
            f.write(pagina_html)
        # a profile of its own, so a running browser is not disturbed
        subprocess.run(["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--no-pdf-header-footer",
                        "--user-data-dir=" + os.path.join(tmp, "profilo"), "--print-to-pdf=" + os.path.abspath(pdf),
                        "file://" + sorgente], check=True, capture_output=True, timeout=300)
    # the browser writes every object and its tagging apart: packed into
    # object streams, the same pages weigh half
    subprocess.run(["qpdf", "--object-streams=generate", "--recompress-flate", "--compression-level=9",
                    "--replace-input", pdf], check=True)


def scrivi_atteso(percorso, stile, qs):
    with open(percorso, "w", encoding="utf-8") as f:
        f.write(genera.atteso(stile, qs))


def main():
    if sys.argv[1] == "--grande":
        qs = genera.banca(77, genera.TEMI, int(sys.argv[2]) // len(genera.TEMI))
        stampa(colonne(qs), sys.argv[3])
        scrivi_atteso(os.path.splitext(sys.argv[3])[0] + ".atteso", "grassetto", qs)
        return
    if sys.argv[1] == "--sottolineata":
        qs = genera.banca(61, genera.TEMI, 6)
        stampa(elenco(qs, sottolineata=True), sys.argv[2])
        return
    cartella = sys.argv[1]
    for seme, stile in [(7, "grassetto"), (8, "chiave"), (9, "tabella"), (10, "affiancate"), (11, "indicata"),
                        (51, "bordi"), (52, "elenco"), (53, "colonne"), (54, "segni"), (55, "schede"),
                        (56, "risposte"), (57, "gruppo"), (58, "griglia"), (59, "esatta")]:
        # a few pages each: the browser places glyph by glyph, pages weigh
        qs = banca_segni(seme, 8) if stile == "segni" else genera.banca(
            seme, genera.TEMI, {"bordi": 10, "risposte": 8, "gruppo": 8}.get(stile, 6), brevi=stile == "affiancate")
        if stile == "tabella":
            for q in qs:  # the first column holds the right answer
                q["risp"].insert(0, q["risp"].pop(q["esatta"]))
                q["esatta"] = 0
        propri = {"bordi": bordi, "elenco": elenco, "colonne": colonne, "segni": lambda q: con_stile(segni(q)),
                  "schede": schede, "risposte": risposte, "gruppo": gruppo,
                  "griglia": griglia, "esatta": esatta}
        stampa(propri.get(stile, lambda q: con_stile(genera.documento(stile, q), standard=False))(qs),
               os.path.join(cartella, "ch_%s.pdf" % stile))
        if stile == "segni":
            for q in qs:
                q["testo"] = q["testo"].replace("<br>", " ")
        scrivi_atteso(os.path.join(cartella, "ch_%s.atteso" % stile),
                      "grassetto" if stile in ("elenco", "colonne", "segni") else
                      "indicata" if stile in ("bordi", "schede", "risposte", "gruppo", "griglia", "esatta") else stile, qs)


if __name__ == "__main__":
    main()
