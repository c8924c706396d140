// The XML parts of a .docx package, one function per part, and the package itself.
#include "export/uDocxParts.h"

#include "export/uXmlText.h"
#include "export/uZip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace brenvik::docx {

namespace {

// Builds the XML parts of a word-processor package by appending to strings, and zips them in
// Package. DocumentParts decides which header and footer parts exist and under which ids; the
// content types, the document, its relationships and Package each call it anew, and agree because
// its result depends on the document alone. PictureName and PictureRid tie pictures together in
// the same way. Elements are appended in the order the schema demands, so moving a line can make a
// part invalid. Lengths stay in points until Twips or Emu rounds them for output.
const char* const XmlDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
const char* const NsW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const char* const NsR = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
// Relationship adds the last word to this, such as "styles" or "image", to make the full type.
const char* const RelBase = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// Pictures have their own series of relationship ids, so that the body refers to a picture
// by the same id whichever header and footer parts the package holds.
std::string PictureRid(std::size_t i) {
    // The body and the relationships part both call this with the picture's index in the document;
    // index 0 gives "rIdPic1".
    return "rIdPic" + std::to_string(i + 1);
}
// The package declares these kinds of picture, and no other.
std::string PictureName(const TPicture& p, std::size_t i) {
    if (p.Extension != "emf" && p.Extension != "png" && p.Extension != "jpeg") {
        throw std::invalid_argument("Nepodržana vrsta slike: " + p.Extension);
    }
    // The number keeps names apart when pictures share an extension: the first two PNG pictures
    // are image1.png and image2.png.
    return "image" + std::to_string(i + 1) + "." + p.Extension;
}

enum class TPageTextKind { Header, Footer };

// A header or footer part of the package.
struct TPageTextPart {
    TPageTextKind Kind = TPageTextKind::Header;
    bool FirstPage = false; // the first page's own, else the default of every page
    std::string Name;       // "header1.xml", inside word/
    std::string Rid;        // its relationship from the document part
};

// The word is used in the part's file name, its relationship type and the element that refers to
// it, such as w:headerReference, so it must stay exactly as the format spells it.
const char* KindName(TPageTextKind k) {
    return k == TPageTextKind::Header ? "header" : "footer";
}

// The document part's relationships other than the pictures, numbered as they are added.
struct TDocumentParts {
    // Taken before the other ids, so it is "rId1" whichever optional parts follow.
    std::string StylesRid;
    std::vector<TPageTextPart> PageTexts; // in the order the first section refers to them
    bool TitlePage = false;               // the first page has its own header and footer
};

// The one place that decides which optional parts the package holds: a header when the
// document has header text, a footer when it has page numbers, and a first page of its own
// (with the header repeated and a blank footer) when the page number leaves the first page.
TDocumentParts DocumentParts(const TDocument& d) {
    // With header text and a page number kept off the first page, the ids run: rId1 styles, rId2
    // header1.xml, rId3 footer1.xml, rId4 header2.xml, rId5 footer2.xml, the last two for the
    // first page. With neither, only rId1 is handed out.
    TDocumentParts parts;
    int rids = 0;
    int headers = 0;
    int footers = 0;
    auto nextRid = [&rids] { return "rId" + std::to_string(++rids); };
    auto add = [&](TPageTextKind kind, bool first) {
        const int n = kind == TPageTextKind::Header ? ++headers : ++footers;
        parts.PageTexts.push_back(
            {kind, first, KindName(kind) + std::to_string(n) + ".xml", nextRid()});
    };
    parts.StylesRid = nextRid();
    const bool header = !d.HeaderText.empty();
    const bool footer = d.PageNumbers.has_value();
    if (header) {
        add(TPageTextKind::Header, false);
    }
    if (footer) {
        add(TPageTextKind::Footer, false);
    }
    // Without page numbers the first page has nothing to leave out, so the flag then has no
    // effect.
    parts.TitlePage = footer && !d.PageNumbersOnFirstPage;
    if (parts.TitlePage) {
        // Once a first page has its own parts, it no longer shows the default ones, so without
        // this repeat the header would vanish from it.
        if (header) {
            add(TPageTextKind::Header, true);
        }
        add(TPageTextKind::Footer, true);
    }
    return parts;
}

// Every attribute goes through here, so that each value is escaped exactly once.
void Attr(std::string& o, const char* name, std::string_view v) {
    AppendXmlAttribute(o, name, v);
}

// The element name is written as it stands, without escaping; only the value passes through Attr.
void ValElem(std::string& o, const char* elem, std::string_view v) {
    o += '<';
    o += elem;
    Attr(o, "w:val", v);
    o += "/>";
}

// Three states: unset writes nothing and leaves the choice to the style, true writes the bare
// element, and false writes the value 0, which turns the property off even where the style turns
// it on.
void OnOff(std::string& o, const char* elem, const std::optional<bool>& v) {
    if (v) {
        if (*v) {
            o += '<';
            o += elem;
            o += "/>";
        } else {
            ValElem(o, elem, "0");
        }
    }
}

void RunProps(std::string& o, const TFont& f) {
    // Collected apart from the output, so that a font with nothing set leaves no empty w:rPr
    // behind.
    std::string p;
    if (f.Name) {
        const std::string& n = *f.Name;
        p += "<w:rFonts";
        // A reader picks the font by the script of each character, so all four slots get the same
        // name; otherwise some letters could fall back to another font.
        Attr(p, "w:ascii", n);
        Attr(p, "w:hAnsi", n);
        Attr(p, "w:eastAsia", n);
        Attr(p, "w:cs", n);
        p += "/>";
    }
    OnOff(p, "w:b", f.Bold);
    OnOff(p, "w:bCs", f.Bold);
    OnOff(p, "w:i", f.Italic);
    OnOff(p, "w:iCs", f.Italic);
    if (f.Color) {
        ValElem(p, "w:color", ColorHex(*f.Color));
    }
    if (f.Size) {
        // Sizes are written in half points: 10.5 pt becomes 21. A finer size is rounded to the
        // nearest half point.
        const std::string hp = std::to_string(std::lround(*f.Size * 2));
        ValElem(p, "w:sz", hp);
        ValElem(p, "w:szCs", hp);
    }
    if (f.Vert) {
        ValElem(p, "w:vertAlign",
                *f.Vert == TVertAlign::Subscript     ? "subscript"
                : *f.Vert == TVertAlign::Superscript ? "superscript"
                                                     : "baseline");
    }
    if (!p.empty()) {
        o += "<w:rPr>" + p + "</w:rPr>";
    }
}

const char* AlignName(TAlign a) {
    switch (a) {
    case TAlign::Center:
        return "center";
    case TAlign::Right:
        return "right";
    case TAlign::Justify:
        // The format's own word for text aligned to both margins.
        return "both";
    case TAlign::Left:
        break;
    }
    return "left";
}

// The line pitch in 240ths of a line.
long LinePitch(double Lines) {
    return std::lround(Lines * 240);
}

// The paragraph properties shared by styles and paragraphs, in schema order.
void ParaPropsBody(std::string& o, const TParaFormat& f, bool keepNext, int outline) {
    if (keepNext) {
        o += "<w:keepNext/>";
    }
    if (f.SpaceBefore || f.SpaceAfter || f.LineSpacing) {
        // The three spacings are attributes of one element, written when at least one is set;
        // those left unset are omitted, so that the style's values still hold.
        o += "<w:spacing";
        if (f.SpaceBefore) {
            Attr(o, "w:before", std::to_string(Twips(*f.SpaceBefore)));
        }
        if (f.SpaceAfter) {
            Attr(o, "w:after", std::to_string(Twips(*f.SpaceAfter)));
        }
        if (f.LineSpacing) {
            Attr(o, "w:line", std::to_string(LinePitch(*f.LineSpacing)));
            // With this rule the pitch counts as a share of the line's own height: 1.5 lines give
            // 360, and the spacing grows with the font.
            Attr(o, "w:lineRule", "auto");
        }
        o += "/>";
    }
    if (f.LeftIndent) {
        o += "<w:ind";
        Attr(o, "w:left", std::to_string(Twips(*f.LeftIndent)));
        o += "/>";
    }
    if (f.Alignment) {
        ValElem(o, "w:jc", AlignName(*f.Alignment));
    }
    // Level 0 is a real level, the one of Heading 1, so "no level" is passed as -1.
    if (outline >= 0) {
        ValElem(o, "w:outlineLvl", std::to_string(outline));
    }
}

// StyleXml defines each style under this id and Paragraph refers to it by the same one, so both
// must go through here.
const char* StyleId(TStyleId builtin) {
    switch (builtin) {
    case TStyleId::Heading1:
        return "Heading1";
    case TStyleId::Heading2:
        return "Heading2";
    case TStyleId::Normal:
        break;
    }
    return "Normal";
}

// Tabs and line breaks inside w:t would be read as ordinary blanks, so the text is cut at them and
// each becomes an element of its own. CR LF counts as one break: "a\r\nb" gives a, one w:br at the
// CR, nothing for the LF, then b.
void TextWithBreaks(std::string& o, const std::u16string& t) {
    std::size_t start = 0;
    auto flush = [&](std::size_t end) {
        // Two separators in a row leave an empty piece, for which no w:t is written.
        if (end > start) {
            // Without this attribute a reader may drop blanks at the ends of a piece, and words in
            // neighbouring runs would join.
            o += "<w:t xml:space=\"preserve\">";
            AppendXmlText(o, std::u16string_view(t).substr(start, end - start));
            o += "</w:t>";
        }
    };
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char16_t c = t[i];
        if (c == u'\t' || c == u'\n' || c == u'\r') {
            flush(i);
            if (c == u'\t') {
                o += "<w:tab/>";
            } else if (!(c == u'\n' && i > 0 && t[i - 1] == u'\r')) {
                o += "<w:br/>";
            }
            start = i + 1;
        }
    }
    flush(t.size());
}

