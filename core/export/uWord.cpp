// The calculation report as a formatted word-processor document (.docx) with both drawings.
#include "export/uWord.h"

#include "base/uFileOut.h"
#include "base/uText.h"
#include "report/uReportStyle.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace brenvik {

namespace {

// A colour of the report (0xRRGGBB) as the word processor's value (0x00BBGGRR).
std::int32_t WordColor(std::uint32_t Rgb) {
    return static_cast<std::int32_t>(((Rgb >> 16) & 0xFF) | (Rgb & 0xFF00) | ((Rgb & 0xFF) << 16));
}

TWordAlign WordAlign(TReportAlign a) {
    switch (a) {
    case raCenter:
        return TWordAlign::Center;
    case raRight:
        return TWordAlign::Right;
    case raJustify:
        return TWordAlign::Justify;
    case raLeft:
        break;
    }
    return TWordAlign::Left;
}

// Puts the paragraph back to plain body text.
void SetParagraph(TWordDocument& doc, TWordAlign alignment, double indentCm) {
    doc.SetSelectionStyle(TWordStyleId::Normal);
    doc.SelectionParagraphFormat().SetLeftIndent(CmToPt(indentCm));
    doc.SelectionParagraphFormat().SetAlignment(alignment);
    TWordFont& f = doc.SelectionFont();
    f.SetItalic(false);
    f.SetBold(false);
    f.SetSize(StyleLook(TReportStyle::Normal).SizePt);
    f.SetColor(WdColorAutomatic);
}

// Types a markup text as its formatted runs. Text outside bold groups keeps the boldness the
// paragraph had before typing, so that a heading typed through its style stays bold.
void TypeMarkup(TWordDocument& doc, std::string_view text) {
    TWordFont& f = doc.SelectionFont();
    const std::optional<bool> baseBold = f.Bold;
    for (const TMarkupRun& run : MarkupRuns(text)) {
        f.SetSubscript(run.Subscript);
        f.SetSuperscript(run.Superscript);
        f.Bold = run.Bold ? std::optional<bool>(true) : baseBold;
        doc.TypeText(run.Text);
    }
    f.SetSubscript(false);
    f.SetSuperscript(false);
    f.Bold = baseBold;
}

// Margins and header distances of a page; the sheet itself turns with the orientation.
void Margins(TWordPageSetup& ps, const TPageLook& page) {
    ps.TopMargin = CmToPt(page.Top);
    ps.BottomMargin = CmToPt(page.Bottom);
    ps.LeftMargin = CmToPt(page.Left);
    ps.RightMargin = CmToPt(page.Right);
}

void PageSetup(TWordPageSetup& ps) {
    const TPageLook page = PageLook(false);
    ps.PageWidth = CmToPt(page.Width);
    ps.PageHeight = CmToPt(page.Height);
    Margins(ps, page);
    ps.HeaderDistance = CmToPt(page.HeaderDistance);
    ps.FooterDistance = CmToPt(page.FooterDistance);
}

void StyleFrom(TWordStyle& style, TReportStyle look) {
    const TStyleLook l = StyleLook(look);
    style.Font.SetName(ReportFont);
    style.Font.SetSize(l.SizePt);
    if (l.Bold) {
        style.Font.SetBold(true);
    }
}

void Styles(TWordDocument& doc) {
    TWordStyle& normal = doc.Style(TWordStyleId::Normal);
    StyleFrom(normal, TReportStyle::Normal);
    normal.ParagraphFormat.SetSpaceBefore(CmToPt(StyleLook(TReportStyle::Normal).SpaceBeforeCm));
    normal.ParagraphFormat.SetSpaceAfter(CmToPt(StyleLook(TReportStyle::Normal).SpaceAfterCm));
    normal.ParagraphFormat.SetLineSpacing(TWordLineSpacing::Single);

    TWordStyle& h1 = doc.Style(TWordStyleId::Heading1);
    StyleFrom(h1, TReportStyle::Heading1);
    h1.Font.SetColor(WdColorAutomatic);
    h1.ParagraphFormat.SetSpaceBefore(CmToPt(StyleLook(TReportStyle::Heading1).SpaceBeforeCm));
    h1.ParagraphFormat.SetSpaceAfter(CmToPt(StyleLook(TReportStyle::Heading1).SpaceAfterCm));

    TWordStyle& h2 = doc.Style(TWordStyleId::Heading2);
    StyleFrom(h2, TReportStyle::Heading2);
    h2.Font.SetItalic(false);
    h2.Font.SetColor(WdColorAutomatic);
    h2.ParagraphFormat.SetSpaceBefore(CmToPt(StyleLook(TReportStyle::Heading2).SpaceBeforeCm));
    h2.ParagraphFormat.SetSpaceAfter(CmToPt(StyleLook(TReportStyle::Heading2).SpaceAfterCm));
}

void TypeTitle(TWordDocument& doc, const TRepItem& item, const TDocxStamp& now) {
    SetParagraph(doc, TWordAlign::Center, 0);
    doc.SelectionFont().SetSize(TitleSizePt);
    doc.SelectionFont().SetBold(true);
    doc.SelectionParagraphFormat().SetSpaceAfter(CmToPt(TitleSpaceAfterCm));
    doc.TypeText(PlainRun(item.Text));
    doc.TypeParagraph();
    SetParagraph(doc, TWordAlign::Center, 0);
    doc.TypeText(MarkupToWide(TMarkupView(DateLine({now.Year, now.Month, now.Day}))));
    doc.TypeParagraph();
}

// Prose, formulas, checks and warnings.
void TypeBody(TWordDocument& doc, const TRepItem& item) {
    const TItemLook look = ItemLook(item);
    SetParagraph(doc, WordAlign(look.Align), look.IndentCm);
    if (look.Color) {
        doc.SelectionFont().SetColor(WordColor(*look.Color));
    }
    TypeMarkup(doc, item.Text);
    if (look.Color) {
        doc.SelectionFont().SetColor(WdColorAutomatic);
    }
    doc.TypeParagraph();
}

void PageBreak(TWordDocument& doc, bool landscape) {
    doc.InsertBreak(TWordBreak::SectionNextPage);
    TWordPageSetup& ps = doc.SelectionPageSetup();
    if (!landscape) {
        // Back to the pages the report starts on.
        PageSetup(ps);
        ps.SetOrientation(TWordOrientation::Portrait);
        return;
    }
    ps.SetOrientation(TWordOrientation::Landscape);
    Margins(ps, PageLook(true));
}

bool FileExists(const std::string& name) {
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path(name), ec);
}

