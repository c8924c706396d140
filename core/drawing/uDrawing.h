// Layered vector drawing in model millimetres with a drawing scale, and its composite
// constructors (rectangles, hatching, dimensions, arrows, leaders).
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>
#include <new>
#include <numbers>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brenvik {

// A point in model units: x to the right, y upwards.
struct TPt {
    double X = 0;
    double Y = 0;
    friend bool operator==(const TPt&, const TPt&) = default;
};

inline TPt Pt(double X, double Y) {
    return TPt{X, Y};
}

// The points of a primitive. Most primitives have one or two (a text, a dot, a line), and a plan
// has thousands of them: those few are held in place, more on the heap.
class TPoints {
  public:
    using value_type = TPt;
    using size_type = std::size_t;
    using iterator = TPt*;
    using const_iterator = const TPt*;

    TPoints() noexcept = default;
    TPoints(std::initializer_list<TPt> Pts) { assign(Pts.begin(), Pts.end()); }
    TPoints(const TPoints& Other) { assign(Other.begin(), Other.end()); }
    TPoints(TPoints&& Other) noexcept { Take(Other); }
    TPoints& operator=(const TPoints& Other) {
        if (this != &Other) {
            assign(Other.begin(), Other.end());
        }
        return *this;
    }
    TPoints& operator=(TPoints&& Other) noexcept {
        if (this != &Other) {
            Release();
            Take(Other);
        }
        return *this;
    }
    TPoints& operator=(std::initializer_list<TPt> Pts) {
        assign(Pts.begin(), Pts.end());
        return *this;
    }
    ~TPoints() { Release(); }

    template <class It> void assign(It First, It Last) {
        const auto n = static_cast<std::size_t>(std::distance(First, Last));
        size_ = 0;
        reserve(n);
        std::copy(First, Last, data_);
        size_ = static_cast<std::uint32_t>(n);
    }
    void reserve(std::size_t N) {
        if (N <= capacity_) {
            return;
        }
        TPt* grown = new TPt[N];
        std::copy(data_, data_ + size_, grown);
        if (data_ != local_) {
            delete[] data_;
        }
        data_ = grown;
        capacity_ = static_cast<std::uint32_t>(N);
    }
    void resize(std::size_t N) {
        reserve(N);
        std::fill(data_ + std::min<std::size_t>(size_, N), data_ + N, TPt{});
        size_ = static_cast<std::uint32_t>(N);
    }
    void push_back(TPt P) {
        if (size_ == capacity_) {
            reserve(2 * capacity_);
        }
        data_[size_++] = P;
    }
    void clear() noexcept { size_ = 0; }

    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    TPt* data() noexcept { return data_; }
    const TPt* data() const noexcept { return data_; }
    TPt* begin() noexcept { return data_; }
    TPt* end() noexcept { return data_ + size_; }
    const TPt* begin() const noexcept { return data_; }
    const TPt* end() const noexcept { return data_ + size_; }
    TPt& operator[](std::size_t I) { return data_[I]; }
    const TPt& operator[](std::size_t I) const { return data_[I]; }
    TPt& front() { return data_[0]; }
    const TPt& front() const { return data_[0]; }
    TPt& back() { return data_[size_ - 1]; }
    const TPt& back() const { return data_[size_ - 1]; }

    friend bool operator==(const TPoints& A, const TPoints& B) {
        return std::equal(A.begin(), A.end(), B.begin(), B.end());
    }

  private:
    static constexpr std::uint32_t InPlace = 2;
    TPt local_[InPlace];
    TPt* data_ = local_;
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = InPlace;

    void Release() noexcept {
        if (data_ != local_) {
            delete[] data_;
        }
        data_ = local_;
        size_ = 0;
        capacity_ = InPlace;
    }
    // Takes Other's points, leaving it empty; this holds none of its own.
    void Take(TPoints& Other) noexcept {
        if (Other.data_ != Other.local_) {
            data_ = Other.data_;
            capacity_ = Other.capacity_;
        } else {
            std::copy(Other.begin(), Other.end(), local_);
        }
        size_ = Other.size_;
        Other.data_ = Other.local_;
        Other.size_ = 0;
        Other.capacity_ = InPlace;
    }
};

