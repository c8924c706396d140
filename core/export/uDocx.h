// A small word-processor document built the way one drives a word processor: page setup,
// three styles, a selection that types formatted runs, section breaks, tables, inline
// pictures, a page header and page numbers. Package() writes it as a .docx (WordprocessingML).
#pragma once

#include "base/uClock.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brenvik {

// Word colour values: automatic, or 0x00BBGGRR.
constexpr std::int32_t WdColorAutomatic = -16777216;

enum class TWordAlign { Left, Center, Right, Justify };

// The built-in paragraph styles the document has.
enum class TWordStyleId { Normal, Heading1, Heading2 };

enum class TWordLineSpacing { Single, OneAndHalf, Double };

enum class TWordOrientation { Portrait, Landscape };

// The breaks the selection can insert: a section break that starts a new page.
enum class TWordBreak { SectionNextPage };

// The units the selection can move by: the whole document.
enum class TWordUnit { Story };

enum class TWordVertAlign { Baseline, Superscript, Subscript };

// Character formatting; an unset property comes from the paragraph's style.
struct TWordFont {
    std::optional<std::string> Name;
    std::optional<double> Size; // points
    std::optional<bool> Bold;
    std::optional<bool> Italic;
    std::optional<TWordVertAlign> Vert;
    std::optional<std::int32_t> Color;

    void SetName(std::string V) { Name = std::move(V); }
    void SetSize(double Pt);
    void SetBold(bool V) { Bold = V; }
    void SetItalic(bool V) { Italic = V; }
    // Turning one of the two on turns the other off; turning it off leaves the other alone.
    void SetSubscript(bool V);
    void SetSuperscript(bool V);
    void SetColor(std::int32_t V) { Color = V; }
    bool IsSubscript() const { return Vert == TWordVertAlign::Subscript; }
    bool IsSuperscript() const { return Vert == TWordVertAlign::Superscript; }
};

// Paragraph formatting; lengths in points.
struct TWordParaFormat {
    std::optional<TWordAlign> Alignment;
    std::optional<double> LeftIndent;
    std::optional<double> SpaceBefore;
    std::optional<double> SpaceAfter;
    std::optional<TWordLineSpacing> LineSpacing;

    void SetAlignment(TWordAlign V) { Alignment = V; }
    void SetLeftIndent(double Pt);
    void SetSpaceBefore(double Pt);
    void SetSpaceAfter(double Pt);
    void SetLineSpacing(TWordLineSpacing V) { LineSpacing = V; }
};

struct TWordStyle {
    TWordFont Font;
    TWordParaFormat ParagraphFormat;
};

// Page size, margins and header/footer distances in points.
struct TWordPageSetup {
    double PageWidth = 595.3;
    double PageHeight = 841.9;
    double TopMargin = 72;
    double BottomMargin = 72;
    double LeftMargin = 72;
    double RightMargin = 72;
    double HeaderDistance = 36;
    double FooterDistance = 36;
    TWordOrientation Orientation = TWordOrientation::Portrait;

    // A new orientation turns the sheet: width and height swap.
    void SetOrientation(TWordOrientation V);
    double TextWidth() const { return PageWidth - LeftMargin - RightMargin; }
};

namespace docx {

enum class TRunKind { Text, Picture };

struct TRun {
    TRunKind Kind = TRunKind::Text;
    TWordFont Font;
    std::u16string Text;
    std::size_t Picture = 0; // index into the document's pictures
};

struct TParagraph {
    TWordStyleId Style = TWordStyleId::Normal;
    TWordParaFormat Format;
    TWordFont MarkFont; // formatting of the paragraph mark, and of what is typed next
    std::vector<TRun> Runs;
    std::optional<std::size_t> EndsSection; // this paragraph closes that section
};

struct TCell {
    std::vector<TParagraph> Paras; // never empty
    std::optional<std::int32_t> Shading;
};

struct TTableData {
    int RowCount = 0;
    int ColCount = 0;
    std::vector<TCell> Cells;      // row by row
    std::vector<double> ColWidths; // points
    std::vector<bool> HeadingRows;
    bool Borders = false;
    TWordAlign RowsAlignment = TWordAlign::Left;
    double TopPadding = 0;
    double BottomPadding = 0;

    TCell& At(int Row, int Col); // 1-based, throws std::out_of_range
};

struct TPicture {
    std::string Extension; // "emf", "png", ...
    std::string Data;
    double Width = 0; // points
    double Height = 0;
    bool LockAspectRatio = false;
};

// One block of the document body.
struct TBlock {
    bool IsTable = false;
    std::size_t Index = 0; // into Paras or Tables
};

} // namespace docx

class TWordDocument;

// A range of table cells, for formatting that applies to everything in it.
class TWordCellRange {
  public:
    TWordCellRange(TWordDocument& Doc, std::size_t Table, int FirstRow, int LastRow);
    void EditFont(const std::function<void(TWordFont&)>& Edit);
    void EditParagraphFormat(const std::function<void(TWordParaFormat&)>& Edit);

