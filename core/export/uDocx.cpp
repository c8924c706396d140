// A small word-processor document driven like a word processor; see uDocx.h.
#include "export/uDocx.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace brenvik {

namespace {

// Lengths and sizes a word processor accepts; anything else is refused as it would be.
double CheckLength(double Pt, double Max) {
    // NaN compares false with everything and would pass both range tests, hence the separate test
    // for a finite number.
    if (!std::isfinite(Pt) || Pt < 0 || Pt > Max) {
        throw std::invalid_argument("Neispravna mjera: " + std::to_string(Pt) + " pt");
    }
    return Pt;
}

constexpr double MaxPagePt = 1584; // 55.87 cm, the largest page
constexpr double MaxIndentPt = 1584;
constexpr double MaxSpacePt = 1584;

// Lowest byte first, as EMF stores its numbers: the bytes 2C 01 00 00 give 300. The cast to
// unsigned char keeps bytes from 80 up from being sign-extended. The caller must make sure that
// four bytes exist at the offset.
std::uint32_t ReadLe32(const std::string& d, std::size_t at) {
    std::uint32_t v = 0;
    for (int k = 3; k >= 0; --k) {
        v = (v << 8) | static_cast<unsigned char>(d[at + static_cast<std::size_t>(k)]);
    }
    return v;
}

// Highest byte first, as PNG stores its numbers: the bytes 00 00 01 2C give 300. The same bounds
// rule holds as for ReadLe32.
std::uint32_t ReadBe32(const std::string& d, std::size_t at) {
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k) {
        v = (v << 8) | static_cast<unsigned char>(d[at + static_cast<std::size_t>(k)]);
    }
    return v;
}

// The picture's own size in points where its header tells it: an EMF frame (hundredths of a
// millimetre) or PNG pixels at 96 per inch. Otherwise a 5 cm square.
void NativeSize(const std::string& d, std::string_view ext, double& w, double& h) {
    // About 141.7 pt. This stands for JPEG, for a header that is too short or not recognised, and
    // for a size that is zero, negative or larger than the largest page.
    w = h = 5 * 72 / 2.54;
    if (ext == "emf" && d.size() >= 40 && ReadLe32(d, 0) == 1) {
        // The frame's edges are signed and may lie left of or above the origin, so the raw 32 bits
        // are reread as a signed number.
        const auto l = static_cast<std::int32_t>(ReadLe32(d, 24));
        const auto t = static_cast<std::int32_t>(ReadLe32(d, 28));
        const auto r = static_cast<std::int32_t>(ReadLe32(d, 32));
        const auto b = static_cast<std::int32_t>(ReadLe32(d, 36));
        // A frame 10000 units wide is 100 mm, or about 283.5 pt. Converting to double before
        // subtracting keeps edges far apart from overflowing an integer.
        const double fw = (static_cast<double>(r) - l) / 100.0 * 72 / 25.4;
        const double fh = (static_cast<double>(b) - t) / 100.0 * 72 / 25.4;
        if (fw > 0 && fh > 0 && fw <= MaxPagePt && fh <= MaxPagePt) {
            w = fw;
            h = fh;
        }
    } else if (ext == "png" && d.size() >= 24 && d.compare(12, 4, "IHDR") == 0) {
        // At 96 pixels per inch a pixel is 72/96 = 0.75 pt, so 400 pixels make 300 pt. Width and
        // height follow directly after the IHDR tag checked above.
        const double pw = ReadBe32(d, 16) * 0.75;
        const double ph = ReadBe32(d, 20) * 0.75;
        if (pw > 0 && ph > 0 && pw <= MaxPagePt && ph <= MaxPagePt) {
            w = pw;
            h = ph;
        }
    }
}

// The style's enum value is its index, and the constructor makes three slots, so a new style needs
// a new slot there.
std::size_t StyleSlot(TWordStyleId Builtin) {
    return static_cast<std::size_t>(Builtin);
}

// Page numbers and table rows sit at the left, in the centre or at the right.
TWordAlign CheckRowAlignment(TWordAlign V, const char* What) {
    if (V == TWordAlign::Justify) {
        throw std::invalid_argument(What);
    }
    return V;
}

} // namespace

