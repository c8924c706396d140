// How the formatted report looks, whatever lays it out: the word-processor document and the
// window's rich text (with its PDF and print) both read these rules, so the two never disagree.
#pragma once

#include "report/uReport.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brenvik {

// One run of a markup text: its characters (codes as their characters) and the formatting of
// the groups open around them.
struct TMarkupRun {
    std::u16string Text;
    bool Bold = false;
    bool Subscript = false;
    bool Superscript = false;
    friend bool operator==(const TMarkupRun&, const TMarkupRun&) = default;
};

// Splits a markup text into formatted runs. "*{" opens bold, "^{" superscript, "_{" subscript;
// of the two raised forms the innermost wins. Groups nest up to 16 deep (a deeper opener is not
// recorded); a "}" with no group open is an ordinary character. Each run's characters are
// converted by MarkupToWide on their own; no run is empty.
std::vector<TMarkupRun> MarkupRuns(std::string_view Text);

// A text shown as one unformatted run (title, captions, page header): groups dropped, codes as
// their characters.
std::u16string PlainRun(std::string_view Text);

// Colours as 0xRRGGBB.
inline constexpr std::uint32_t ReportRed = 0xFF0000;     // failing check, failing table row
inline constexpr std::uint32_t ReportDarkRed = 0xC00000; // warning
inline constexpr std::uint32_t ReportGrey = 0xD9D9D9;    // table header row

inline constexpr const char* ReportFont = "Arial";

// Paragraph alignment; the numbers are the word processor's.
enum TReportAlign : int { raLeft = 0, raCenter = 1, raRight = 2, raJustify = 3 };

// The three paragraph styles: body text, chapter heading, section heading.
enum class TReportStyle { Normal, Heading1, Heading2 };

struct TStyleLook {
    double SizePt = 10;
    bool Bold = false;
    double SpaceBeforeCm = 0;
    double SpaceAfterCm = 0;
};

TStyleLook StyleLook(TReportStyle Style);

// The paragraph an item's text is typed in: chapters and sections take their heading style;
// prose is justified; formulas and checks are indented by 1 cm; a failing check is red and a
// warning dark red. Meaningful for chapters, sections, paragraphs, formulas, checks and
// warnings.
struct TItemLook {
    TReportStyle Style = TReportStyle::Normal;
    TReportAlign Align = raLeft;
    double IndentCm = 0;
    std::optional<std::uint32_t> Color;
};

TItemLook ItemLook(const TRepItem& Item);

// The title: centred, bold, 16 pt with 0.5 cm below, then the date line in body text.
inline constexpr double TitleSizePt = 16;
inline constexpr double TitleSpaceAfterCm = 0.5;

// Local date (and time) of a report: the date line and the page header.
struct TReportDate {
    int Year = 2000;
    int Month = 1;
    int Day = 1;
};

// "Datum proračuna: 05.03.2026." (the project's own date is "Datum projekta")
std::string DateLine(const TReportDate& Date);
// "05.03.2026."
std::string DateText(const TReportDate& Date);

// An A4 page: portrait for the report, landscape after a landscape page break. Centimetres.
struct TPageLook {
    bool Landscape = false;
    double Width = 21;
    double Height = 29.7;
    double Top = 2;
    double Bottom = 2;
    double Left = 2.5;
    double Right = 2;
    double HeaderDistance = 1; // from the top edge to the header
    double FooterDistance = 1; // from the bottom edge to the footer
};

TPageLook PageLook(bool Landscape);

// Header text size.
inline constexpr double HeaderSizePt = 8;

// A figure: centred, as wide as the page allows (16 cm portrait, 26 cm landscape) but no
// higher than 20 cm (15.5 cm landscape), keeping Aspect (height / width).
struct TFigureLook {
    double WidthCm = 16;
    double HeightCm = 16;
};

TFigureLook FigureLook(double Aspect, bool Landscape);

// Pixel widths of the report's pictures by figure index: the static system and the
// reinforcement plan. Their aspect ratios size the figures in every form of the report.
inline constexpr int FigurePictureWidth[2] = {1800, 2600};

// Whether the report shows its figure of that index on a landscape page.
bool FigureLandscape(const TReport& Report, int FigureIndex);

// The caption below a figure: centred, italic.
inline constexpr double CaptionSizePt = 9;

// Tables: centred on the page, grid lines, 9 pt text with no spacing, 0.05 cm above and
// below a cell's text; the first row bold on grey, repeated on every page; the rows listed in
// AlertRows red; 0.2 cm before the paragraph after the table.
inline constexpr double TableSizePt = 9;
inline constexpr double CellPaddingCm = 0.05;
inline constexpr double AfterTableSpaceCm = 0.2;

// Columns of a table: as many as the first row has cells; later cells beyond them are dropped.
int TableColumns(const TRepItem& Item);

// Cells are centred, except the body cells of the first column when FirstColLeft is set.
TReportAlign CellAlign(const TRepItem& Item, std::size_t Row, std::size_t Col);

// Whether row Row of a table is listed as failing.
bool IsAlertRow(const TRepItem& Item, std::size_t Row);

// A cell of blanks only is left empty.
bool IsBlankCell(std::string_view Cell);

} // namespace brenvik
