#!/usr/bin/python3
"""Makes the PDF fixtures of the import tests, one per layout family, with
python-docx and LibreOffice (headless), and beside each PDF the questions it
holds (NAME.atteso) as the import must give them back.

    tests/importa/genera_fixtures.py OUT_DIR            # the small fixtures
    tests/importa/genera_fixtures.py --grande N OUT.pdf # a table of N questions (benchmark)

The committed fixtures were made with this script; the tests read the PDFs and
need no LibreOffice."""
import os, random, subprocess, sys, tempfile, shutil
from docx import Document
from docx.enum.section import WD_ORIENT
from docx.oxml import OxmlElement
from docx.oxml.ns import qn
from docx.shared import Pt, Cm

PAROLE = ("amministrazione procedimento provvedimento dirigente comune regione legge decreto "
          "articolo comma termine ricorso tribunale consiglio giunta sindaco bilancio spesa "
          "entrata tributo contratto appalto servizio pubblico ufficio responsabile atto "
          "documento accesso trasparenza corruzione prevenzione piano controllo verifica "
          "funzione organo competenza delega istanza parere silenzio autorizzazione").split()
# Typographic signs where writers put them: quotes around a word, an
# apostrophe inside one, an ellipsis or a degree sign after one, a dash
# between words, the euro sign before an amount.
TIPO = [lambda p: "«%s»" % p, lambda p: "“%s”" % p, lambda p: "l’" + p, lambda p: p + "…",
        lambda p: "1° " + p, lambda p: "€ 1.500", lambda p: "x ≤ 3", lambda p: "– " + p]

def frase(r, n):
    w = [r.choice(PAROLE) for _ in range(n)]
    if r.random() < 0.25:
        w.insert(r.randrange(len(w)), r.choice(TIPO)(r.choice(PAROLE)))
    if r.random() < 0.15:
        w.insert(r.randrange(len(w)), "art. %d" % r.randint(1, 400))
    s = " ".join(w)
    return s[0].upper() + s[1:]

def bank(seed, temi, per_tema, n_risp, primo=1, difficolta=False, corto=False):
    r = random.Random(seed)
    qs, num = [], primo
    for t, titolo in enumerate(temi):
        for _ in range(per_tema):
            lung = r.choice([6, 9, 14, 22] if corto else [6, 9, 14, 22, 40])  # some wrap
            testo = frase(r, lung) + "?"
            risp = []
            while len(risp) < n_risp:
                a = frase(r, r.choice([1, 2, 4, 6] if corto else [1, 2, 4, 8, 18]))
                if a not in risp:
                    risp.append(a)
            qs.append({"numero": num, "argomento": titolo, "difficolta": r.randint(1, 3) if difficolta else 0,
                       "testo": testo, "risposte": risp, "esatta": r.randint(1, n_risp)})
            num += 1
    return qs

def campo_pagina(par, prefisso=""):
    if prefisso:
        par.add_run(prefisso)
    run = par.add_run()
    f = OxmlElement("w:fldSimple"); f.set(qn("w:instr"), "PAGE")
    t = OxmlElement("w:r"); tt = OxmlElement("w:t"); tt.text = "1"; t.append(tt); f.append(t)
    par._p.append(f)

def stile(doc, font, size):
    st = doc.styles["Normal"]; st.font.name = font; st.font.size = Pt(size)
    st.element.rPr.rFonts.set(qn("w:eastAsia"), font)
    st.paragraph_format.space_after = Pt(1)

def intestazioni(doc, testa, piede, prefisso_pagina):
    sec = doc.sections[0]
    sec.header.paragraphs[0].text = testa
    p = sec.footer.paragraphs[0]
    if piede:
        p.add_run(piede + "   ")
    campo_pagina(p, prefisso_pagina)

def due_colonne(doc):
    cols = OxmlElement("w:cols"); cols.set(qn("w:num"), "2"); cols.set(qn("w:space"), "567")
    doc.sections[0]._sectPr.append(cols)

def titolo(doc, t, bold=True, spazio=10):
    p = doc.add_paragraph(); run = p.add_run(t); run.bold = bold
    p.paragraph_format.space_before = Pt(spazio); p.paragraph_format.space_after = Pt(4)
    p.paragraph_format.keep_with_next = True

