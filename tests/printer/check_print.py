#!/usr/bin/env python3
"""carteo-print end to end: a session file written by hand, the shipped bank,
and the resulting .docx read by real readers.

  cli          exit codes and messages of carteo-print
  docx         the zip container, every XML part, and python-docx's view
  libreoffice  LibreOffice headless renders it (PDF and plain text)
  pages        whole prints of a bank of hard texts and of the shipped bank,
               rendered to PDF and checked page by page: every text on the
               page and inside the margins, questions with their answers,
               the column header on every page, no table row split

The expected texts come from the plain form of the shipped bank; only
questions whose texts need no display conversion are used, so the check does
not repeat the conversion rules.
"""

import argparse
import html
import os
import re
import shutil
import struct
import subprocess
import sys
import time
import xml.dom.minidom
import zipfile

HEADER = "Quorvia ZEL7 SaveFile"
N_QUESTIONS = 25  # three grid rows: 10, 10 and 5 questions


class Failure(Exception):
    pass


def check(cond, what):
    if not cond:
        raise Failure(what)


# --------------------------------------------------------------------- bank


def plain_questions(path):
    """Questions of a plain bank: dicts with code, id, topic, correct, text, answers."""
    with open(path, "rb") as f:
        lines = f.read().decode("cp1252").replace("\r\n", "\n").split("\n")
    topics, questions = [], []
    for line in lines:
        tag, content = line[:3], line[3:]
        if tag == "AM:":
            if content.lower() not in (t.lower() for t in topics):
                topics.append(content)
        elif tag == "QI:":
            f = content.split(",")
            questions.append({"code": len(questions) + 1, "id": int(f[0]),
                              "topic": topics[int(f[1]) - 1], "correct": int(f[3]),
                              "text": "", "answers": {}})
        elif tag == "QD:" and questions:
            questions[-1]["text"] = content
        elif len(tag) == 3 and tag[0] == "R" and tag[2] == ":" and tag[1] in "12345" and questions:
            questions[-1]["answers"][int(tag[1])] = content
    return questions


def needs_no_conversion(s):
    return s.strip() and not re.search(r"[&<>\u2026\u201c\u201d]|  ", s)


def printed(q):
    """The three answers as printed and the letter of the correct one: a
    correct answer beyond the third takes the third's place."""
    answers = [q["answers"].get(k, "").strip() for k in (1, 2, 3)]
    if q["correct"] > 3:
        answers[2] = q["answers"][q["correct"]].strip()
        return answers, "C"
    return answers, "ABC"[q["correct"] - 1]


def pick_questions(plain_bank):
    usable = [q for q in plain_bank
              if needs_no_conversion(q["text"]) and q["correct"] in q["answers"]
              and all(needs_no_conversion(q["answers"].get(k, "")) for k in (1, 2, 3, q["correct"]))]
    check(len(usable) >= N_QUESTIONS, "the shipped bank has too few plain questions")
    chosen = usable[:N_QUESTIONS]
    # Print order differs from bank order: the session's order must win.
    chosen = chosen[1::2] + chosen[0::2]
    check(any(q["correct"] > 3 for q in chosen) or all(len(q["answers"]) <= 3 for q in plain_bank),
          "no chosen question has its correct answer beyond C")
    return chosen


def write_session(path, codes_line, header=HEADER, bank="zel7.dat"):
    lines = [header, "12/12/2024 10:00:00|0|%s|0|0|False|True|0|0|1" % bank, "0", codes_line, "", ""]
    with open(path, "wb") as f:
        f.write("".join(l + "\r\n" for l in lines).encode("cp1252"))


class Setup:
    def __init__(self, args):
        self.args = args
        self.work = os.path.abspath(args.work)
        shutil.rmtree(self.work, ignore_errors=True)
        os.makedirs(self.work)
        # carteo-print reads the bank from its own folder: give it one of its own.
        self.prog = os.path.join(self.work, "prog")
        os.makedirs(self.prog)
        self.carteo = os.path.join(self.prog, "carteo-print")
        shutil.copy2(args.carteo, self.carteo)
        shutil.copy2(args.bank, os.path.join(self.prog, "zel7.dat"))
        self.questions = pick_questions(plain_questions(args.plain_bank))
        self.session = os.path.join(self.work, "print.test")
        write_session(self.session, "".join("%d;" % q["code"] for q in self.questions))

    def run(self, *argv, cwd=None):
        return subprocess.run([self.carteo, *argv], capture_output=True, text=True,
                              cwd=cwd or self.work, timeout=120)

    def make(self, name, *options, session=None, heading=False):
        # Without the heading unless asked: the checks below look at what
        # the questions make, from the first paragraph on.
        out = os.path.join(self.work, name)
        r = self.run(*options, *([] if heading else ["--no-heading"]), session or self.session, out)
        check(r.returncode == 0, "carteo-print %s failed: %s" % (" ".join(options), r.stderr))
        check(os.path.isfile(out), "%s was not written" % name)
        return out