void PictureRun(std::string& o, const TPicture& p, std::size_t i) {
    // The size is written both for the space the line reserves and for the drawn picture, so it is
    // computed once: 72 pt give 914400.
    const std::string cx = std::to_string(Emu(p.Width));
    const std::string cy = std::to_string(Emu(p.Height));
    const std::string id = std::to_string(i + 1);
    o += "<w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\"><wp:extent";
    Attr(o, "cx", cx);
    Attr(o, "cy", cy);
    o += "/><wp:effectExtent l=\"0\" t=\"0\" r=\"0\" b=\"0\"/><wp:docPr";
    Attr(o, "id", id);
    Attr(o, "name", "Slika " + id);
    o += "/><wp:cNvGraphicFramePr><a:graphicFrameLocks";
    Attr(o, "noChangeAspect", "1"); // resized, a picture keeps its proportions
    o += "/></wp:cNvGraphicFramePr>";
    o += "<a:graphic><a:graphicData "
         "uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic>";
    o += "<pic:nvPicPr><pic:cNvPr";
    Attr(o, "id", id);
    Attr(o, "name", PictureName(p, i));
    o += "/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip";
    // Ties the drawing to its image file through the relationship that DocumentRelsXml writes for
    // the same index.
    Attr(o, "r:embed", PictureRid(i));
    o += "/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>";
    o += "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext";
    Attr(o, "cx", cx);
    Attr(o, "cy", cy);
    o += "/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr>";
    o += "</pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing>";
}

