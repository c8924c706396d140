// How the formatted report looks, whatever lays it out.
#include "report/uReportStyle.h"

#include "base/uText.h"

#include <algorithm>
#include <cstdio>

namespace brenvik {

// Decides how report content looks, separately from whatever draws it. MarkupRuns cuts a markup
// text into runs of uniform formatting by keeping a stack of open groups, while PlainRun flattens
// a text to a single run. The remaining functions are stateless rules that map an item, page,
// figure or table cell to sizes, margins, alignment and colour. FigureLandscape supplies the
// orientation that FigureLook needs, by following the page breaks of the report.
std::vector<TMarkupRun> MarkupRuns(std::string_view Text) {
    constexpr int stackDepth = 16;
    char stack[stackDepth] = {};
    int depth = 0;
    std::string buffer;
    std::vector<TMarkupRun> runs;
    // Closes the current run with the formatting of the groups open now, so it must be called
    // before the stack changes. "a*{b_{c}}d" gives "a" plain, "b" bold, "c" bold subscript and "d"
    // plain.
    const auto flush = [&] {
        if (buffer.empty()) {
            return;
        }
        TMarkupRun run;
        // Goes from the outermost group inwards, so a later raised form overrides an earlier one,
        // while bold only accumulates.
        for (int k = 0; k < depth; ++k) {
            if (stack[k] == '*') {
                run.Bold = true;
            } else if (stack[k] == '^') {
                run.Superscript = true;
                run.Subscript = false;
            } else {
                run.Subscript = true;
                run.Superscript = false;
            }
        }
        run.Text = MarkupToWide(TMarkupView(buffer));
        runs.push_back(std::move(run));
        buffer.clear();
    };
    for (std::size_t i = 0; i < Text.size(); ++i) {
        const char c = Text[i];
        if (c == '~' && i + 1 < Text.size()) {
            // A code goes to the run whole; its letter may be a brace or a bar of the text.
            buffer += c;
            buffer += Text[++i];
            continue;
        }
        if ((c == '*' || c == '^' || c == '_') && i + 1 < Text.size() && Text[i + 1] == '{') {
            flush();
            if (depth < stackDepth) {
                stack[depth++] = c;
            }
            // Skips the brace of the opener, which would otherwise land in the text.
            ++i;
        } else if (c == '}' && depth > 0) {
            flush();
            --depth;
        } else {
            buffer += c;
        }
    }
    flush();
    return runs;
}

std::u16string PlainRun(std::string_view Text) {
    return MarkupToWide(TMarkupView(StripGroups(Text)));
}

TStyleLook StyleLook(TReportStyle Style) {
    switch (Style) {
    case TReportStyle::Heading1:
        return {13, true, 0.45, 0.2};
    case TReportStyle::Heading2:
        return {11, true, 0.3, 0.15};
    case TReportStyle::Normal:
        break;
    }
    // Body text is returned after the switch, so a value outside the enumeration gets it too.
    return {10, false, 0, 0.12};
}

TItemLook ItemLook(const TRepItem& Item) {
    switch (Item.Kind) {
    case TRepKind::Chapter:
        return {TReportStyle::Heading1, raLeft, 0, std::nullopt};
    case TRepKind::Section:
        return {TReportStyle::Heading2, raLeft, 0, std::nullopt};
    case TRepKind::Paragraph:
        return {TReportStyle::Normal, raJustify, 0, std::nullopt};
    case TRepKind::Formula:
        return {TReportStyle::Normal, raLeft, 1, std::nullopt};
    case TRepKind::Check:
        return {TReportStyle::Normal, raLeft, 1,
                Item.Ok ? std::nullopt : std::optional<std::uint32_t>(ReportRed)};
    case TRepKind::Warning:
        return {TReportStyle::Normal, raLeft, 0, ReportDarkRed};
    default:
        break;
    }
    return {};
}

std::string DateText(const TReportDate& Date) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d.", Date.Day, Date.Month, Date.Year);
    return buf;
}

std::string DateLine(const TReportDate& Date) {
    return "Datum proračuna: " + DateText(Date);
}

TPageLook PageLook(bool Landscape) {
    TPageLook p;
    if (Landscape) {
        p.Landscape = true;
        // Swaps the portrait defaults to 29.7 by 21 cm. The margins then leave 29.7 - 2 - 1.5 =
        // 26.2 cm, enough for the 26 cm figure width in FigureLook.
        std::swap(p.Width, p.Height);
        p.Top = 1.5;
        p.Bottom = 1.5;
        p.Left = 2;
        p.Right = 1.5;
    }
    return p;
}

TFigureLook FigureLook(double Aspect, bool Landscape) {
    double w = Landscape ? 26 : 16;
    const double hMax = Landscape ? 15.5 : 20;
    // With Aspect 1.5 in portrait, 16 * 1.5 = 24 exceeds 20, so the width becomes 13.33 and the
    // height 20. The division is reached only for a positive Aspect, since hMax is positive.
    if (w * Aspect > hMax) {
        w = hMax / Aspect;
    }
    return {w, w * Aspect};
}

// The last page break before the figure decides. Pages start as portrait, and a figure that is not
// in the report counts as portrait.
bool FigureLandscape(const TReport& Report, int FigureIndex) {
    bool landscape = false;
    for (int i = 0; i < Report.Count(); ++i) {
        const TRepItem& item = Report.GetItem(i);
        if (item.Kind == TRepKind::PageBreak) {
            landscape = item.Landscape;
        } else if (item.Kind == TRepKind::Figure && item.FigureIndex == FigureIndex) {
            return landscape;
        }
    }
    return false;
}

int TableColumns(const TRepItem& Item) {
    if (Item.Rows.empty()) {
        return 0;
    }
    std::vector<std::string> cells;
    return SplitCells(Item.Rows.front(), cells);
}

TReportAlign CellAlign(const TRepItem& Item, std::size_t Row, std::size_t Col) {
    // Row 0 is the heading and stays centred even in the first column.
    return Col == 0 && Row > 0 && Item.FirstColLeft ? raLeft : raCenter;
}

bool IsAlertRow(const TRepItem& Item, std::size_t Row) {
    return std::find(Item.AlertRows.begin(), Item.AlertRows.end(), Row) != Item.AlertRows.end();
}

bool IsBlankCell(std::string_view Cell) {
    // An empty cell counts as blank too. The cast keeps bytes of UTF-8 letters, negative where
    // char is signed, from passing as blanks.
    return std::all_of(Cell.begin(), Cell.end(),
                       [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

} // namespace brenvik