// The test comes before the assignment, so a refused size leaves the font as it was.
void TWordFont::SetSize(double Pt) {
    if (!std::isfinite(Pt) || Pt < 1 || Pt > 1638) {
        throw std::invalid_argument("Neispravna veličina slova");
    }
    Size = Pt;
}

// Subscript and superscript share one field, so setting either to true replaces the other. Setting
// subscript to false on superscript text changes nothing; otherwise it stores an explicit
// baseline, which is not the same as leaving the value unset for the style to decide.
void TWordFont::SetSubscript(bool V) {
    if (V) {
        Vert = TWordVertAlign::Subscript;
    } else if (Vert != TWordVertAlign::Superscript) {
        Vert = TWordVertAlign::Baseline;
    }
}

// The mirror of SetSubscript: false leaves subscript text alone.
void TWordFont::SetSuperscript(bool V) {
    if (V) {
        Vert = TWordVertAlign::Superscript;
    } else if (Vert != TWordVertAlign::Subscript) {
        Vert = TWordVertAlign::Baseline;
    }
}

// Unlike the spacings, an indent may be negative, down to -1584 pt, which moves the text out into
// the margin.
void TWordParaFormat::SetLeftIndent(double Pt) {
    if (!std::isfinite(Pt) || std::fabs(Pt) > MaxIndentPt) {
        throw std::invalid_argument("Neispravna uvlaka");
    }
    LeftIndent = Pt;
}

void TWordParaFormat::SetSpaceBefore(double Pt) {
    SpaceBefore = CheckLength(Pt, MaxSpacePt);
}
void TWordParaFormat::SetSpaceAfter(double Pt) {
    SpaceAfter = CheckLength(Pt, MaxSpacePt);
}

void TWordPageSetup::SetOrientation(TWordOrientation V) {
    const bool wide = PageWidth > PageHeight;
    if ((V == TWordOrientation::Landscape) != wide) {
        std::swap(PageWidth, PageHeight);
    }
    Orientation = V;
}

// Rows and columns count from 1, and cells are stored row by row: in a table of 4 columns, row 2,
// column 3 is index 1 * 4 + 2 = 6.
docx::TCell& docx::TTableData::At(int Row, int Col) {
    if (Row < 1 || Row > RowCount || Col < 1 || Col > ColCount) {
        throw std::out_of_range("Ćelija tablice ne postoji");
    }
    return Cells[static_cast<std::size_t>((Row - 1) * ColCount + (Col - 1))];
}

// A new document has one section and one empty paragraph, so there is a place to type from the
// start. Blocks_ gives the order of the body, each entry telling whether it is a table and its
// index in Tables_ or Paras_. Its last entry must stay a paragraph, since CurrentParagraph reads
// it as one.
TWordDocument::TWordDocument() : Sections_(1), Styles_(3) {
    Paras_.emplace_back();
    Blocks_.push_back({false, 0});
}

TWordStyle& TWordDocument::Style(TWordStyleId Builtin) {
    return Styles_[StyleSlot(Builtin)];
}
const TWordStyle& TWordDocument::StyleAt(TWordStyleId Builtin) const {
    return Styles_[StyleSlot(Builtin)];
}

void TWordDocument::SetHeaderText(std::u16string_view Text) {
    HeaderText_ = Text;
}

void TWordDocument::EditHeaderFont(const std::function<void(TWordFont&)>& Edit) {
    Edit(HeaderFont_);
}

void TWordDocument::AddPageNumbers(TWordAlign Alignment, bool FirstPage) {
    // A refused alignment throws before either page number setting is changed.
    PageNumbers_ = CheckRowAlignment(Alignment, "Neispravno poravnanje broja stranice");
    PageNumbersFirst_ = FirstPage;
}

// The paragraph that typing goes to: the last one of the selected cell, or the last of the body
// when no cell is selected. The typing and formatting methods reach the text through here, so
// SelectCell and EndKey redirect them all.
docx::TParagraph& TWordDocument::CurrentParagraph() {
    if (SelTable_) {
        return Tables_[*SelTable_].At(SelRow_, SelCol_).Paras.back();
    }
    return Paras_[Blocks_.back().Index];
}

