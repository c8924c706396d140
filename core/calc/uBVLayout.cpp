// The first stages of a design: materials, actions, the strut-and-tie model, and the layout of
// the bars, chosen where the engineer left it to the program.
#include "calc/uBVLayout.h"

#include "base/uText.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace brenvik {

double CeilCount(double X) {
    return std::ceil(X - 1e-9);
}

double LapLeg(double Required, double Room) {
    const double leg = CeilTo(Required, 50);
    return leg <= Room + 1e-6 ? leg : FloorTo(Room, 10);
}

double LayerPitchMin(int Dia, bool Loops, bool Lapped, double Dg) {
    const double d = Dia;
    const double lap = Lapped ? d : 0;
    return lap +
           (Loops ? 2 * d + std::max({2 * d, Dg + 5, 20.0}) : d + std::max({d, Dg + 5, 20.0}));
}

bool LongerThanStock(const TBVUlaz& In, double Run) {
    return FloorTo(Run, 10) > FloorTo(In.StockLength, 10) + 1e-6;
}

TMaterials DesignMaterials(const TBVUlaz& In) {
    TMaterials m;
    m.Fck = ConcreteFck(In.ConcreteClass);
    m.Fcd = In.AlphaCC * m.Fck / In.GammaC;
    m.Fyd = In.Fyk / In.GammaS;
    m.Fctm = 0.3 * std::pow(m.Fck, 2.0 / 3.0);
    m.Fctk005 = 0.7 * m.Fctm;
    m.Fctd = 1.0 * m.Fctk005 / In.GammaC;
    m.Nu = 1 - m.Fck / 250;
    // Bond (EC2 8.4.2): good conditions, and poor ones (eta1 = 0.7) for horizontal bars.
    m.Fbd = 2.25 * m.Fctd;
    m.FbdPoor = 1.575 * m.Fctd;
    return m;
}

TMoment MaxMoment(double L, double P, const std::vector<double>& F, const std::vector<double>& X) {
    // Line loads are kN/m = N/mm.
    double va = P * L / 2;
    for (std::size_t i = 0; i < F.size(); ++i) {
        va += F[i] * (L - X[i]) / L;
    }
    const auto moment = [&](double x) {
        double m = va * x - P * x * x / 2;
        for (std::size_t i = 0; i < F.size(); ++i) {
            if (X[i] < x) {
                m -= F[i] * (x - X[i]);
            }
        }
        return m;
    };
    std::vector<double> at = X;
    std::sort(at.begin(), at.end());
    // Where the shear passes zero between two forces (or a force and a support): the uniform
    // load's parabola has its top there.
    if (P > 0) {
        std::vector<double> ends{0};
        ends.insert(ends.end(), at.begin(), at.end());
        ends.push_back(L);
        for (std::size_t k = 0; k + 1 < ends.size(); ++k) {
            double v = va;
            for (std::size_t i = 0; i < F.size(); ++i) {
                if (X[i] <= ends[k]) {
                    v -= F[i];
                }
            }
            const double x0 = v / P;
            if (x0 > ends[k] && x0 < ends[k + 1]) {
                at.push_back(x0);
            }
        }
    }
    std::sort(at.begin(), at.end());
    TMoment best;
    for (double x : at) {
        const double m = moment(x);
        if (m > best.M) {
            best = {m, x};
        }
    }
    return best;
}

namespace {

// The concentrated loads on the span: each support's share, and the largest moment and where it
// lies, at the ultimate and the service limit states.
void AddForces(const TBVUlaz& In, TActions& a) {
    std::vector<double> fk, fqp;
    for (const TForce& f : In.Forces) {
        a.FEd.push_back((In.GammaG * f.Gk + In.GammaQ * f.Qk) * 1000);
        a.XF.push_back(f.X - In.T / 2);
        fk.push_back((f.Gk + f.Qk) * 1000);
        fqp.push_back((f.Gk + In.Psi2 * f.Qk) * 1000);
    }
    for (std::size_t i = 0; i < a.FEd.size(); ++i) {
        a.VS[SupportA] += a.FEd[i] * (a.L - a.XF[i]) / a.L;
        a.VS[SupportB] += a.FEd[i] * a.XF[i] / a.L;
    }
    // The supports carry the load standing over them as well (EC2 6.5.4).
    for (std::size_t s : {SupportA, SupportB}) {
        a.RS[s] = a.VS[s] + a.PEd * In.T / 2;
    }
    a.VEd = a.VS[SupportA];
    a.REd = a.RS[SupportA];
    const TMoment m = MaxMoment(a.L, a.PEd, a.FEd, a.XF);
    a.MEd = m.M;
    a.XM = m.X;
    a.MK = MaxMoment(a.L, a.PK, fk, a.XF).M;
    a.MQp = MaxMoment(a.L, a.PQp, fqp, a.XF).M;
}

} // namespace

