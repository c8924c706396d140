// The calculation report as a formatted word-processor document (.docx) with both drawings.
#include "export/uWord.h"

#include "base/uText.h"
#include "report/uReportStyle.h"

#include <algorithm>
#include <cstdint>

namespace brenvik {

namespace {

using namespace docx;

// Builds the report as a word-processor document in memory and packs it into the bytes of a .docx.
// WordReportBytes takes the time once and hands it to ReportDocument, which sets up the first
// section, the styles and the header and then passes the items in order to a TBuilder. The builder
// appends paragraphs, tables, pictures and sections to the shared document and remembers in next_
// how the body would go on. Its End has to follow the last item. Layout measures arrive in
// centimetres and pass through CmToPt.
TAlign DocAlign(TReportAlign a) {
    switch (a) {
    case raCenter:
        return TAlign::Center;
    case raRight:
        return TAlign::Right;
    case raJustify:
        return TAlign::Justify;
    case raLeft:
        break;
    }
    return TAlign::Left;
}

TFont PlainFont(double SizePt) {
    TFont f;
    f.Bold = false;
    f.Italic = false;
    f.Size = SizePt;
    f.Color = AutoColor;
    return f;
}

// A paragraph of body text, its mark in the plain body font.
TParagraph BodyParagraph(TAlign Alignment, double IndentCm) {
    TParagraph p;
    p.Format.LeftIndent = CmToPt(IndentCm);
    p.Format.Alignment = Alignment;
    p.MarkFont = PlainFont(StyleLook(TReportStyle::Normal).SizePt);
    return p;
}

// Text at the end of the paragraph; it joins the last run when that has the same font.
void AddText(TParagraph& p, const TFont& font, std::u16string_view text) {
    if (text.empty()) {
        return;
    }
    // A run that holds a picture is never extended, even with an equal font: text after it opens a
    // run of its own.
    if (!p.Runs.empty() && !p.Runs.back().Picture && p.Runs.back().Font == font) {
        p.Runs.back().Text += text;
        return;
    }
    p.Runs.push_back({font, std::u16string(text), std::nullopt});
}

// A markup text as its formatted runs over Base: bold groups bold, the rest as bold as Base,
// so that a heading's text takes the boldness of its style.
void AddMarkup(TParagraph& p, std::string_view text, const TFont& base) {
    for (const TMarkupRun& run : MarkupRuns(text)) {
        TFont f = base;
        f.Vert = run.Superscript ? TVertAlign::Superscript
                 : run.Subscript ? TVertAlign::Subscript
                                 : TVertAlign::Baseline;
        if (run.Bold) {
            f.Bold = true;
        }
        AddText(p, f, run.Text);
    }
    // Base may refer to this very font, as Heading and Table pass p.MarkFont, so the mark is
    // touched only after the loop has finished reading Base.
    p.MarkFont.Vert = TVertAlign::Baseline;
}

// Formatting laid over a paragraph's mark and every run of it.
template <typename F> void EditFonts(TParagraph& p, F edit) {
    // The mark is edited as well, so that a table cell without any run still takes the formatting.
    edit(p.MarkFont);
    for (TRun& r : p.Runs) {
        edit(r.Font);
    }
}

TPageSetup PageSetup(bool landscape) {
    const TPageLook page = PageLook(landscape);
    TPageSetup ps;
    ps.Width = CmToPt(page.Width);
    ps.Height = CmToPt(page.Height);
    ps.TopMargin = CmToPt(page.Top);
    ps.BottomMargin = CmToPt(page.Bottom);
    ps.LeftMargin = CmToPt(page.Left);
    ps.RightMargin = CmToPt(page.Right);
    ps.HeaderDistance = CmToPt(page.HeaderDistance);
    ps.FooterDistance = CmToPt(page.FooterDistance);
    ps.Landscape = page.Landscape;
    return ps;
}

TStyle StyleOf(TReportStyle look) {
    const TStyleLook l = StyleLook(look);
    TStyle s;
    s.Font.Name = ReportFont;
    s.Font.Size = l.SizePt;
    if (l.Bold) {
        s.Font.Bold = true;
    }
    s.Format.SpaceBefore = CmToPt(l.SpaceBeforeCm);
    s.Format.SpaceAfter = CmToPt(l.SpaceAfterCm);
    return s;
}

void Styles(TDocument& doc) {
    TStyle& normal = doc.Styles[static_cast<std::size_t>(TStyleId::Normal)];
    // The assignment replaces the whole style, so single settings such as the line spacing have to
    // come after it; set earlier they would be lost. The headings below follow the same order.
    normal = StyleOf(TReportStyle::Normal);
    normal.Format.LineSpacing = 1;
    TStyle& h1 = doc.Styles[static_cast<std::size_t>(TStyleId::Heading1)];
    h1 = StyleOf(TReportStyle::Heading1);
    h1.Font.Color = AutoColor;
    TStyle& h2 = doc.Styles[static_cast<std::size_t>(TStyleId::Heading2)];
    h2 = StyleOf(TReportStyle::Heading2);
    h2.Font.Italic = false;
    h2.Font.Color = AutoColor;
}

// The report's items block by block. The body goes on in an empty paragraph formatted like the
// last one of body text (a heading is followed by a plain one, a table by a gap): such a
// paragraph closes each section and the body.
class TBuilder {
  public:
    // Only references are kept, so the document and the pictures must outlive the builder. The
    // document needs its first section beforehand: page breaks, figures and tables all look at the
    // last entry of Sections.
    TBuilder(TDocument& Doc, const std::vector<TFigurePicture>& Pictures)
        : doc_(Doc), pictures_(Pictures) {}