void SectionProps(std::string& o, const TDocument& d, const TDocumentParts& parts, std::size_t s) {
    const TPageSetup& ps = d.Sections[s];
    o += "<w:sectPr>";
    // Later sections carry on the first section's header and footer.
    if (s == 0) {
        for (const TPageTextPart& p : parts.PageTexts) {
            o += "<w:";
            o += KindName(p.Kind);
            o += "Reference";
            Attr(o, "w:type", p.FirstPage ? "first" : "default");
            Attr(o, "r:id", p.Rid);
            o += "/>";
        }
    }
    ValElem(o, "w:type", "nextPage");
    o += "<w:pgSz";
    Attr(o, "w:w", std::to_string(Twips(ps.Width)));
    Attr(o, "w:h", std::to_string(Twips(ps.Height)));
    // This only labels the page. The width and height are written as they stand, so a landscape
    // section must already have the longer side as its width.
    if (ps.Landscape) {
        Attr(o, "w:orient", "landscape");
    }
    o += "/><w:pgMar";
    Attr(o, "w:top", std::to_string(Twips(ps.TopMargin)));
    Attr(o, "w:right", std::to_string(Twips(ps.RightMargin)));
    Attr(o, "w:bottom", std::to_string(Twips(ps.BottomMargin)));
    Attr(o, "w:left", std::to_string(Twips(ps.LeftMargin)));
    Attr(o, "w:header", std::to_string(Twips(ps.HeaderDistance)));
    Attr(o, "w:footer", std::to_string(Twips(ps.FooterDistance)));
    Attr(o, "w:gutter", "0");
    o += "/>";
    // Without this element a reader ignores the references of type "first". It is set for the
    // first section alone, so later sections do not leave out the page number on their own first
    // pages.
    if (s == 0 && parts.TitlePage) {
        o += "<w:titlePg/>";
    }
    o += "</w:sectPr>";
}

