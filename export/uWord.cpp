// The calculation report as a formatted word-processor document (.docx) with both drawings.
#include "export/uWord.h"

#include "export/uFileOut.h"
#include "report/uText.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace brenvik {

namespace {

constexpr int StackDepth = 16;
constexpr std::int32_t ColorRed = 255;
constexpr std::int32_t ColorDarkRed = 192;
constexpr std::int32_t ColorLightGrey = 14277081; // D9D9D9

// Puts the paragraph back to plain body text.
void SetParagraph(TWordDocument& doc, int alignment, double indentCm) {
    doc.SetSelectionStyle(WdStyleNormal);
    doc.SelectionParagraphFormat().SetLeftIndent(CmToPt(indentCm));
    doc.SelectionParagraphFormat().SetAlignment(alignment);
    TWordFont& f = doc.SelectionFont();
    f.SetItalic(false);
    f.SetBold(false);
    f.SetSize(10);
    f.SetColor(WdColorAutomatic);
}

// Types a markup text as runs: subscript, superscript and bold groups become formatting,
// symbol codes become their characters.
class TMarkupTyper {
  public:
    // Text outside bold groups keeps the boldness the paragraph had before typing, so that a
    // heading typed through its style stays bold.
    explicit TMarkupTyper(TWordDocument& doc) : Doc_(doc), BaseBold_(doc.SelectionFont().Bold) {}

    void Type(std::string_view text) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if ((c == '*' || c == '^' || c == '_') && i + 1 < text.size() && text[i + 1] == '{') {
                FlushRun();
                if (Depth_ < StackDepth) {
                    Stack_[Depth_++] = c;
                }
                ++i;
            } else if (c == '}' && Depth_ > 0) {
                FlushRun();
                --Depth_;
            } else {
                Buffer_ += c;
            }
        }
        FlushRun();
        TWordFont& f = Doc_.SelectionFont();
        f.SetSubscript(false);
        f.SetSuperscript(false);
        f.Bold = BaseBold_;
    }

  private:
    void FlushRun() {
        if (Buffer_.empty()) {
            return;
        }
        bool bold = false;
        bool sub = false;
        bool sup = false;
        for (int k = 0; k < Depth_; ++k) {
            if (Stack_[k] == '*') {
                bold = true;
            } else if (Stack_[k] == '^') {
                sup = true;
                sub = false;
            } else {
                sub = true;
                sup = false;
            }
        }
        TWordFont& f = Doc_.SelectionFont();
        f.SetSubscript(sub);
        f.SetSuperscript(sup);
        f.Bold = bold ? std::optional<bool>(true) : BaseBold_;
        Doc_.TypeText(MarkupToWide(Buffer_));
        Buffer_.clear();
    }

    TWordDocument& Doc_;
    std::optional<bool> BaseBold_;
    char Stack_[StackDepth] = {};
    int Depth_ = 0;
    std::string Buffer_;
};

void TypeMarkup(TWordDocument& doc, std::string_view text) {
    TMarkupTyper(doc).Type(text);
}

// Blanks and control characters only, as a trimmed cell is judged empty.
bool IsBlank(std::string_view s) {
    for (char c : s) {
        if (static_cast<unsigned char>(c) > ' ') {
            return false;
        }
    }
    return true;
}

std::string DateLine(const TDocxStamp& now) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "Datum: %02d.%02d.%04d.", now.Day, now.Month, now.Year);
    return buf;
}

void PageSetup(TWordPageSetup& ps) {
    ps.PageWidth = CmToPt(21);
    ps.PageHeight = CmToPt(29.7);
    ps.TopMargin = CmToPt(2);
    ps.BottomMargin = CmToPt(2);
    ps.LeftMargin = CmToPt(2.5);
    ps.RightMargin = CmToPt(2);
    ps.HeaderDistance = CmToPt(1);
    ps.FooterDistance = CmToPt(1);
}

