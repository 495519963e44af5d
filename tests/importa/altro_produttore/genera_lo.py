#!/usr/bin/python3
"""Makes the fixtures lo_*.pdf and lo_*.atteso of the import tests with a
third PDF producer, an office suite's writer run headless: the same five
layouts and questions as genera.py, laid out by another engine (cells
centred vertically in the table, rows running over pages and the header
not repeated, other fonts and word spacing), and a sixth its own: questions
in numbered lists, one per topic, answers in lettered lists with the right
one in bold (a number wider than the list's indent runs into its text), and a
seventh: two columns under a centred title, with a header and a "Pagina N di
M" footer on every page, and an eighth: a table whose header comes back on
every page, with a column of topics (one line each, packed against the
number) and one of right-answer letters, and a ninth: a table whose right
answer is the first answer column ("Risposta corretta"), official numbers
from 1001, cells centred, so that a row of two lines puts its number
between them.

    tests/importa/altro_produttore/genera_lo.py OUT_DIR"""
import os, shutil, subprocess, sys, tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import genera  # noqa: E402


def elenco(qs):
    out = ['<html><body style="font-family:Liberation Sans; font-size:10pt">',
           '<p align="center"><b>Concorso pubblico per 100 posti – Banca dati dei quesiti</b></p>']
    tema = None
    for q in qs:
        if q["tema"] != tema:
            if tema:
                out.append("</ol>")
            tema = q["tema"]
            out.append('<p><br><b>%s</b></p><ol start="%d">' % (tema, q["n"]))
        out.append('<li>%s<ol type="A">%s</ol></li>' % (genera.html.escape(q["testo"]), "".join(
            "<li>%s</li>" % ("<b>%s</b>" % genera.html.escape(a) if i == q["esatta"] else genera.html.escape(a))
            for i, a in enumerate(q["risp"]))))
    out.append("</ol></body></html>")
    return "\n".join(out)


def colonne(qs):
    out = ['<html><body style="font-family:Liberation Sans; font-size:9pt">',
           '<div title="header"><p align="right">Ministero – Concorso 2025 – Banca dati</p></div>',
           '<div title="footer"><p align="center">Pagina <sdfield type=PAGE subtype=RANDOM format=PAGE>1</sdfield>'
           ' di <sdfield type=DOCSTAT subtype=PAGE format=PAGE>9</sdfield></p></div>',
           '<p align="center"><b>BANCA DATI</b></p>', '<multicol cols=2 gutter=20>']
    tema = None
    for q in qs:
        if q["tema"] != tema:
            tema = q["tema"]
            out.append("<p><b>%s</b></p>" % tema)
        out.append('<p align="justify">%d) %s</p>' % (q["n"], genera.html.escape(q["testo"])))
        for i, a in enumerate(q["risp"]):
            t = "%s) %s" % ("ABCD"[i], genera.html.escape(a))
            out.append('<p style="margin-left:0.5cm">%s</p>' % ("<b>%s</b>" % t if i == q["esatta"] else t))
    out.append("</multicol></body></html>")
    return "\n".join(out)


def materie(qs):
    out = ['<html><body style="font-family:Liberation Sans; font-size:8pt">',
           '<p align="center"><b>Banca dati – prova preselettiva</b></p>',
           '<table border="1" cellspacing="0" cellpadding="2" width="100%"><thead><tr><th>N.</th><th>Materia</th>'
           '<th>Quesito</th>' + "".join("<th>Risposta %s</th>" % l for l in "ABCD") + "<th>Esatta</th></tr></thead><tbody>"]
    for q in qs:
        out.append("<tr><td>%d</td><td>%s</td><td>%s</td>%s<td>%s</td></tr>" % (
            q["n"], q["tema"], genera.html.escape(q["testo"]),
            "".join("<td>%s</td>" % genera.html.escape(a) for a in q["risp"]), "ABCD"[q["esatta"]]))
    out.append("</tbody></table></body></html>")
    return "\n".join(out)


def corretta(qs):
    out = ['<html><body style="font-family:DejaVu Sans; font-size:7pt"><p>Banca dati</p>',
           '<table border="1" cellspacing="0" cellpadding="3" width="100%"><tr>' +
           "".join("<th>%s</th>" % h for h in ["ID", "Quesito", "Risposta corretta", "Risposta errata 1",
                                               "Risposta errata 2", "Risposta errata 3"]) + "</tr>"]
    for q in qs:
        out.append("<tr><td>%d</td><td>%s</td>%s</tr>" % (
            q["n"], genera.html.escape(q["testo"]), "".join("<td>%s</td>" % genera.html.escape(a) for a in q["risp"])))
    out.append("</table></body></html>")
    return "\n".join(out)


def main():
    cartella = os.path.abspath(sys.argv[1])
    for seme, stile in [(7, "grassetto"), (8, "chiave"), (9, "tabella"), (10, "affiancate"), (11, "indicata"),
                        (21, "elenco"), (31, "colonne"), (41, "materie"), (9, "corretta")]:
        qs = genera.banca(seme, genera.TEMI, 14 if stile == "colonne" else 12, brevi=stile in ("affiancate", "corretta"))
        if stile == "corretta":
            for q in qs:
                q["n"] += 1000
            # a first row of two lines: its number stands between them
            qs[0]["testo"] = " ".join(qs[0]["testo"].split()[:9]).rstrip("?") + "?"
        if stile in ("tabella", "corretta"):
            for q in qs:
                q["risp"].insert(0, q["risp"].pop(q["esatta"]))
                q["esatta"] = 0
        with tempfile.TemporaryDirectory() as tmp:
            pagina = os.path.join(tmp, "lo_%s.html" % stile)
            with open(pagina, "w", encoding="utf-8") as f:
                propri = {"elenco": elenco, "colonne": colonne, "materie": materie, "corretta": corretta}
                f.write(propri.get(stile, lambda q: genera.documento(stile, q))(qs))
            # a profile of its own, so a running office suite is not disturbed
            subprocess.run(["soffice", "-env:UserInstallation=file://" + os.path.join(tmp, "profilo"), "--headless",
                            "--convert-to", "pdf:writer_pdf_Export", "--outdir", tmp, pagina],
                           check=True, capture_output=True)
            shutil.copy(os.path.join(tmp, "lo_%s.pdf" % stile), cartella)
        with open(os.path.join(cartella, "lo_%s.atteso" % stile), "w", encoding="utf-8") as f:
            f.write(genera.atteso("grassetto" if stile in ("elenco", "colonne", "materie") else
                                "tabella" if stile == "corretta" else stile, qs))


if __name__ == "__main__":
    main()