double ForceWidth(const TBVUlaz& In, const TForce& F) {
    return F.Bw.value_or(In.B);
}

TActions DesignActions(const TBVUlaz& In) {
    TActions a;
    a.Ltot = In.Ln + 2 * In.T;
    a.L = In.Ln + In.T;
    a.Hef = std::min(In.H, a.L);
    a.LtoH = a.L / In.H;
    a.Gsw = (In.B / 1000) * In.ConcreteDensity * (In.H / 1000);
    a.GkTot = a.Gsw + In.Gk;
    a.PEd = In.GammaG * a.GkTot + In.GammaQ * In.Qk;
    a.MEd = a.PEd * a.L * a.L / 8;
    a.VEd = a.PEd * a.L / 2;
    // The supports carry the load standing over them as well (EC2 6.5.4).
    a.REd = a.PEd * a.Ltot / 2;
    // Service: characteristic and quasi-permanent combinations.
    a.PK = a.GkTot + In.Qk;
    a.PQp = a.GkTot + In.Psi2 * In.Qk;
    a.MK = a.PK * a.L * a.L / 8;
    a.MQp = a.PQp * a.L * a.L / 8;
    a.VS = {a.VEd, a.VEd};
    a.RS = {a.REd, a.REd};
    a.XM = a.L / 2;
    if (!In.Forces.empty()) {
        AddForces(In, a);
    }
    return a;
}

TModel DesignModel(const TBVUlaz& In, const TMaterials& Mat, const TActions& Act) {
    TModel m;
    // Lever arm and tie zone of a simply supported deep beam (CEB-FIP, Leonhardt).
    m.ZByFormula = 0.2 * (Act.L + 2 * Act.Hef);
    m.ZMax = 0.85 * Act.Hef;
    m.Z = std::min(m.ZByFormula, m.ZMax);
    m.Ft = Act.MEd / m.Z;
    m.AsReq = m.Ft / Mat.Fyd;
    m.HtByFormula = 0.25 * Act.Hef - 0.05 * Act.L;
    m.Ht = std::max(m.HtByFormula, 0.1 * Act.Hef);
    // Each half of the load stands in for its resultant at the quarter span; with forces, each
    // support's share of the load stands in for its resultant at a = MEd / V from the support.
    m.Theta = std::atan(m.Z / (Act.L / 4));
    m.Fc = Act.VEd / std::sin(m.Theta);
    m.SigmaEd = Act.REd / (In.B * In.T);
    for (std::size_t s : {SupportA, SupportB}) {
        const double v = Act.VS[s];
        m.AS[s] = Act.HasForces() && v > 0 && Act.MEd > 0 ? Act.MEd / v : Act.L / 4;
        m.ThetaS[s] = Act.HasForces() ? std::atan(m.Z / m.AS[s]) : m.Theta;
        m.FcS[s] = v / std::sin(m.ThetaS[s]);
        m.SigmaEdS[s] = Act.RS[s] / (In.B * In.T);
    }
    m.Theta = m.ThetaS[SupportA];
    m.Fc = m.FcS[SupportA];
    m.SigmaEd = m.SigmaEdS[SupportA];
    m.SigmaRdNode = NodeK2 * Mat.Nu * Mat.Fcd;
    // The strut crosses the cracked web (EC2 6.5.2(2)).
    m.SigmaRdStrut = 0.6 * Mat.Nu * Mat.Fcd;
    m.SigmaRdTop = NodeK1 * Mat.Nu * Mat.Fcd;
    // The anchorage counts on the transverse pressure of the strut's share only, the lower one.
    m.PTrans = std::min(Act.VS[SupportA], Act.VS[SupportB]) / (In.B * In.T);
    m.Alpha5 = std::max(std::min(1 - 0.04 * m.PTrans, 1.0), 0.7);
    m.LbAvail = In.T - In.Cnom;
    m.AsDbMin = std::max(0.001 * In.B * 1000, 150.0);
    m.SMax = std::min(2 * In.B, 300.0);
    return m;
}

