// A word-processor document as plain data: sections of pages, three paragraph styles, a body of
// paragraphs and tables whose runs hold text or a picture, a page header and page numbers.
// Package() writes it as a .docx (WordprocessingML); its parts are written in uDocxParts.
#pragma once

#include "base/uClock.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace brenvik {

// Date and time fields for the package's file entries.
using TDocxStamp = TLocalTime;

namespace docx {

// Colours are 0xRRGGBB; this one is the reader's automatic colour.
inline constexpr std::int32_t AutoColor = -1;

enum class TAlign { Left, Center, Right, Justify };

// The paragraph styles every document has.
enum class TStyleId { Normal, Heading1, Heading2 };

enum class TVertAlign { Baseline, Superscript, Subscript };

// Character formatting; what is left unset comes from the paragraph's style. Size in points.
struct TFont {
    std::optional<std::string> Name;
    std::optional<double> Size;
    std::optional<bool> Bold;
    std::optional<bool> Italic;
    std::optional<TVertAlign> Vert;
    std::optional<std::int32_t> Color;
    friend bool operator==(const TFont&, const TFont&) = default;
};

// Paragraph formatting; lengths in points, the line spacing in lines.
struct TParaFormat {
    std::optional<TAlign> Alignment;
    std::optional<double> LeftIndent;
    std::optional<double> SpaceBefore;
    std::optional<double> SpaceAfter;
    std::optional<double> LineSpacing;
};

struct TStyle {
    TFont Font;
    TParaFormat Format;
};

// The pages of a section: size, margins and header and footer distances in points.
struct TPageSetup {
    double Width = 595.3;
    double Height = 841.9;
    double TopMargin = 72;
    double BottomMargin = 72;
    double LeftMargin = 72;
    double RightMargin = 72;
    double HeaderDistance = 36;
    double FooterDistance = 36;
    bool Landscape = false;
};

// Text, or the document's picture Picture shown inline at its own size.
struct TRun {
    TFont Font;
    std::u16string Text;
    std::optional<std::size_t> Picture; // into TDocument::Pictures
};

struct TParagraph {
    TStyleId Style = TStyleId::Normal;
    TParaFormat Format;
    TFont MarkFont; // the paragraph mark's formatting
    std::vector<TRun> Runs;
    std::optional<std::size_t> EndsSection; // the last paragraph of that section
};

struct TCell {
    TParagraph Para;
    std::optional<std::int32_t> Shading;
};

struct TRow {
    std::vector<TCell> Cells; // one a column
    bool Heading = false;     // repeated at the top of every page the table runs over
};

struct TTable {
    std::vector<double> ColWidths; // points
    std::vector<TRow> Rows;
    bool Borders = false;
    TAlign Alignment = TAlign::Left; // of the rows on the page: left, centre or right
    double TopPadding = 0;           // of every cell, points
    double BottomPadding = 0;
};

struct TPicture {
    std::string Extension; // "emf", "png" or "jpeg"
    std::string Data;
    double Width = 0; // points
    double Height = 0;
};

using TBlock = std::variant<TParagraph, TTable>;

struct TDocument {
    std::vector<TPageSetup> Sections{1}; // the last one is the body's own
    std::array<TStyle, 3> Styles;        // by TStyleId
    std::vector<TBlock> Body;
    std::vector<TPicture> Pictures;
    std::u16string HeaderText; // no header part without it
    TFont HeaderFont;
    std::optional<TAlign> PageNumbers; // in the footer: left, centre or right
    bool PageNumbersOnFirstPage = true;
};

// The whole document as a .docx package. Throws std::invalid_argument for a table or picture
// that a word processor does not take.
std::string Package(const TDocument& Doc, const TDocxStamp& Stamp);

} // namespace docx

} // namespace brenvik