def converti(docx, out_pdf):
    d = tempfile.mkdtemp()
    try:
        subprocess.run(["libreoffice", "--headless", "--convert-to", "pdf", "--outdir", d, docx],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        shutil.move(os.path.join(d, os.path.splitext(os.path.basename(docx))[0] + ".pdf"), out_pdf)
    finally:
        shutil.rmtree(d, ignore_errors=True)

def filigrana(pdf):
    # A diagonal "BANCA DATI" over every page, as a stamp laid on top.
    stamp = pdf + ".wm.pdf"
    conten = b"BT /F1 72 Tf 0.85 g 0.7071 0.7071 -0.7071 0.7071 170 260 Tm (BANCA DATI) Tj ET"
    objs = [b"<< /Type /Catalog /Pages 2 0 R >>", b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 4 0 R >> >> /Contents 5 0 R >>",
            b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
            b"<< /Length %d >>\nstream\n" % len(conten) + conten + b"\nendstream"]
    out = b"%PDF-1.4\n"; offs = []
    for i, o in enumerate(objs):
        offs.append(len(out)); out += b"%d 0 obj\n" % (i + 1) + o + b"\nendobj\n"
    x = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objs) + 1)
    for o in offs:
        out += b"%010d 00000 n \n" % o
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objs) + 1, x)
    open(stamp, "wb").write(out)
    tmp = pdf + ".tmp.pdf"
    subprocess.run(["qpdf", "--overlay", stamp, "--repeat=1", "--", pdf, tmp], check=True)
    os.replace(tmp, pdf); os.remove(stamp)

def limita_copia(pdf):
    # Owner password only: opens without one, copying and printing refused.
    tmp = pdf + ".tmp.pdf"
    subprocess.run(["qpdf", "--encrypt", "", "proprietario", "256", "--print=none", "--extract=n",
                    "--modify=none", "--", pdf, tmp], check=True)
    os.replace(tmp, pdf)

LETTERE = "ABCDE"

def ordine_stampa(q, sempre_a):
    """The answers as printed; with 'always A' the right one comes first."""
    if sempre_a:
        risp = [q["risposte"][q["esatta"] - 1]] + [a for i, a in enumerate(q["risposte"]) if i != q["esatta"] - 1]
        return risp, 1
    return q["risposte"], q["esatta"]

def testo_banco(t):
    # As the bank holds text: markup signs escaped, the few signs outside
    # Windows-1252 as entities, blanks collapsed.
    t = t.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace("≤", "&le;")
    return " ".join(t.split())

def scrivi_atteso(qs, path):
    with open(path, "w", encoding="utf-8") as f:
        for q in qs:
            f.write("QI:%d|%s|%d|%d\n" % (q["numero"], q["argomento"], q["difficolta"], q["esatta"]))
            f.write("QD:%s\n" % testo_banco(q["testo"]))
            for i, a in enumerate(q["risposte"]):
                f.write("R%d:%s\n" % (i + 1, testo_banco(a)))

def salva(out_dir, nome, doc, qs, post=()):
    docx = os.path.join(out_dir, nome + ".docx"); pdf = os.path.join(out_dir, nome + ".pdf")
    doc.save(docx); converti(docx, pdf); os.remove(docx)
    for f in post:
        f(pdf)
    scrivi_atteso(qs, os.path.join(out_dir, nome + ".atteso"))

def famiglia_sempre_a(out):
    temi = ["DIRITTO AMMINISTRATIVO", "CONTABILITÀ PUBBLICA", "INFORMATICA"]
    qs = bank(1, temi, 25, 4)
    doc = Document(); stile(doc, "Liberation Serif", 11)
    intestazioni(doc, "Concorso per funzionari amministrativi – Banca dati ufficiale", "", "Pagina ")
    doc.add_paragraph("BANCA DATI DEI QUESITI").runs[0].bold = True
    doc.add_paragraph("Avvertenza: la risposta esatta è sempre la A. Le risposte sono riportate in ordine.")
    exp = []
    for t in temi:
        titolo(doc, t)
        for q in [x for x in qs if x["argomento"] == t]:
            risp, es = ordine_stampa(q, True)
            doc.add_paragraph("%03d. %s" % (q["numero"], q["testo"]))
            for i, a in enumerate(risp):
                p = doc.add_paragraph("%s) %s" % (LETTERE[i], a)); p.paragraph_format.left_indent = Cm(0.6)
            exp.append(dict(q, risposte=risp, esatta=es))
    salva(out, "sempre_a", doc, exp)

