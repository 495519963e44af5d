#!/usr/bin/python3
"""Makes the fixtures xl_*.pdf and xl_*.atteso of the import tests with a
spreadsheet printed to PDF by an office suite run headless, as banks kept
in a sheet are published: one row per question, wrapped cells with borders,
the header row repeated on every page, the sheet fitted to the page width,
"Pagina N di M" in the footer, numbers right-aligned as the sheet aligns
numbers.

  xl_lettera:     a topic column and a column of right-answer letters,
                  cells centred vertically (short cells sit halfway down
                  tall rows);
  xl_senza_segno: the right answer is always the first column and nothing
                  in the PDF says so (the notice says it elsewhere): the
                  import gives this bank only when told so (--sempre-a).

    tests/importa/altro_produttore/genera_xl.py OUT_DIR

Needs python3-openpyxl and the office suite's spreadsheet (headless)."""
import os, subprocess, sys, tempfile

from openpyxl import Workbook
from openpyxl.styles import Alignment, Border, Font, Side

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import genera  # noqa: E402


def altezza_riga(valori, larghezze, corpo):
    # The sheet keeps the row heights the file gives: wrap each cell as it
    # will be wrapped and give the row the tallest.
    righe_max = 1
    for v, w in zip(valori, larghezze):
        posto = max(1, int(w * 1.15 * 9 / corpo))
        righe, riga = 1, 0
        for parola in str(v).split():
            if riga and riga + 1 + len(parola) > posto:
                righe, riga = righe + 1, len(parola)
            else:
                riga += (1 if riga else 0) + len(parola)
        righe_max = max(righe_max, righe)
    return righe_max * corpo * 1.3 + 3


def foglio(pdf, qs, colonne, riga_di, larghezze, verticale, corpo=9):
    wb = Workbook()
    ws = wb.active
    ws.title = "Quesiti"
    ws.cell(row=1, column=1, value="Concorso pubblico per 100 posti \u2013 Banca dati dei quesiti").font = Font(
        bold=True, size=12)
    linea = Side(style="thin")
    bordo = Border(left=linea, right=linea, top=linea, bottom=linea)
    for j, c in enumerate(colonne, 1):
        x = ws.cell(row=3, column=j, value=c)
        x.font = Font(bold=True, size=corpo)
        x.alignment = Alignment(wrap_text=True, vertical="center", horizontal="center")
        x.border = bordo
    ws.row_dimensions[3].height = 2 * corpo * 1.3 + 3
    for i, q in enumerate(qs):
        valori = riga_di(q)
        for j, v in enumerate(valori, 1):
            x = ws.cell(row=4 + i, column=j, value=v)
            x.font = Font(size=corpo)
            x.alignment = Alignment(wrap_text=True, vertical=verticale)
            x.border = bordo
        ws.row_dimensions[4 + i].height = altezza_riga(valori, larghezze, corpo)
    for j, w in enumerate(larghezze):
        ws.column_dimensions["ABCDEFGHIJ"[j]].width = w
    ws.page_setup.orientation = "landscape"
    ws.page_setup.paperSize = ws.PAPERSIZE_A4
    ws.page_setup.fitToWidth = 1
    ws.page_setup.fitToHeight = 0
    ws.sheet_properties.pageSetUpPr.fitToPage = True
    ws.print_title_rows = "3:3"
    ws.oddFooter.center.text = "Pagina &P di &N"
    with tempfile.TemporaryDirectory() as tmp:
        nome = os.path.splitext(os.path.basename(pdf))[0]
        xlsx = os.path.join(tmp, nome + ".xlsx")
        wb.save(xlsx)
        subprocess.run(["soffice", "--headless", "--convert-to", "pdf", "--outdir", tmp, xlsx], check=True,
                       capture_output=True)
        os.replace(os.path.join(tmp, nome + ".pdf"), pdf)


def atteso(qs, con_tema):
    righe = []
    for q in qs:
        righe.append("QI:%d|%s|0|%d" % (q["n"], q["tema"] if con_tema else "Quesiti", q["esatta"] + 1))
        righe.append("QD:" + q["testo"])
        righe += ["R%d:%s" % (i + 1, a) for i, a in enumerate(q["risp"])]
    return "\n".join(righe) + "\n"


def main():
    cartella = sys.argv[1]
    qs = genera.banca(21, genera.TEMI, 10)
    foglio(os.path.join(cartella, "xl_lettera.pdf"), qs, ["N.", "Materia", "Domanda", "A", "B", "C", "D", "Esatta"],
           lambda q: [q["n"], q["tema"], q["testo"]] + q["risp"] + ["ABCD"[q["esatta"]]],
           [5, 14, 45, 24, 24, 24, 24, 7], "center", corpo=8)
    with open(os.path.join(cartella, "xl_lettera.atteso"), "w", encoding="utf-8") as f:
        f.write(atteso(qs, True))

    qs = genera.banca(22, genera.TEMI, 4)
    for q in qs:  # the first column holds the right answer
        q["risp"].insert(0, q["risp"].pop(q["esatta"]))
        q["esatta"] = 0
    foglio(os.path.join(cartella, "xl_senza_segno.pdf"), qs,
           ["N.", "Domanda", "Risposta A", "Risposta B", "Risposta C", "Risposta D"],
           lambda q: [q["n"], q["testo"]] + q["risp"], [6, 50, 28, 28, 28, 28], "top")
    with open(os.path.join(cartella, "xl_senza_segno.atteso"), "w", encoding="utf-8") as f:
        f.write(atteso(qs, False))


if __name__ == "__main__":
    main()