void Paragraph(std::string& o, const TDocument& d, const TDocumentParts& parts,
               const TParagraph& p) {
    o += "<w:p><w:pPr>";
    // Normal is marked as the default style, so a paragraph without a style element gets it.
    if (p.Style != TStyleId::Normal) {
        ValElem(o, "w:pStyle", StyleId(p.Style));
    }
    // Keeping with the next paragraph and the outline level belong to the heading styles, so a
    // paragraph does not set them directly.
    ParaPropsBody(o, p.Format, false, -1);
    RunProps(o, p.MarkFont);
    // A section's properties sit inside its last paragraph. Those of the final section are written
    // by DocumentXml at the end of the body, so no paragraph should end that one.
    if (p.EndsSection) {
        SectionProps(o, d, parts, *p.EndsSection);
    }
    o += "</w:pPr>";
    for (const TRun& r : p.Runs) {
        o += "<w:r>";
        RunProps(o, r.Font);
        if (r.Picture) {
            // An index with no picture behind it throws std::out_of_range here.
            PictureRun(o, d.Pictures.at(*r.Picture), *r.Picture);
        } else {
            TextWithBreaks(o, r.Text);
        }
        o += "</w:r>";
    }
    o += "</w:p>";
}

void Border(std::string& o, const char* side) {
    o += "<w:";
    o += side;
    // The line width counts in eighths of a point, so 4 is half a point.
    o += " w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>";
}

void Margin(std::string& o, const char* side, long tw) {
    o += "<w:";
    o += side;
    Attr(o, "w:w", std::to_string(tw));
    // The unit "dxa" means twentieths of a point, so the caller passes twips.
    o += " w:type=\"dxa\"/>";
}

// 63 columns is the most a word-processor table holds; every row has a cell in each.
void CheckTable(const TTable& t) {
    const std::size_t columns = t.ColWidths.size();
    const bool cellsFit = std::all_of(t.Rows.begin(), t.Rows.end(),
                                      [&](const TRow& r) { return r.Cells.size() == columns; });
    if (t.Rows.empty() || t.Rows.size() > 32767 || columns < 1 || columns > 63 || !cellsFit) {
        throw std::invalid_argument(
            "Neispravna veličina tablice: " + std::to_string(t.Rows.size()) + " x " +
            std::to_string(columns));
    }
}

