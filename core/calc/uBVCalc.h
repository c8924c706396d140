// The design engine: one deep beam designed with the strut-and-tie method (EN 1992-1-1 6.5).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brenvik {

// A concentrated load on the top edge: a column or a wall standing on the beam, on its bearing.
struct TForce {
    double X = 0;             // centre from the beam's left end, mm
    double Gk = 0, Qk = 0;    // permanent and variable, kN
    double A = 0;             // bearing length along the beam, mm
    std::optional<double> Bw; // bearing width across the thickness, mm; none: the thickness b
    friend bool operator==(const TForce&, const TForce&) = default;
};
inline constexpr std::size_t MaxForces = 6;

// Design input of one beam. Lengths in mm, line loads in kN/m.
struct TBVUlaz {
    std::string Mark = "BV-1";
    double Ln = 5000;
    double H = 3000;
    double B = 250;
    double T = 300;
    double Cnom = 30;
    double Gk = 40;
    double Qk = 25;
    bool LoadAtBottom = false;
    int ConcreteClass = 2;
    int Exposure = 1; // exposure class, indexed as ExposureName: XC1
    double Fyk = 500;
    double GammaC = 1.5;
    double GammaS = 1.15;
    double GammaG = 1.35;
    double GammaQ = 1.5;
    double Psi2 = 0.3; // quasi-permanent factor of the variable load
    double Wk = 0.3;   // limiting crack width w_max, mm: 0.2, 0.3 or 0.4
    double AlphaCC = 1.0;
    double Dg = 16;
    double StockLength = 12000; // longest bar delivered, mm; longer bars are lapped
    double ConcreteDensity = 25;
    // The engineer's bars; none leaves the choice to the program.
    std::optional<int> MainDiaUser;                    // tie bar diameter, mm
    std::optional<int> MainLayersUser;                 // layers of tie bars in each face
    std::optional<double> MainPitchUser;               // pitch of the tie layers, mm
    std::optional<int> HMeshDiaUser, HMeshSpacingUser; // horizontal mesh, mm
    std::optional<int> VMeshDiaUser, VMeshSpacingUser; // vertical mesh, mm
    std::vector<TForce> Forces; // concentrated loads on the top edge, at most MaxForces
    friend bool operator==(const TBVUlaz&, const TBVUlaz&) = default;
};

// The bearing width of a force: its own, else the thickness.
double ForceWidth(const TBVUlaz& In, const TForce& F);

// Who and what a beam is for: free texts, empty by default, shown on every output where set.
struct TProjectInfo {
    std::string Project;  // naziv projekta
    std::string Client;   // investitor
    std::string Engineer; // projektant
    std::string Revision; // revizija
    std::string Date;     // datum
    bool Empty() const {
        return Project.empty() && Client.empty() && Engineer.empty() && Revision.empty() &&
               Date.empty();
    }
    friend bool operator==(const TProjectInfo&, const TProjectInfo&) = default;
};

struct TTocka3D {
    double X = 0;
    double Y = 0;
    double Z = 0;
};

TTocka3D Tocka3D(double X, double Y, double Z);

enum : std::uint8_t { shStraight = 0, shU = 1 };

// What the bars of a position carry: the tie (with its anchoring loops), the web mesh, or the
// edges (U-bars). The values are those the JSON output writes.
enum class TBarRole : std::uint8_t { Main = 0, Mesh = 1, Edge = 2 };

// One bar mark of the schedule.
struct TPozicija {
    int Number = 0;
    int Dia = 0;
    int Count = 0;
    std::uint8_t Shape = shStraight;
    double A = 0;
    double B = 0;
    double Length = 0;
    double Spacing = 0;
    std::string Desc;
    TBarRole BarRole = TBarRole::Main;
};

// One physical bar with its centre line.
struct TSipka {
    int Pos = 0;
    int Dia = 0;
    std::vector<TTocka3D> Points;
};

