#!/usr/bin/python3
"""Reads a .docx with python-docx and prints what the tests check, one fact per line.

Lines (lengths in cm with two decimals):
  section I orient=PORTRAIT|LANDSCAPE w= h= top= bottom= left= right= header= footer=
  header "TEXT" size=S
  footer page-field=yes|no align=CENTER
  first-page header "TEXT" footer page-field=yes|no   (only where the first page has its own)
  style NAME font= size= bold= italic= color= before= after=
  p style="NAME" align=A indent=I before=B after=A
  r "TEXT" b= i= sub= sup= size= color=
  shape w= h=
  table rows= cols= align= borders=yes|no
  col K width=
  row R header=yes|no
  cell R C shade=HEX align=A "TEXT"
"""
import sys

import docx
from docx.oxml.ns import qn


def cm(length):
    return "None" if length is None else "%.2f" % length.cm


def color(font):
    c = font.color
    if c is None or c.type is None:
        return "None"
    if c.rgb is None:
        return "auto"
    return str(c.rgb)


def size(font):
    return "None" if font.size is None else "%.1f" % font.size.pt


def enum_name(v):
    return "None" if v is None else str(v).split(".")[-1].split(" ")[0]


def run_lines(p, out):
    for r in p.runs:
        f = r.font
        out.append('r "%s" b=%s i=%s sub=%s sup=%s size=%s color=%s'
                   % (r.text, f.bold, f.italic, f.subscript, f.superscript, size(f), color(f)))
        for blip in r._r.iter(qn("a:blip")):
            out.append("picture-run")


def para_line(p):
    pf = p.paragraph_format
    return 'p style="%s" align=%s indent=%s before=%s after=%s' % (
        p.style.name, enum_name(p.alignment), cm(pf.left_indent),
        "None" if pf.space_before is None else "%.1f" % pf.space_before.pt,
        "None" if pf.space_after is None else "%.1f" % pf.space_after.pt)


def table_lines(t, out):
    rows = len(t.rows)
    cols = len(t.columns)
    tblPr = t._tbl.tblPr
    borders = tblPr.find(qn("w:tblBorders"))
    out.append("table rows=%d cols=%d align=%s borders=%s"
               % (rows, cols, enum_name(t.alignment), "yes" if borders is not None else "no"))
    for k, col in enumerate(t.columns):
        out.append("col %d width=%s" % (k, cm(col.width)))
    for ri, row in enumerate(t.rows):
        trPr = row._tr.trPr
        header = trPr is not None and trPr.find(qn("w:tblHeader")) is not None
        out.append("row %d header=%s" % (ri, "yes" if header else "no"))
        for ci, cell in enumerate(row.cells):
            shd = cell._tc.tcPr.find(qn("w:shd")) if cell._tc.tcPr is not None else None
            fill = shd.get(qn("w:fill")) if shd is not None else "None"
            para = cell.paragraphs[0]
            out.append('cell %d %d shade=%s align=%s "%s"'
                       % (ri, ci, fill, enum_name(para.alignment), cell.text))
            for p in cell.paragraphs:
                run_lines(p, out)


def main():
    d = docx.Document(sys.argv[1])
    out = []
    for i, s in enumerate(d.sections):
        out.append("section %d orient=%s w=%s h=%s top=%s bottom=%s left=%s right=%s "
                   "header=%s footer=%s"
                   % (i, enum_name(s.orientation), cm(s.page_width), cm(s.page_height),
                      cm(s.top_margin), cm(s.bottom_margin), cm(s.left_margin),
                      cm(s.right_margin), cm(s.header_distance), cm(s.footer_distance)))
    s0 = d.sections[0]
    for p in s0.header.paragraphs:
        sizes = ",".join(size(r.font) for r in p.runs)
        out.append('header "%s" size=%s' % (p.text, sizes))
    footer_xml = s0.footer._element.xml
    align = enum_name(s0.footer.paragraphs[0].alignment) if s0.footer.paragraphs else "None"
    out.append("footer page-field=%s align=%s"
               % ("yes" if "PAGE" in footer_xml and "fldChar" in footer_xml else "no", align))
    if s0.different_first_page_header_footer:
        first_xml = s0.first_page_footer._element.xml
        out.append('first-page header "%s" footer page-field=%s'
                   % ("".join(p.text for p in s0.first_page_header.paragraphs),
                      "yes" if "PAGE" in first_xml and "fldChar" in first_xml else "no"))
    for name in ("Normal", "Heading 1", "Heading 2"):
        st = d.styles[name]
        f = st.font
        pf = st.paragraph_format
        out.append("style %s font=%s size=%s bold=%s italic=%s color=%s before=%s after=%s"
                   % (name.replace(" ", ""), f.name, size(f), f.bold, f.italic, color(f),
                      cm(pf.space_before), cm(pf.space_after)))
    for shape in d.inline_shapes:
        out.append("shape w=%s h=%s" % (cm(shape.width), cm(shape.height)))
    body = d.element.body
    paras = {p._p: p for p in d.paragraphs}
    tables = {t._tbl: t for t in d.tables}
    for child in body.iterchildren():
        if child in paras:
            p = paras[child]
            out.append(para_line(p))
            run_lines(p, out)
        elif child in tables:
            table_lines(tables[child], out)
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
