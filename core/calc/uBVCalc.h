// The design engine: one deep beam designed with the strut-and-tie method (EN 1992-1-1 6.5).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brenvik {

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
    double ConcreteDensity = 25;
};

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
struct TCheck {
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

inline constexpr std::array<int, 4> MeshDiameters{8, 10, 12, 14};
inline constexpr std::array<int, 6> MeshSpacings{300, 250, 200, 150, 125, 100};
inline constexpr std::array<int, 6> MainDiameters{12, 14, 16, 20, 25, 28};

// Empty when the input lies in the domain the design accepts, else the message naming the value.
// Checked by Calculate and, earlier, by every reader of typed input.
std::string InputDomainError(const TBVUlaz& In);

// The field whose value InputDomainError names, or nullptr when it names none or no value is
// outside the domain.
double TBVUlaz::*InputDomainField(const TBVUlaz& In);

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

class TBrenvik {
  public:
    TBrenvik();

    TBVUlaz Input;
    TProjectInfo Project; // not part of the design; carried to the outputs

    // Materials, geometry, loads, forces and the tie.
    double Fck = 0, Fcd = 0, Fctm = 0, Fctk005 = 0, Fctd = 0, Fyd = 0, Nu = 0, Fbd = 0, FbdPoor = 0;
    double Ltot = 0, L = 0, Hef = 0, LtoH = 0;
    double Gsw = 0, GkTot = 0, PEd = 0, PEdD = 0;
    // Of PEdD, the self-weight of the wall below the compression chord, which hangs from the
    // arch like the load at the bottom edge: gamma_G rho b min(h, zt + z), kN/m.
    double PEdDSelf = 0;
    // Cover (EC2 4.4.1): c_min,b of the outermost bar, c_min,dur, c_min, and the nominal covers
    // that the outer bars and the main bars inside them ask for; CnomReq is the larger.
    double CMinB = 0, CMinDur = 0, CMin = 0, CnomReqOuter = 0, CnomReqMain = 0, CnomReq = 0;
    double MEd = 0, VEd = 0, REd = 0, Z = 0, Ft = 0, AsReq = 0, Ht = 0;
    // Terms of the lever arm and of the tie zone before their limits are applied.
    double ZByFormula = 0, ZMax = 0, HtByFormula = 0;
    // Main tie bars.
    int MainDia = 0;
    int MainLayers = 0;
    double MainPitch = 0, AsProv = 0, Zt = 0, MainFirst = 0;
    bool MainOverflow = false;
    // Clear distances of the tie bars (EC2 8.2): between layers, across the thickness, and the
    // least that either must have.
    double MainClear = 0, MainClearAcross = 0, MainClearMin = 0;
    // Nodes and compression zone.
    double Theta = 0, SigmaRdNode = 0, SigmaEd = 0, PTrans = 0, W = 0, Fc = 0, SigmaC = 0,
           SigmaRdStrut = 0, ModelHeight = 0, Xc = 0, SigmaCT = 0, SigmaRdTop = 0;
    // The chord depth 2 (hef - zt - z) as the formula gives it; Xc is 0.1 hef where it is not
    // positive. XcReq: the depth the chord needs at its design strength, Ft / (b sigma_Rd).
    double XcByFormula = 0, XcReq = 0;
    bool OkBearing = false, OkStrut = false, OkStrutWeb = false, OkModel = false, OkTop = false;
    // Anchorage of the main bars.
    double SigmaSd = 0, LbRqd = 0, Alpha5 = 0, Lbd = 0, LbMin = 0, LbAvail = 0, L0Loop = 0,
           L0LoopBasic = 0, L0LoopMin = 0, LoopLeg = 0;
    // The leg the loop would have without the room's cap, and the room up to midspan.
    double LoopLegWanted = 0, LoopRoom = 0;
    bool NeedLoops = false;
    // Concrete inside the loop bends (EC2 8.3(3), expression (8.1)): the bar's force, a_b, the
    // concrete strength used (no higher than C50/60's), and the smallest mandrel it allows.
    double LoopFbt = 0, LoopAb = 0, LoopFcd = 0, LoopMandrelReq = 0;
    // Laps side by side (EC2 8.7.2(3)): the clear distance between a loop on its layer and the
    // next layer, and the least it must be.
    double LapClear = 0, LapClearMin = 0;
    // Web reinforcement.
    double AsDbMin = 0, SMax = 0, AsvHang = 0, AsvReq = 0, AshProv = 0, AsvProv = 0;
    int HDia = 0, HSpacing = 0, VDia = 0, VSpacing = 0;
    // Detailing pitches and counts.
    double HPitch = 0, VPitch = 0;
    int HCount = 0, VCount = 0;
    // Laps and legs of the edge U-bars.
    double LbRqdH = 0, LbRqdV = 0, L0H = 0, L0V = 0, ULegH = 0, ULegV = 0;
    // Where the straight bars of the schedule begin: their scheduled lengths are rounded down to
    // 10 mm and centred between the covers, so each ends as far from its face as it begins.
    double MainX0 = 0, HX0 = 0, VZ0 = 0;
    // Bar coordinates, schedule, bars and totals.
    std::vector<double> MainZ, HZ, VX;
    double YV1 = 0, YV2 = 0, YH1 = 0, YH2 = 0, YMain1 = 0, YMain2 = 0;
    std::vector<TPozicija> Positions;
    std::vector<TSipka> Bars;
    double SteelMass = 0, ConcreteVolume = 0, FormworkArea = 0;