THangers HangerDemand(const TBVUlaz& In, const TMaterials& Mat, const TModel& Model,
                      double TieCentroid) {
    THangers h;
    if (In.LoadAtBottom) {
        h.PEdDSelf = In.GammaG * In.ConcreteDensity * (In.B / 1000) *
                     (std::min(In.H, TieCentroid + Model.Z) / 1000);
        h.PEdD = In.GammaG * In.Gk + In.GammaQ * In.Qk + h.PEdDSelf;
    }
    h.AsvHang = h.PEdD * 1000 / Mat.Fyd / 2;
    h.AsvReq = std::max(Model.AsDbMin, h.AsvHang);
    return h;
}

TAnchorTerms AnchorTerms(const TMaterials& Mat, const TModel& Model, int Dia, double Provided) {
    TAnchorTerms t;
    t.SigmaSd = Mat.Fyd * Model.AsReq / Provided;
    t.LbRqd = (Dia / 4.0) * t.SigmaSd / Mat.Fbd;
    t.LbMin = std::max(std::max(0.3 * t.LbRqd, 10.0 * Dia), 100.0);
    t.Lbd = std::max(Model.Alpha5 * t.LbRqd, t.LbMin);
    t.NeedLoops = t.Lbd > Model.LbAvail;
    return t;
}

