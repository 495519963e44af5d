#!/usr/bin/python3
"""Makes the fixtures lo_*.pdf and lo_*.atteso of the import tests with a
third PDF producer, an office suite's writer run headless: the same five
layouts and questions as genera.py, laid out by another engine (cells
centred vertically in the table, rows running over pages and the header
not repeated, other fonts and word spacing).

    tests/importa/altro_produttore/genera_lo.py OUT_DIR"""
import os, shutil, subprocess, sys, tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import genera  # noqa: E402


def main():
    cartella = os.path.abspath(sys.argv[1])
    for seme, stile in [(7, "grassetto"), (8, "chiave"), (9, "tabella"), (10, "affiancate"), (11, "indicata")]:
        qs = genera.banca(seme, genera.TEMI, 12, brevi=stile == "affiancate")
        if stile == "tabella":
            for q in qs:
                q["risp"].insert(0, q["risp"].pop(q["esatta"]))
                q["esatta"] = 0
        with tempfile.TemporaryDirectory() as tmp:
            pagina = os.path.join(tmp, "lo_%s.html" % stile)
            with open(pagina, "w", encoding="utf-8") as f:
                f.write(genera.documento(stile, qs))
            # a profile of its own, so a running office suite is not disturbed
            subprocess.run(["soffice", "-env:UserInstallation=file://" + os.path.join(tmp, "profilo"), "--headless",
                            "--convert-to", "pdf:writer_pdf_Export", "--outdir", tmp, pagina],
                           check=True, capture_output=True)
            shutil.copy(os.path.join(tmp, "lo_%s.pdf" % stile), cartella)
        with open(os.path.join(cartella, "lo_%s.atteso" % stile), "w", encoding="utf-8") as f:
            f.write(genera.atteso(stile, qs))


if __name__ == "__main__":
    main()