// Position slots: the kind of each bar, mapped to its position by TBrenvik::PositionOf.
enum : int {
    psMainTie = 1,
    psMeshH = 2,
    psMeshV = 3,
    psEndU = 4,
    psTopU = 5,
    psBottomU = 6,
    psLoopU = 7,
};
inline constexpr int SlotCount = 8;

// One verdict of the design: a demand held against a resistance in one unit. For a check of
// the kind "provided >= required" the demand is the required and the resistance the provided
// value.
enum class TCheckId : std::uint8_t {
    LtoH,
    Cover,
    AsTie,
    LayerSpacing,
    SpacingAcross,
    Bearing,
    StrutNode,
    StrutWeb,
    ModelHeight,
    Chord,
    Anchorage,
    LoopLap,
    LapSpacing,
    LoopBend,
    MeshH,
    MeshV,
    MeshHSpacing, // only for a spacing the engineer chose
    MeshVSpacing,
    Lap,  // one per lapping U position
    Bend, // one per U position
    Splices,
    SteelStress,
    Crack,
    AsMin,
    ForceNode, // one per concentrated load
};

// The supports, where a beam with concentrated loads has two of everything.
inline constexpr std::size_t SupportA = 0, SupportB = 1;

struct TCheck {
    TCheckId Id = TCheckId::LtoH;
    int Pos = -1;       // the position a lap or bend check is about, else -1
    int Support = -1;   // SupportA or SupportB where the beam carries forces, else -1
    int Force = -1;     // the force a node check is about, else -1
    std::string Name;   // short Croatian name
    std::string Clause; // "EC2 6.5.4(4)b"
    double Demand = 0;
    double Resistance = 0;
    std::optional<double> Eta; // Demand / Resistance; none when Resistance <= 0
    bool Ok = false;
};

// Bending of one U-shaped position around the smallest mandrel (EC2 8.3, Table 8.1N).
struct TBendCheck {
    int Pos = 0;           // index into Positions
    double Clear = 0;      // clear distance between the legs, mm
    double MandrelMin = 0; // smallest mandrel diameter, mm
    bool Ok = false;
};

// Lap of one U-shaped position with the bars it continues (EC2 8.7.3): the leg as detailed held
// against the lap length l0 the bar needs.
struct TLapCheck {
    int Pos = 0;    // index into Positions
    double L0 = 0;  // required lap length, mm
    double Leg = 0; // leg as scheduled, mm
    bool Ok = false;
};

// Laps of straight bars longer than the stock length (EC2 8.7.3, alpha6 for at most half of the
// bars lapped in one section, Table 8.3).
inline constexpr double LapAlpha6 = 1.4;
// Laps of neighbouring bars keep this many lap lengths clear of each other, so that no more than
// half of a position is lapped in one section (EC2 8.7.2(3), Figure 8.8).
inline constexpr double LapStagger = 1.3;

// One piece of a lapped bar along its own axis, mm.
struct TSpan {
    double From = 0;
    double To = 0;
};

// A straight run of bars (the tie, the horizontal or the vertical mesh) as the stock length
// allows it: one piece, or pieces lapped end to end. Neighbouring bars take the two patterns by
// turns, their laps staggered.
struct TBarRun {
    int Slot = 0;      // psMainTie, psMeshH or psMeshV
    double Start = 0;  // where the run begins along its axis (x, or z for vertical bars)
    double Length = 0; // cover to cover, rounded down to 10 mm
    bool Lapped = false;
    double Sigma = 0; // stress of the bar the lap carries, MPa
    bool GoodBond = true;
    double LbRqd = 0, L0Basic = 0, L0Min = 0, L0 = 0; // EC2 (8.3), (8.10), (8.11)
    double Lap = 0;                                   // lap as detailed: l0 rounded up to 10 mm
    double WindowFrom = 0, WindowTo = 0; // where laps may lie (the tie's keep out of the nodes)
    double GapMin = 0;                   // clear distance laps of neighbouring bars need
    double Gap = 0;     // the least clear distance between laps of neighbouring bars as laid
    bool Placed = true; // false when no laps within the stock length keep inside the window
    std::array<std::vector<TSpan>, 2> Pieces; // the two patterns
    std::array<std::vector<int>, 2> PiecePos; // each piece's position index
    // The pattern of a bar: its index among its neighbours and its face take turns.
    int Pattern(std::size_t Index, int Face) const {
        return Lapped ? static_cast<int>((Index + static_cast<std::size_t>(Face)) % 2) : 0;
    }
};