namespace {

// A mesh of one face: the lightest of the program's table that provides Required, within the
// largest spacing; a diameter or spacing the engineer fixed is used as given. False when none
// does: the program's part then takes its largest (Ø14 and 100 mm).
struct TMesh {
    int Dia = 0, Spacing = 0;
    double Area = 0;
    bool Short = false;
};

TMesh ChooseMesh(double Required, double SMax, std::optional<int> Dia, std::optional<int> Spacing) {
    TMesh m;
    if (Dia && Spacing) {
        m.Dia = *Dia;
        m.Spacing = *Spacing;
        m.Area = BarArea(m.Dia) * 1000 / m.Spacing;
        return m;
    }
    double best = 1e30;
    for (int d : MeshDiameters) {
        if (Dia && d != *Dia) {
            continue;
        }
        for (int s : MeshSpacings) {
            if (Spacing ? s != *Spacing : !(s <= SMax + 1e-6)) {
                continue;
            }
            const double a = BarArea(d) * 1000 / s;
            if (a >= Required - 1e-6 && a < best - 1e-6) {
                m.Dia = d;
                m.Spacing = s;
                m.Area = a;
                best = a;
            }
        }
    }
    // A diameter the engineer fixed outside the program's table (16 mm) is still spaced by it.
    if (m.Dia == 0 && Dia && !Spacing) {
        for (int s : MeshSpacings) {
            const double a = BarArea(*Dia) * 1000 / s;
            if (s <= SMax + 1e-6 && a >= Required - 1e-6 && a < best - 1e-6) {
                m.Dia = *Dia;
                m.Spacing = s;
                m.Area = a;
                best = a;
            }
        }
    }
    if (m.Dia == 0) {
        m.Dia = Dia.value_or(14);
        m.Spacing = Spacing.value_or(100);
        m.Area = BarArea(m.Dia) * 1000 / m.Spacing;
        m.Short = true;
    }
    return m;
}

// The tie: the lightest diameter (and layer count and pitch) whose layers fit the tie zone at
// the clear distance they need, by today's rules; what the engineer fixed is used as given.
// Where nothing fits, the layers take their least pitch and the zone grows; the program's
// diameter is then Ø25, or the lightest that provides the area with the engineer's layers.
void ChooseMainBars(const TBVUlaz& In, const TMaterials& Mat, const TActions& Act,
                    const TModel& Model, TLayout& L) {
    const double c = In.Cnom;
    const bool userMain = In.MainDiaUser || In.MainLayersUser || In.MainPitchUser;
    auto lappedOf = [&](int d, bool loops) {
        return LongerThanStock(In, Act.Ltot - 2 * (c + (loops ? d : 0)));
    };
    struct TTry {
        int Dia = 0;
        double N = 0, Pitch = 0, First = 0, Area = 0;
        bool Fits = false;
    };
    auto attempt = [&](int d) {
        TTry t;
        t.Dia = d;
        const double a = BarArea(d);
        t.First = L.VDia + c + d / 2.0;
        if (In.MainLayersUser) {
            t.N = *In.MainLayersUser;
        } else {
            t.N = std::max(2.0, CeilCount(Model.AsReq / (2 * a)));
            if (!In.MainPitchUser) {
                t.N = std::max(t.N, CeilCount((Model.Ht - t.First) / 200) + 1);
            }
        }
        t.Area = 2 * t.N * a;
        // Whether the bars need loops is known before their pitch: the anchorage depends on the
        // diameter and the area only. The layers are placed at the pitch rounded down to 5 mm,
        // so that pitch must keep the clear distance (EC2 8.2, and 8.7.2(3) for laps).
        const bool loops = AnchorTerms(Mat, Model, d, t.Area).NeedLoops;
        const bool spread = In.MainPitchUser || Model.Ht - t.First > 0;
        t.Pitch = In.MainPitchUser ? *In.MainPitchUser
                  : t.N > 1        ? std::floor((Model.Ht - t.First) / (t.N - 1) / 5) * 5
                                   : 0;
        t.Fits = spread &&
                 (t.N <= 1 || t.Pitch + 1e-6 >= LayerPitchMin(d, loops, lappedOf(d, loops), In.Dg));
        return t;
    };
    std::vector<int> candidates(MainDiameters.begin(), MainDiameters.end());
    if (In.MainDiaUser) {
        candidates = {*In.MainDiaUser};
    }
    std::vector<TTry> tries;
    for (int d : candidates) {
        tries.push_back(attempt(d));
    }
    auto lightest = [&](auto Accept) {
        const TTry* best = nullptr;
        for (const TTry& t : tries) {
            if (Accept(t) && (best == nullptr || best->Area - 1e-6 > t.Area)) {
                best = &t;
            }
        }
        return best;
    };
    auto enough = [&](const TTry& t) { return t.Area >= Model.AsReq - 1e-6; };
    L.MainOverflow = false;
    if (const TTry* t = lightest([&](const TTry& x) { return x.Fits && enough(x); })) {
        L.MainDia = t->Dia;
        L.MainLayers = static_cast<int>(std::min(t->N, 1e8)); // bounded: n - 1 <= Ht / smin
        L.MainPitch = t->Pitch;
        L.MainFirst = t->First;
    } else {
        // The diameter: the program's Ø25, or with the engineer's layers or pitch the lightest
        // that provides the area (the heaviest where none does).
        int d = 25;
        if (userMain) {
            const TTry* t = lightest(enough);
            if (t == nullptr) {
                t = &*std::max_element(
                    tries.begin(), tries.end(),
                    [](const TTry& x, const TTry& y) { return x.Area < y.Area; });
            }
            d = t->Dia;
        }
        const double a = BarArea(d);
        // Saturated: a count this large is refused right after, as its layers leave the beam.
        const double n = In.MainLayersUser ? *In.MainLayersUser
                                           : std::max(2.0, CeilCount(Model.AsReq / (2 * a)));
        L.MainDia = d;
        L.MainLayers = static_cast<int>(std::min(n, 1e8));
        L.MainFirst = L.VDia + c + d / 2.0;
        L.MainOverflow = true;
        const bool loops = AnchorTerms(Mat, Model, d, 2 * n * a).NeedLoops;
        const bool lapped = lappedOf(d, loops);
        // Layers spaced for their laps that would take the top layer out of the beam are spaced
        // as bars: the design then fails the spacing of its laps instead of being refused.
        const std::pair<bool, bool> spacings[] = {{loops, lapped}, {false, lapped}, {false, false}};
        for (const auto& [forLoops, forLaps] : spacings) {
            L.MainPitch = In.MainPitchUser ? *In.MainPitchUser
                                           : CeilTo(LayerPitchMin(d, forLoops, forLaps, In.Dg), 5);
            const double top = L.MainFirst + (n - 1) * L.MainPitch;
            const double rise = (forLoops ? 1.5 : 0.5) * d + (forLaps ? d : 0);
            if (top + d / 2.0 <= In.H - In.Cnom && top + rise <= In.H) {
                break;
            }
        }
    }
    // A layout the engineer fixed outgrows the zone where its top layer lies above h_t, as the
    // program spreads its own layers over the zone.
    if (In.MainLayersUser || In.MainPitchUser) {
        L.MainOverflow = L.MainFirst + (L.MainLayers - 1) * L.MainPitch > Model.Ht + 1e-6;
    }
    L.AsProv = BarArea(L.MainDia) * 2 * L.MainLayers;
    L.Zt = L.MainFirst + (L.MainLayers - 1) * L.MainPitch / 2;
}

} // namespace