def famiglia_asterisco(out):
    temi = ["Storia contemporanea", "Geografia d'Italia", "Lingua inglese"]
    qs = bank(2, temi, 22, 3, primo=101, difficolta=True)
    doc = Document(); stile(doc, "Liberation Sans", 10)
    intestazioni(doc, "Regione – Selezione pubblica 2024", "Versione A -", "pag. ")
    doc.add_paragraph("Elenco dei quesiti. La risposta corretta è contrassegnata da un asterisco.")
    exp = []
    for t in temi:
        titolo(doc, "MATERIA: " + t)
        for q in [x for x in qs if x["argomento"] == t]:
            doc.add_paragraph("%d) %s" % (q["numero"], q["testo"]))
            doc.add_paragraph("Difficoltà: " + ["", "facile", "media", "difficile"][q["difficolta"]])
            for i, a in enumerate(q["risposte"]):
                mark = " *" if i + 1 == q["esatta"] else ""
                doc.add_paragraph("%s) %s%s" % (LETTERE[i].lower(), a, mark))
            exp.append(q)
    salva(out, "asterisco", doc, exp)

def famiglia_grassetto(out):
    temi = ["Diritto costituzionale", "Diritto penale"]
    qs = bank(3, temi, 30, 5)
    # one question holds a sign the bank cannot hold: it must be left out
    qs[7]["testo"] = qs[7]["testo"][:-1] + " ☃?"
    doc = Document(); stile(doc, "DejaVu Sans", 9)
    intestazioni(doc, "", "Banca dati – riproduzione riservata", "")
    doc.add_paragraph("Nei quesiti che seguono la risposta corretta è evidenziata in grassetto.")
    exp = []
    for n, t in enumerate(temi):
        titolo(doc, "Sezione %d – %s – %d DOMANDE" % (n + 1, t, 30))
        for q in [x for x in qs if x["argomento"] == t]:
            doc.add_paragraph("Domanda %d. - %s" % (q["numero"], q["testo"]))
            for i, a in enumerate(q["risposte"]):
                p = doc.add_paragraph(); p.add_run("%s. " % LETTERE[i])
                p.add_run(a).bold = (i + 1 == q["esatta"])
            if "☃" not in q["testo"]:
                exp.append(q)
    salva(out, "grassetto", doc, exp)

def tabella_quesiti(doc, qs, colonne_diff):
    testa = ["N.", "Quesito", "Risposta esatta", "Risposta 2", "Risposta 3"] + (["Difficoltà"] if colonne_diff else [])
    tab = doc.add_table(rows=1, cols=len(testa)); tab.style = "Table Grid"
    for i, h in enumerate(testa):
        tab.rows[0].cells[i].text = h
    # the header row repeats on every page
    trPr = tab.rows[0]._tr.get_or_add_trPr(); th = OxmlElement("w:tblHeader"); th.set(qn("w:val"), "true"); trPr.append(th)
    for q in qs:
        c = tab.add_row().cells
        risp, _ = ordine_stampa(q, True)
        vals = ["%s" % format(q["numero"], ",").replace(",", "."), q["testo"]] + risp
        if colonne_diff:
            vals.append(["", "Facile", "Media", "Difficile"][q["difficolta"]])
        for i, v in enumerate(vals):
            c[i].text = v
    larghe = [1.2, 7, 4, 4, 4] + ([2] if colonne_diff else [])
    for row in tab.rows:
        for i, w in enumerate(larghe):
            row.cells[i].width = Cm(w)
    return tab

def pagina_orizzontale(doc):
    s = doc.sections[0]; s.orientation = WD_ORIENT.LANDSCAPE
    s.page_width, s.page_height = s.page_height, s.page_width
    s.left_margin = s.right_margin = Cm(1.5)

