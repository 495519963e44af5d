#!/usr/bin/env python3
"""carteo-print end to end: a session file written by hand, the shipped bank,
and the resulting .docx read by real readers.

  cli          exit codes and messages of carteo-print
  docx         the zip container, every XML part, and python-docx's view
  libreoffice  LibreOffice headless renders it (PDF and plain text)

The expected texts come from the plain form of the shipped bank; only
questions whose texts need no display conversion are used, so the check does
not repeat the conversion rules.
"""

import argparse
import os
import re
import shutil
import struct
import subprocess
import sys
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

    def make(self, name, *options, session=None):
        out = os.path.join(self.work, name)
        r = self.run(*options, session or self.session, out)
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
        "notasession.test": ("Quorvia zel7 savefile", "1;", "zel7.dat"),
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
    check(re.fullmatch(r"[a-z0-9.-]+\.(example|test|invalid|example\.(com|org|net))", site or "") or
          re.fullmatch(r"(www\.)?example\.(com|org|net)", site or ""),
          "%s: author %r is not a reserved example address" % (path, site))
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
    check(dom.paragraph_format.alignment == WD_ALIGN_PARAGRAPH.JUSTIFY, "rows: Domanda justified")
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

    # No questions: still a valid document, without an empty grid table.
    empty_session = os.path.join(s.work, "empty.test")
    write_session(empty_session, "")
    for layout, tables in (("rows", 0), ("columns", 1)):
        path = s.make("empty-%s.docx" % layout, "--layout", layout, session=empty_session)
        check_container(path)
        d = docx.Document(path)
        check(len(d.tables) == tables, "empty %s: %d tables" % (layout, len(d.tables)))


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


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("mode", choices=["cli", "docx", "libreoffice"])
    ap.add_argument("--carteo", required=True)
    ap.add_argument("--bank", required=True)
    ap.add_argument("--plain-bank", required=True)
    ap.add_argument("--work", required=True)
    args = ap.parse_args()
    try:
        s = Setup(args)
        {"cli": mode_cli, "docx": mode_docx, "libreoffice": mode_libreoffice}[args.mode](s)
    except Failure as e:
        print("FAILED:", e, file=sys.stderr)
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