// The crack widths the crack-control tables know (EC2 Tables 7.2N and 7.3N), mm.
inline constexpr std::array<double, 3> CrackWidths{0.2, 0.3, 0.4};

// Largest bar diameter phi*s (EC2 Table 7.2N) and largest bar spacing (EC2 Table 7.3N) for a
// steel stress and a crack width: linear between rows, the first row for a stress below it; none
// beyond the table's last row or next to a "-" cell, or for a width the tables do not have.
std::optional<double> CrackPhiStar(double SigmaS, double Wk);
std::optional<double> CrackSpacingMax(double SigmaS, double Wk);

// Smallest mandrel diameter of a bar (EC2 Table 8.1N): 4 diameters up to 16 mm, else 7.
double MandrelMin(int Dia);

// Concrete classes C20/25 ... C50/60, indexed by TBVUlaz::ConcreteClass.
inline constexpr int ConcreteClassCount = 7;
const char* ConcreteName(int ConcreteClass);
double ConcreteFck(int ConcreteClass);

// Exposure classes X0, XC1 ... XS3 (EC2 Table 4.1), indexed by TBVUlaz::Exposure.
inline constexpr int ExposureCount = 11;
const char* ExposureName(int Exposure);
// Minimum cover for durability of reinforcing steel, structural class S4 (EC2 Table 4.4N), mm.
double CoverDurability(int Exposure);
// Allowance in design for deviation (EC2 4.4.1.3(1), recommended value), mm.
inline constexpr double CoverDeviation = 10;
// The structural class the durability covers are taken for (EC2 Table 4.3N).
inline constexpr const char* CoverStructuralClass = "S4";

// What the program chooses from.
inline constexpr std::array<int, 4> MeshDiameters{8, 10, 12, 14};
inline constexpr std::array<int, 6> MeshSpacings{300, 250, 200, 150, 125, 100};
inline constexpr std::array<int, 6> MainDiameters{12, 14, 16, 20, 25, 28};
// What the engineer may choose from.
inline constexpr std::array<int, 8> MainDiametersUser{10, 12, 14, 16, 20, 25, 28, 32};
inline constexpr int MainLayersUserMax = 40;
inline constexpr double MainPitchUserMin = 25, MainPitchUserMax = 500;
inline constexpr std::array<int, 5> MeshDiametersUser{8, 10, 12, 14, 16};
inline constexpr std::array<int, 10> MeshSpacingsUser{75,  100, 125, 150, 175,
                                                      200, 225, 250, 275, 300};

// Coefficients of the design strength of a node's concrete (EC2 6.5.4(4), values of the
// national annex): k1 for a node in compression only, k2 for a node that anchors a tie.
inline constexpr double NodeK1 = 1.0;
inline constexpr double NodeK2 = 0.85;

// The reinforcing steel's name in report markup: "B500B" for the steel the program is made for
// (f_yk = 500 MPa), else its characteristic strength, "f_{yk} = 600 MPa".
std::string SteelGradeName(double Fyk);

double BarArea(int Dia); // mm²
double BarMass(int Dia); // kg/m

// Length (m) and mass (kg) of all the bars of one position.
double PositionLength(const TPozicija& P);
double PositionMass(const TPozicija& P);

// --- The stages of a design ------------------------------------------------------------------
// materials -> actions -> model -> layout (chosen, then checked buildable) -> detailing ->
// checks. Each stage is a pure function of the input and the stages before it; checking never
// changes a bar.