def question_line(n, q, numbered, topics=True, codes=True):
    text = q["text"].strip()
    if numbered:
        text = "%d. %s" % (n, text)
    extra = []
    if topics:
        extra.append(q["topic"])
    if codes:
        extra.append("n.%d" % q["id"])
    return text + ("  (%s)" % ", ".join(extra) if extra else "")


def grid_cells(questions):
    rows, row = [], []
    for n, q in enumerate(questions, 1):
        row += [str(n), printed(q)[1]]
        if len(row) == 20:
            rows.append(row)
            row = []
    if row:
        rows.append(row + [""] * (20 - len(row)))
    return rows


# --------------------------------------------------------------------- cli


def mode_cli(s):
    r = s.run()
    check(r.returncode == 2 and "uso:" in r.stderr, "no arguments: usage and exit 2")
    r = s.run("--layout", "diagonal", s.session, "x.docx")
    check(r.returncode == 2, "a bad layout is a usage error")
    r = s.run("--colour", s.session, "x.docx")
    check(r.returncode == 2, "an unknown option is a usage error")
    r = s.run("--help")
    check(r.returncode == 0 and "--layout" in r.stdout, "--help prints the usage")

    bad = os.path.join(s.work, "bad")
    os.makedirs(bad)
    cases = {
        "missing.test": None,
        "otherbank.test": (HEADER, "1;", "zel8.dat"),
        "duplicate.test": (HEADER, "1;2;1;", "zel7.dat"),
        "unknowncode.test": (HEADER, "1;999999;", "zel7.dat"),
        "escape.test": (HEADER, "1;", "../prog/zel7.dat"),
    }
    for name, content in cases.items():
        path = os.path.join(bad, name)
        if content:
            write_session(path, content[1], header=content[0], bank=content[2])
        out = os.path.join(bad, name + ".docx")
        r = s.run(path, out)
        check(r.returncode == 1, "%s: exit 1, got %d" % (name, r.returncode))
        check(r.stderr.startswith("carteo-print: sessione non caricata: ") and len(r.stderr) > 40,
              "%s: a clear message on stderr, got %r" % (name, r.stderr))
        check(not os.path.exists(out), "%s: nothing written" % name)

    # Nothing to print: refused with the job's one message, as the wizard
    # refuses it, and no document.
    refused = {
        "notasession.test": ("Quorvia zel7 savefile", "1;",
                             "carteo-print: Il file \"%s\" non è un test registrato da Quorvia: non c'è "
                             "nessun quesito da stampare e nessun documento è stato creato.\n"),
        "nocodes.test": (HEADER, "", "carteo-print: Il test da stampare non contiene nessun quesito: "
                                     "nessun documento è stato creato.\n"),
        "nonumbers.test": (HEADER, "x;7.0;;", "carteo-print: Il test da stampare non contiene nessun "
                                              "quesito: nessun documento è stato creato.\n"),
    }
    for name, (header, codes, message) in refused.items():
        path = os.path.join(bad, name)
        write_session(path, codes, header=header)
        for layout in ("rows", "columns"):
            out = os.path.join(bad, "%s-%s.docx" % (name, layout))
            r = s.run("--layout", layout, path, out)
            want = message % path if "%s" in message else message
            check(r.returncode == 1 and r.stderr == want,
                  "%s %s: refused with %r, got %d %r" % (name, layout, want, r.returncode, r.stderr))
            check(not os.path.exists(out), "%s: nothing written" % name)

    r = s.run(s.session, os.path.join(s.work, "no", "such", "dir", "x.docx"))
    check(r.returncode == 1 and "errore 75" in r.stderr, "unwritable output: exit 1, got %r" % r.stderr)

    # A relative session path is taken from the current folder, as usual.
    r = s.run("print.test", "rel.docx", cwd=s.work)
    check(r.returncode == 0 and r.stdout == "" and os.path.isfile(os.path.join(s.work, "rel.docx")),
          "relative paths: %r" % r.stderr)

    # Equal input, equal output: nothing of the moment goes into the file.
    a = s.make("same1.docx", "--layout", "columns")
    b = s.make("same2.docx", "--layout", "columns")
    with open(a, "rb") as fa, open(b, "rb") as fb:
        check(fa.read() == fb.read(), "two builds of one session differ")


# --------------------------------------------------------------------- docx