def famiglia_tabella(out):
    temi = ["Ordinamento degli enti locali", "Codice dei contratti pubblici", "Lingua francese"]
    qs = bank(4, temi, 20, 3, primo=1001, difficolta=True)
    doc = Document(); stile(doc, "Liberation Sans", 9); pagina_orizzontale(doc)
    intestazioni(doc, "Banca dati ufficiale – prova preselettiva", "", "")
    doc.add_paragraph("Prova preselettiva: 40 quesiti da risolvere in 45 minuti.")
    t = doc.add_table(rows=1, cols=2); t.style = "Table Grid"
    t.rows[0].cells[0].text = "Materie"; t.rows[0].cells[1].text = "Numerazione quesiti"
    for i, tema in enumerate(temi):
        r = t.add_row().cells; r[0].text = tema
        a, b = 1001 + 20 * i, 1020 + 20 * i
        r[1].text = "%s-%s" % (format(a, ",").replace(",", "."), format(b, ",").replace(",", "."))
    doc.add_page_break()
    tabella_quesiti(doc, qs, True)
    exp = [dict(q, risposte=ordine_stampa(q, True)[0], esatta=1) for q in qs]
    salva(out, "tabella", doc, exp)

def centra_celle(tab):
    # every cell's text vertically centred in its row, as many offices set
    # their tables: a short cell's text sits in the middle of a tall row
    for row in tab.rows:
        for cell in row.cells:
            tcPr = cell._tc.get_or_add_tcPr(); v = OxmlElement("w:vAlign"); v.set(qn("w:val"), "center")
            tcPr.append(v)

def famiglia_tabella_centrata(out):
    # Two parts, each with its own running header (on some pages only), a
    # table whose cells are centred vertically and whose rows break over
    # pages, and the right answer as a letter in a column of its own.
    temi = ["Diritto del lavoro", "Scienza delle finanze"]
    qs = bank(6, temi, 18, 3, primo=1)
    doc = Document(); stile(doc, "Liberation Sans", 9); pagina_orizzontale(doc)
    exp = []
    for n, tema in enumerate(temi):
        if n:
            sec = doc.add_section()
            sec.header.is_linked_to_previous = False
        doc.sections[n].header.paragraphs[0].text = "Parte %s – quesiti di %s" % (["prima", "seconda"][n], tema.lower())
        doc.sections[n].header.paragraphs[0].paragraph_format.space_after = Pt(12)
        titolo(doc, "MATERIA: " + tema, spazio=0 if n == 0 else 10)
        testa = ["Nr.", "Domanda", "Risposta A", "Risposta B", "Risposta C", "Risposta corretta"]
        tab = doc.add_table(rows=1, cols=len(testa)); tab.style = "Table Grid"
        for i, h in enumerate(testa):
            tab.rows[0].cells[i].text = h
        trPr = tab.rows[0]._tr.get_or_add_trPr(); th = OxmlElement("w:tblHeader"); th.set(qn("w:val"), "true"); trPr.append(th)
        for q in [x for x in qs if x["argomento"] == tema]:
            c = tab.add_row().cells
            vals = [str(q["numero"]), q["testo"]] + q["risposte"] + [LETTERE[q["esatta"] - 1]]
            for i, v in enumerate(vals):
                c[i].text = v
            exp.append(q)
        for row in tab.rows:
            for i, w in enumerate([1.2, 8, 4.5, 4.5, 4.5, 2.3]):
                row.cells[i].width = Cm(w)
        centra_celle(tab)
    salva(out, "tabella_centrata", doc, exp)

def famiglia_chiave(out):
    temi = ["Diritto dell'Unione europea", "Economia aziendale"]
    qs = bank(5, temi, 24, 4, primo=1)
    doc = Document(); stile(doc, "Liberation Serif", 10); due_colonne(doc)
    intestazioni(doc, "Ministero – Concorso unico", "", "")
    doc.add_paragraph("Quesiti di Diritto dell'Unione europea: dal n. 1 al n. 24; quesiti di Economia aziendale: dal n. 25 al n. 48.")
    for q in qs:
        doc.add_paragraph("%d - %s" % (q["numero"], q["testo"]))
        for i, a in enumerate(q["risposte"]):
            p = doc.add_paragraph("%s - %s" % (LETTERE[i], a)); p.paragraph_format.left_indent = Cm(0.4)
    # the key on pages of one column
    from docx.enum.section import WD_SECTION
    sec = doc.add_section(WD_SECTION.NEW_PAGE)
    for c in sec._sectPr.findall(qn("w:cols")):
        c.set(qn("w:num"), "1")
    titolo(doc, "RISPOSTE ESATTE")
    t = doc.add_table(rows=1, cols=4); t.style = "Table Grid"
    for i, h in enumerate(["N.", "Risposta", "N.", "Risposta"]):
        t.rows[0].cells[i].text = h
    meta = (len(qs) + 1) // 2
    for k in range(meta):
        c = t.add_row().cells
        for j, q in enumerate([qs[k], qs[k + meta] if k + meta < len(qs) else None]):
            if q:
                c[2 * j].text = str(q["numero"]); c[2 * j + 1].text = LETTERE[q["esatta"] - 1]
    for row in t.rows:
        for i in range(4):
            row.cells[i].width = Cm(3)
    salva(out, "chiave", doc, qs, post=(filigrana, limita_copia))