// Design strengths (EC2 3.1, 3.2, 8.4.2).
struct TMaterials {
    double Fck = 0, Fcd = 0, Fctm = 0, Fctk005 = 0, Fctd = 0, Fyd = 0, Nu = 0, Fbd = 0, FbdPoor = 0;
};

// Geometry and the loads on the simple span, at the ultimate and the service limit states.
// Loads in kN/m, moments in N mm, forces in N. VEd and REd are support A's; a beam without
// forces has the same at both supports.
struct TActions {
    double Ltot = 0, L = 0, Hef = 0, LtoH = 0;
    double Gsw = 0, GkTot = 0, PEd = 0, MEd = 0, VEd = 0, REd = 0;
    double PK = 0, PQp = 0, MK = 0, MQp = 0;
    // The concentrated loads: each design value F_Ed (N) and its distance from the left
    // support's axis (mm), in input order; the shear V and reaction R of each support (N); and
    // where MEd lies, from the left support's axis (mm).
    std::vector<double> FEd, XF;
    std::array<double, 2> VS{}, RS{};
    double XM = 0;
    bool HasForces() const { return !FEd.empty(); }
};

// The largest moment of a simple span L under a uniform load P (kN/m) and point loads F (N) at
// X (mm from the left support), with its position (mm): at a force or where the shear passes
// zero; the first of equal maxima. Moments in N mm.
struct TMoment {
    double M = 0, X = 0;
};
TMoment MaxMoment(double L, double P, const std::vector<double>& F, const std::vector<double>& X);

// The strut-and-tie model (EC2 6.5): lever arm, tie force and zone, struts and node strengths,
// and the demands the bars must meet.
struct TModel {
    // Terms of the lever arm and of the tie zone before their limits are applied.
    double ZByFormula = 0, ZMax = 0, HtByFormula = 0;
    double Z = 0, Ft = 0, AsReq = 0, Ht = 0;
    double Theta = 0, Fc = 0, SigmaEd = 0, SigmaRdNode = 0, SigmaRdStrut = 0, SigmaRdTop = 0;
    // Each support's strut: it runs to the centroid of the loads it carries, a = MEd / V from
    // its node (l/4 for a uniform load alone). Theta, Fc and SigmaEd are support A's.
    std::array<double, 2> AS{}, ThetaS{}, FcS{}, SigmaEdS{};
    // The anchorage counts on the transverse pressure of the strut's share at the support.
    double PTrans = 0, Alpha5 = 0, LbAvail = 0;
    // Web mesh (EC2 9.7): least area each way and face, mm2/m, and largest spacing, mm.
    double AsDbMin = 0, SMax = 0;
};

// The bars: the tie, the two meshes, the loops and legs their anchorage and laps ask for, and
// whether the engineer chose each.
struct TLayout {
    int MainDia = 0, MainLayers = 0;
    double MainPitch = 0, MainFirst = 0, AsProv = 0, Zt = 0;
    bool MainOverflow = false; // the layers reach above h_t
    int HDia = 0, HSpacing = 0, VDia = 0, VSpacing = 0;
    double AshProv = 0, AsvProv = 0;
    // Straight anchorage of the tie (EC2 8.4) and, where it is short, the U-loops lapped with
    // it (EC2 8.7.3): the leg the lap wants, the room up to midspan, the leg as detailed.
    double SigmaSd = 0, LbRqd = 0, LbMin = 0, Lbd = 0;
    bool NeedLoops = false;
    double L0Loop = 0, L0LoopBasic = 0, L0LoopMin = 0, LoopLegWanted = 0, LoopRoom = 0, LoopLeg = 0;
    // Laps and legs of the edge U-bars.
    double LbRqdH = 0, LbRqdV = 0, L0H = 0, L0V = 0, ULegH = 0, ULegV = 0;
    // Bars longer than a stock bar: the tie lapped along its length, and the vertical bars,
    // whose laps lie inward so that their zone at each face is twice their diameter.
    bool TieLapped = false, VLapped = false;
    double VZone = 0;
    // The engineer's choices, each used as given.
    bool UserMainDia = false, UserMainLayers = false, UserMainPitch = false, UserHDia = false,
         UserHSpacing = false, UserVDia = false, UserVSpacing = false;
};