void TWordDocument::SetSelectionStyle(TWordStyleId Builtin) {
    docx::TParagraph& p = CurrentParagraph();
    // A paragraph style replaces the direct formatting of the paragraph being typed.
    p.Style = Builtin;
    p.Format = {};
    // Runs typed earlier keep the fonts they were given; only text typed from now on starts from
    // the cleared font.
    p.MarkFont = {};
}

// The mark's font also serves as the typing font: TypeText copies it into new runs, so changing it
// affects later text and not what has been typed.
TWordFont& TWordDocument::SelectionFont() {
    return CurrentParagraph().MarkFont;
}

TWordParaFormat& TWordDocument::SelectionParagraphFormat() {
    return CurrentParagraph().Format;
}

// The last section is the one being written. InsertBreak starts the next one as a copy of it, so
// changes made here carry on until they are changed again.
TWordPageSetup& TWordDocument::SelectionPageSetup() {
    return Sections_.back();
}

// Text typed in pieces with unchanged formatting grows one run. A run starts anew when the font
// differs in any of the compared fields or when the last run is a picture. A new font field must
// join the comparison, or text that differs only in it would take the earlier run's look.
void TWordDocument::TypeText(std::u16string_view Text) {
    if (Text.empty()) {
        return;
    }
    docx::TParagraph& p = CurrentParagraph();
    if (!p.Runs.empty() && p.Runs.back().Kind == docx::TRunKind::Text) {
        const TWordFont& f = p.Runs.back().Font;
        const TWordFont& m = p.MarkFont;
        if (f.Name == m.Name && f.Size == m.Size && f.Bold == m.Bold && f.Italic == m.Italic &&
            f.Vert == m.Vert && f.Color == m.Color) {
            p.Runs.back().Text += Text;
            return;
        }
    }
    docx::TRun run;
    run.Font = p.MarkFont;
    run.Text = Text;
    p.Runs.push_back(std::move(run));
}

// Everything needed from the current paragraph is copied before the new one is added, because
// adding it may move the old one in memory. In a cell the new paragraph joins that cell; in the
// body it also gets a block, which keeps the last block a paragraph.
void TWordDocument::TypeParagraph() {
    docx::TParagraph next;
    {
        const docx::TParagraph& cur = CurrentParagraph();
        // After a heading the next paragraph is plain body text, as the heading styles say.
        if (cur.Style == TWordStyleId::Normal) {
            next.Style = cur.Style;
            next.Format = cur.Format;
            next.MarkFont = cur.MarkFont;
        }
    }
    if (SelTable_) {
        Tables_[*SelTable_].At(SelRow_, SelCol_).Paras.push_back(std::move(next));
        return;
    }
    Paras_.push_back(std::move(next));
    Blocks_.push_back({false, Paras_.size() - 1});
}

void TWordDocument::InsertBreak(TWordBreak Type) {
    (void)Type; // a section break on a new page, the only kind
    if (SelTable_) {
        throw std::logic_error("Prijelom odjeljka nije moguć u tablici");
    }
    // The paragraph being typed becomes the section's last one, so it has to be marked before
    // TypeParagraph moves on to the next.
    CurrentParagraph().EndsSection = CurrentSection();
    Sections_.push_back(Sections_.back());
    TypeParagraph();
    Paras_.back().EndsSection.reset();
}