    void Item(const TRepItem& item, const TDocxStamp& now) {
        switch (item.Kind) {
        case TRepKind::Title:
            Title(item, now);
            break;
        case TRepKind::Chapter:
        case TRepKind::Section:
            Heading(item);
            break;
        case TRepKind::Paragraph:
        case TRepKind::Formula:
        case TRepKind::Check:
        case TRepKind::Warning:
            Body(item);
            break;
        case TRepKind::PageBreak:
            PageBreak(item.Landscape);
            break;
        case TRepKind::Figure:
            Figure(item);
            break;
        case TRepKind::Table:
            Table(item);
            break;
        }
    }

    // Appends the paragraph that closes the body. With no items at all it is the default one,
    // since nothing has set next_ yet.
    void End() { doc_.Body.emplace_back(next_); }

  private:
    // The body goes on formatted like a paragraph of body text, after a heading as plain text.
    void Add(TParagraph p) {
        // Cleared first, so that neither the runs nor the format of an earlier paragraph survive a
        // heading. The format is copied before p is moved into the body.
        next_ = {};
        if (p.Style == TStyleId::Normal) {
            next_.Format = p.Format;
            next_.MarkFont = p.MarkFont;
        }
        doc_.Body.emplace_back(std::move(p));
    }

    void Title(const TRepItem& item, const TDocxStamp& now) {
        TParagraph title = BodyParagraph(TAlign::Center, 0);
        title.MarkFont.Size = TitleSizePt;
        title.MarkFont.Bold = true;
        title.Format.SpaceAfter = CmToPt(TitleSpaceAfterCm);
        // The run takes the mark's font, so size and boldness must be set on the mark before this
        // call.
        AddText(title, title.MarkFont, PlainRun(item.Text));
        Add(std::move(title));
        TParagraph date = BodyParagraph(TAlign::Center, 0);
        AddText(date, date.MarkFont,
                MarkupToWide(TMarkupView(DateLine({now.Year, now.Month, now.Day}))));
        Add(std::move(date));
    }

