// A report as plain bytes and back.
#include "report/uReportBytes.h"

namespace brenvik {

namespace {

// The fewest bytes an item takes: kind, text, rows, widths, first column, alert rows, figure,
// verdict and page.
constexpr std::size_t ItemBytes = 1 + 4 + 4 + 4 + 1 + 4 + 4 + 1 + 1;

} // namespace

// Fields are written without tags or names, so their order and widths are the format itself. A
// change here needs the same change in ReadReportBytes, and in ItemBytes when the smallest item
// changes size.
void WriteReportBytes(TByteWriter& Out, const TReport& Report) {
    Out.Count(static_cast<std::size_t>(Report.Count()));
    for (int i = 0; i < Report.Count(); ++i) {
        const TRepItem& item = Report.GetItem(i);
        Out.U8(static_cast<std::uint8_t>(item.Kind));
        Out.Text(item.Text);
        Out.Count(item.Rows.size());
        for (const std::string& row : item.Rows) {
            Out.Text(row);
        }
        Out.Count(item.ColWidths.size());
        for (double w : item.ColWidths) {
            Out.F64(w);
        }
        Out.U8(item.FirstColLeft);
        Out.Count(item.AlertRows.size());
        for (std::size_t row : item.AlertRows) {
            Out.U32(static_cast<std::uint32_t>(row));
        }
        Out.I32(item.FigureIndex);
        Out.U8(item.Ok);
        Out.U8(item.Landscape);
    }
}

TReport ReadReportBytes(TByteReader& In) {
    TReport report;
    // ItemBytes adds up to 24, the size of an item whose text and lists are all empty.
    const std::size_t count = In.Count(ItemBytes);
    for (std::size_t i = 0; i < count; ++i) {
        // The kind is read in a statement of its own because C++ does not fix the order in which
        // the arguments of one call are evaluated. The upper bound is the last enumerator, so a
        // kind added after Warning must replace it here.
        const auto kind =
            static_cast<TRepKind>(In.U8Upto(static_cast<std::uint8_t>(TRepKind::Warning)));
        TRepItem& item = report.Add(kind, In.Text());
        // The argument is the smallest size of one element: 4 for the count in front of an even
        // empty text, 8 below for a double.
        item.Rows.resize(In.Count(4));
        for (std::string& row : item.Rows) {
            row = In.Text();
        }
        item.ColWidths.resize(In.Count(8));
        for (double& w : item.ColWidths) {
            w = In.F64();
        }
        item.FirstColLeft = In.Bool();
        item.AlertRows.resize(In.Count(4));
        for (std::size_t& row : item.AlertRows) {
            row = In.U32();
        }
        item.FigureIndex = In.I32();
        item.Ok = In.Bool();
        item.Landscape = In.Bool();
    }
    return report;
}

} // namespace brenvik