def check_container(path):
    with zipfile.ZipFile(path) as z:
        check(z.testzip() is None, "%s: a zip entry is corrupt" % path)
        names = z.namelist()
        check(names[0] == "[Content_Types].xml", "%s: content types first" % path)
        for part in ("_rels/.rels", "word/document.xml", "word/styles.xml", "word/settings.xml",
                     "docProps/core.xml", "word/_rels/document.xml.rels"):
            check(part in names, "%s: part %s missing" % (path, part))
        for info in z.infolist():
            check(not info.flag_bits & 0x08, "%s: %s uses a data descriptor" % (path, info.filename))
            xml.dom.minidom.parseString(z.read(info.filename))  # raises on malformed XML
        settings = z.read("word/settings.xml").decode()
        check("<w:hideSpellingErrors/>" in settings and "<w:hideGrammaticalErrors/>" in settings,
              "%s: proofing marks not switched off" % path)
    # The local headers carry the sizes (readers that stream need them).
    with open(path, "rb") as f:
        data = f.read()
    at = 0
    while data[at:at + 4] == b"PK\x03\x04":
        flags, = struct.unpack_from("<H", data, at + 6)
        csize, usize, nlen, xlen = struct.unpack_from("<IIHH", data, at + 18)
        check(usize > 0 and not flags & 0x08, "%s: local header without sizes" % path)
        at += 30 + nlen + xlen + csize
    check(data[at:at + 4] == b"PK\x01\x02", "%s: local headers do not chain" % path)


# The product's mark, from the build: every document's author.
BRAND = [""]


def check_common(d, path):
    import docx
    from docx.enum.section import WD_ORIENT

    sec = d.sections[0]
    check(sec.orientation == WD_ORIENT.PORTRAIT, "%s: portrait" % path)
    for what, value, cm in (("page_width", sec.page_width, 21.0), ("page_height", sec.page_height, 29.7),
                            ("top_margin", sec.top_margin, 1.2), ("bottom_margin", sec.bottom_margin, 1.2),
                            ("left_margin", sec.left_margin, 1.0), ("right_margin", sec.right_margin, 1.0),
                            ("header_distance", sec.header_distance, 1.25),
                            ("footer_distance", sec.footer_distance, 1.25)):
        check(abs(value.cm - cm) < 0.01, "%s: %s is %.3f cm, not %.2f" % (path, what, value.cm, cm))
    cp = d.core_properties
    check(cp.subject == "Quiz a risposta multipla", "%s: subject %r" % (path, cp.subject))
    site = cp.author
    check(site == BRAND[0], "%s: author %r is not the product's mark %r" % (path, site, BRAND[0]))
    check(cp.comments == "Documento creato con Carteo, scaricabile dal sito " + site +
          ", il portale gratuito per la preparazione ai concorsi pubblici", "%s: comments %r" % (path, cp.comments))
    grid = d.tables[-1]
    return grid


def cells(table):
    return [[c.text for c in row.cells] for row in table.rows]