  private:
    TWordDocument& Doc_;
    std::size_t Table_;
    int FirstRow_;
    int LastRow_;
};

class TWordTable {
  public:
    TWordTable(TWordDocument& Doc, std::size_t Index) : Doc_(Doc), Index_(Index) {}
    int RowCount() const;
    int ColumnCount() const;
    void SetBordersEnable(bool V);
    void SetRowsAlignment(TWordAlign V); // left, centre or right
    void SetTopPadding(double Pt);
    void SetBottomPadding(double Pt);
    void SetColumnWidth(int Col, double Pt); // 1-based
    TWordCellRange Range();
    TWordCellRange RowRange(int Row); // 1-based
    void SetRowShading(int Row, std::int32_t Color);
    void SetRowHeadingFormat(int Row, bool V);
    void SelectCell(int Row, int Col); // 1-based; the selection moves into the cell

  private:
    TWordDocument& Doc_;
    std::size_t Index_;
};

class TWordShape {
  public:
    TWordShape(TWordDocument& Doc, std::size_t Index) : Doc_(Doc), Index_(Index) {}
    void SetLockAspectRatio(bool V);
    void SetWidth(double Pt);
    void SetHeight(double Pt);
    double Width() const;
    double Height() const;

  private:
    TWordDocument& Doc_;
    std::size_t Index_;
};

// Date and time fields for the package's file entries.
using TDocxStamp = TLocalTime;

// The bytes of a picture file and their kind, the extension in lower case ("emf", "png" ...);
// throws std::runtime_error when the file cannot be read or is empty.
struct TPictureFile {
    std::string Data;
    std::string Extension;
};
TPictureFile ReadPictureFile(const std::filesystem::path& File);

class TWordDocument {
  public:
    TWordDocument();

    // Page setup of the document (the first section) before any break.
    TWordPageSetup& PageSetup() { return Sections_.front(); }
    TWordStyle& Style(TWordStyleId Builtin);

    // Header and footer of the first section; later sections continue them.
    void SetHeaderText(std::u16string_view Text);
    void EditHeaderFont(const std::function<void(TWordFont&)>& Edit);
    void AddPageNumbers(TWordAlign Alignment, bool FirstPage); // left, centre or right

    // Selection: where typing goes (the end of the document or a table cell).
    void SetSelectionStyle(TWordStyleId Builtin);
    TWordFont& SelectionFont();
    TWordParaFormat& SelectionParagraphFormat();
    TWordPageSetup& SelectionPageSetup(); // the section the selection is in
    void TypeText(std::u16string_view Text);
    void TypeParagraph();
    void InsertBreak(TWordBreak Type);
    // Inserts the picture file inline at the selection, at its own size where the file
    // tells it; throws std::runtime_error when the file cannot be read.
    TWordShape AddPicture(const std::filesystem::path& File);
    // The same for picture bytes already in memory; Extension like "emf" or "png".
    TWordShape AddPictureData(std::string Data, std::string_view Extension);
    // Inserts a table before the selection's paragraph at the end of the document.
    TWordTable AddTable(int Rows, int Columns);
    void EndKey(TWordUnit Unit); // to the end of the document

    // The whole document as a .docx package.
    std::string Package(const TDocxStamp& Stamp) const;

    // Read access for the part writers.
    const std::vector<docx::TBlock>& Blocks() const { return Blocks_; }
    const std::vector<docx::TParagraph>& Paragraphs() const { return Paras_; }
    const std::vector<docx::TTableData>& Tables() const { return Tables_; }
    const std::vector<docx::TPicture>& Pictures() const { return Pictures_; }
    const std::vector<TWordPageSetup>& Sections() const { return Sections_; }
    const TWordStyle& StyleAt(TWordStyleId Builtin) const;
    const std::u16string& HeaderText() const { return HeaderText_; }
    const TWordFont& HeaderFont() const { return HeaderFont_; }
    const std::optional<TWordAlign>& PageNumberAlignment() const { return PageNumbers_; }
    bool PageNumberOnFirstPage() const { return PageNumbersFirst_; }

  private:
    friend class TWordTable;
    friend class TWordCellRange;
    friend class TWordShape;

    docx::TParagraph& CurrentParagraph();
    std::size_t CurrentSection() const { return Sections_.size() - 1; }

    std::vector<TWordPageSetup> Sections_;
    std::vector<TWordStyle> Styles_; // Normal, Heading 1, Heading 2
    std::vector<docx::TBlock> Blocks_;
    std::vector<docx::TParagraph> Paras_;
    std::vector<docx::TTableData> Tables_;
    std::vector<docx::TPicture> Pictures_;
    std::u16string HeaderText_;
    TWordFont HeaderFont_;
    std::optional<TWordAlign> PageNumbers_;
    bool PageNumbersFirst_ = true;

    // The selection: a cell of a table, or else the last paragraph of the body.
    std::optional<std::size_t> SelTable_;
    int SelRow_ = 0;
    int SelCol_ = 0;
};

} // namespace brenvik