enum TPrimKind : std::uint8_t { pkLine, pkPolyline, pkCircle, pkDot, pkText, pkSolid };

// What composite a primitive belongs to; the label placement keeps a text clear of other
// dimensions and leaders, but not of its own. A fixed text (a table's cell) is never moved.
enum TPrimRole : std::uint8_t { prPlain, prDimension, prLeader, prFixed };

// Where a text stands against its reference point, across and along the line of writing. The
// values are DXF's own (group codes 72 and 73).
enum class THAlign : std::uint8_t { Left = 0, Centre = 1, Right = 2 };
enum class TVAlign : std::uint8_t { Baseline = 0, Bottom = 1, Middle = 2, Top = 3 };

// The cosine and sine of an angle in degrees. Most texts stand at 0°, which needs no
// trigonometry (and gives the very values it would).
inline void CosSinDegrees(double Degrees, double& Cos, double& Sin) {
    if (Degrees == 0 && !std::signbit(Degrees)) {
        Cos = 1;
        Sin = 0;
        return;
    }
    const double a = Degrees * std::numbers::pi / 180.0;
    Cos = std::cos(a);
    Sin = std::sin(a);
}

// The share of a text's width that lies before its reference point: 0, 1/2 or 1.
constexpr double HAlignShare(THAlign A) {
    return A == THAlign::Centre ? 0.5 : A == THAlign::Right ? 1.0 : 0.0;
}

// One primitive; which fields matter depends on Kind.
// The small fields come first, packed: a plan holds thousands of primitives and is walked
// whole several times, so every byte of one is paid for many times over.
struct TPrim {
    TPrimKind Kind = pkLine;
    std::uint8_t Weight = 1; // 0..2, index into LineWeights
    bool Dashed = false;
    bool Closed = false;
    THAlign HAlign = THAlign::Left;
    TVAlign VAlign = TVAlign::Baseline;
    bool Alert = false; // drawn in AlertColor instead of its layer's colour
    TPrimRole Role = prPlain;
    int Layer = 0; // one of the ly* layers, index into LayerNames
    int Group = 0; // the composite the primitive belongs to; 0 for none
    TPoints Pts;
    double Radius = 0; // circle or dot, model units
    double Height = 0; // model units
    double Angle = 0;  // degrees, counter-clockwise
    std::string Text;  // UTF-8 with "~" symbol codes, groups already stripped
    friend bool operator==(const TPrim&, const TPrim&) = default;
};

// What a dimension measures, kept beside the primitives that draw it so that CAD can be given a
// real dimension: the two measured points and where its line runs (the y of a horizontal one,
// the x of a vertical one).
struct TDimension {
    int Group = 0; // the composite of its primitives
    bool Vertical = false;
    TPt From;
    TPt To;
    double At = 0;
};

struct TRgb {
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;
    friend bool operator==(const TRgb&, const TRgb&) = default;
};

inline constexpr int LayerCount = 15;

// Layer indices by the name of their layer.
enum : int {
    lyKontura = 0,
    lyArmatura = 1,
    lyArmGlavna = 2,
    lyKote = 3,
    lyTekst = 4,
    lyOsi = 5,
    lySrafura = 6,
    lyModel = 7,
    lyDijagram = 8,
    lyOpterecenje = 9,
    lyIskaz = 10,
    lyPresjekArmatura = 11, // the sections' bars apart from the elevation's
    lyPresjekGlavna = 12,
    lyIskazSkice = 13, // the bar shapes sketched in the schedule
    lyOkvir = 14,      // the frame and the title block
};