void Styles(TWordDocument& doc) {
    TWordStyle& normal = doc.Style(WdStyleNormal);
    normal.Font.SetName("Arial");
    normal.Font.SetSize(10);
    normal.ParagraphFormat.SetSpaceBefore(CmToPt(0));
    normal.ParagraphFormat.SetSpaceAfter(CmToPt(0.12));
    normal.ParagraphFormat.SetLineSpacingRule(0);

    TWordStyle& h1 = doc.Style(WdStyleHeading1);
    h1.Font.SetName("Arial");
    h1.Font.SetSize(13);
    h1.Font.SetBold(true);
    h1.Font.SetColor(WdColorAutomatic);
    h1.ParagraphFormat.SetSpaceBefore(CmToPt(0.45));
    h1.ParagraphFormat.SetSpaceAfter(CmToPt(0.2));

    TWordStyle& h2 = doc.Style(WdStyleHeading2);
    h2.Font.SetName("Arial");
    h2.Font.SetSize(11);
    h2.Font.SetBold(true);
    h2.Font.SetItalic(false);
    h2.Font.SetColor(WdColorAutomatic);
    h2.ParagraphFormat.SetSpaceBefore(CmToPt(0.3));
    h2.ParagraphFormat.SetSpaceAfter(CmToPt(0.15));
}

void TypeTitle(TWordDocument& doc, const TRepItem& item, const TDocxStamp& now) {
    SetParagraph(doc, WdAlignCenter, 0);
    doc.SelectionFont().SetSize(16);
    doc.SelectionFont().SetBold(true);
    doc.SelectionParagraphFormat().SetSpaceAfter(CmToPt(0.5));
    doc.TypeText(MarkupToWide(StripGroups(item.Text)));
    doc.TypeParagraph();
    SetParagraph(doc, WdAlignCenter, 0);
    doc.TypeText(MarkupToWide(DateLine(now)));
    doc.TypeParagraph();
}

void TypeColoured(TWordDocument& doc, const std::string& text, int indentCm, bool red,
                  std::int32_t color) {
    SetParagraph(doc, WdAlignLeft, indentCm);
    if (red) {
        doc.SelectionFont().SetColor(color);
    }
    TypeMarkup(doc, text);
    doc.SelectionFont().SetColor(WdColorAutomatic);
    doc.TypeParagraph();
}

void PageBreak(TWordDocument& doc, bool landscape) {
    doc.InsertBreak(WdSectionBreakNextPage);
    TWordPageSetup& ps = doc.SelectionPageSetup();
    if (!landscape) {
        // Back to the pages the report starts on.
        PageSetup(ps);
        ps.SetOrientation(WdOrientPortrait);
        return;
    }
    ps.SetOrientation(WdOrientLandscape);
    ps.TopMargin = CmToPt(1.5);
    ps.BottomMargin = CmToPt(1.5);
    ps.LeftMargin = CmToPt(2);
    ps.RightMargin = CmToPt(1.5);
}

bool FileExists(const std::string& name) {
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path(name), ec);
}

void Figure(TWordDocument& doc, const TRepItem& item, const std::vector<std::string>& pictures,
            const std::vector<double>& aspects, bool landscape) {
    const std::int32_t k = item.FigureIndex;
    if (k < 0 || static_cast<std::size_t>(k) >= pictures.size() ||
        static_cast<std::size_t>(k) >= aspects.size() ||
        !FileExists(pictures[static_cast<std::size_t>(k)])) {
        return;
    }
    SetParagraph(doc, WdAlignCenter, 0);
    double w = landscape ? 26 : 16;
    const double hMax = landscape ? 15.5 : 20;
    const double a = aspects[static_cast<std::size_t>(k)];
    if (w * a > hMax) {
        w = hMax / a;
    }
    TWordShape shape = doc.AddPicture(std::filesystem::path(pictures[static_cast<std::size_t>(k)]));
    shape.SetLockAspectRatio(true);
    shape.SetWidth(CmToPt(w));
    shape.SetHeight(CmToPt(w * a));
    doc.TypeParagraph();
    SetParagraph(doc, WdAlignCenter, 0);
    doc.SelectionFont().SetItalic(true);
    doc.SelectionFont().SetSize(9);
    doc.TypeText(MarkupToWide(StripGroups(item.Text)));
    doc.SelectionFont().SetItalic(false);
    doc.TypeParagraph();
}