void Table(std::string& o, const TDocument& d, const TDocumentParts& parts, const TTable& t) {
    // Comes first because the cells below take their width from ColWidths by position, which needs
    // a width for every cell.
    CheckTable(t);
    long total = 0;
    for (double w : t.ColWidths) {
        // The widths are rounded before they are added, so the total equals the sum of the grid
        // columns. Three columns of 10.03 pt give 3 * 201 = 603, whereas rounding their sum would
        // give 602.
        total += Twips(w);
    }
    o += "<w:tbl><w:tblPr><w:tblW";
    Attr(o, "w:w", std::to_string(total));
    o += " w:type=\"dxa\"/>";
    if (t.Alignment != TAlign::Left) {
        ValElem(o, "w:jc", AlignName(t.Alignment));
    }
    if (t.Borders) {
        o += "<w:tblBorders>";
        for (const char* side : {"top", "left", "bottom", "right", "insideH", "insideV"}) {
            Border(o, side);
        }
        o += "</w:tblBorders>";
    }
    // A fixed layout holds the columns at the widths given; otherwise a reader may stretch them to
    // fit their content.
    o += "<w:tblLayout w:type=\"fixed\"/><w:tblCellMar>";
    Margin(o, "top", Twips(t.TopPadding));
    // 5.4 pt at each side, the same as in the default table style that StylesXml writes.
    Margin(o, "left", 108);
    Margin(o, "bottom", Twips(t.BottomPadding));
    Margin(o, "right", 108);
    o += "</w:tblCellMar><w:tblLook w:val=\"0000\"/></w:tblPr><w:tblGrid>";
    for (double w : t.ColWidths) {
        o += "<w:gridCol";
        Attr(o, "w:w", std::to_string(Twips(w)));
        o += "/>";
    }
    o += "</w:tblGrid>";
    for (const TRow& row : t.Rows) {
        o += "<w:tr>";
        if (row.Heading) {
            o += "<w:trPr><w:tblHeader/></w:trPr>";
        }
        for (std::size_t c = 0; c < row.Cells.size(); ++c) {
            const TCell& cell = row.Cells[c];
            o += "<w:tc><w:tcPr><w:tcW";
            Attr(o, "w:w", std::to_string(Twips(t.ColWidths[c])));
            o += " w:type=\"dxa\"/>";
            if (cell.Shading) {
                // "clear" means no pattern, so the fill colour alone shows behind the text.
                o += "<w:shd w:val=\"clear\" w:color=\"auto\"";
                Attr(o, "w:fill", ColorHex(*cell.Shading));
                o += "/>";
            }
            o += "</w:tcPr>";
            // A cell must hold at least one paragraph, and this writes one even when it has no
            // runs.
            Paragraph(o, d, parts, cell.Para);
            o += "</w:tc>";
        }
        o += "</w:tr>";
    }
    o += "</w:tbl>";
}

// Leaves the root tag open, so that DocumentXml can add its drawing namespaces. The caller has to
// write the closing ">" before any content.
void PartStart(std::string& o, const char* root) {
    o += XmlDecl;
    o += '<';
    o += root;
    o += " xmlns:w=\"";
    o += NsW;
    o += "\" xmlns:r=\"";
    o += NsR;
    o += '"';
}

void Relationship(std::string& o, const std::string& id, const std::string& type,
                  const std::string& target) {
    o += "<Relationship";
    Attr(o, "Id", id);
    Attr(o, "Type", RelBase + type);
    Attr(o, "Target", target);
    o += "/>";
}

void StyleXml(std::string& o, const TDocument& d, TStyleId builtin) {
    const TStyle& s = d.Styles[static_cast<std::size_t>(builtin)];
    const bool heading = builtin != TStyleId::Normal;
    o += "<w:style w:type=\"paragraph\"";
    if (!heading) {
        // One paragraph style is the default, and it applies wherever a paragraph names none.
        o += " w:default=\"1\"";
    }
    Attr(o, "w:styleId", StyleId(builtin));
    o += ">";
    ValElem(o, "w:name",
            builtin == TStyleId::Heading1   ? "heading 1"
            : builtin == TStyleId::Heading2 ? "heading 2"
                                            : "Normal");
    if (heading) {
        // A heading takes from Normal whatever it leaves unset, so a change to Normal shows in
        // headings too. The "next" element makes a new paragraph after a heading plain body text
        // when the file is edited.
        ValElem(o, "w:basedOn", "Normal");
        ValElem(o, "w:next", "Normal");
        ValElem(o, "w:uiPriority", "9");
    }
    o += "<w:qFormat/><w:pPr>";
    // Heading n is outline level n - 1.
    ParaPropsBody(o, s.Format, heading, heading ? static_cast<int>(builtin) - 1 : -1);
    o += "</w:pPr>";
    RunProps(o, s.Font);
    o += "</w:style>";
}

} // namespace