inline constexpr std::array<const char*, LayerCount> LayerNames = {
    "KONTURA", "ARMATURA",         "ARM_GLAVNA",     "KOTE",        "TEKST",
    "OSI",     "SRAFURA",          "MODEL",          "DIJAGRAM",    "OPTERECENJE",
    "ISKAZ",   "PRESJEK_ARMATURA", "PRESJEK_GLAVNA", "ISKAZ_SKICE", "OKVIR"};

inline constexpr std::array<TRgb, LayerCount> LayerColors = {{
    {0, 0, 0},       // KONTURA
    {208, 32, 32},   // ARMATURA
    {168, 0, 0},     // ARM_GLAVNA
    {32, 96, 32},    // KOTE
    {0, 0, 0},       // TEKST
    {0, 128, 128},   // OSI
    {144, 144, 144}, // SRAFURA
    {0, 80, 192},    // MODEL
    {160, 0, 160},   // DIJAGRAM
    {224, 96, 0},    // OPTERECENJE
    {0, 0, 0},       // ISKAZ
    {208, 32, 32},   // PRESJEK_ARMATURA
    {168, 0, 0},     // PRESJEK_GLAVNA
    {168, 0, 0},     // ISKAZ_SKICE
    {0, 0, 0},       // OKVIR
}};

// AutoCAD colour index of each layer: the main bars red, the mesh magenta, in the elevation and
// in the sections alike.
inline constexpr std::array<int, LayerCount> LayerDxfColors = {7, 6,  1, 3, 7, 4, 8, 5,
                                                               6, 30, 7, 6, 1, 1, 7};

// A primitive that must stand out whatever its layer: red on screen and in CAD.
inline constexpr TRgb AlertColor{255, 0, 0};
inline constexpr int AlertDxfColor = 1;

// Line widths in paper millimetres, by weight index.
inline constexpr std::array<double, 3> LineWeights = {0.18, 0.35, 0.70};

// A length in model mm as dimension text in centimetres: "120", "123,4".
std::string DimText(double Value);

// Bounding box of a drawing.
struct TExtents {
    double MinX = 0;
    double MinY = 0;
    double MaxX = 1;
    double MaxY = 1;
};

// The box a text covers, estimated from its height and its number of characters (there are no
// font metrics in the model, so the estimate is generous), turned with the text and given as
// the axis-parallel box around it.
TExtents TextBox(const TPrim& Text);
// The same were the text standing at At instead of its own point.
TExtents TextBox(const TPrim& Text, const TPt& At);

// The extents of primitives gathered one by one, as a drawing's are (TDrawing::GetExtents):
// points, circles and dots with their radius, texts by their box (TextBox).
class TExtentsOf {
  public:
    // Always inlined, so that a walk over a drawing keeps the running box in registers.
    [[gnu::always_inline]] inline void Add(const TPrim& P);
    // Other's points as well; nothing when it has none (its empty box would spread this one
    // to infinity).
    void Add(const TExtentsOf& Other) {
        if (Other.e_.MinX <= Other.e_.MaxX) {
            AddBox(Other.e_.MinX, Other.e_.MinY, Other.e_.MaxX, Other.e_.MaxY);
        }
    }
    void AddPoint(double X, double Y) {
        e_.MinX = std::min(e_.MinX, X);
        e_.MinY = std::min(e_.MinY, Y);
        e_.MaxX = std::max(e_.MaxX, X);
        e_.MaxY = std::max(e_.MaxY, Y);
    }
    // A box at once: one step on each side's running value, where its corners as points take
    // two. Over thousands of primitives those steps, each waiting for the last, are the cost.
    void AddBox(double MinX, double MinY, double MaxX, double MaxY) {
        e_.MinX = std::min(e_.MinX, MinX);
        e_.MinY = std::min(e_.MinY, MinY);
        e_.MaxX = std::max(e_.MaxX, MaxX);
        e_.MaxY = std::max(e_.MaxY, MaxY);
    }
    // (0, 0)-(1, 1) when nothing gave a point.
    TExtents Result() const { return e_.MinX <= e_.MaxX ? e_ : TExtents{}; }