void Table(TWordDocument& doc, const TRepItem& item) {
    if (item.Rows.empty()) {
        return;
    }
    SetParagraph(doc, WdAlignLeft, 0);
    std::vector<std::string> cells;
    const int columns = SplitCells(item.Rows.front(), cells);
    const int rows = static_cast<int>(item.Rows.size());
    TWordTable table = doc.AddTable(rows, columns);
    table.SetBordersEnable(true);
    table.SetRowsAlignment(WdAlignCenter);
    table.Range().EditFont([](TWordFont& f) { f.SetSize(9); });
    table.Range().EditParagraphFormat([](TWordParaFormat& p) {
        p.SetSpaceBefore(0);
        p.SetSpaceAfter(0);
        p.SetLeftIndent(0);
        p.SetAlignment(WdAlignCenter);
    });
    table.SetTopPadding(CmToPt(0.05));
    table.SetBottomPadding(CmToPt(0.05));
    for (int i = 1; i <= columns; ++i) {
        if (static_cast<std::size_t>(i - 1) < item.ColWidths.size()) {
            table.SetColumnWidth(i, CmToPt(item.ColWidths[static_cast<std::size_t>(i - 1)]));
        }
    }
    for (int r = 0; r < rows; ++r) {
        const int n = SplitCells(item.Rows[static_cast<std::size_t>(r)], cells);
        for (int c = 0; c < n && c < columns; ++c) {
            const std::string& text = cells[static_cast<std::size_t>(c)];
            if (IsBlank(text)) {
                continue;
            }
            table.SelectCell(r + 1, c + 1);
            if (c == 0 && r > 0 && item.FirstColLeft) {
                doc.SelectionParagraphFormat().SetAlignment(WdAlignLeft);
            }
            TypeMarkup(doc, text);
        }
    }
    table.RowRange(1).EditFont([](TWordFont& f) { f.SetBold(true); });
    for (std::size_t r : item.AlertRows) {
        if (r < item.Rows.size()) {
            table.RowRange(static_cast<int>(r) + 1).EditFont([](TWordFont& f) {
                f.SetColor(ColorRed);
            });
        }
    }
    table.SetRowShading(1, ColorLightGrey);
    table.SetRowHeadingFormat(1, true);
    doc.EndKey(WdStory);
    SetParagraph(doc, WdAlignLeft, 0);
    doc.SelectionParagraphFormat().SetSpaceBefore(CmToPt(0.2));
}

} // namespace

double CmToPt(double Cm) {
    return Cm * 72 / 2.54;
}

TDocxStamp LocalClock() {
    return LocalTimeNow();
}

void TypeReport(TWordDocument& Doc, const TReport& Report, const std::vector<std::string>& Pictures,
                const std::vector<double>& Aspects, std::string_view Title, const TDocxStamp& Now) {
    PageSetup(Doc.PageSetup());
    Styles(Doc);
    Doc.SetHeaderText(MarkupToWide(Title));
    Doc.EditHeaderFont([](TWordFont& f) { f.SetSize(8); });
    Doc.AddPageNumbers(WdAlignCenter, true);

    bool landscape = false;
    for (int i = 0; i < Report.Count(); ++i) {
        const TRepItem& item = Report.GetItem(i);
        switch (item.Kind) {
        case rkTitle:
            TypeTitle(Doc, item, Now);
            break;
        case rkChapter:
        case rkSection:
            Doc.SetSelectionStyle(item.Kind == rkChapter ? WdStyleHeading1 : WdStyleHeading2);
            TypeMarkup(Doc, item.Text);
            Doc.TypeParagraph();
            break;
        case rkParagraph:
            SetParagraph(Doc, WdAlignJustify, 0);
            TypeMarkup(Doc, item.Text);
            Doc.TypeParagraph();
            break;
        case rkFormula:
            SetParagraph(Doc, WdAlignLeft, 1);
            TypeMarkup(Doc, item.Text);
            Doc.TypeParagraph();
            break;
        case rkCheck:
            TypeColoured(Doc, item.Text, 1, !item.Ok, ColorRed);
            break;
        case rkWarning:
            TypeColoured(Doc, item.Text, 0, true, ColorDarkRed);
            break;
        case rkPageBreak:
            PageBreak(Doc, item.Landscape);
            landscape = item.Landscape;
            break;
        case rkFigure:
            Figure(Doc, item, Pictures, Aspects, landscape);
            break;
        case rkTable:
            Table(Doc, item);
            break;
        }
    }
}

std::string WordReportBytes(const TReport& Report, const std::vector<std::string>& Pictures,
                            const std::vector<double>& Aspects, std::string_view Title,
                            const TWordClock& Clock) {
    const TDocxStamp now = Clock ? Clock() : LocalClock();
    TWordDocument doc;
    TypeReport(doc, Report, Pictures, Aspects, Title, now);
    return doc.Package(now);
}

void ExportToWord(const TReport& Report, const std::vector<std::string>& Pictures,
                  const std::vector<double>& Aspects, std::string_view Title,
                  const std::string& FileName, const TWordClock& Clock) {
    WriteFileAtomic(FileName, WordReportBytes(Report, Pictures, Aspects, Title, Clock));
}

} // namespace brenvik