def famiglia_password(out):
    # Opens only with a password: refused.
    subprocess.run(["qpdf", "--encrypt", "segreta", "proprietario", "256", "--",
                    os.path.join(out, "asterisco.pdf"), os.path.join(out, "password.pdf")], check=True)

def famiglia_scansione(out):
    # Text only as an image: a page of "sempre_a" rendered and placed back.
    d = tempfile.mkdtemp()
    try:
        src = os.path.join(out, "sempre_a.pdf")
        subprocess.run(["pdftoppm", "-png", "-r", "50", "-f", "1", "-l", "1", src, os.path.join(d, "p")], check=True)
        png = [f for f in os.listdir(d) if f.endswith(".png")][0]
        doc = Document(); doc.add_picture(os.path.join(d, png), width=Cm(16))
        salva(out, "scansione", doc, [])
        os.remove(os.path.join(out, "scansione.atteso"))
    finally:
        shutil.rmtree(d, ignore_errors=True)

def grande(n, pdf):
    # Written as HTML: python-docx takes minutes over a table this size.
    import html
    temi = ["Argomento %d" % i for i in range(1, 8)]
    qs = bank(9, temi, n // len(temi), 3, primo=1, difficolta=True, corto=True)
    e = html.escape
    righe = []
    for q in qs:
        risp, _ = ordine_stampa(q, True)
        righe.append("<tr valign='top'><td>%d</td><td>%s</td><td>%s</td><td>%s</td><td>%s</td><td>%s</td></tr>" % (
            q["numero"], e(q["testo"]), e(risp[0]), e(risp[1]), e(risp[2]),
            ["", "Facile", "Media", "Difficile"][q["difficolta"]]))
    doc = ("<html><head><meta charset='utf-8'><style>@page { size: 29.7cm 21cm; margin: 1.5cm } "
           "body { font-family: 'Liberation Sans'; font-size: 8pt } td, th { border: 1px solid black; "
           "vertical-align: top }</style></head><body><p>Banca dati – prova</p>"
           "<table cellspacing='0' cellpadding='2' width='100%%'><thead><tr><th width='5%%'>N.</th>"
           "<th width='35%%'>Quesito</th><th width='18%%'>Risposta esatta</th><th width='18%%'>Risposta 2</th>"
           "<th width='18%%'>Risposta 3</th><th width='6%%'>Difficoltà</th></tr></thead><tbody>%s</tbody>"
           "</table></body></html>") % "\n".join(righe)
    d = tempfile.mkdtemp()
    try:
        src = os.path.join(d, "grande.html")
        open(src, "w", encoding="utf-8").write(doc)
        subprocess.run(["libreoffice", "--headless", "--convert-to", "pdf:writer_pdf_Export", "--outdir", d, src],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        shutil.move(os.path.join(d, "grande.pdf"), pdf)
    finally:
        shutil.rmtree(d, ignore_errors=True)

FAMIGLIE = {"sempre_a": famiglia_sempre_a, "asterisco": famiglia_asterisco, "grassetto": famiglia_grassetto,
            "tabella": famiglia_tabella, "tabella_centrata": famiglia_tabella_centrata, "chiave": famiglia_chiave, "password": famiglia_password,
            "scansione": famiglia_scansione}

if __name__ == "__main__":
    if sys.argv[1] == "--grande":
        grande(int(sys.argv[2]), sys.argv[3]); sys.exit(0)
    out = sys.argv[1]; os.makedirs(out, exist_ok=True)
    # all the families, or those named after the folder
    for nome in sys.argv[2:] or FAMIGLIE:
        FAMIGLIE[nome](out)
