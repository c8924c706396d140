// IFC 2x3 model of a designed deep beam: the concrete body and every bar as a swept disk.
#include "export/uIfc.h"

#include "base/uFileOut.h"
#include "base/uText.h"
#include "base/uTextOut.h"
#include "base/uVersion.h"
#include "calc/uBVCalc.h"

#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <initializer_list>
#include <vector>

namespace brenvik {

namespace {

constexpr char GuidAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_$";

using TGuidChars = std::array<char, 22>;

// The 22-character compression of 16 bytes, most significant first: 2 bits, then 21 groups of 6.
TGuidChars GuidChars(const std::array<std::uint8_t, 16>& Bytes) {
    std::uint64_t hi = 0;
    std::uint64_t lo = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        hi = (hi << 8) | Bytes[i];
        lo = (lo << 8) | Bytes[i + 8];
    }
    TGuidChars text{};
    text[0] = GuidAlphabet[hi >> 62];
    // Groups 1 ... 10 lie in the high word, group 11 spans both, 12 ... 21 lie in the low word.
    for (std::size_t k = 1; k <= 10; ++k) {
        text[k] = GuidAlphabet[(hi >> (62 - 6 * k)) & 0x3Fu];
    }
    text[11] = GuidAlphabet[((hi & 0x3u) << 4) | (lo >> 60)];
    for (std::size_t k = 12; k <= 21; ++k) {
        text[k] = GuidAlphabet[(lo >> (60 - 6 * (k - 11))) & 0x3Fu];
    }
    return text;
}

// Strings are built by appending: GCC 12 warns falsely (-Wrestrict) on "literal" + temporary.
std::string Quoted(std::string_view Markup) {
    std::string s(1, '\'');
    s += MarkupToStep(Markup);
    s += '\'';
    return s;
}

std::string Two(int V) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", V);
    return buf;
}