def mode_docx(s):
    import docx
    from docx.enum.text import WD_ALIGN_PARAGRAPH
    from docx.shared import Pt

    qs = s.questions
    rows_path = s.make("rows.docx")
    cols_path = s.make("columns.docx", "--layout", "columns")
    bare_path = s.make("bare.docx", "--no-topics", "--no-codes")
    for p in (rows_path, cols_path, bare_path):
        check_container(p)

    # Rows: question, three answers, ..., the page break, the empty paragraph.
    d = docx.Document(rows_path)
    styles = d.styles
    for name in ("Titolo documento", "Domanda", "Risposta", "Griglia domanda", "Griglia risposta"):
        check(name in [st.name for st in styles], "rows: style %s missing" % name)
    dom, risp = styles["Domanda"], styles["Risposta"]
    check(dom.font.bold is True and dom.font.size == Pt(8) and dom.font.name == "Arial", "rows: Domanda font")
    check(dom.paragraph_format.alignment == WD_ALIGN_PARAGRAPH.LEFT, "rows: Domanda left, not stretched")
    check(dom.paragraph_format.space_before == Pt(6) and dom.paragraph_format.space_after == Pt(1),
          "rows: Domanda spacing")
    check(abs(risp.paragraph_format.left_indent.pt - 24) < 0.1 and
          abs(risp.paragraph_format.first_line_indent.pt + 11.5) < 0.1, "rows: Risposta hanging indent")
    check(styles["Titolo documento"].font.size == Pt(16), "rows: Titolo documento size")
    check(styles["Griglia risposta"].font.italic is True, "rows: Griglia risposta italic")

    expected = []
    for n, q in enumerate(qs, 1):
        expected.append(("Domanda", question_line(n, q, True)))
        answers, _ = printed(q)
        expected += [("Risposta", "%s) %s" % (l, a)) for l, a in zip("ABC", answers)]
    got = [(p.style.name, p.text) for p in d.paragraphs]
    check(got[:len(expected)] == expected, "rows: paragraphs differ:\n%s\n%s" % (got[:8], expected[:8]))
    # python-docx reads the page break as a line end.
    check([t.strip() for _, t in got[len(expected):len(expected) + 2]] == ["", ""],
          "rows: the page break and the empty paragraph")
    check('w:type="page"' in d.paragraphs[len(expected)]._p.xml, "rows: no page break before the grid")
    check(len(d.tables) == 1, "rows: the grid is the only table")
    grid = check_common(d, rows_path)
    check(cells(grid) == grid_cells(qs), "rows: grid %s" % cells(grid)[:1])
    check(grid.rows[0].cells[0].paragraphs[0].style.name == "Griglia domanda" and
          grid.rows[0].cells[1].paragraphs[0].style.name == "Griglia risposta", "rows: grid styles")
    check(abs(grid.columns[0].width.pt - 32) < 0.1 and abs(grid.columns[1].width.pt - 20) < 0.1,
          "rows: grid widths")

    # Columns: the question table, then the grid.
    d = docx.Document(cols_path)
    for name in ("Titolo documento", "HeaderTab", "NumeroDom", "Domanda", "Risposta",
                 "Griglia domanda", "Griglia risposta"):
        check(name in [st.name for st in d.styles], "columns: style %s missing" % name)
    check(d.styles["Risposta"].font.italic is True, "columns: Risposta italic")
    check(d.styles["HeaderTab"].paragraph_format.alignment == WD_ALIGN_PARAGRAPH.CENTER, "columns: HeaderTab")
    check(len(d.tables) == 2, "columns: two tables")
    table = d.tables[0]
    want = [["N.", "Domanda", "A", "B", "C"]]
    for n, q in enumerate(qs, 1):
        want.append([str(n), question_line(n, q, False)] + printed(q)[0])
    check(cells(table) == want, "columns: table %s" % cells(table)[:2])
    check(all(c.paragraphs[0].style.name == "HeaderTab" for c in table.rows[0].cells), "columns: header style")
    check([c.paragraphs[0].style.name for c in table.rows[1].cells] ==
          ["NumeroDom", "Domanda", "Risposta", "Risposta", "Risposta"], "columns: column styles")
    grid = check_common(d, cols_path)
    check(cells(grid) == grid_cells(qs), "columns: grid")

    d = docx.Document(bare_path)
    check(d.paragraphs[0].text == "1. " + qs[0]["text"].strip(), "--no-topics --no-codes: %r" % d.paragraphs[0].text)

    # By default a heading comes first: the bank's name, today's date and
    # the name line, then the first question.
    for layout in ("rows", "columns"):
        d = docx.Document(s.make("heading-%s.docx" % layout, "--layout", layout, heading=True))
        got = [(p.style.name, p.text) for p in d.paragraphs[:4]]
        check(got[0] == ("Titolo documento", "zel7"), "%s heading: title %r" % (layout, got[:1]))
        check(got[1][0] == "Intestazione" and
              got[1][1] == time.strftime("Data: %d/%m/%Y"), "%s heading: date %r" % (layout, got[1]))
        check(got[2] == ("Intestazione", "Nome e cognome: " + "_" * 50), "%s heading: name %r" % (layout, got[2]))
        if layout == "rows":
            check(got[3] == ("Domanda", question_line(1, qs[0], True)), "rows heading: then %r" % (got[3],))
        else:
            check(cells(d.tables[0])[1][1] == question_line(1, qs[0], False), "columns heading: table")

    # What Word and LibreOffice need to lay the pages out as meant: the
    # question table with fixed widths inside the text width, its header row
    # repeated and no row split; the grid's rows whole; in the row layout
    # the question and answers A and B kept with the next paragraph.
    with zipfile.ZipFile(cols_path) as z:
        body = z.read("word/document.xml").decode()
    tables = re.findall(r"<w:tbl>.*?</w:tbl>", body)
    check(len(tables) == 2, "columns: two tables in the XML")
    for t in tables:
        check('<w:tblLayout w:type="fixed"/>' in t, "columns: a table without fixed layout")
        widths = [int(w) for w in re.findall(r'<w:gridCol w:w="(\d+)"/>', t)]
        check(sum(widths) <= 10772, "columns: grid %s wider than the text" % widths)
        rows = re.findall(r"<w:tr>.*?</w:tr>", t)
        check(all("<w:cantSplit/>" in r for r in rows), "columns: a row may split")
        for r in rows:
            check(re.findall(r'<w:tcW w:w="(\d+)" w:type="dxa"/>', r) == [str(w) for w in widths],
                  "columns: cell widths differ from the grid")
    rows = re.findall(r"<w:tr>.*?</w:tr>", tables[0])
    check("<w:tblHeader/>" in rows[0] and not any("<w:tblHeader/>" in r for r in rows[1:]),
          "columns: only the header row repeats")
    d = docx.Document(rows_path)
    dom, risp = d.styles["Domanda"].paragraph_format, d.styles["Risposta"].paragraph_format
    check(dom.keep_with_next is True and dom.keep_together is True, "rows: Domanda keeps")
    check(risp.keep_together is True and not risp.keep_with_next, "rows: Risposta keeps")
    keeps = [p.paragraph_format.keep_with_next for p in d.paragraphs[:4 * len(qs)]]
    check(keeps == [None, True, True, None] * len(qs), "rows: keep-with-next of the answers %s" % keeps[:8])