  private:
    // Empty as the box no point is outside of, so that a point is added without a branch.
    static constexpr double Inf = std::numeric_limits<double>::infinity();
    TExtents e_{Inf, Inf, -Inf, -Inf};
};

inline void TExtentsOf::Add(const TPrim& P) {
    switch (P.Kind) {
    case pkCircle:
    case pkDot:
        if (!P.Pts.empty()) {
            const TPt& c = P.Pts[0];
            AddBox(c.X - P.Radius, c.Y - P.Radius, c.X + P.Radius, c.Y + P.Radius);
        }
        break;
    case pkText:
        if (!P.Pts.empty()) {
            const TExtents t = TextBox(P);
            AddBox(t.MinX, t.MinY, t.MaxX, t.MaxY);
        }
        break;
    default:
        if (!P.Pts.empty()) {
            // The primitive's own box first, apart from the running one (AddBox).
            TExtents b{P.Pts[0].X, P.Pts[0].Y, P.Pts[0].X, P.Pts[0].Y};
            for (std::size_t k = 1; k < P.Pts.size(); ++k) {
                const TPt& q = P.Pts[k];
                b.MinX = std::min(b.MinX, q.X);
                b.MinY = std::min(b.MinY, q.Y);
                b.MaxX = std::max(b.MaxX, q.X);
                b.MaxY = std::max(b.MaxY, q.Y);
            }
            AddBox(b.MinX, b.MinY, b.MaxX, b.MaxY);
        }
        break;
    }
}

// The primitives of a drawing in blocks of a few hundred, a block one heap allocation for all
// of its primitives. Each primitive stays where it was put as more are added (label placement
// holds leaders by address). A copy (share) holds the same blocks until either list changes
// one, which it then copies first: a drawing that differs from another in a few texts (a
// figure of the plan) costs those few blocks. A cleared list keeps the blocks it alone holds
// for the next drawing.
class TPrimList {
    class TBlock;

  public:
    static constexpr std::size_t BlockSize = 256;

    TPrimList() = default;
    TPrimList(const TPrimList&) = delete;
    TPrimList& operator=(const TPrimList&) = delete;
    TPrimList(TPrimList&& Other) noexcept
        : blocks_(std::move(Other.blocks_)), size_(std::exchange(Other.size_, 0)) {}
    TPrimList& operator=(TPrimList&& Other) noexcept {
        if (this != &Other) {
            blocks_ = std::move(Other.blocks_);
            size_ = std::exchange(Other.size_, 0);
        }
        return *this;
    }
    ~TPrimList() = default;

    std::size_t size() const noexcept { return size_; }
    // Changing access: a block shared with a copy is made this list's own first.
    TPrim& operator[](std::size_t I) { return Own(I / BlockSize).At(I % BlockSize); }
    const TPrim& operator[](std::size_t I) const {
        return blocks_[I / BlockSize]->At(I % BlockSize);
    }

    // Inline where the last block has room and is this list's alone, as it is for all but one
    // primitive in a block; a new block or a shared one is taken out of line.
    TPrim& emplace_back() {
        if (size_ % BlockSize != 0) {
            std::shared_ptr<TBlock>& last = blocks_[size_ / BlockSize];
            if (last.use_count() == 1) {
                TPrim& p = last->Emplace();
                ++size_;
                return p;
            }
        }
        return EmplaceSlow();
    }
    // Becomes a copy of Other, holding its blocks until either changes one.
    void share(const TPrimList& Other) {
        if (this != &Other) {
            blocks_.assign(Other.blocks_.begin(),
                           Other.blocks_.begin() + static_cast<std::ptrdiff_t>(
                                                       (Other.size_ + BlockSize - 1) / BlockSize));
            size_ = Other.size_;
        }
    }
    // Drops the primitives from index N on.
    void shrink_to(std::size_t N) {
        if (N >= size_) {
            return;
        }
        const std::size_t kept = (N + BlockSize - 1) / BlockSize;
        // Whole blocks past the end: emptied where this list alone holds them, else let go.
        std::size_t keep = kept;
        for (std::size_t b = kept; b < blocks_.size(); ++b) {
            if (blocks_[b].use_count() == 1) {
                blocks_[b]->Shrink(0);
                blocks_[keep++] = std::move(blocks_[b]);
            }
        }
        blocks_.resize(keep);
        if (N % BlockSize != 0) {
            Own(kept - 1).Shrink(N % BlockSize);
        }
        size_ = N;
    }
    void clear() { shrink_to(0); }

