// The calculation report as an ordered list of typed items, and its plain-text layout.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brenvik {

enum class TRepKind : std::uint8_t {
    Title,
    Chapter,
    Section,
    Paragraph,
    Formula,
    Check,
    Table,
    Figure,
    PageBreak,
    Warning,
};

// One report item. Texts and table cells are report markup (UTF-8).
struct TRepItem {
    TRepKind Kind = TRepKind::Paragraph;
    std::string Text;
    std::vector<std::string> Rows;      // Table: first row = headings; cells joined by "|"
    std::vector<double> ColWidths;      // Table: column widths in cm for the word-processor export
    bool FirstColLeft = false;          // Table: body cells of the first column left-aligned
    std::vector<std::size_t> AlertRows; // Table: indices into Rows of rows shown as failing
    std::int32_t FigureIndex = -1;      // Figure: 0 = static system, 1 = reinforcement drawing
    bool Ok = true;                     // Check: the verdict
    bool Landscape = true;              // PageBreak: the pages after it are landscape
    friend bool operator==(const TRepItem&, const TRepItem&) = default;
};

class TReport {
  public:
    void Clear();
    int Count() const;
    // The item at Index (0-based); throws std::out_of_range outside 0 .. Count() - 1.
    const TRepItem& GetItem(int Index) const;
    TRepItem& GetItem(int Index);

    TRepItem& Add(TRepKind Kind, std::string_view Text);
    TRepItem& AddTitle(std::string_view Text);
    TRepItem& AddChapter(std::string_view Text);
    TRepItem& AddSection(std::string_view Text);
    TRepItem& AddParagraph(std::string_view Text);
    TRepItem& AddFormula(std::string_view Text);
    TRepItem& AddWarning(std::string_view Text);
    // Appends the condition Text (no trailing blank) with the verdict "  ~R  *{ZADOVOLJAVA}"
    // or "  ~R  *{NE ZADOVOLJAVA}". Text states the condition as satisfied; when it is not,
    // every relation sign in it is turned (TurnRelations) so that the line stays true.
    void AddCheck(std::string_view Text, bool Ok);
    // A table item with its own copy of the widths; the caller appends the rows to its Rows.
    TRepItem& AddTable(const std::vector<double>& ColWidths, bool FirstColLeft);
    void AddFigure(int Index, std::string_view Caption);
    TRepItem& AddPageBreak(bool Landscape = true);

    // Lays the report out as plain text, every line ended by a line feed; replaces Text.
    void RenderText(std::string& Text) const;
    // The same as lines without their line feeds; replaces Lines.
    void RenderText(std::vector<std::string>& Lines) const;
    std::vector<std::string> RenderText() const;

  private:
    // Items are held by pointer so that a reference returned by Add stays valid while more
    // items are appended.
    std::vector<std::unique_ptr<TRepItem>> Items;
};

// The markup with every relation sign turned into its negation: "~<" (<=) becomes ">", "<"
// becomes "~>" (>=), "~>" becomes "<" and ">" becomes "~<"; other codes stay as they are.
std::string TurnRelations(std::string_view Text);

// Splits one table row at every "|" into Cells (cleared first); k separators give k + 1 cells,
// untrimmed. Returns the number of cells.
int SplitCells(std::string_view Row, std::vector<std::string>& Cells);
// The same as views into Row.
int SplitCells(std::string_view Row, std::vector<std::string_view>& Cells);

} // namespace brenvik