// Every bar placed: coordinates, the straight runs in stock lengths, the schedule and the 3-D
// bars, and the totals.
struct TDetailing {
    std::vector<double> MainZ, HZ, VX;
    double HPitch = 0, VPitch = 0;
    int HCount = 0, VCount = 0;
    double YV1 = 0, YV2 = 0, YH1 = 0, YH2 = 0, YMain1 = 0, YMain2 = 0;
    // Where the straight bars of the schedule begin: their scheduled lengths are rounded down
    // to 10 mm and centred between the covers.
    double MainX0 = 0, HX0 = 0, VZ0 = 0;
    // The tie zone as the bars occupy it: h_t, or up to the top of the top layer.
    double TieZone = 0;
    std::vector<TBarRun> Runs; // the tie, the horizontal mesh where there is one, the verticals
    std::vector<TPozicija> Positions;
    std::vector<TSipka> Bars;
    std::vector<int> Slots;
    double SteelMass = 0, ConcreteVolume = 0, FormworkArea = 0;
};

// What the design warns of, in its fixed order; the report layer words them.
enum class TWarningKind : std::uint8_t {
    Slender,       // l/h >= 3, Value = l/h
    Thin,          // b < 120 mm
    MeshShort,     // no mesh up to 14/100 suffices
    MainOverflow,  // the tie's layers outgrow h_t, Value = h_t
    ChordAssumed,  // x_c taken as 0.1 h_ef
    NodeStress,    // bearing, strut at the node or chord exceeded
    StrutWeb,      // strut in the cracked web exceeded
    BendMandrel,   // a U-bar cannot be bent round its mandrel
    TieFacesClose, // the two faces' tie bars too close
    ModelTooTall,  // the model does not fit the depth
    SteelStress,   // tie stress in service above 0.8 f_yk
    Crack,         // crack control not met
    AsMin,         // tie below the minimum for crack control
    LapShort,      // a U-bar's leg shorter than its lap
    LoopBend,      // concrete in the loops' bends overloaded
    GammaC,        // gamma,c outside its usual range, Value = gamma,c
    GammaS,        // gamma,s outside its usual range, Value = gamma,s
    ForceNode,     // node under a force exceeded, Value = the force's number (from 1)
};

// The usual ranges of the materials' partial factors (EC2 2.4.2.4, Table 2.1N gives 1,5 and
// 1,15; national annexes and accidental situations stay within these): a factor outside is
// designed with, and warned of.
inline constexpr double GammaCUsualMin = 1.0, GammaCUsualMax = 2.0;
inline constexpr double GammaSUsualMin = 1.0, GammaSUsualMax = 1.5;

struct TWarning {
    TWarningKind Kind = TWarningKind::Thin;
    double Value = 0;
};