TLayout ChooseLayout(const TBVUlaz& In, const TMaterials& Mat, const TActions& Act,
                     const TModel& Model) {
    TLayout L;
    L.UserMainDia = In.MainDiaUser.has_value();
    L.UserMainLayers = In.MainLayersUser.has_value();
    L.UserMainPitch = In.MainPitchUser.has_value();
    L.UserHDia = In.HMeshDiaUser.has_value();
    L.UserHSpacing = In.HMeshSpacingUser.has_value();
    L.UserVDia = In.VMeshDiaUser.has_value();
    L.UserVSpacing = In.VMeshSpacingUser.has_value();

    const TMesh h = ChooseMesh(Model.AsDbMin, Model.SMax, In.HMeshDiaUser, In.HMeshSpacingUser);
    L.HDia = h.Dia;
    L.HSpacing = h.Spacing;
    L.AshProv = h.Area;

    // The vertical mesh hangs the bottom load and the wall below the chord, whose height depends
    // on the tie that the mesh's own diameter places. The demand the mesh is chosen for is raised
    // until the mesh carries the demand of the tie it places; it only grows, past the area last
    // provided, so the choice ends within the mesh table.
    double asvDesign = HangerDemand(In, Mat, Model, 0).AsvReq;
    for (;;) {
        const TMesh v = ChooseMesh(asvDesign, Model.SMax, In.VMeshDiaUser, In.VMeshSpacingUser);
        L.VDia = v.Dia;
        L.VSpacing = v.Spacing;
        L.AsvProv = v.Area;
        ChooseMainBars(In, Mat, Act, Model, L);
        const double asvReq = HangerDemand(In, Mat, Model, L.Zt).AsvReq;
        if (v.Short || asvReq <= L.AsvProv + 1e-6 || (In.VMeshDiaUser && In.VMeshSpacingUser)) {
            break;
        }
        asvDesign = std::max(asvDesign, asvReq);
    }

    // Vertical bars longer than a stock bar are lapped with their pieces lying inward on each
    // other, so the bars inside them keep clear of both.
    L.VLapped = LongerThanStock(In, In.H - 2 * In.Cnom);
    L.VZone = L.VLapped ? 2.0 * L.VDia : L.VDia;

    // Anchorage of the tie, straight or by U-loops lapped with it (EC2 8.4, 8.7.3).
    const TAnchorTerms t = AnchorTerms(Mat, Model, L.MainDia, L.AsProv);
    L.SigmaSd = t.SigmaSd;
    L.LbRqd = t.LbRqd;
    L.LbMin = t.LbMin;
    L.Lbd = t.Lbd;
    L.NeedLoops = t.NeedLoops;
    L.TieLapped = LongerThanStock(In, Act.Ltot - 2 * (In.Cnom + (L.NeedLoops ? L.MainDia : 0)));
    if (L.NeedLoops) {
        // Lap with alpha6 = 1.5, and its minimum max(0.3 alpha6 lb,rqd; 15 dia; 200 mm).
        L.L0LoopBasic = 1.5 * L.LbRqd;
        L.L0LoopMin = std::max(static_cast<double>(std::max(15 * L.MainDia, 200)), 0.45 * L.LbRqd);
        L.L0Loop = std::max(L.L0LoopBasic, L.L0LoopMin);
        L.LoopRoom = Act.Ltot / 2 - In.Cnom;
        L.LoopLegWanted = CeilTo(std::max(Model.LbAvail, L.L0Loop), 50);
        L.LoopLeg = LapLeg(std::max(Model.LbAvail, L.L0Loop), L.LoopRoom);
    }

    // Laps and legs of the edge U-bars.
    L.LbRqdH = (L.HDia / 4.0) * Mat.Fyd / Mat.FbdPoor;
    L.LbRqdV = (L.VDia / 4.0) * Mat.Fyd / Mat.Fbd;
    L.L0H = std::max({15.0 * L.HDia, 200.0, 0.45 * L.LbRqdH, 1.5 * L.LbRqdH});
    L.L0V = std::max({15.0 * L.VDia, 200.0, 0.45 * L.LbRqdV, 1.5 * L.LbRqdV});
    L.ULegH = LapLeg(L.L0H, Act.Ltot / 2 - In.Cnom);
    L.ULegV = LapLeg(L.L0V, In.H / 2 - In.Cnom);
    return L;
}