void Figure(TWordDocument& doc, const TRepItem& item, const std::vector<TFigurePicture>& pictures,
            bool landscape) {
    const std::int32_t k = item.FigureIndex;
    if (k < 0 || static_cast<std::size_t>(k) >= pictures.size() ||
        pictures[static_cast<std::size_t>(k)].Data.empty()) {
        return;
    }
    const TFigurePicture& picture = pictures[static_cast<std::size_t>(k)];
    SetParagraph(doc, TWordAlign::Center, 0);
    const TFigureLook size = FigureLook(picture.Aspect, landscape);
    TWordShape shape = doc.AddPictureData(picture.Data, picture.Extension);
    shape.SetLockAspectRatio(true);
    shape.SetWidth(CmToPt(size.WidthCm));
    shape.SetHeight(CmToPt(size.HeightCm));
    doc.TypeParagraph();
    SetParagraph(doc, TWordAlign::Center, 0);
    doc.SelectionFont().SetItalic(true);
    doc.SelectionFont().SetSize(CaptionSizePt);
    doc.TypeText(PlainRun(item.Text));
    doc.SelectionFont().SetItalic(false);
    doc.TypeParagraph();
}

void Table(TWordDocument& doc, const TRepItem& item) {
    if (item.Rows.empty()) {
        return;
    }
    SetParagraph(doc, TWordAlign::Left, 0);
    std::vector<std::string> cells;
    const int columns = TableColumns(item);
    const int rows = static_cast<int>(item.Rows.size());
    TWordTable table = doc.AddTable(rows, columns);
    table.SetBordersEnable(true);
    table.SetRowsAlignment(TWordAlign::Center);
    table.Range().EditFont([](TWordFont& f) { f.SetSize(TableSizePt); });
    table.Range().EditParagraphFormat([](TWordParaFormat& p) {
        p.SetSpaceBefore(0);
        p.SetSpaceAfter(0);
        p.SetLeftIndent(0);
        p.SetAlignment(TWordAlign::Center);
    });
    table.SetTopPadding(CmToPt(CellPaddingCm));
    table.SetBottomPadding(CmToPt(CellPaddingCm));
    for (int i = 1; i <= columns; ++i) {
        if (static_cast<std::size_t>(i - 1) < item.ColWidths.size()) {
            table.SetColumnWidth(i, CmToPt(item.ColWidths[static_cast<std::size_t>(i - 1)]));
        }
    }
    for (int r = 0; r < rows; ++r) {
        const int n = SplitCells(item.Rows[static_cast<std::size_t>(r)], cells);
        for (int c = 0; c < n && c < columns; ++c) {
            const std::string& text = cells[static_cast<std::size_t>(c)];
            if (IsBlankCell(text)) {
                continue;
            }
            table.SelectCell(r + 1, c + 1);
            const TReportAlign align =
                CellAlign(item, static_cast<std::size_t>(r), static_cast<std::size_t>(c));
            if (align != raCenter) {
                doc.SelectionParagraphFormat().SetAlignment(WordAlign(align));
            }
            TypeMarkup(doc, text);
        }
    }
    table.RowRange(1).EditFont([](TWordFont& f) { f.SetBold(true); });
    for (int r = 0; r < rows; ++r) {
        if (IsAlertRow(item, static_cast<std::size_t>(r))) {
            table.RowRange(r + 1).EditFont([](TWordFont& f) { f.SetColor(WordColor(ReportRed)); });
        }
    }
    table.SetRowShading(1, WordColor(ReportGrey));
    table.SetRowHeadingFormat(1, true);
    doc.EndKey(TWordUnit::Story);
    SetParagraph(doc, TWordAlign::Left, 0);
    doc.SelectionParagraphFormat().SetSpaceBefore(CmToPt(AfterTableSpaceCm));
}

} // namespace