// A negative value, AutoColor among them, becomes "auto". Otherwise the six hex digits are taken
// from the top down, with shifts of 20, 16 and so on to 0: 0x1A2B3C gives "1A2B3C". Bits above the
// lowest 24 are ignored.
std::string ColorHex(std::int32_t Color) {
    if (Color < 0) {
        return "auto";
    }
    const auto rgb = static_cast<std::uint32_t>(Color);
    static const char* const Hex = "0123456789ABCDEF";
    std::string s(6, '0');
    for (int k = 0; k < 6; ++k) {
        s[static_cast<std::size_t>(k)] = Hex[(rgb >> (20 - 4 * k)) & 0xFu];
    }
    return s;
}

// A twip is a twentieth of a point: the default page width of 595.3 pt becomes 11906. Rounding
// goes to the nearest, halves away from zero, so negative indents work too.
long Twips(double Pt) {
    return std::lround(Pt * 20);
}
// Drawing sizes count 12700 units to a point, which is 914400 to an inch.
long long Emu(double Pt) {
    return std::llround(Pt * 12700);
}

std::string ContentTypesXml(const TDocument& Doc) {
    const std::string wml = "application/vnd.openxmlformats-officedocument.wordprocessingml.";
    std::string o = XmlDecl;
    o += "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">";
    o += "<Default Extension=\"rels\" "
         "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>";
    o += "<Default Extension=\"xml\" ContentType=\"application/xml\"/>";
    o += "<Default Extension=\"emf\" ContentType=\"image/x-emf\"/>";
    o += "<Default Extension=\"png\" ContentType=\"image/png\"/>";
    o += "<Default Extension=\"jpeg\" ContentType=\"image/jpeg\"/>";
    // The default for "xml" says nothing about a part's role, so each WordprocessingML part is
    // listed by name. Part names here start with a slash, unlike the entry names in Package.
    auto over = [&](const std::string& part, const char* type) {
        o += "<Override";
        Attr(o, "PartName", part);
        Attr(o, "ContentType", wml + type);
        o += "/>";
    };
    over("/word/document.xml", "document.main+xml");
    over("/word/styles.xml", "styles+xml");
    for (const TPageTextPart& p : DocumentParts(Doc).PageTexts) {
        over("/word/" + p.Name, p.Kind == TPageTextKind::Header ? "header+xml" : "footer+xml");
    }
    o += "</Types>";
    return o;
}

std::string PackageRelsXml() {
    std::string o = XmlDecl;
    o += "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    // A reader opens the package through this entry to find the main document. These ids are
    // separate from those of the document part, so rId1 does not clash with the styles.
    Relationship(o, "rId1", "officeDocument", "word/document.xml");
    o += "</Relationships>";
    return o;
}

std::string DocumentRelsXml(const TDocument& Doc) {
    std::string o = XmlDecl;
    o += "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    const TDocumentParts parts = DocumentParts(Doc);
    Relationship(o, parts.StylesRid, "styles", "styles.xml");
    for (const TPageTextPart& p : parts.PageTexts) {
        Relationship(o, p.Rid, KindName(p.Kind), p.Name);
    }
    for (std::size_t i = 0; i < Doc.Pictures.size(); ++i) {
        // Targets are relative to the word folder, so "media/image1.png" is the entry
        // word/media/image1.png in Package.
        Relationship(o, PictureRid(i), "image", "media/" + PictureName(Doc.Pictures[i], i));
    }
    o += "</Relationships>";
    return o;
}

std::string DocumentXml(const TDocument& Doc) {
    const TDocumentParts parts = DocumentParts(Doc);
    std::string o;
    PartStart(o, "w:document");
    o += " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
         " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
         " xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><w:body>";
    for (const TBlock& b : Doc.Body) {
        if (const auto* table = std::get_if<TTable>(&b)) {
            Table(o, Doc, parts, *table);
        } else {
            Paragraph(o, Doc, parts, std::get<TParagraph>(b));
        }
    }
    // The last section closes the body. Sections must not be empty, or the subtraction would wrap
    // round to a huge index.
    SectionProps(o, Doc, parts, Doc.Sections.size() - 1);
    o += "</w:body></w:document>";
    return o;
}