    // Verdicts of the remaining checks; every check is also an entry of Checks.
    bool OkLtoH = false, OkCover = false, OkAsTie = false, OkLayerSpacing = false,
         OkSpacingAcross = false, OkAnchorage = false, OkMeshH = false, OkMeshV = false,
         OkLoopBend = false, OkLapSpacing = false;
    std::vector<TBendCheck> Bends; // one per U-shaped position, in Positions order
    std::vector<TLapCheck> Laps;   // one per U-shaped position, in Positions order
    // Serviceability of the tie (EC2 7.2, 7.3): loads in kN/m, moments in N mm, stresses in
    // MPa, lengths in mm, areas in mm2.
    double PK = 0, PQp = 0, MK = 0, MQp = 0, SigmaSK = 0, SigmaSQp = 0, SteelStressLimit = 0;
    std::optional<double> PhiStar, PhiSMax, SMaxCrack; // none where a table is not met
    double KCrack = 0, AsMinCrack = 0;
    bool OkSteelStress = false, OkCrack = false, OkAsMin = false;
    std::vector<TCheck> Checks; // every check the design makes, in report order

    std::vector<std::string> Warnings; // report markup, in their fixed order
    std::string ErrorText;
    std::vector<int> Slots;

    void SetDefaults();
    // Designs the beam from Input. True: every result belongs to Input. False: the design is
    // refused (ErrorText says why) and Input returns to the input of the last design, whose
    // results stay untouched; input and results always belong together.
    bool Calculate();
    int PositionOf(int Slot) const;
    // The first failing check, or nullptr when every check is satisfied.
    const TCheck* FirstFailing() const;
    int FailingCount() const;
    bool AllChecksOk() const { return FailingCount() == 0; }

  private:
    TBVUlaz DesignedInput_; // the input the results belong to

    // The design's own steps, in the order RunDesign takes them.
    bool RunDesign();
    void ChooseMainBars();
    // The hanger steel's demand with the self-weight below the chord of the tie zone at Zt.
    void HangerDemand(double TieCentroid);
    // Fills Dia, Spacing, Area with the lightest mesh that provides Required; false when none
    // does, and Ø14/100 is taken.
    bool ChooseMesh(int& Dia, int& Spacing, double& Area, double Required) const;
    // The straight anchorage of 2 n bars of a diameter that provide an area: the choice of the
    // bars asks whether they need loops before it fixes their pitch, and Anchor uses the same.
    struct TAnchorTerms {
        double SigmaSd = 0, LbRqd = 0, LbMin = 0, Lbd = 0;
        bool NeedLoops = false;
    };
    TAnchorTerms AnchorTerms(int Dia, double Provided) const;
    void Anchor();
    void Cover();
    void Detail();
    int AddPosition(int Slot, int Dia, int Count, std::uint8_t Shape, double A, double B,
                    double Spacing, const std::string& Desc, TBarRole BarRole);
    void AddBar(int Pos, const std::vector<TTocka3D>& Points);
    void Serviceability();
    void DeriveChecks();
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