double CmToPt(double Cm) {
    return Cm * 72 / 2.54;
}

TDocxStamp LocalClock() {
    return LocalTimeNow();
}

std::vector<TFigurePicture> FigurePicturesOfFiles(const std::vector<std::string>& Files,
                                                  const std::vector<double>& Aspects) {
    std::vector<TFigurePicture> pictures(std::min(Files.size(), Aspects.size()));
    for (std::size_t k = 0; k < pictures.size(); ++k) {
        if (FileExists(Files[k])) {
            TPictureFile file = ReadPictureFile(Files[k]);
            pictures[k] = {std::move(file.Data), std::move(file.Extension), Aspects[k]};
        }
    }
    return pictures;
}

void TypeReport(TWordDocument& Doc, const TReport& Report,
                const std::vector<TFigurePicture>& Pictures, std::string_view Title,
                const TDocxStamp& Now) {
    PageSetup(Doc.PageSetup());
    Styles(Doc);
    Doc.SetHeaderText(PlainRun(Title));
    Doc.EditHeaderFont([](TWordFont& f) { f.SetSize(HeaderSizePt); });
    Doc.AddPageNumbers(TWordAlign::Center, true);

    bool landscape = false;
    for (int i = 0; i < Report.Count(); ++i) {
        const TRepItem& item = Report.GetItem(i);
        switch (item.Kind) {
        case TRepKind::Title:
            TypeTitle(Doc, item, Now);
            break;
        case TRepKind::Chapter:
        case TRepKind::Section:
            Doc.SetSelectionStyle(ItemLook(item).Style == TReportStyle::Heading1
                                      ? TWordStyleId::Heading1
                                      : TWordStyleId::Heading2);
            TypeMarkup(Doc, item.Text);
            Doc.TypeParagraph();
            break;
        case TRepKind::Paragraph:
        case TRepKind::Formula:
        case TRepKind::Check:
        case TRepKind::Warning:
            TypeBody(Doc, item);
            break;
        case TRepKind::PageBreak:
            PageBreak(Doc, item.Landscape);
            landscape = item.Landscape;
            break;
        case TRepKind::Figure:
            Figure(Doc, item, Pictures, landscape);
            break;
        case TRepKind::Table:
            Table(Doc, item);
            break;
        }
    }
}

void TypeReport(TWordDocument& Doc, const TReport& Report, const std::vector<std::string>& Pictures,
                const std::vector<double>& Aspects, std::string_view Title, const TDocxStamp& Now) {
    TypeReport(Doc, Report, FigurePicturesOfFiles(Pictures, Aspects), Title, Now);
}

std::string WordReportBytes(const TReport& Report, const std::vector<TFigurePicture>& Pictures,
                            std::string_view Title, const TWordClock& Clock) {
    const TDocxStamp now = Clock ? Clock() : LocalClock();
    TWordDocument doc;
    TypeReport(doc, Report, Pictures, Title, now);
    return doc.Package(now);
}

std::string WordReportBytes(const TReport& Report, const std::vector<std::string>& Pictures,
                            const std::vector<double>& Aspects, std::string_view Title,
                            const TWordClock& Clock) {
    return WordReportBytes(Report, FigurePicturesOfFiles(Pictures, Aspects), Title, Clock);
}

void ExportToWord(const TReport& Report, const std::vector<std::string>& Pictures,
                  const std::vector<double>& Aspects, std::string_view Title,
                  const std::string& FileName, const TWordClock& Clock) {
    WriteFileAtomic(FileName, WordReportBytes(Report, Pictures, Aspects, Title, Clock));
}

} // namespace brenvik
