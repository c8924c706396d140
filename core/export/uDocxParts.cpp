// The XML parts of a .docx package, one function per part, and the package itself.
#include "export/uDocxParts.h"

#include "export/uXmlText.h"
#include "export/uZip.h"

#include <cmath>

namespace brenvik::docx {

namespace {

const char* const XmlDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
const char* const NsW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const char* const NsR = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char* const RelBase = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// Relationship ids of the document part.
const char* const RidStyles = "rId1";
const char* const RidHeader = "rId2";
const char* const RidFooter = "rId3";
const char* const RidFirstHeader = "rId4";
const char* const RidFirstFooter = "rId5";
std::string PictureRid(std::size_t i) {
    return "rIdPic" + std::to_string(i + 1);
}
std::string PictureName(const TPicture& p, std::size_t i) {
    return "image" + std::to_string(i + 1) + "." + p.Extension;
}

bool HasHeader(const TWordDocument& d) {
    return !d.HeaderText().empty();
}
bool HasFooter(const TWordDocument& d) {
    return d.PageNumberAlignment().has_value();
}
bool HasFirstPage(const TWordDocument& d) {
    return HasFooter(d) && !d.PageNumberOnFirstPage();
}

void Attr(std::string& o, const char* name, const std::string& v) {
    o += ' ';
    o += name;
    o += "=\"";
    o += v;
    o += '"';
}

void ValElem(std::string& o, const char* elem, const std::string& v) {
    o += '<';
    o += elem;
    Attr(o, "w:val", v);
    o += "/>";
}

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

void RunProps(std::string& o, const TWordFont& f) {
    std::string p;
    if (f.Name) {
        const std::string n = XmlEscape(*f.Name);
        p += "<w:rFonts";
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
        const std::string hp = std::to_string(std::lround(*f.Size * 2));
        ValElem(p, "w:sz", hp);
        ValElem(p, "w:szCs", hp);
    }
    if (f.Vert) {
        ValElem(p, "w:vertAlign",
                *f.Vert == TWordVertAlign::Subscript     ? "subscript"
                : *f.Vert == TWordVertAlign::Superscript ? "superscript"
                                                         : "baseline");
    }
    if (!p.empty()) {
        o += "<w:rPr>" + p + "</w:rPr>";
    }
}

const char* AlignName(int a) {
    switch (a) {
    case WdAlignCenter:
        return "center";
    case WdAlignRight:
        return "right";
    case WdAlignJustify:
        return "both";
    default:
        return "left";
    }
}

// The paragraph properties shared by styles and paragraphs, in schema order.
void ParaPropsBody(std::string& o, const TWordParaFormat& f, bool keepNext, int outline) {
    if (keepNext) {
        o += "<w:keepNext/>";
    }
    if (f.SpaceBefore || f.SpaceAfter || f.LineSpacingRule) {
        o += "<w:spacing";
        if (f.SpaceBefore) {
            Attr(o, "w:before", std::to_string(Twips(*f.SpaceBefore)));
        }
        if (f.SpaceAfter) {
            Attr(o, "w:after", std::to_string(Twips(*f.SpaceAfter)));
        }
        if (f.LineSpacingRule) {
            Attr(o, "w:line", std::to_string(240 + 120 * *f.LineSpacingRule));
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
    if (outline >= 0) {
        ValElem(o, "w:outlineLvl", std::to_string(outline));
    }
}

const char* StyleId(int builtin) {
    switch (builtin) {
    case WdStyleHeading1:
        return "Heading1";
    case WdStyleHeading2:
        return "Heading2";
    default:
        return "Normal";
    }
}

void TextWithBreaks(std::string& o, const std::u16string& t) {
    std::size_t start = 0;
    auto flush = [&](std::size_t end) {
        if (end > start) {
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
    const std::string cx = std::to_string(Emu(p.Width));
    const std::string cy = std::to_string(Emu(p.Height));
    const std::string id = std::to_string(i + 1);
    o += "<w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\">";
    o += "<wp:extent cx=\"" + cx + "\" cy=\"" + cy + "\"/>";
    o += "<wp:effectExtent l=\"0\" t=\"0\" r=\"0\" b=\"0\"/>";
    o += "<wp:docPr id=\"" + id + "\" name=\"Slika " + id + "\"/>";
    o += "<wp:cNvGraphicFramePr><a:graphicFrameLocks noChangeAspect=\"";
    o += p.LockAspectRatio ? "1" : "0";
    o += "\"/></wp:cNvGraphicFramePr>";
    o += "<a:graphic><a:graphicData "
         "uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic>";
    o += "<pic:nvPicPr><pic:cNvPr id=\"" + id + "\" name=\"" + PictureName(p, i) +
         "\"/><pic:cNvPicPr/></pic:nvPicPr>";
    o += "<pic:blipFill><a:blip r:embed=\"" + PictureRid(i) +
         "\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>";
    o += "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"" + cx + "\" cy=\"" + cy +
         "\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr>";
    o += "</pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing>";
}

void SectionProps(std::string& o, const TWordDocument& d, std::size_t s) {
    const TWordPageSetup& ps = d.Sections()[s];
    o += "<w:sectPr>";
    // Later sections carry on the first section's header and footer.
    if (s == 0) {
        if (HasHeader(d)) {
            o += "<w:headerReference w:type=\"default\" r:id=\"" + std::string(RidHeader) + "\"/>";
        }
        if (HasFooter(d)) {
            o += "<w:footerReference w:type=\"default\" r:id=\"" + std::string(RidFooter) + "\"/>";
        }
        if (HasFirstPage(d)) {
            if (HasHeader(d)) {
                o += "<w:headerReference w:type=\"first\" r:id=\"" + std::string(RidFirstHeader) +
                     "\"/>";
            }
            o += "<w:footerReference w:type=\"first\" r:id=\"" + std::string(RidFirstFooter) +
                 "\"/>";
        }
    }
    ValElem(o, "w:type", "nextPage");
    o += "<w:pgSz";
    Attr(o, "w:w", std::to_string(Twips(ps.PageWidth)));
    Attr(o, "w:h", std::to_string(Twips(ps.PageHeight)));
    if (ps.Orientation == WdOrientLandscape) {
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
    if (s == 0 && HasFirstPage(d)) {
        o += "<w:titlePg/>";
    }
    o += "</w:sectPr>";
}

void Paragraph(std::string& o, const TWordDocument& d, const TParagraph& p) {
    o += "<w:p><w:pPr>";
    if (p.Style != WdStyleNormal) {
        ValElem(o, "w:pStyle", StyleId(p.Style));
    }
    ParaPropsBody(o, p.Format, false, -1);
    RunProps(o, p.MarkFont);
    if (p.EndsSection) {
        SectionProps(o, d, *p.EndsSection);
    }
    o += "</w:pPr>";
    for (const TRun& r : p.Runs) {
        o += "<w:r>";
        RunProps(o, r.Font);
        if (r.Kind == TRunKind::Picture) {
            PictureRun(o, d.Pictures()[r.Picture], r.Picture);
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
    o += " w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>";
}

void Margin(std::string& o, const char* side, long tw) {
    o += "<w:";
    o += side;
    o += " w:w=\"" + std::to_string(tw) + "\" w:type=\"dxa\"/>";
}

void Table(std::string& o, const TWordDocument& d, const TTableData& t) {
    long total = 0;
    for (double w : t.ColWidths) {
        total += Twips(w);
    }
    o += "<w:tbl><w:tblPr><w:tblW w:w=\"" + std::to_string(total) + "\" w:type=\"dxa\"/>";
    if (t.RowsAlignment != WdAlignLeft) {
        ValElem(o, "w:jc", AlignName(t.RowsAlignment));
    }
    if (t.Borders) {
        o += "<w:tblBorders>";
        for (const char* side : {"top", "left", "bottom", "right", "insideH", "insideV"}) {
            Border(o, side);
        }
        o += "</w:tblBorders>";
    }
    o += "<w:tblLayout w:type=\"fixed\"/><w:tblCellMar>";
    Margin(o, "top", Twips(t.TopPadding));
    Margin(o, "left", 108);
    Margin(o, "bottom", Twips(t.BottomPadding));
    Margin(o, "right", 108);
    o += "</w:tblCellMar><w:tblLook w:val=\"0000\"/></w:tblPr><w:tblGrid>";
    for (double w : t.ColWidths) {
        o += "<w:gridCol w:w=\"" + std::to_string(Twips(w)) + "\"/>";
    }
    o += "</w:tblGrid>";
    for (int r = 0; r < t.RowCount; ++r) {
        o += "<w:tr>";
        if (t.HeadingRows[static_cast<std::size_t>(r)]) {
            o += "<w:trPr><w:tblHeader/></w:trPr>";
        }
        for (int c = 0; c < t.ColCount; ++c) {
            const TCell& cell = t.Cells[static_cast<std::size_t>(r * t.ColCount + c)];
            o += "<w:tc><w:tcPr><w:tcW w:w=\"" +
                 std::to_string(Twips(t.ColWidths[static_cast<std::size_t>(c)])) +
                 "\" w:type=\"dxa\"/>";
            if (cell.Shading) {
                o += "<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"" + ColorHex(*cell.Shading) +
                     "\"/>";
            }
            o += "</w:tcPr>";
            for (const TParagraph& p : cell.Paras) {
                Paragraph(o, d, p);
            }
            o += "</w:tc>";
        }
        o += "</w:tr>";
    }
    o += "</w:tbl>";
}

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
    o += "<Relationship Id=\"" + id + "\" Type=\"" + RelBase + type + "\" Target=\"" + target +
         "\"/>";
}

void StyleXml(std::string& o, const TWordDocument& d, int builtin) {
    const TWordStyle& s = d.StyleAt(builtin);
    const bool heading = builtin != WdStyleNormal;
    o += "<w:style w:type=\"paragraph\"";
    if (!heading) {
        o += " w:default=\"1\"";
    }
    o += " w:styleId=\"";
    o += StyleId(builtin);
    o += "\">";
    ValElem(o, "w:name",
            builtin == WdStyleHeading1   ? "heading 1"
            : builtin == WdStyleHeading2 ? "heading 2"
                                         : "Normal");
    if (heading) {
        ValElem(o, "w:basedOn", "Normal");
        ValElem(o, "w:next", "Normal");
        ValElem(o, "w:uiPriority", "9");
    }
    o += "<w:qFormat/><w:pPr>";
    ParaPropsBody(o, s.ParagraphFormat, heading, heading ? -builtin - 2 : -1);
    o += "</w:pPr>";
    RunProps(o, s.Font);
    o += "</w:style>";
}

} // namespace

std::string ColorHex(std::int32_t WordColor) {
    if (WordColor < 0) {
        return "auto"; // automatic, and the theme colours this writer does not keep
    }
    const auto v = static_cast<std::uint32_t>(WordColor);
    const unsigned rgb = ((v & 0xFFu) << 16) | (v & 0xFF00u) | ((v >> 16) & 0xFFu);
    static const char* const Hex = "0123456789ABCDEF";
    std::string s(6, '0');
    for (int k = 0; k < 6; ++k) {
        s[static_cast<std::size_t>(k)] = Hex[(rgb >> (20 - 4 * k)) & 0xFu];
    }
    return s;
}

long Twips(double Pt) {
    return std::lround(Pt * 20);
}
long long Emu(double Pt) {
    return std::llround(Pt * 12700);
}

std::string ContentTypesXml(const TWordDocument& Doc) {
    const std::string wml = "application/vnd.openxmlformats-officedocument.wordprocessingml.";
    std::string o = XmlDecl;
    o += "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">";
    o += "<Default Extension=\"rels\" "
         "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>";
    o += "<Default Extension=\"xml\" ContentType=\"application/xml\"/>";
    o += "<Default Extension=\"emf\" ContentType=\"image/x-emf\"/>";
    o += "<Default Extension=\"png\" ContentType=\"image/png\"/>";
    o += "<Default Extension=\"jpeg\" ContentType=\"image/jpeg\"/>";
    auto over = [&](const char* part, const char* type) {
        o +=
            "<Override PartName=\"" + std::string(part) + "\" ContentType=\"" + wml + type + "\"/>";
    };
    over("/word/document.xml", "document.main+xml");
    over("/word/styles.xml", "styles+xml");
    if (HasHeader(Doc)) {
        over("/word/header1.xml", "header+xml");
    }
    if (HasFooter(Doc)) {
        over("/word/footer1.xml", "footer+xml");
    }
    if (HasFirstPage(Doc)) {
        if (HasHeader(Doc)) {
            over("/word/header2.xml", "header+xml");
        }
        over("/word/footer2.xml", "footer+xml");
    }
    o += "</Types>";
    return o;
}

std::string PackageRelsXml() {
    std::string o = XmlDecl;
    o += "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    Relationship(o, "rId1", "officeDocument", "word/document.xml");
    o += "</Relationships>";
    return o;
}

std::string DocumentRelsXml(const TWordDocument& Doc) {
    std::string o = XmlDecl;
    o += "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    Relationship(o, RidStyles, "styles", "styles.xml");
    if (HasHeader(Doc)) {
        Relationship(o, RidHeader, "header", "header1.xml");
    }
    if (HasFooter(Doc)) {
        Relationship(o, RidFooter, "footer", "footer1.xml");
    }
    if (HasFirstPage(Doc)) {
        if (HasHeader(Doc)) {
            Relationship(o, RidFirstHeader, "header", "header2.xml");
        }
        Relationship(o, RidFirstFooter, "footer", "footer2.xml");
    }
    for (std::size_t i = 0; i < Doc.Pictures().size(); ++i) {
        Relationship(o, PictureRid(i), "image", "media/" + PictureName(Doc.Pictures()[i], i));
    }
    o += "</Relationships>";
    return o;
}

std::string DocumentXml(const TWordDocument& Doc) {
    std::string o;
    PartStart(o, "w:document");
    o += " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
         " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
         " xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><w:body>";
    for (const TBlock& b : Doc.Blocks()) {
        if (b.IsTable) {
            Table(o, Doc, Doc.Tables()[b.Index]);
        } else {
            Paragraph(o, Doc, Doc.Paragraphs()[b.Index]);
        }
    }
    SectionProps(o, Doc, Doc.Sections().size() - 1);
    o += "</w:body></w:document>";
    return o;
}

std::string StylesXml(const TWordDocument& Doc) {
    std::string o;
    PartStart(o, "w:styles");
    o += "><w:docDefaults><w:rPrDefault><w:rPr><w:lang w:val=\"hr-HR\"/></w:rPr></w:rPrDefault>"
         "<w:pPrDefault/></w:docDefaults>";
    StyleXml(o, Doc, WdStyleNormal);
    StyleXml(o, Doc, WdStyleHeading1);
    StyleXml(o, Doc, WdStyleHeading2);
    o += "<w:style w:type=\"character\" w:default=\"1\" w:styleId=\"DefaultParagraphFont\">"
         "<w:name w:val=\"Default Paragraph Font\"/><w:uiPriority w:val=\"1\"/><w:semiHidden/>"
         "</w:style>";
    o += "<w:style w:type=\"table\" w:default=\"1\" w:styleId=\"TableNormal\">"
         "<w:name w:val=\"Normal Table\"/><w:semiHidden/><w:tblPr><w:tblInd w:w=\"0\" "
         "w:type=\"dxa\"/><w:tblCellMar><w:top w:w=\"0\" w:type=\"dxa\"/><w:left w:w=\"108\" "
         "w:type=\"dxa\"/><w:bottom w:w=\"0\" w:type=\"dxa\"/><w:right w:w=\"108\" "
         "w:type=\"dxa\"/></w:tblCellMar></w:tblPr></w:style>";
    o += "</w:styles>";
    return o;
}

std::string HeaderXml(const TWordDocument& Doc) {
    std::string o;
    PartStart(o, "w:hdr");
    o += "><w:p><w:pPr>";
    RunProps(o, Doc.HeaderFont());
    o += "</w:pPr><w:r>";
    RunProps(o, Doc.HeaderFont());
    TextWithBreaks(o, Doc.HeaderText());
    o += "</w:r></w:p></w:hdr>";
    return o;
}

std::string FooterXml(const TWordDocument& Doc, bool WithPageNumber) {
    std::string o;
    PartStart(o, "w:ftr");
    o += "><w:p>";
    if (WithPageNumber) {
        o += "<w:pPr>";
        ValElem(o, "w:jc", AlignName(Doc.PageNumberAlignment().value_or(WdAlignCenter)));
        o += "</w:pPr><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>"
             "<w:r><w:instrText xml:space=\"preserve\"> PAGE </w:instrText></w:r>"
             "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>1</w:t></w:r>"
             "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
    }
    o += "</w:p></w:ftr>";
    return o;
}

} // namespace brenvik::docx

namespace brenvik {

std::string TWordDocument::Package(const TDocxStamp& Stamp) const {
    using namespace docx;
    std::vector<TZipEntry> parts;
    parts.push_back({"[Content_Types].xml", ContentTypesXml(*this)});
    parts.push_back({"_rels/.rels", PackageRelsXml()});
    parts.push_back({"word/document.xml", DocumentXml(*this)});
    parts.push_back({"word/_rels/document.xml.rels", DocumentRelsXml(*this)});
    parts.push_back({"word/styles.xml", StylesXml(*this)});
    if (HasHeader(*this)) {
        parts.push_back({"word/header1.xml", HeaderXml(*this)});
    }
    if (HasFooter(*this)) {
        parts.push_back({"word/footer1.xml", FooterXml(*this, true)});
    }
    if (HasFirstPage(*this)) {
        if (HasHeader(*this)) {
            parts.push_back({"word/header2.xml", HeaderXml(*this)});
        }
        parts.push_back({"word/footer2.xml", FooterXml(*this, false)});
    }
    for (std::size_t i = 0; i < Pictures_.size(); ++i) {
        parts.push_back({"word/media/" + PictureName(Pictures_[i], i), Pictures_[i].Data});
    }
    return ZipArchive(parts, Stamp);
}

} // namespace brenvik
