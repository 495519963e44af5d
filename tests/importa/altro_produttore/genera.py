#!/usr/bin/python3
"""Makes the fixtures qt_*.pdf and qt_*.atteso of the import tests with a
second PDF producer, Qt's own writer (html_in_pdf.cpp, built as its first
lines say): bold right answers under topic headings, a key whose pairs
break across lines, a table whose narrow cells cut words without a hyphen, answers side
by side on one line with the right one marked by "*", the right answer
stated after each question's answers ("Risposta esatta: B");
page numbers sit just under the text, inside the text area.

    tests/importa/altro_produttore/genera.py WRITER OUT_DIR"""
import html, os, random, subprocess, sys, tempfile

PAROLE = ("amministrazione procedimento provvedimento dirigente comune regione legge decreto articolo "
          "comma termine ricorso tribunale consiglio giunta sindaco bilancio spesa entrata tributo "
          "contratto appalto servizio pubblico ufficio responsabile atto documento accesso trasparenza").split()
TEMI = ["DIRITTO AMMINISTRATIVO", "STORIA", "INFORMATICA"]


def frase(r, n):
    s = " ".join(r.choice(PAROLE) for _ in range(n))
    return s[0].upper() + s[1:]


def banca(seme, temi, per_tema, brevi=False):
    r = random.Random(seme)
    qs, n = [], 1
    for t in temi:
        for _ in range(per_tema):
            testo = frase(r, r.choice([6, 12, 30])) + "?"
            risp = []
            while len(risp) < 4:
                a = frase(r, r.choice([1, 2] if brevi else [1, 3, 8, 20]))
                if a not in risp:
                    risp.append(a)
            qs.append(dict(n=n, tema=t, testo=testo, risp=risp, esatta=r.randint(0, 3)))
            n += 1
    return qs


def documento(stile, qs):
    corpo = {"grassetto": "11pt", "chiave": "11pt", "tabella": "6pt", "affiancate": "10pt", "indicata": "9pt"}[stile]
    out = ['<html><body style="font-family:DejaVu Serif; font-size:%s">' % corpo,
           '<p align="center"><b>Concorso pubblico per 100 posti – Banca dati dei quesiti</b></p>']
    if stile == "indicata":
        for q in qs:
            out.append("<p>%d. %s</p>" % (q["n"], html.escape(q["testo"])))
            out += ["<p>%s) %s</p>" % ("ABCD"[i], html.escape(a)) for i, a in enumerate(q["risp"])]
            out.append("<p>Risposta esatta: %s</p>" % "ABCD"[q["esatta"]])
    elif stile == "affiancate":
        out.append("<p>La risposta esatta è segnata da un asterisco.</p>")
        for q in qs:
            out.append("<p>%d) %s<br>%s</p>" % (q["n"], html.escape(q["testo"]), "&nbsp;&nbsp;&nbsp;&nbsp;".join(
                "%s) %s%s" % ("ABCD"[i], html.escape(a), " *" if i == q["esatta"] else "")
                for i, a in enumerate(q["risp"]))))
    elif stile == "tabella":
        out.append("<p>La risposta esatta è sempre la A.</p>")
        out.append('<table border="1" cellspacing="0" cellpadding="3" width="100%"><tr>'
                   '<th width="5%">N.</th><th width="35%">Domanda</th>' +
                   "".join('<th width="15%%">Risposta %s</th>' % l for l in "ABCD") + "</tr>")
        for q in qs:
            out.append("<tr><td>%d</td><td>%s</td>%s</tr>" % (
                q["n"], html.escape(q["testo"]), "".join("<td>%s</td>" % html.escape(a) for a in q["risp"])))
        out.append("</table>")
    else:
        tema = None
        for q in qs:
            if q["tema"] != tema:
                tema = q["tema"]
                out.append("<p><br><b>%s%s</b></p>" % ("MATERIA: " if stile == "chiave" else "", tema))
            if stile == "grassetto":
                out.append('<p align="justify">%d. %s</p>' % (q["n"], html.escape(q["testo"])))
            else:
                out.append("<p>%d) %s</p>" % (q["n"], html.escape(q["testo"])))
            for i, a in enumerate(q["risp"]):
                if stile == "grassetto":
                    s = "%s) %s" % ("ABCD"[i], html.escape(a))
                    out.append('<p style="margin-left:20px">%s</p>' % ("<b>%s</b>" % s if i == q["esatta"] else s))
                else:
                    out.append('<p style="margin-left:20px">%s. %s</p>' % ("abcd"[i], html.escape(a)))
        if stile == "chiave":
            out.append("<p><br><b>CHIAVE DELLE RISPOSTE ESATTE</b></p><p>" +
                       "&nbsp;&nbsp; ".join("%d-%s" % (q["n"], "ABCD"[q["esatta"]]) for q in qs) + "</p>")
    out.append("</body></html>")
    return "\n".join(out)


def atteso(stile, qs):
    righe = []
    for q in qs:
        tema = "Quesiti" if stile in ("tabella", "affiancate", "indicata") else q["tema"]
        righe.append("QI:%d|%s|0|%d" % (q["n"], tema, q["esatta"] + 1))
        righe.append("QD:" + q["testo"])
        righe += ["R%d:%s" % (i + 1, a) for i, a in enumerate(q["risp"])]
    return "\n".join(righe) + "\n"


def main():
    scrittore, cartella = os.path.abspath(sys.argv[1]), sys.argv[2]
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    for seme, stile in [(7, "grassetto"), (8, "chiave"), (9, "tabella"), (10, "affiancate"), (11, "indicata")]:
        qs = banca(seme, TEMI, 12, brevi=stile == "affiancate")
        if stile == "tabella":
            for q in qs:  # the first column holds the right answer
                q["risp"].insert(0, q["risp"].pop(q["esatta"]))
                q["esatta"] = 0
        with tempfile.TemporaryDirectory() as tmp:
            pagina = os.path.join(tmp, stile + ".html")
            with open(pagina, "w", encoding="utf-8") as f:
                f.write(documento(stile, qs))
            subprocess.run([scrittore, pagina, os.path.join(cartella, "qt_%s.pdf" % stile)], check=True, env=env)
        with open(os.path.join(cartella, "qt_%s.atteso" % stile), "w", encoding="utf-8") as f:
            f.write(atteso(stile, qs))


if __name__ == "__main__":
    main()