// Reads the whole file, and throws when it cannot be opened or is empty. The extension comes back
// in lower case without its dot, as AddPictureData expects: "Foto.PNG" gives "png".
TPictureFile ReadPictureFile(const std::filesystem::path& File) {
    std::ifstream in(File, std::ios::binary);
    TPictureFile picture;
    if (in) {
        picture.Data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (!in.good() && !in.eof()) {
        picture.Data.clear();
    }
    if (picture.Data.empty()) {
        throw std::runtime_error("Slika se ne može pročitati: " + File.string());
    }
    picture.Extension = File.extension().string();
    if (!picture.Extension.empty()) {
        picture.Extension.erase(0, 1);
    }
    for (char& c : picture.Extension) {
        // tolower is undefined for negative values, which a plain char can hold for letters
        // outside ASCII.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return picture;
}

TWordShape TWordDocument::AddPicture(const std::filesystem::path& File) {
    TPictureFile picture = ReadPictureFile(File);
    return AddPictureData(std::move(picture.Data), picture.Extension);
}

TWordShape TWordDocument::AddPictureData(std::string Data, std::string_view Extension) {
    if (Extension != "emf" && Extension != "png" && Extension != "jpg" && Extension != "jpeg") {
        throw std::runtime_error("Nepodržana vrsta slike: " + std::string(Extension));
    }
    docx::TPicture pic;
    // The size is read from the header here, before the data is moved into the picture.
    NativeSize(Data, Extension, pic.Width, pic.Height);
    pic.Extension = Extension == "jpg" ? "jpeg" : std::string(Extension);
    pic.Data = std::move(Data);
    Pictures_.push_back(std::move(pic));
    docx::TParagraph& p = CurrentParagraph();
    docx::TRun run;
    run.Kind = docx::TRunKind::Picture;
    run.Font = p.MarkFont;
    // The run refers to its picture by index, so entries of Pictures_ must not be removed or
    // reordered.
    run.Picture = Pictures_.size() - 1;
    p.Runs.push_back(std::move(run));
    return TWordShape(*this, Pictures_.size() - 1);
}

TWordTable TWordDocument::AddTable(int Rows, int Columns) {
    // 63 columns is the most a word-processor table holds.
    if (Rows < 1 || Columns < 1 || Columns > 63 || Rows > 32767) {
        throw std::invalid_argument("Neispravna veličina tablice: " + std::to_string(Rows) + " x " +
                                    std::to_string(Columns));
    }
    if (SelTable_) {
        throw std::logic_error("Tablica u tablici nije podržana");
    }
    // The cells start with the style and formatting of the current paragraph, so what is set
    // before AddTable reaches the whole table.
    const docx::TParagraph& at = CurrentParagraph();
    docx::TTableData t;
    t.RowCount = Rows;
    t.ColCount = Columns;
    docx::TParagraph cellPara;
    cellPara.Style = at.Style;
    cellPara.Format = at.Format;
    cellPara.MarkFont = at.MarkFont;
    t.Cells.assign(static_cast<std::size_t>(Rows) * static_cast<std::size_t>(Columns),
                   docx::TCell{{cellPara}, std::nullopt});
    // The columns share the text width of the current section equally: 450 pt over 3 columns gives
    // 150 pt each.
    t.ColWidths.assign(static_cast<std::size_t>(Columns), Sections_.back().TextWidth() / Columns);
    t.HeadingRows.assign(static_cast<std::size_t>(Rows), false);
    Tables_.push_back(std::move(t));
    // The table goes in front of the current paragraph, which stays the last block and takes the
    // text that follows. Text already typed in that paragraph therefore ends up below the table.
    // The selection does not enter the table until SelectCell is called.
    Blocks_.insert(Blocks_.end() - 1, docx::TBlock{true, Tables_.size() - 1});
    return TWordTable(*this, Tables_.size() - 1);
}

// Leaves the table, so that typing goes on in the last paragraph of the body. AddTable and
// InsertBreak throw while a cell is selected, so this must come before them.
void TWordDocument::EndKey(TWordUnit Unit) {
    (void)Unit; // the end of the document, the only place
    SelTable_.reset();
}

// The rows count from 1 and both ends are included; the range covers these rows over their full
// width.
TWordCellRange::TWordCellRange(TWordDocument& Doc, std::size_t Table, int FirstRow, int LastRow)
    : Doc_(Doc), Table_(Table), FirstRow_(FirstRow), LastRow_(LastRow) {}

void TWordCellRange::EditFont(const std::function<void(TWordFont&)>& Edit) {
    docx::TTableData& t = Doc_.Tables_[Table_];
    for (int r = FirstRow_; r <= LastRow_; ++r) {
        for (int c = 1; c <= t.ColCount; ++c) {
            for (docx::TParagraph& p : t.At(r, c).Paras) {
                // Both the mark and the runs are edited, so the change reaches text typed before
                // the call as well as text typed after it.
                Edit(p.MarkFont);
                for (docx::TRun& run : p.Runs) {
                    Edit(run.Font);
                }
            }
        }
    }
}

void TWordCellRange::EditParagraphFormat(const std::function<void(TWordParaFormat&)>& Edit) {
    docx::TTableData& t = Doc_.Tables_[Table_];
    for (int r = FirstRow_; r <= LastRow_; ++r) {
        for (int c = 1; c <= t.ColCount; ++c) {
            for (docx::TParagraph& p : t.At(r, c).Paras) {
                Edit(p.Format);
            }
        }
    }
}

int TWordTable::RowCount() const {
    return Doc_.Tables_[Index_].RowCount;
}
int TWordTable::ColumnCount() const {
    return Doc_.Tables_[Index_].ColCount;
}
void TWordTable::SetBordersEnable(bool V) {
    Doc_.Tables_[Index_].Borders = V;
}

void TWordTable::SetRowsAlignment(TWordAlign V) {
    Doc_.Tables_[Index_].RowsAlignment = CheckRowAlignment(V, "Neispravno poravnanje tablice");
}

void TWordTable::SetTopPadding(double Pt) {
    Doc_.Tables_[Index_].TopPadding = CheckLength(Pt, 1584);
}

void TWordTable::SetBottomPadding(double Pt) {
    Doc_.Tables_[Index_].BottomPadding = CheckLength(Pt, 1584);
}

void TWordTable::SetColumnWidth(int Col, double Pt) {
    docx::TTableData& t = Doc_.Tables_[Index_];
    if (Col < 1 || Col > t.ColCount) {
        throw std::out_of_range("Stupac tablice ne postoji");
    }
    // A column is at least a little wider than nothing; 22 inches is the most.
    if (!std::isfinite(Pt) || Pt < 1 || Pt > 1584) {
        throw std::invalid_argument("Neispravna širina stupca");
    }
    // The other columns keep their widths, so the table as a whole grows or shrinks.
    t.ColWidths[static_cast<std::size_t>(Col - 1)] = Pt;
}

TWordCellRange TWordTable::Range() {
    return TWordCellRange(Doc_, Index_, 1, RowCount());
}

TWordCellRange TWordTable::RowRange(int Row) {
    if (Row < 1 || Row > RowCount()) {
        throw std::out_of_range("Redak tablice ne postoji");
    }
    return TWordCellRange(Doc_, Index_, Row, Row);
}

void TWordTable::SetRowShading(int Row, std::int32_t Color) {
    docx::TTableData& t = Doc_.Tables_[Index_];
    for (int c = 1; c <= t.ColCount; ++c) {
        // At checks the row on the first column, so a row that does not exist throws before any
        // cell is coloured.
        t.At(Row, c).Shading = Color;
    }
}

void TWordTable::SetRowHeadingFormat(int Row, bool V) {
    docx::TTableData& t = Doc_.Tables_[Index_];
    if (Row < 1 || Row > t.RowCount) {
        throw std::out_of_range("Redak tablice ne postoji");
    }
    t.HeadingRows[static_cast<std::size_t>(Row - 1)] = V;
}

void TWordTable::SelectCell(int Row, int Col) {
    // Called only for its bounds check: a cell that does not exist throws while the old selection
    // still stands.
    Doc_.Tables_[Index_].At(Row, Col);
    Doc_.SelTable_ = Index_;
    Doc_.SelRow_ = Row;
    Doc_.SelCol_ = Col;
}

void TWordShape::SetLockAspectRatio(bool V) {
    Doc_.Pictures_[Index_].LockAspectRatio = V;
}

void TWordShape::SetWidth(double Pt) {
    // Replaces the width NativeSize found; a refused value leaves it as it was.
    Doc_.Pictures_[Index_].Width = CheckLength(Pt, MaxPagePt);
}

void TWordShape::SetHeight(double Pt) {
    Doc_.Pictures_[Index_].Height = CheckLength(Pt, MaxPagePt);
}

double TWordShape::Width() const {
    return Doc_.Pictures_[Index_].Width;
}
double TWordShape::Height() const {
    return Doc_.Pictures_[Index_].Height;
}

} // namespace brenvik