std::string TimeStamp(const TIfcTime& T) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%s-%sT%s:%s:%s", T.Year, Two(T.Month).c_str(),
                  Two(T.Day).c_str(), Two(T.Hour).c_str(), Two(T.Minute).c_str(),
                  Two(T.Second).c_str());
    return buf;
}

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's civil algorithm).
long long DaysFromCivil(int y, int m, int d) {
    y -= m <= 2 ? 1 : 0;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153LL * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The local time counted as if it were UTC, in whole seconds since 1970.
long long LocalSeconds(const TIfcTime& T) {
    return DaysFromCivil(T.Year, T.Month, T.Day) * 86400LL + T.Hour * 3600LL + T.Minute * 60LL +
           T.Second;
}

const char* RoleName(TBarRole BarRole) {
    switch (BarRole) {
    case TBarRole::Main:
        return ".MAIN.";
    case TBarRole::Mesh:
        return ".SHEAR.";
    case TBarRole::Edge:
        break;
    }
    return ".EDGE.";
}

// The 22 characters of a new GlobalId drawn from Rng.
TGuidChars RandomGuidChars(std::mt19937_64& Rng);

// Writes the data lines with their instance numbers straight into the file text.
class TStepWriter {
  public:
    TStepWriter(std::string& Out, std::mt19937_64& Rng, const TChunkSink* Spill)
        : Text(Out, Spill), Rng_(Rng) {}

    // Starts instance line "#N=" and returns N; End closes it.
    int Begin() {
        // The number's text is counted up in decimal along with it, and the last few are kept
        // for the references that follow soon after.
        TNumberText& kept = recent_[static_cast<std::size_t>(Next_) % recent_.size()];
        kept.Number = Next_;
        kept.Text = counter_;
        Text.AddFirst(counter_.Chars, counter_.Size);
        Text.Add('=');
        Increment();
        return Next_++;
    }
    void End() { Text.Add(";\r\n"); }
    int AddEntity(std::string_view Body) {
        const int n = Begin();
        Text.Add(Body);
        End();
        return n;
    }
    int AddPoint(double X, double Y, double Z) {
        const int n = Begin();
        Text.Add("IFCCARTESIANPOINT((");
        Text.Fixed(X, 2);
        Text.Add(',');
        Text.Fixed(Y, 2);
        Text.Add(',');
        Text.Fixed(Z, 2);
        Text.Add("));\r\n");
        return n;
    }
    int AddSurfaceStyle(std::string_view Name, double R, double G, double B, double Transparency) {
        const int colour = AddEntity("IFCCOLOURRGB($," + FormatFixed(R, 3) + "," +
                                     FormatFixed(G, 3) + "," + FormatFixed(B, 3) + ")");
        const int rendering =
            AddEntity("IFCSURFACESTYLERENDERING(" + RefText(colour) + "," +
                      FormatFixed(Transparency, 2) + ",$,$,$,$,$,$,.NOTDEFINED.)");
        const int style =
            AddEntity("IFCSURFACESTYLE(" + Quoted(Name) + ",.BOTH.,(" + RefText(rendering) + "))");
        return AddEntity("IFCPRESENTATIONSTYLEASSIGNMENT((" + RefText(style) + "))");
    }
    // A quoted new GlobalId, written or as a text.
    void Guid() {
        const TGuidChars id = RandomGuidChars(Rng_);
        Text.Add('\'');
        Text.Add(std::string_view(id.data(), id.size()));
        Text.Add('\'');
    }
    std::string GuidText() {
        const TGuidChars id = RandomGuidChars(Rng_);
        std::string s(1, '\'');
        s.append(id.data(), id.size());
        s += '\'';
        return s;
    }
    void Ref(int N) {
        const TNumberText& kept = recent_[static_cast<std::size_t>(N) % recent_.size()];
        if (kept.Number == N) {
            Text.AddFirst(kept.Text.Chars, kept.Text.Size);
        } else {
            Text.Add('#');
            Text.Int(N);
        }
    }
    static void AppendRef(std::string& S, int N) {
        char buf[16];
        buf[0] = '#';
        const char* end = std::to_chars(buf + 1, buf + sizeof buf, N).ptr;
        S.append(buf, static_cast<std::size_t>(end - buf));
    }
    static std::string RefText(int N) {
        std::string s;
        AppendRef(s, N);
        return s;
    }

    TTextOut Text;

  private:
    // "#" and the decimal digits of an instance number.
    struct TRefText {
        std::array<char, 12> Chars{'#', '1'};
        std::size_t Size = 2;
    };
    struct TNumberText {
        int Number = 0;
        TRefText Text;
    };

    std::mt19937_64& Rng_;
    int Next_ = 1;
    TRefText counter_; // the text of Next_
    std::array<TNumberText, 32> recent_{};

    void Increment() {
        std::size_t i = counter_.Size;
        while (i > 1 && counter_.Chars[i - 1] == '9') {
            counter_.Chars[--i] = '0';
        }
        if (i > 1) {
            ++counter_.Chars[i - 1];
        } else {
            // 9...9 becomes 10...0: one digit more.
            counter_.Chars[1] = '1';
            counter_.Chars[counter_.Size++] = '0';
        }
    }
};

// "(#a,#b,...)": an aggregate of references.
std::string RefList(std::initializer_list<int> Ns) {
    std::string s(1, '(');
    for (const int n : Ns) {
        if (s.size() > 1) {
            s += ',';
        }
        TStepWriter::AppendRef(s, n);
    }
    s += ')';
    return s;
}

// The entities of the fixed part that the bars and the closing relations refer to.
struct TFixedPart {
    int OwnerHistory = 0;
    int World = 0;         // the world's axis placement
    int BodyContext = 0;   // the 3D model context
    int Storey = 0;        // the spatial structure the elements lie in
    int BeamPlacement = 0; // the bars are placed relative to the beam
    int SteelStyle = 0;
    int Beam = 0;
};

// Writes the fixed part: people, units, context, the spatial hierarchy, the two styles and the
// concrete beam with its material.
TFixedPart WriteFixedPart(TStepWriter& W, const TBrenvik& Beam, const TIfcTime& Now) {
    const auto ref = TStepWriter::RefText;
    TFixedPart f;
    // The owner history's person is the beam's engineer when the project names one.
    const std::string& engineer = Beam.Project.Engineer;
    const int person = W.AddEntity(
        engineer.empty() ? std::string("IFCPERSON($,$,'',$,$,$,$,$)")
                         : "IFCPERSON($," + Quoted(PlainToMarkup(engineer)) + ",$,$,$,$,$,$)");
    const int organization = W.AddEntity("IFCORGANIZATION($,'Projektant',$,$,$)");
    const int user =
        W.AddEntity("IFCPERSONANDORGANIZATION(" + ref(person) + "," + ref(organization) + ",$)");
    const int application = W.AddEntity("IFCAPPLICATION(" + ref(organization) + "," +
                                        Quoted(ProgramVersion) + ",'Brenvik','Brenvik')");
    f.OwnerHistory = W.AddEntity("IFCOWNERHISTORY(" + ref(user) + "," + ref(application) +
                                 ",$,.ADDED.,$,$,$," + std::to_string(LocalSeconds(Now)) + ")");
    const std::string owner = ref(f.OwnerHistory);
    const int length = W.AddEntity("IFCSIUNIT(*,.LENGTHUNIT.,.MILLI.,.METRE.)");
    // Square millimetres: the only areas in the file are the bars' cross-sections, written in mm².
    const int area = W.AddEntity("IFCSIUNIT(*,.AREAUNIT.,.MILLI.,.SQUARE_METRE.)");
    const int volume = W.AddEntity("IFCSIUNIT(*,.VOLUMEUNIT.,$,.CUBIC_METRE.)");
    const int angle = W.AddEntity("IFCSIUNIT(*,.PLANEANGLEUNIT.,$,.RADIAN.)");
    const int units =
        W.AddEntity("IFCUNITASSIGNMENT(" + RefList({length, area, volume, angle}) + ")");
    const int origin = W.AddPoint(0, 0, 0);
    const int up = W.AddEntity("IFCDIRECTION((0.,0.,1.))");
    const int along = W.AddEntity("IFCDIRECTION((1.,0.,0.))");
    f.World =
        W.AddEntity("IFCAXIS2PLACEMENT3D(" + ref(origin) + "," + ref(up) + "," + ref(along) + ")");
    const std::string world = ref(f.World);
    f.BodyContext =
        W.AddEntity("IFCGEOMETRICREPRESENTATIONCONTEXT($,'Model',3,1.E-05," + world + ",$)");
    const std::string& projectName = Beam.Project.Project;
    const int project = W.AddEntity(
        "IFCPROJECT(" + W.GuidText() + "," + owner + "," +
        Quoted(projectName.empty() ? "Brenvik " + Beam.Input.Mark : PlainToMarkup(projectName)) +
        ",$,$,$,$," + RefList({f.BodyContext}) + "," + ref(units) + ")");
    const int sitePlacement = W.AddEntity("IFCLOCALPLACEMENT($," + world + ")");
    const int site = W.AddEntity("IFCSITE(" + W.GuidText() + "," + owner + ",'Lokacija',$,$," +
                                 ref(sitePlacement) + ",$,$,.ELEMENT.,$,$,$,$,$)");
    const int buildingPlacement =
        W.AddEntity("IFCLOCALPLACEMENT(" + ref(sitePlacement) + "," + world + ")");
    const int building =
        W.AddEntity("IFCBUILDING(" + W.GuidText() + "," + owner + "," + Quoted("Građevina") +
                    ",$,$," + ref(buildingPlacement) + ",$,$,.ELEMENT.,$,$,$)");
    const int storeyPlacement =
        W.AddEntity("IFCLOCALPLACEMENT(" + ref(buildingPlacement) + "," + world + ")");
    f.Storey = W.AddEntity("IFCBUILDINGSTOREY(" + W.GuidText() + "," + owner + "," +
                           Quoted("Etaža") + ",$,$," + ref(storeyPlacement) + ",$,$,.ELEMENT.,0.)");
    const auto aggregate = [&](int Whole, int Part) {
        W.AddEntity("IFCRELAGGREGATES(" + W.GuidText() + "," + owner + ",$,$," + ref(Whole) + "," +
                    RefList({Part}) + ")");
    };
    aggregate(project, site);
    aggregate(site, building);
    aggregate(building, f.Storey);
    const int concreteStyle = W.AddSurfaceStyle("Beton", 0.75, 0.75, 0.72, 0.6);
    f.SteelStyle = W.AddSurfaceStyle("Armatura", 0.8, 0.1, 0.1, 0.0);
    f.BeamPlacement = W.AddEntity("IFCLOCALPLACEMENT(" + ref(storeyPlacement) + "," + world + ")");
    // The body: the rectangle of the beam's plan extruded upwards by its height.
    const int corner = W.AddPoint(0, 0, 0);
    const int centre = W.AddEntity("IFCCARTESIANPOINT((" + FormatFixed(Beam.Actions.Ltot / 2, 2) +
                                   "," + FormatFixed(Beam.Input.B / 2, 2) + "))");
    const int profilePlacement = W.AddEntity("IFCAXIS2PLACEMENT2D(" + ref(centre) + ",$)");
    const int profile =
        W.AddEntity("IFCRECTANGLEPROFILEDEF(.AREA.,$," + ref(profilePlacement) + "," +
                    FormatFixed(Beam.Actions.Ltot, 2) + "," + FormatFixed(Beam.Input.B, 2) + ")");
    const int solidPlacement = W.AddEntity("IFCAXIS2PLACEMENT3D(" + ref(corner) + ",$,$)");
    const int solid =
        W.AddEntity("IFCEXTRUDEDAREASOLID(" + ref(profile) + "," + ref(solidPlacement) + "," +
                    ref(up) + "," + FormatFixed(Beam.Input.H, 2) + ")");
    W.AddEntity("IFCSTYLEDITEM(" + ref(solid) + "," + RefList({concreteStyle}) + ",$)");
    const int shape = W.AddEntity("IFCSHAPEREPRESENTATION(" + ref(f.BodyContext) +
                                  ",'Body','SweptSolid'," + RefList({solid}) + ")");
    const int product = W.AddEntity("IFCPRODUCTDEFINITIONSHAPE($,$," + RefList({shape}) + ")");
    const std::string mark = Quoted(Beam.Input.Mark);
    const std::string desc =
        Quoted("Brenvik " + FormatFixed(Beam.Actions.Ltot, 0) + "x" + FormatFixed(Beam.Input.B, 0) +
               "x" + FormatFixed(Beam.Input.H, 0) + " mm");
    f.Beam = W.AddEntity("IFCBEAM(" + W.GuidText() + "," + owner + "," + mark + "," + desc + "," +
                         Quoted("Brenvik") + "," + ref(f.BeamPlacement) + "," + ref(product) + "," +
                         mark + ")");
    const int material =
        W.AddEntity("IFCMATERIAL(" +
                    Quoted(std::string("Beton ") + ConcreteName(Beam.Input.ConcreteClass)) + ")");
    W.AddEntity("IFCRELASSOCIATESMATERIAL(" + W.GuidText() + "," + owner + ",$,$," +
                RefList({f.Beam}) + "," + ref(material) + ")");
    return f;
}

// The fixed texts every bar repeats, with the references into the fixed part.
struct TBarTexts {
    std::string StyleTail;  // after the styled item's solid
    std::string ShapeHead;  // the shape representation up to its items
    std::string Placement;  // the bar's whole local placement
    std::string OwnerField; // the owner history between commas
};

TBarTexts BarTexts(const TFixedPart& F) {
    const auto ref = TStepWriter::RefText;
    TBarTexts t;
    t.StyleTail = "," + RefList({F.SteelStyle}) + ",$)";
    t.ShapeHead = "IFCSHAPEREPRESENTATION(" + ref(F.BodyContext) + ",'Body','AdvancedSweptSolid',(";
    t.Placement = "IFCLOCALPLACEMENT(" + ref(F.BeamPlacement) + "," + ref(F.World) + ")";
    t.OwnerField = "," + ref(F.OwnerHistory) + ",";
    return t;
}

// The texts of a bar that depend only on its position, escaped once for all its bars: what
// comes after the GlobalId up to the placement, and what follows the product shape.
struct TPositionTexts {
    std::string Head;
    std::string Tail;
};

TPositionTexts PositionTexts(const TPozicija& P, const std::string& Steel, const TBarTexts& B) {
    TPositionTexts t;
    t.Head = B.OwnerField + Quoted("Poz. " + std::to_string(P.Number) + " " + DiaLabel(P.Dia)) +
             "," + Quoted(P.Desc) + ",$,";
    t.Tail = "," + Quoted(std::to_string(P.Number)) + "," + Steel + "," + FormatFixed(P.Dia, 1) +
             "," + FormatFixed(BarArea(P.Dia), 2) + "," + FormatFixed(P.Length, 1) + "," +
             RoleName(P.BarRole) + ",.TEXTURED.)";
    return t;
}

// Writes one bar (its points + 7 entities) and returns the number of its IFCREINFORCINGBAR.
int WriteBar(TStepWriter& W, const TSipka& Bar, const TBarTexts& B, const TPositionTexts& P) {
    TTextOut& out = W.Text;
    int first = 0;
    for (const TTocka3D& p : Bar.Points) {
        const int n = W.AddPoint(p.X, p.Y, p.Z);
        first = first == 0 ? n : first;
    }
    const int polyline = W.Begin();
    out.Add("IFCPOLYLINE((");
    for (std::size_t i = 0; i < Bar.Points.size(); ++i) {
        if (i > 0) {
            out.Add(',');
        }
        W.Ref(first + static_cast<int>(i));
    }
    out.Add("))");
    W.End();
    const double end = Bar.Points.empty() ? 0.0 : static_cast<double>(Bar.Points.size() - 1);
    const int solid = W.Begin();
    out.Add("IFCSWEPTDISKSOLID(");
    W.Ref(polyline);
    out.Add(',');
    out.Fixed(Bar.Dia / 2.0, 2);
    out.Add(",$,0.,");
    out.Fixed(end, 1);
    out.Add(')');
    W.End();
    W.Begin();
    out.Add("IFCSTYLEDITEM(");
    W.Ref(solid);
    out.Add(B.StyleTail);
    W.End();
    const int shape = W.Begin();
    out.Add(B.ShapeHead);
    W.Ref(solid);
    out.Add("))");
    W.End();
    const int product = W.Begin();
    out.Add("IFCPRODUCTDEFINITIONSHAPE($,$,(");
    W.Ref(shape);
    out.Add("))");
    W.End();
    const int placement = W.AddEntity(B.Placement);
    const int bar = W.Begin();
    out.Add("IFCREINFORCINGBAR(");
    W.Guid();
    out.Add(P.Head);
    W.Ref(placement);
    out.Add(',');
    W.Ref(product);
    out.Add(P.Tail);
    W.End();
    return bar;
}

TGuidChars RandomGuidChars(std::mt19937_64& Rng) {
    // Two draws of 64 bits give the 16 bytes: a draw per byte made the ids a sixth of the model's
    // build time.
    std::array<std::uint8_t, 16> b{};
    const std::uint64_t hi = Rng();
    const std::uint64_t lo = Rng();
    for (std::size_t i = 0; i < 8; ++i) {
        b[i] = static_cast<std::uint8_t>(hi >> (56 - 8 * i));
        b[i + 8] = static_cast<std::uint8_t>(lo >> (56 - 8 * i));
    }
    // Version 4 (random) and the RFC 4122 variant.
    b[6] = static_cast<std::uint8_t>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80);
    return GuidChars(b);
}