std::string LayoutRefusal(const TBVUlaz& In, const TActions& Act, const TLayout& L) {
    // A refusal caused by the engineer's choice names the fields it comes from.
    auto chosen = [&](std::initializer_list<std::pair<bool, const char*>> Fields) {
        std::string names;
        for (const auto& [user, name] : Fields) {
            if (user) {
                names += (names.empty() ? "" : ", ") + std::string(name);
            }
        }
        return names.empty() ? std::string() : "Odabrana armatura (" + names + "): ";
    };
    const std::string mainFields = chosen({{L.UserMainDia, "promjer zatege"},
                                           {L.UserMainLayers, "broj slojeva zatege"},
                                           {L.UserMainPitch, "razmak slojeva zatege"}});
    const std::string acrossFields = chosen({{L.UserMainDia, "promjer zatege"},
                                             {L.UserHDia, "promjer horizontalne mreže"},
                                             {L.UserVDia, "promjer vertikalne mreže"}});

    // Main layers that reach above the top cover would put bars outside the concrete.
    const double topAxis = L.MainFirst + (L.MainLayers - 1) * L.MainPitch;
    if (topAxis + L.MainDia / 2.0 > In.H - In.Cnom) {
        return mainFields + "Glavna armatura ne stane u visinu nosača: gornji sloj (os na " +
               (topAxis < 1e9 ? FormatNum(topAxis, 1) + " mm" : std::string("> 1000 km")) +
               ") izlazi iznad gornjeg zaštitnog sloja. Povećati visinu h ili debljinu b.";
    }
    // Bars must not cross over and leave the concrete. Along the beam the main bars (shortened
    // by the U-loops at both ends) and the horizontal bars need room between the end covers.
    // Across it, with a cover thinner than a bar, the main or horizontal bar of one face, laid
    // inside the vertical bars, would reach out of the other face.
    const double widest = std::max(L.MainDia, L.HDia);
    if (Act.Ltot - 2 * In.Cnom - L.VDia < 2 * widest) {
        return acrossFields +
               "Nosač je prekratak za zadani zaštitni sloj: nema mjesta za armaturu.";
    }
    if (In.B - (In.Cnom + L.VZone) < widest) {
        return acrossFields +
               "Debljina nosača premala je za odabranu armaturu - povećati debljinu b.";
    }
    // A tie longer than a stock bar has a piece lying one diameter up on its partner at each
    // lap; the U-loops lie one diameter above their layer's piece. With a top cover thinner
    // than a bar the top loop would reach out of the top face.
    const double lapRise = L.TieLapped ? L.MainDia : 0;
    if (L.NeedLoops && topAxis + lapRise + 1.5 * L.MainDia > In.H) {
        return mainFields + "U-petlje glavne armature ne stanu u visinu nosača - povećati visinu "
                            "h ili debljinu b.";
    }
    if (topAxis + lapRise + L.MainDia / 2.0 > In.H - In.Cnom) {
        return mainFields +
               "Glavna armatura ne stane u visinu nosača: nastavci gornjeg sloja (os "
               "na " +
               FormatNum(topAxis + lapRise, 1) +
               " mm) izlaze iznad gornjeg zaštitnog sloja. Povećati visinu h ili debljinu b.";
    }
    return {};
}

} // namespace brenvik