    void Heading(const TRepItem& item) {
        TParagraph p;
        // Whatever look is not Heading1 becomes Heading2; there is no third level.
        p.Style = ItemLook(item).Style == TReportStyle::Heading1 ? TStyleId::Heading1
                                                                 : TStyleId::Heading2;
        AddMarkup(p, item.Text, p.MarkFont);
        Add(std::move(p));
    }

    // Prose, formulas, checks and warnings; a coloured item's mark stays automatic.
    void Body(const TRepItem& item) {
        const TItemLook look = ItemLook(item);
        TParagraph p = BodyParagraph(DocAlign(look.Align), look.IndentCm);
        TFont font = p.MarkFont;
        if (look.Color) {
            font.Color = static_cast<std::int32_t>(*look.Color);
        }
        AddMarkup(p, item.Text, font);
        Add(std::move(p));
    }

    void PageBreak(bool landscape) {
        TParagraph end = next_;
        // The index of the section that ends here, taken before the new one is pushed. At the
        // first break Sections holds one entry, so the paragraph gets 0 and the section pushed
        // below becomes number 1. next_ itself stays as it was, so a second break straight after
        // repeats the same formatting.
        end.EndsSection = doc_.Sections.size() - 1;
        doc_.Body.emplace_back(std::move(end));
        doc_.Sections.push_back(PageSetup(landscape));
    }

    void Figure(const TRepItem& item) {
        const std::int32_t k = item.FigureIndex;
        // An index that is negative or past the end, or a picture without data, leaves out the
        // figure together with its caption. The sign is tested first because the cast would turn a
        // negative index into a huge one.
        if (k < 0 || static_cast<std::size_t>(k) >= pictures_.size() ||
            pictures_[static_cast<std::size_t>(k)].Data.empty()) {
            return;
        }
        const TFigurePicture& picture = pictures_[static_cast<std::size_t>(k)];
        // The size depends on the orientation of the section now open, so a figure meant for a
        // landscape page must come after that page's break.
        const TFigureLook size = FigureLook(picture.Aspect, doc_.Sections.back().Landscape);
        doc_.Pictures.push_back(
            {picture.Extension, picture.Data, CmToPt(size.WidthCm), CmToPt(size.HeightCm)});
        TParagraph shown = BodyParagraph(TAlign::Center, 0);
        // The run refers to its picture by index, here the one just pushed, so the picture has to
        // be stored first.
        shown.Runs.push_back({shown.MarkFont, {}, doc_.Pictures.size() - 1});
        Add(std::move(shown));
        TParagraph caption = BodyParagraph(TAlign::Center, 0);
        caption.MarkFont.Size = CaptionSizePt;
        // Only the caption's text is italic; the mark stays upright. Through Add, next_ then takes
        // the caption's centring and size.
        TFont italic = caption.MarkFont;
        italic.Italic = true;
        AddText(caption, italic, PlainRun(item.Text));
        Add(std::move(caption));
    }