# --------------------------------------------------------------------- LibreOffice


def soffice(s, target, src, outdir):
    profile = "file://" + os.path.join(s.work, "lo-profile")
    cmd = ["soffice", "--headless", "--norestore", "--nolockcheck", "-env:UserInstallation=" + profile,
           "--convert-to", target, "--outdir", outdir, src]
    try:
        r = subprocess.run(cmd, capture_output=True, text=True, timeout=240)
    except subprocess.TimeoutExpired:
        raise Failure("LibreOffice did not finish converting %s" % src)
    ext = target.split(":")[0]
    out = os.path.join(outdir, os.path.splitext(os.path.basename(src))[0] + "." + ext)
    # soffice may exit 0 without converting anything: the file tells.
    check(os.path.isfile(out) and os.path.getsize(out) > 0,
          "LibreOffice made no %s of %s: %s %s" % (ext, src, r.stdout, r.stderr))
    return out


def pdf_text(pdf, *pages):
    r = subprocess.run(["pdftotext", "-layout", *pages, pdf, "-"], capture_output=True, text=True, timeout=60)
    check(r.returncode == 0, "pdftotext failed on %s" % pdf)
    return r.stdout


def pdf_pages(pdf):
    r = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True, timeout=60)
    return int(re.search(r"^Pages:\s+(\d+)", r.stdout, re.M).group(1))


def mode_libreoffice(s):
    qs = s.questions
    out = os.path.join(s.work, "out")
    os.makedirs(out)
    for layout in ("rows", "columns"):
        src = s.make("%s.docx" % layout, "--layout", layout)
        pdf = soffice(s, "pdf", src, out)
        txt = soffice(s, "txt:Text (encoded):UTF8", src, out)

        # Plain text: one paragraph per line (a table cell per line).
        with open(txt, encoding="utf-8-sig") as f:
            lines = [l.strip() for l in f.read().splitlines()]
        for n, q in enumerate(qs, 1):
            want = question_line(n, q, layout == "rows")
            check(want in lines, "%s: %r not in LibreOffice's text" % (layout, want))
            for letter, answer in zip("ABC", printed(q)[0]):
                check((("%s) %s" % (letter, answer)) if layout == "rows" else answer) in lines,
                      "%s: answer %r missing" % (layout, answer))

        # PDF: every word of every question on the question pages, and the
        # grid alone on the last page, in order.
        pages = pdf_pages(pdf)
        check(pages >= 2, "%s: the grid must start a new page" % layout)
        words = set(pdf_text(pdf, "-l", str(pages - 1)).split())
        for q in qs:
            missing = [w for w in q["text"].split() if w not in words]
            check(not missing, "%s: PDF lacks %s" % (layout, missing))
        grid = pdf_text(pdf, "-f", str(pages), "-l", str(pages)).split()
        check(grid == [c for row in grid_cells(qs) for c in row if c],
              "%s: grid page reads %s" % (layout, grid[:12]))


# --------------------------------------------------------------------- pages

# The page: A4, 1 cm side margins, 1.2 cm top and bottom, in points.
PAGE_W, PAGE_H = 595.28, 841.89
MARGIN_X, MARGIN_Y = 28.35, 34.02
SLACK = 1.5  # rounding of the readers and of the glyph boxes, in points

TOPICS = ["Diritto costituzionale", "Diritto amministrativo", "Storia", "Geografia", "Informatica",
          "Logica", "Cultura generale", "Lingua italiana", "Educazione civica", "Lingua straniera"]

WORDS = ("il la dei degli nella sulla pubblica amministrazione legge decreto articolo comma "
         "regione comune stato ministero procedimento atto ricorso termine giorni cittadino "
         "diritto dovere consiglio giunta sindaco prefetto costituzione repubblica norma").split()


def exactly(text, n):
    check(len(text) >= n, "fixture text shorter than %d" % n)
    return text[:n]


# A web address of 124 characters, a word of 62, a word of 200, an answer of
# 1,000 characters, a question longer than a page, XML's special characters.
ADDRESS = exactly("https://www.example.org/normativa/gazzetta-ufficiale/serie-generale/2024/"
                  "decreto-legislativo-numero-123-allegato-tecnico-definitivo.pdf", 124)
WORD62 = exactly("articolo12bis-comma3-letteraC-decretoPresidenteRepubblica445del2000", 62)
WORD200 = exactly("Lunghissimaparolasenzaspazi" * 10, 200)


def filler(seed, n_chars):
    """Words of the fixture, deterministic, about n_chars long, no double blanks."""
    out, i = [], seed
    while len(" ".join(out)) < n_chars:
        i = (i * 1103515245 + 12345) % 2147483648
        out.append(WORDS[i % len(WORDS)])
    return " ".join(out)