// A generator seeded once per export from the system's entropy and the clock.
std::mt19937_64 FreshRng() {
    std::random_device rd;
    const auto tick =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::seed_seq seq{
        rd(), rd(), rd(), rd(), static_cast<unsigned>(tick), static_cast<unsigned>(tick >> 32)};
    return std::mt19937_64(seq);
}

} // namespace

TIfcTime IfcLocalNow() {
    return LocalTimeNow();
}

std::string IfcGuidFromBytes(const std::array<std::uint8_t, 16>& Bytes) {
    const TGuidChars id = GuidChars(Bytes);
    return std::string(id.data(), id.size());
}

std::string NewIfcGuid(std::mt19937_64& Rng) {
    const TGuidChars id = RandomGuidChars(Rng);
    return std::string(id.data(), id.size());
}

std::string NewIfcGuid() {
    std::mt19937_64 rng = FreshRng();
    return NewIfcGuid(rng);
}

namespace {

// The model's text into Out; with a Spill, handed on piece by piece as it is made.
void WriteIfc(const TBrenvik& Beam, const std::string& FileName, const TIfcTime& Now,
              std::mt19937_64& Rng, std::string& out, const TChunkSink* Spill) {
    auto line = [&out](std::string_view s) {
        out += s;
        out += "\r\n";
    };
    const std::string name = std::filesystem::path(FileName).filename().string();
    line("ISO-10303-21;");
    line("HEADER;");
    line("FILE_DESCRIPTION(('ViewDefinition [CoordinationView]'),'2;1');");
    line("FILE_NAME(" + Quoted(name) + ",'" + TimeStamp(Now) + "',(''),(''),'Brenvik'," +
         Quoted(std::string("Brenvik ") + ProgramVersion) + ",'');");
    line("FILE_SCHEMA(('IFC2X3'));");
    line("ENDSEC;");
    line("DATA;");

    TStepWriter w(out, Rng, Spill);
    const TFixedPart fixed = WriteFixedPart(w, Beam, Now);
    const TBarTexts barTexts = BarTexts(fixed);

    const std::string steel = Quoted(SteelGradeName(Beam.Input.Fyk));
    std::vector<TPositionTexts> texts(Beam.Detailing.Positions.size());
    std::vector<bool> known(Beam.Detailing.Positions.size(), false);
    std::string barRefs;
    for (const TSipka& bar : Beam.Detailing.Bars) {
        const auto pos = static_cast<std::size_t>(bar.Pos);
        const TPozicija& p = Beam.Detailing.Positions.at(pos);
        if (!known[pos]) {
            texts[pos] = PositionTexts(p, steel, barTexts);
            known[pos] = true;
        }
        if (!barRefs.empty()) {
            barRefs += ',';
        }
        TStepWriter::AppendRef(barRefs, WriteBar(w, bar, barTexts, texts[pos]));
    }
    std::string contained = TStepWriter::RefText(fixed.Beam);
    if (!barRefs.empty()) {
        const int material = w.AddEntity("IFCMATERIAL(" + steel + ")");
        w.AddEntity("IFCRELASSOCIATESMATERIAL(" + w.GuidText() + barTexts.OwnerField + "$,$,(" +
                    barRefs + ")," + TStepWriter::RefText(material) + ")");
        contained += "," + barRefs;
    }
    w.AddEntity("IFCRELCONTAINEDINSPATIALSTRUCTURE(" + w.GuidText() + barTexts.OwnerField +
                "$,$,(" + contained + ")," + TStepWriter::RefText(fixed.Storey) + ")");
    w.Text.Flush();
    line("ENDSEC;");
    line("END-ISO-10303-21;");
    w.Text.Finish();
}

} // namespace

std::string BuildIfc(const TBrenvik& Beam, const std::string& FileName, const TIfcTime& Now,
                     std::mt19937_64& Rng) {
    // The whole text in one buffer, with room for all of it: about 700 bytes a bar and 40 a
    // point besides the fixed part.
    std::size_t room = 16384;
    for (const TSipka& bar : Beam.Detailing.Bars) {
        room += 700 + bar.Points.size() * 40;
    }
    std::string out;
    out.reserve(room);
    WriteIfc(Beam, FileName, Now, Rng, out, nullptr);
    return out;
}

void StreamIfc(const TBrenvik& Beam, const std::string& FileName, const TChunkSink& Sink) {
    std::mt19937_64 rng = FreshRng();
    const TIfcTime now = IfcLocalNow();
    std::string out;
    out.reserve(TTextOut::SpillRoom);
    WriteIfc(Beam, FileName, now, rng, out, &Sink);
}

void SaveIfc(const TBrenvik& Beam, const std::string& FileName) {
    // Written as it is made: a large model is on disk soon after its last bar.
    WriteFileAtomic(FileName, [&](const TChunkSink& Sink) { StreamIfc(Beam, FileName, Sink); });
}

} // namespace brenvik