// Every verdict of the design with the figures it rests on.
struct TVerdicts {
    // Hangers: the bottom load and the wall below the chord (kN/m), and the vertical steel they
    // ask for (mm2/m per face).
    double PEdD = 0, PEdDSelf = 0, AsvHang = 0, AsvReq = 0;
    // Clear distances of the tie bars (EC2 8.2): between layers, across the thickness, least.
    double MainClear = 0, MainClearAcross = 0, MainClearMin = 0;
    // Cover (EC2 4.4.1).
    double CMinB = 0, CMinDur = 0, CMin = 0, CnomReqOuter = 0, CnomReqMain = 0, CnomReq = 0;
    // Struts and chord.
    double W = 0, SigmaC = 0, ModelHeight = 0, XcByFormula = 0, Xc = 0, XcReq = 0, SigmaCT = 0;
    // Each support's strut width and stress (W and SigmaC are support A's), and the stress in
    // the node under each force (EC2 6.5.4(4)a), MPa.
    std::array<double, 2> WS{}, SigmaCS{};
    std::vector<double> SigmaForce;
    // Concrete in the loops' bends (EC2 8.3(3), (8.1)) and laps side by side (EC2 8.7.2(3)).
    double LoopFbt = 0, LoopAb = 0, LoopFcd = 0, LoopMandrelReq = 0, LapClear = 0, LapClearMin = 0;
    // Service (EC2 7.2, 7.3): stresses in MPa, lengths in mm, areas in mm2.
    double SigmaSK = 0, SigmaSQp = 0, SteelStressLimit = 0;
    std::optional<double> PhiStar, PhiSMax, SMaxCrack; // none where a table is not met
    double KCrack = 0, AsMinCrack = 0;
    std::vector<TBendCheck> Bends; // one per U-shaped position, in Positions order
    std::vector<TLapCheck> Laps;   // one per lapping U position, in Positions order
    std::vector<TCheck> Checks;    // every check the design makes, in report order
    std::vector<TWarning> Warnings;
};

TMaterials DesignMaterials(const TBVUlaz& In);
TActions DesignActions(const TBVUlaz& In);
TModel DesignModel(const TBVUlaz& In, const TMaterials& Mat, const TActions& Act);
// The layout: what the engineer chose, and the rest chosen by the program's rules given that.
TLayout ChooseLayout(const TBVUlaz& In, const TMaterials& Mat, const TActions& Act,
                     const TModel& Model);
// Empty when the layout can be built, else why not (bars leaving the concrete).
std::string LayoutRefusal(const TBVUlaz& In, const TActions& Act, const TLayout& Layout);
TDetailing DetailLayout(const TBVUlaz& In, const TMaterials& Mat, const TActions& Act,
                        const TModel& Model, const TLayout& Layout);
TVerdicts CheckLayout(const TBVUlaz& In, const TMaterials& Mat, const TActions& Act,
                      const TModel& Model, const TLayout& Layout, const TDetailing& Detailing);

// The hangers' demand with the wall below the chord of a tie whose centroid is at TieCentroid.
struct THangers {
    double PEdD = 0, PEdDSelf = 0, AsvHang = 0, AsvReq = 0;
};
THangers HangerDemand(const TBVUlaz& In, const TMaterials& Mat, const TModel& Model,
                      double TieCentroid);

class TBrenvik {
  public:
    TBrenvik();

    TBVUlaz Input;
    TProjectInfo Project; // not part of the design; carried to the outputs

    TMaterials Materials;
    TActions Actions;
    TModel Model;
    TLayout Layout;
    TDetailing Detailing;
    TVerdicts Verdicts;
    std::string ErrorText;

    void SetDefaults();
    // Designs the beam from Input. True: every result belongs to Input. False: the design is
    // refused (ErrorText says why) and Input returns to the input of the last design, whose
    // results stay untouched; input and results always belong together.
    bool Calculate();
    int PositionOf(int Slot) const;
    // The straight run of a slot, or nullptr.
    const TBarRun* RunOf(int Slot) const;
    // The first check of a kind, or nullptr when the design made none.
    const TCheck* CheckOf(TCheckId Id) const;
    // Whether the check of a kind is satisfied; true when the design made none.
    bool Satisfied(TCheckId Id) const;
    // The first failing check, or nullptr when every check is satisfied.
    const TCheck* FirstFailing() const;
    int FailingCount() const;
    bool AllChecksOk() const { return FailingCount() == 0; }

  private:
    TBVUlaz DesignedInput_; // the input the results belong to
};

// Total length and mass of the bars of one diameter.
struct TDiaTotal {
    int Dia = 0;
    double Length = 0; // m
    double Mass = 0;   // kg
};

// The schedule's totals per diameter, smallest diameter first; the report's recapitulation and
// the drawn schedule both show them.
std::vector<TDiaTotal> DiameterTotals(const TBrenvik& Beam);

} // namespace brenvik