def fixture_questions(count):
    """Plain questions (texts need no display conversion), hard ones first."""
    hard = [
        ("Quale indirizzo riporta il bando " + ADDRESS + " per la domanda?",
         ["il primo", "il secondo", "nessuno"], 1),
        ("Quale riferimento normativo si applica al caso descritto?",
         [WORD62, ADDRESS, filler(7, 1000)[:1000].rstrip() + "."], 3),
        ("Se A & B < C > D, quale \"simbolo\" vale 'x' & <y>?",
         ["<tag> & </tag>", "a && b || \"c\"", "'apice' > \"virgolette\""], 2),
        ("Domanda molto lunga: " + filler(11, 12000), ["prima", "seconda", "terza"], 1),
        ("Quale parola di duecento caratteri compare?", [WORD200, "x" + WORD200[1:], "nessuna"], 2),
    ]
    out = []
    for i, (text, answers, correct) in enumerate(hard):
        out.append({"text": text, "answers": answers + ["quarta risposta"], "correct": correct})
    n = len(out)
    while len(out) < count:
        n += 1
        qlen = 40 + (n * 37) % 420
        out.append({"text": "Quesito %d: %s?" % (n, filler(n, qlen)),
                    "answers": [filler(n * 3 + k, 5 + (n * (k + 5)) % 180) for k in range(4)],
                    "correct": 1 + n % 4})
    for code, q in enumerate(out, 1):
        q["answers"] = dict(enumerate(q["answers"], 1))
        q["code"] = code
        q["id"] = 1000 + code
        q["topic"] = TOPICS[(code - 1) % len(TOPICS)]
    return out


def write_plain_bank(path, questions):
    lines = ["AM:" + t for t in TOPICS]
    for q in questions:
        lines.append("QI:%d,%d,1,%d" % (q["id"], TOPICS.index(q["topic"]) + 1, q["correct"]))
        lines.append("QD:" + q["text"])
        lines += ["R%d:%s" % (k, a) for k, a in sorted(q["answers"].items())]
    with open(path, "wb") as f:
        f.write("".join(l + "\r\n" for l in lines).encode("cp1252"))


def pdf_words(pdf):
    """Pages of (xMin, yMin, xMax, yMax, text), in reading order."""
    r = subprocess.run(["pdftotext", "-bbox", pdf, "-"], capture_output=True, text=True, timeout=120)
    check(r.returncode == 0, "pdftotext -bbox failed on %s" % pdf)
    pages = []
    for m in re.finditer(r'<page [^>]*>|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" '
                         r'yMax="([\d.]+)">(.*?)</word>', r.stdout):
        if m.group(0).startswith("<page"):
            pages.append([])
        else:
            pages[-1].append(tuple(float(m.group(k)) for k in range(1, 5)) + (html.unescape(m.group(5)),))
    return pages


def page_lines(pdf, page):
    return pdf_text(pdf, "-f", str(page), "-l", str(page)).splitlines()


def squeeze(text):
    return re.sub(r"\s+", "", text)