    void Table(const TRepItem& item) {
        if (item.Rows.empty()) {
            return;
        }
        // A negative count is raised to 0 before the cast, which would otherwise make it enormous.
        const auto columns = static_cast<std::size_t>(std::max(TableColumns(item), 0));
        TTable t;
        t.Borders = true;
        t.Alignment = TAlign::Center;
        t.TopPadding = CmToPt(CellPaddingCm);
        t.BottomPadding = CmToPt(CellPaddingCm);
        // Columns without a width share the text width evenly.
        const TPageSetup& page = doc_.Sections.back();
        // With 16 cm between the margins and 4 columns each gets 4 cm, about 113.4 pt. The divisor
        // is at least 1, so a table without columns does not divide by zero.
        t.ColWidths.assign(columns, (page.Width - page.LeftMargin - page.RightMargin) /
                                        static_cast<double>(std::max<std::size_t>(columns, 1)));
        // Given widths replace the even share column by column and the rest keep theirs: in that
        // example a single given width of 2 cm leaves 2, 4, 4 and 4 cm.
        for (std::size_t c = 0; c < columns && c < item.ColWidths.size(); ++c) {
            t.ColWidths[c] = CmToPt(item.ColWidths[c]);
        }
        TCell blank;
        blank.Para.Format.Alignment = TAlign::Center;
        blank.Para.Format.LeftIndent = 0;
        blank.Para.Format.SpaceBefore = 0;
        blank.Para.Format.SpaceAfter = 0;
        blank.Para.MarkFont = PlainFont(TableSizePt);
        std::vector<std::string> cells;
        for (std::size_t r = 0; r < item.Rows.size(); ++r) {
            TRow row;
            row.Heading = r == 0;
            row.Cells.assign(columns, blank);
            // The vector is reused from row to row, so only the first n entries count. A row of 3
            // cells in a table of 5 columns keeps two blank cells at its end, and cells beyond the
            // last column are dropped.
            const auto n = static_cast<std::size_t>(SplitCells(item.Rows[r], cells));
            for (std::size_t c = 0; c < n && c < columns; ++c) {
                if (IsBlankCell(cells[c])) {
                    continue;
                }
                TParagraph& p = row.Cells[c].Para;
                p.Format.Alignment = DocAlign(CellAlign(item, r, c));
                AddMarkup(p, cells[c], p.MarkFont);
            }
            // Runs after the cells are filled, because EditFonts reaches only runs that already
            // exist. Blank cells are included, so shading and colour cover the full row.
            for (TCell& cell : row.Cells) {
                if (r == 0) {
                    cell.Shading = static_cast<std::int32_t>(ReportGrey);
                    EditFonts(cell.Para, [](TFont& f) { f.Bold = true; });
                }
                if (IsAlertRow(item, r)) {
                    EditFonts(cell.Para,
                              [](TFont& f) { f.Color = static_cast<std::int32_t>(ReportRed); });
                }
            }
            t.Rows.push_back(std::move(row));
        }
        // A table does not pass through Add, so next_ is set by hand below; otherwise the body
        // would go on in the format of the paragraph before the table.
        doc_.Body.emplace_back(std::move(t));
        next_ = BodyParagraph(TAlign::Left, 0);
        next_.Format.SpaceBefore = CmToPt(AfterTableSpaceCm);
    }

    TDocument& doc_;
    const std::vector<TFigurePicture>& pictures_;
    TParagraph next_; // how the body goes on
};

} // namespace

double CmToPt(double Cm) {
    // An inch is 2.54 cm or 72 pt, so 2.5 cm gives about 70.87 pt.
    return Cm * 72 / 2.54;
}

TDocxStamp LocalClock() {
    return LocalTimeNow();
}

docx::TDocument ReportDocument(const TReport& Report, const std::vector<TFigurePicture>& Pictures,
                               std::string_view Title, const TDocxStamp& Now) {
    TDocument doc;
    // The report starts on a portrait page; this entry must exist before the builder gets its
    // first item.
    doc.Sections = {PageSetup(false)};
    Styles(doc);
    doc.HeaderText = PlainRun(Title);
    doc.HeaderFont.Size = HeaderSizePt;
    doc.PageNumbers = TAlign::Center;
    TBuilder builder(doc, Pictures);
    for (int i = 0; i < Report.Count(); ++i) {
        builder.Item(Report.GetItem(i), Now);
    }
    builder.End();
    return doc;
}

std::string WordReportBytes(const TReport& Report, const std::vector<TFigurePicture>& Pictures,
                            std::string_view Title, const TWordClock& Clock) {
    // Read once, so that the date under the title and the stamp given to the package come from the
    // same moment. An empty Clock falls back to the local time.
    const TDocxStamp now = Clock ? Clock() : LocalClock();
    return Package(ReportDocument(Report, Pictures, Title, now), now);
}

} // namespace brenvik