    // Walks block by block: a step is a count within the block, not a look-up of the block
    // by index, which is most of a walk over a large drawing that reads little of each one.
    class const_iterator {
      public:
        const_iterator(const std::shared_ptr<TBlock>* Block, std::size_t K)
            : block_(Block), k_(K) {}
        const TPrim& operator*() const { return (*block_)->At(k_); }
        const TPrim* operator->() const { return &(*block_)->At(k_); }
        const_iterator& operator++() {
            if (++k_ == BlockSize) {
                ++block_;
                k_ = 0;
            }
            return *this;
        }
        friend bool operator==(const const_iterator&, const const_iterator&) = default;

      private:
        const std::shared_ptr<TBlock>* block_;
        std::size_t k_;
    };
    const_iterator begin() const { return {blocks_.data(), 0}; }
    const_iterator end() const { return {blocks_.data() + size_ / BlockSize, size_ % BlockSize}; }

  private:
    // Room for BlockSize primitives, of which the first Count are built.
    class TBlock {
      public:
        TBlock() noexcept {} // left uninitialised: each slot is built when used
        TBlock(const TBlock&) = delete;
        TBlock& operator=(const TBlock&) = delete;
        ~TBlock() { Shrink(0); }

        TPrim& At(std::size_t K) { return *std::launder(reinterpret_cast<TPrim*>(Slot(K))); }
        const TPrim& At(std::size_t K) const {
            return *std::launder(reinterpret_cast<const TPrim*>(bytes_ + K * sizeof(TPrim)));
        }
        TPrim& Emplace() {
            TPrim* p = ::new (static_cast<void*>(Slot(count_))) TPrim();
            ++count_;
            return *p;
        }
        // Builds copies of Other's primitives after its own.
        void CopyOf(const TBlock& Other) {
            for (std::size_t k = 0; k < Other.count_; ++k) {
                ::new (static_cast<void*>(Slot(count_))) TPrim(Other.At(k));
                ++count_;
            }
        }
        void Shrink(std::size_t N) noexcept {
            while (count_ > N) {
                --count_;
                At(count_).~TPrim();
            }
        }

      private:
        std::byte* Slot(std::size_t K) { return bytes_ + K * sizeof(TPrim); }
        std::size_t count_ = 0;
        alignas(TPrim) std::byte bytes_[sizeof(TPrim) * BlockSize];
    };
    std::vector<std::shared_ptr<TBlock>> blocks_;
    std::size_t size_ = 0;

    // A new primitive in a new block, or in a last block shared with a copy.
    [[gnu::noinline]] TPrim& EmplaceSlow() {
        const std::size_t b = size_ / BlockSize;
        if (b == blocks_.size()) {
            blocks_.push_back(std::make_shared<TBlock>());
        }
        TPrim& p = Own(b).Emplace();
        ++size_;
        return p;
    }
    // Block B as this list's own, copied first when a copy of the list holds it too.
    TBlock& Own(std::size_t B) {
        std::shared_ptr<TBlock>& block = blocks_[B];
        if (block.use_count() != 1) {
            auto own = std::make_shared<TBlock>();
            own->CopyOf(*block);
            block = std::move(own);
        }
        return *block;
    }
};