def check_inside_page(name, pdf, pages):
    """Every word inside the margins, and no ink at all (table borders
    included) in the side margins."""
    for p, words in enumerate(pages, 1):
        check(words, "%s: page %d is empty" % (name, p))
        for x0, y0, x1, y1, t in words:
            check(x0 >= MARGIN_X - SLACK and x1 <= PAGE_W - MARGIN_X + SLACK and
                  y0 >= MARGIN_Y - SLACK and y1 <= PAGE_H - MARGIN_Y + SLACK,
                  "%s: page %d: %r at (%.1f, %.1f)-(%.1f, %.1f) is outside the margins"
                  % (name, p, t, x0, y0, x1, y1))
    prefix = os.path.splitext(pdf)[0] + "-px"
    r = subprocess.run(["pdftoppm", "-gray", "-r", "72", pdf, prefix], capture_output=True, timeout=240)
    check(r.returncode == 0, "pdftoppm failed on %s" % pdf)
    left = int(MARGIN_X - SLACK - 1)
    right = int(PAGE_W - MARGIN_X + SLACK + 1)
    pictures = sorted(f for f in os.listdir(os.path.dirname(pdf))
                      if f.startswith(os.path.basename(prefix)) and f.endswith(".pgm"))
    check(len(pictures) == len(pages), "%s: %d pictures for %d pages" % (name, len(pictures), len(pages)))
    for p, picture in enumerate(pictures, 1):
        with open(os.path.join(os.path.dirname(pdf), picture), "rb") as f:
            data = f.read()
        m = re.match(rb"P5\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
        w, h = int(m.group(1)), int(m.group(2))
        px = data[m.end():]
        for y in range(h):
            row = px[y * w:(y + 1) * w]
            dark = [x for x in list(range(0, left)) + list(range(right, w)) if row[x] < 160]
            check(not dark, "%s: page %d: ink in the side margin at x=%s, y=%d" % (name, p, dark[:3], y))
        os.remove(os.path.join(os.path.dirname(pdf), picture))


def check_rows_pages(name, pdf, n_pages, questions, long_codes):
    """Every question on the page of its three answers (unless the four are
    longer than a page), and the questions in order."""
    where = {}
    expect, state = 1, None
    for p in range(1, n_pages):
        for line in page_lines(pdf, p):
            m = re.match(r"\s*(\d+)\. ", line)
            if m and int(m.group(1)) == expect and state in (None, "C"):
                where[expect] = {"Q": p}
                state, expect = "Q", expect + 1
                continue
            m = re.match(r"\s*([ABC])\)(\s|$)", line)
            if m and state and m.group(1) == {"Q": "A", "A": "B", "B": "C"}.get(state):
                state = m.group(1)
                where[expect - 1][state] = p
    check(expect - 1 == len(questions) and state == "C",
          "%s: questions found in order up to %d of %d" % (name, expect - 1, len(questions)))
    apart = [n for n, q in enumerate(questions, 1)
             if q["code"] not in long_codes and len(set(where[n].values())) != 1]
    check(not apart, "%s: questions apart from their answers: %s" % (name, [(n, where[n]) for n in apart[:5]]))
    return sum(1 for n in where if where[n]["Q"] != where.get(n - 1, {"Q": 1})["Q"])


def column_edges(docx_path):
    with zipfile.ZipFile(docx_path) as z:
        body = z.read("word/document.xml").decode()
    first = body[body.index("<w:tbl>"):body.index("</w:tbl>")]
    widths = [int(w) for w in re.findall(r'<w:gridCol w:w="(\d+)"/>', first)]
    edges, x = [], MARGIN_X
    for w in widths:
        x += w / 20.0
        edges.append(x)
    return widths, edges


def check_columns_pages(name, pdf, docx_path, pages, questions, long_codes, checked):
    """The header row on top of every question page, no row split across
    pages, and every cell's text, long words broken or not, in its column."""
    widths, edges = column_edges(docx_path)
    check(len(widths) == 5 and sum(widths) <= 10772, "%s: column widths %s" % (name, widths))
    streams = [[] for _ in widths]
    last_row = 0
    for p, words in enumerate(pages[:-1], 1):
        lines = [l.split() for l in page_lines(pdf, p) if l.strip()]
        check(lines and lines[0] == ["N.", "Domanda", "A", "B", "C"],
              "%s: page %d does not start with the header row: %s" % (name, p, lines[:1]))
        header = [w for w in words if w[4] == "Domanda"][0]
        numbers = [w for w in words if w[0] < edges[0] and w[4].isdigit() and w[1] > header[3]]
        # Only a row longer than a page may go on over the next page.
        check(numbers or last_row in long_codes, "%s: page %d holds no question row" % (name, p))
        first_y = min(w[1] for w in numbers) if numbers else PAGE_H
        above = [w[4] for w in words if w[1] > header[3] and w[1] < first_y - SLACK]
        if last_row not in long_codes:
            check(not above, "%s: page %d starts with the rest of row %d: %s" % (name, p, last_row, above[:5]))
        if numbers:
            last_row = max(int(w[4]) for w in numbers)
        for x0, y0, x1, y1, t in sorted(words, key=lambda w: (round(w[1]), w[0])):
            if y0 <= header[3]:
                continue
            col = next((i for i, e in enumerate(edges) if x0 < e), len(edges) - 1)
            streams[col].append(t)
    check(last_row == len(questions), "%s: last row %d of %d" % (name, last_row, len(questions)))
    streams = ["".join(s) for s in streams]
    for n, q in enumerate(checked, 1):
        if q is None:
            continue
        answers, _ = printed(q)
        for col, text in ((1, question_line(n, q, False)), (2, answers[0]), (3, answers[1]), (4, answers[2])):
            check(squeeze(text) in streams[col],
                  "%s: row %d: %r is not whole in column %d" % (name, n, text[:60], col + 1))


def check_rows_text(name, pdf, n_pages, checked):
    whole = squeeze(pdf_text(pdf, "-l", str(n_pages - 1)).replace("\f", ""))
    for n, q in enumerate(checked, 1):
        if q is None:
            continue
        answers, _ = printed(q)
        for text in [question_line(n, q, True)] + ["%s) %s" % (l, a) for l, a in zip("ABC", answers)]:
            check(squeeze(text) in whole, "%s: %r is not whole on the pages" % (name, text[:60]))


def mode_pages(s):
    fixture = fixture_questions(320)
    prog = os.path.join(s.work, "prog-fixture")
    os.makedirs(prog)
    shutil.copy2(s.carteo, prog)
    plain = os.path.join(s.work, "fixture.uncomp")
    write_plain_bank(plain, fixture)
    r = subprocess.run([s.args.bank_tool, "scramble", plain, os.path.join(prog, "zel7.dat")],
                       capture_output=True, text=True, timeout=120)
    check(r.returncode == 0, "quorvia-bank scramble: %s" % r.stderr)
    fixture_session = os.path.join(s.work, "fixture.test")
    write_session(fixture_session, "".join("%d;" % q["code"] for q in fixture))
    sample = plain_questions(s.args.plain_bank)
    sample_session = os.path.join(s.work, "sample.test")
    write_session(sample_session, "".join("%d;" % q["code"] for q in sample))

    prints = []
    for bank, questions, session, carteo in (("fixture", fixture, fixture_session, os.path.join(prog, "carteo-print")),
                                             ("sample", sample, sample_session, s.carteo)):
        for layout in ("rows", "columns"):
            out = os.path.join(s.work, "%s-%s.docx" % (bank, layout))
            r = subprocess.run([carteo, "--layout", layout, "--no-heading", session, out],
                               capture_output=True, text=True,
                               timeout=240)
            check(r.returncode == 0, "%s %s: carteo-print failed: %s" % (bank, layout, r.stderr))
            prints.append((bank, layout, questions, out))

    # The hard texts whole in the XML, as python-docx reads it.
    import docx
    for bank, layout, questions, out in prints:
        if bank != "fixture":
            continue
        d = docx.Document(out)
        if layout == "rows":
            want = []
            for n, q in enumerate(questions, 1):
                want.append(question_line(n, q, True))
                want += ["%s) %s" % (l, a) for l, a in zip("ABC", printed(q)[0])]
            got = [p.text for p in d.paragraphs[:len(want)]]
        else:
            want = [["N.", "Domanda", "A", "B", "C"]] + [
                [str(n), question_line(n, q, False)] + printed(q)[0] for n, q in enumerate(questions, 1)]
            got = cells(d.tables[0])
        bad = [(w, g) for w, g in zip(want, got) if w != g]
        check(len(got) == len(want) and not bad, "fixture %s: XML texts differ: %s" % (layout, bad[:1]))

    # One LibreOffice run for the four documents.
    outdir = os.path.join(s.work, "pdf")
    os.makedirs(outdir)
    profile = "file://" + os.path.join(s.work, "lo-profile")
    r = subprocess.run(["soffice", "--headless", "--norestore", "--nolockcheck", "-env:UserInstallation=" + profile,
                        "--convert-to", "pdf", "--outdir", outdir] + [p[3] for p in prints],
                       capture_output=True, text=True, timeout=900)
    fixture_long = {4}
    # The plain questions of the shipped bank, whose texts can be compared.
    sample_plain = {q["code"] for q in sample
                    if needs_no_conversion(q["text"]) and
                    all(needs_no_conversion(a) for a in printed(q)[0])}
    for bank, layout, questions, src in prints:
        name = "%s %s" % (bank, layout)
        pdf = os.path.join(outdir, os.path.splitext(os.path.basename(src))[0] + ".pdf")
        check(os.path.isfile(pdf), "LibreOffice made no PDF of %s: %s %s" % (src, r.stdout, r.stderr))
        pages = pdf_words(pdf)
        long_codes = fixture_long if bank == "fixture" else set()
        check_inside_page(name, pdf, pages)
        grid = pdf_text(pdf, "-f", str(len(pages)), "-l", str(len(pages))).split()
        check(grid == [c for row in grid_cells(questions) for c in row if c],
              "%s: the grid page reads %s" % (name, grid[:12]))
        # Text checks on the shipped bank only for the plain questions: the
        # others need the display conversion.
        checked = [q if bank == "fixture" or q["code"] in sample_plain else None for q in questions]
        if layout == "rows":
            breaks = check_rows_pages(name, pdf, len(pages), questions, long_codes)
            print("%s: %d pages, %d page breaks, no question apart from its answers" % (name, len(pages), breaks))
            check_rows_text(name, pdf, len(pages), checked)
        else:
            check_columns_pages(name, pdf, src, pages, questions, long_codes, checked)
            print("%s: %d pages, header on each, no row split" % (name, len(pages)))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("mode", choices=["cli", "docx", "libreoffice", "pages"])
    ap.add_argument("--carteo", required=True)
    ap.add_argument("--bank", required=True)
    ap.add_argument("--plain-bank", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--bank-tool", help="quorvia-bank, to scramble the fixture bank (pages)")
    ap.add_argument("--brand", required=True, help="the product's mark: author of every document")
    args = ap.parse_args()
    BRAND[0] = args.brand
    try:
        s = Setup(args)
        {"cli": mode_cli, "docx": mode_docx, "libreoffice": mode_libreoffice, "pages": mode_pages}[args.mode](s)
    except Failure as e:
        print("FAILED:", e, file=sys.stderr)
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