std::string StylesXml(const TDocument& Doc) {
    std::string o;
    PartStart(o, "w:styles");
    // Marks the text as Croatian, which a word processor uses for spelling and hyphenation.
    o += "><w:docDefaults><w:rPrDefault><w:rPr><w:lang w:val=\"hr-HR\"/></w:rPr></w:rPrDefault>"
         "<w:pPrDefault/></w:docDefaults>";
    for (const TStyleId id : {TStyleId::Normal, TStyleId::Heading1, TStyleId::Heading2}) {
        StyleXml(o, Doc, id);
    }
    o += "<w:style w:type=\"character\" w:default=\"1\" w:styleId=\"DefaultParagraphFont\">"
         "<w:name w:val=\"Default Paragraph Font\"/><w:uiPriority w:val=\"1\"/><w:semiHidden/>"
         "</w:style>";
    // Table names no style of its own, so tables fall back to this default and then set their own
    // margins over it.
    o += "<w:style w:type=\"table\" w:default=\"1\" w:styleId=\"TableNormal\">"
         "<w:name w:val=\"Normal Table\"/><w:semiHidden/><w:tblPr><w:tblInd w:w=\"0\" "
         "w:type=\"dxa\"/><w:tblCellMar><w:top w:w=\"0\" w:type=\"dxa\"/><w:left w:w=\"108\" "
         "w:type=\"dxa\"/><w:bottom w:w=\"0\" w:type=\"dxa\"/><w:right w:w=\"108\" "
         "w:type=\"dxa\"/></w:tblCellMar></w:tblPr></w:style>";
    o += "</w:styles>";
    return o;
}

std::string HeaderXml(const TDocument& Doc) {
    std::string o;
    PartStart(o, "w:hdr");
    o += "><w:p><w:pPr>";
    // The font is given to the paragraph mark as well as to the run, so the mark does not make the
    // line taller than its text.
    RunProps(o, Doc.HeaderFont);
    o += "</w:pPr><w:r>";
    RunProps(o, Doc.HeaderFont);
    TextWithBreaks(o, Doc.HeaderText);
    o += "</w:r></w:p></w:hdr>";
    return o;
}

// The number is a PAGE field: a begin mark, the instruction, a separator, a stored result and an
// end mark, in that order. The "1" is the stored result, which a reader replaces with the real
// page number. Without a number the footer still gets an empty paragraph, since the part needs
// some content.
std::string FooterXml(const TDocument& Doc, bool WithPageNumber) {
    std::string o;
    PartStart(o, "w:ftr");
    o += "><w:p>";
    if (WithPageNumber) {
        o += "<w:pPr>";
        ValElem(o, "w:jc", AlignName(Doc.PageNumbers.value_or(TAlign::Center)));
        o += "</w:pPr><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>"
             "<w:r><w:instrText xml:space=\"preserve\"> PAGE </w:instrText></w:r>"
             "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>1</w:t></w:r>"
             "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
    }
    o += "</w:p></w:ftr>";
    return o;
}

std::string Package(const TDocument& Doc, const TDocxStamp& Stamp) {
    std::vector<TZipEntry> parts;
    // Each entry name must match what the content types and relationships say, or a reader will
    // report the file as damaged. A table or picture that is refused throws while the parts are
    // being built, before the archive is made.
    parts.push_back({"[Content_Types].xml", ContentTypesXml(Doc)});
    parts.push_back({"_rels/.rels", PackageRelsXml()});
    parts.push_back({"word/document.xml", DocumentXml(Doc)});
    parts.push_back({"word/_rels/document.xml.rels", DocumentRelsXml(Doc)});
    parts.push_back({"word/styles.xml", StylesXml(Doc)});
    for (const TPageTextPart& p : DocumentParts(Doc).PageTexts) {
        // The first page's footer is blank: its page number is left off.
        parts.push_back({"word/" + p.Name, p.Kind == TPageTextKind::Header
                                               ? HeaderXml(Doc)
                                               : FooterXml(Doc, !p.FirstPage)});
    }
    for (std::size_t i = 0; i < Doc.Pictures.size(); ++i) {
        // The data goes in byte for byte; only the extension tells a reader which kind of picture
        // it is.
        parts.push_back({"word/media/" + PictureName(Doc.Pictures[i], i), Doc.Pictures[i].Data});
    }
    return ZipArchive(parts, Stamp);
}

} // namespace brenvik::docx