class TDrawing {
  public:
    // Model millimetres per paper millimetre; set before adding anything.
    double Scale = 50.0;

    TDrawing() = default;
    TDrawing(const TDrawing&) = delete;
    TDrawing& operator=(const TDrawing&) = delete;
    TDrawing(TDrawing&&) = default;
    TDrawing& operator=(TDrawing&&) = default;

    void Clear();
    // Becomes a copy of Other, sharing its primitives until either changes them (TPrimList):
    // an explicit call, as a drawing may hold thousands of primitives.
    void CopyFrom(const TDrawing& Other);
    int Count() const { return static_cast<int>(Items.size()); }
    // Drops the primitives from index Count on (those added last); a smaller drawing is kept.
    void Truncate(int Count);
    // Throws std::out_of_range outside 0..Count()-1. The changing one first makes a block shared
    // with a copy the drawing's own: read through a const drawing where nothing changes.
    TPrim& GetPrim(int Index);
    const TPrim& GetPrim(int Index) const;
    // Every primitive in drawing order, for a walk over all of them.
    const TPrimList& Prims() const { return Items; }

    double Paper(double Mm) const { return Mm * Scale; }

    // Appends a primitive with default fields; the reference stays valid until Clear, or until
    // the drawing is changed after a copy of it was made (CopyFrom).
    TPrim& NewPrim(TPrimKind Kind, int Layer);

    void AddLine(int Layer, std::uint8_t Weight, double X1, double Y1, double X2, double Y2,
                 bool Dashed = false);
    void AddPolyline(std::span<const TPt> Pts, int Layer, std::uint8_t Weight, bool Closed = false,
                     bool Dashed = false);
    void AddPolyline(std::initializer_list<TPt> Pts, int Layer, std::uint8_t Weight,
                     bool Closed = false, bool Dashed = false);
    void AddRect(int Layer, std::uint8_t Weight, double X1, double Y1, double X2, double Y2);
    void AddDot(int Layer, double X, double Y, double R);
    void AddSolid(std::span<const TPt> Pts, int Layer);
    void AddSolid(std::initializer_list<TPt> Pts, int Layer);
    // Height in paper mm; Text is report markup, stored with its groups stripped and without
    // control characters (DropControlChars).
    TPrim& AddText(std::string_view Text, int Layer, double X, double Y, double Height,
                   THAlign HAlign = THAlign::Left, TVAlign VAlign = TVAlign::Baseline,
                   double Angle = 0);
    // 45-degree hatch lines clipped to the rectangle; Spacing in paper mm.
    void AddHatch(int Layer, double X1, double Y1, double X2, double Y2, double Spacing);
    // Dimensions on lyKote; an empty Text prints the measured length. Each returns its text.
    TPrim& AddDimH(std::string_view Text, double X1, double X2, double Y, double YRef);
    TPrim& AddDimV(std::string_view Text, double Y1, double Y2, double X, double XRef);
    void AddArrow(int Layer, std::uint8_t Weight, double X1, double Y1, double X2, double Y2);
    // Dot at (X1, Y1), line to (X2, Y2) and the text at the end, all on lyTekst.
    void AddLeader(std::string_view Text, THAlign HAlign, double X1, double Y1, double X2,
                   double Y2);

    // Every dimension added, in the order of their composites.
    const std::vector<TDimension>& Dimensions() const { return Dims; }

    // (0, 0)-(1, 1) when the drawing gives no point.
    TExtents GetExtents() const;
    void GetExtents(double& MinX, double& MinY, double& MaxX, double& MaxY) const;

  private:
    // Marks the primitives from index First on as one composite of the given role.
    void MarkGroup(int First, TPrimRole Role);

    TPrimList Items;
    std::vector<TDimension> Dims;
    int Groups = 0;
};

} // namespace brenvik
