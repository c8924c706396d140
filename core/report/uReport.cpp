// The calculation report as an ordered list of typed items, and its plain-text layout.
#include "report/uReport.h"

#include "base/uText.h"

#include <algorithm>
#include <stdexcept>

namespace brenvik {

namespace {

// Removes trailing blanks and control characters from the line that starts at From.
void TrimLine(std::string& Text, std::size_t From) {
    // The bound at From keeps an empty line from eating the line feed before it. The cast matters
    // because UTF-8 bytes above 0x7F can be negative as plain char and would be trimmed as blanks.
    while (Text.size() > From && static_cast<unsigned char>(Text.back()) <= 0x20) {
        Text.pop_back();
    }
}

// Works in two passes, since a column's width is known only after its last row: the first converts
// and measures the cells, the second pads and writes them. A table without rows writes nothing.
void RenderTable(const TRepItem& Item, std::string& Text) {
    // Every cell's plain text one after another in one buffer, with where each ends.
    std::string plain;
    // Rows "a|bc" and "d" give plain "abcd", cellEnds 1, 3, 4 and rowEnds 2, 3. A cell starts
    // where the one before it ends, and rowEnds counts cells, not bytes.
    std::vector<std::size_t> cellEnds;
    std::vector<std::size_t> rowEnds;
    std::vector<std::size_t> widths;
    std::vector<std::string_view> cells;
    rowEnds.reserve(Item.Rows.size());
    for (const std::string& row : Item.Rows) {
        SplitCells(row, cells);
        // Rows may differ in length; a longer one adds columns, and a shorter one leaves its
        // missing cells out.
        if (cells.size() > widths.size()) {
            widths.resize(cells.size(), 0);
        }
        for (std::size_t k = 0; k < cells.size(); ++k) {
            const std::size_t from = plain.size();
            AppendPlain(plain, TMarkupView(cells[k]));
            cellEnds.push_back(plain.size());
            // Measured with Utf8Length rather than in bytes, because a letter such as "č" takes
            // two bytes and would push its column out of line.
            widths[k] = std::max(widths[k], Utf8Length(std::string_view(plain).substr(from)));
        }
        rowEnds.push_back(cellEnds.size());
    }
    // Runs on through all rows and is not reset, while k restarts at each row to pick the column
    // width.
    std::size_t cell = 0;
    for (std::size_t r = 0; r < rowEnds.size(); ++r) {
        const std::size_t start = Text.size();
        Text += "  ";
        for (std::size_t k = 0; cell < rowEnds[r]; ++k, ++cell) {
            const std::size_t from = cell == 0 ? 0 : cellEnds[cell - 1];
            const std::string_view text =
                std::string_view(plain).substr(from, cellEnds[cell] - from);
            Text += text;
            // Pads to the column width plus a gap of two: width 5 with a text of 3 gets 4 blanks.
            // The std::min keeps the unsigned subtraction from wrapping.
            Text.append(widths[k] + 2 - std::min(widths[k] + 2, Utf8Length(text)), ' ');
        }
        TrimLine(Text, start);
        Text += '\n';
        // The first row holds the headings, so a rule follows it. Column widths 1 and 2 give (1 +
        // 2) + (2 + 2) = 7 dashes.
        if (r == 0) {
            std::size_t total = 0;
            for (std::size_t w : widths) {
                total += w + 2;
            }
            Text += "  ";
            Text.append(total, '-');
            Text += '\n';
        }
    }
}

} // namespace

// Destroys the items, so references obtained earlier from Add or GetItem become invalid.
void TReport::Clear() {
    Items.clear();
}

int TReport::Count() const {
    return static_cast<int>(Items.size());
}

const TRepItem& TReport::GetItem(int Index) const {
    if (Index < 0 || Index >= Count()) {
        throw std::out_of_range("TReport::GetItem: index " + std::to_string(Index) +
                                " out of range");
    }
    return *Items[static_cast<std::size_t>(Index)];
}

TRepItem& TReport::GetItem(int Index) {
    // Reuses the range check of the const overload. Casting const away is valid because this
    // object, and so its item, is not const.
    return const_cast<TRepItem&>(static_cast<const TReport&>(*this).GetItem(Index));
}

// Copies Text into a new item and leaves the other fields at their defaults; the wrappers below
// set those their kind needs through the returned reference.
TRepItem& TReport::Add(TRepKind Kind, std::string_view Text) {
    auto item = std::make_unique<TRepItem>();
    item->Kind = Kind;
    item->Text = Text;
    Items.push_back(std::move(item));
    return *Items.back();
}

TRepItem& TReport::AddTitle(std::string_view Text) {
    return Add(TRepKind::Title, Text);
}

TRepItem& TReport::AddChapter(std::string_view Text) {
    return Add(TRepKind::Chapter, Text);
}

TRepItem& TReport::AddSection(std::string_view Text) {
    return Add(TRepKind::Section, Text);
}

TRepItem& TReport::AddParagraph(std::string_view Text) {
    return Add(TRepKind::Paragraph, Text);
}

TRepItem& TReport::AddFormula(std::string_view Text) {
    return Add(TRepKind::Formula, Text);
}

TRepItem& TReport::AddWarning(std::string_view Text) {
    return Add(TRepKind::Warning, Text);
}

std::string TurnRelations(std::string_view Text) {
    std::string out;
    out.reserve(Text.size() + 4);
    for (std::size_t i = 0; i < Text.size(); ++i) {
        const char c = Text[i];
        // A tilde is taken together with the character after it, so the "<" of "~<" is not turned
        // a second time. "2,10 ~< 1,80" becomes "2,10 > 1,80".
        if (c == '~' && i + 1 < Text.size()) {
            const char code = Text[++i];
            if (code == '<') {
                out += '>';
            } else if (code == '>') {
                out += '<';
            } else {
                out += '~';
                out += code;
            }
        } else if (c == '<') {
            out += "~>";
        } else if (c == '>') {
            out += "~<";
        } else {
            // A lone tilde at the very end also lands here and is copied unchanged.
            out += c;
        }
    }
    return out;
}

void TReport::AddCheck(std::string_view Text, bool Ok) {
    // The relations are turned before the verdict is added, and only for a failed check.
    std::string text = Ok ? std::string(Text) : TurnRelations(Text);
    text += Ok ? "  ~R  *{ZADOVOLJAVA}" : "  ~R  *{NE ZADOVOLJAVA}";
    // The verdict is stored as a flag besides its wording, so a formatted layout can mark a
    // failure without reading the text.
    Add(TRepKind::Check, text).Ok = Ok;
}

TRepItem& TReport::AddTable(const std::vector<double>& ColWidths, bool FirstColLeft) {
    TRepItem& item = Add(TRepKind::Table, "");
    item.ColWidths = ColWidths;
    item.FirstColLeft = FirstColLeft;
    return item;
}

void TReport::AddFigure(int Index, std::string_view Caption) {
    Add(TRepKind::Figure, Caption).FigureIndex = Index;
}

TRepItem& TReport::AddPageBreak(bool Landscape) {
    TRepItem& item = Add(TRepKind::PageBreak, "");
    item.Landscape = Landscape;
    return item;
}

void TReport::RenderText(std::string& Text) const {
    Text.clear();
    std::string heading;
    // A heading between rules as long as it is.
    const auto underlined = [&](const TRepItem& Item, char Rule, bool Above) {
        heading.clear();
        AppendPlain(heading, TMarkupView(Item.Text));
        const std::size_t n = Utf8Length(heading);
        // With a rule above, the line feed after it ends that rule; without one, the same line
        // feed leaves a blank line before the heading.
        if (Above) {
            Text.append(n, Rule);
        }
        Text += '\n';
        Text += heading;
        Text += '\n';
        Text.append(n, Rule);
        Text += '\n';
    };
    for (const auto& item : Items) {
        switch (item->Kind) {
        case TRepKind::Title:
            underlined(*item, '=', true);
            break;
        case TRepKind::Chapter:
            underlined(*item, '=', false);
            break;
        case TRepKind::Section:
            underlined(*item, '-', false);
            break;
        case TRepKind::Paragraph:
        case TRepKind::Warning:
            AppendPlain(Text, TMarkupView(item->Text));
            Text += '\n';
            break;
        case TRepKind::Formula:
        // The verdict words are already part of a check's text, so Ok is not consulted here.
        case TRepKind::Check:
            Text += "    ";
            AppendPlain(Text, TMarkupView(item->Text));
            Text += '\n';
            break;
        case TRepKind::Table:
            // A table converts its cells itself.
            RenderTable(*item, Text);
            break;
        case TRepKind::Figure:
            Text += "    [";
            AppendPlain(Text, TMarkupView(item->Text));
            Text += "]\n";
            break;
        // Plain text has no pages, so a break leaves no trace.
        case TRepKind::PageBreak:
            break;
        }
    }
}

void TReport::RenderText(std::vector<std::string>& Lines) const {
    std::string text;
    RenderText(text);
    Lines.clear();
    std::size_t start = 0;
    // Collects the text before each line feed, which relies on the layout ending its last line
    // with one; anything after the last would be dropped. "a\n\nb\n" gives "a", an empty line and
    // "b".
    for (std::size_t end = text.find('\n'); end != std::string::npos;
         start = end + 1, end = text.find('\n', start)) {
        Lines.emplace_back(text, start, end - start);
    }
}

std::vector<std::string> TReport::RenderText() const {
    std::vector<std::string> lines;
    RenderText(lines);
    return lines;
}

// Copies the cells, so they outlive Row; with the overload below, Row's characters must stay alive
// and unchanged while the views are in use.
int SplitCells(std::string_view Row, std::vector<std::string>& Cells) {
    std::vector<std::string_view> views;
    SplitCells(Row, views);
    Cells.assign(views.begin(), views.end());
    return static_cast<int>(Cells.size());
}

int SplitCells(std::string_view Row, std::vector<std::string_view>& Cells) {
    Cells.clear();
    std::size_t start = 0;
    // The next "|" that is not escaped as "~|" (a tilde escapes the character after it).
    const auto nextBar = [&Row](std::size_t From) {
        // Skipping the character after a tilde makes "a~|b|c" two cells, "a~|b" and "c". The
        // escape stays in the cell for the later markup conversion. In "~~|" the first tilde
        // escapes the second, so the bar does split.
        for (std::size_t i = From; i < Row.size(); ++i) {
            if (Row[i] == '~') {
                ++i;
            } else if (Row[i] == '|') {
                return i;
            }
        }
        return std::string_view::npos;
    };
    // The rest after the last bar is added even when empty, so an empty row gives one empty cell
    // and "a|" gives "a" and an empty one.
    for (;;) {
        const std::size_t bar = nextBar(start);
        if (bar == std::string_view::npos) {
            Cells.emplace_back(Row.substr(start));
            break;
        }
        Cells.emplace_back(Row.substr(start, bar - start));
        start = bar + 1;
    }
    return static_cast<int>(Cells.size());
}

} // namespace brenvik
