// The last stage of a design: every check on the layout as chosen, in the order the report
// states them, and what the design warns of. Checking never changes a bar.
#include "calc/uBVCalc.h"
#include "calc/uBVLayout.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace brenvik {

namespace {

// A check is satisfied when its demand does not exceed the resistance (less the allowance that
// keeps rounding noise from failing an exact fit), or stays below it when Strict. A resistance
// of zero or less satisfies nothing.
TCheck MakeCheck(TCheckId Id, std::string Name, std::string Clause, double Demand,
                 double Resistance, double Allowance, bool Strict) {
    TCheck c;
    c.Id = Id;
    c.Name = std::move(Name);
    c.Clause = std::move(Clause);
    c.Demand = Demand;
    c.Resistance = Resistance;
    if (Resistance > 0) {
        c.Eta = Demand / Resistance;
        c.Ok = Strict ? Demand < Resistance : Demand - Allowance <= Resistance;
    }
    return c;
}

constexpr double Allowance = 1e-6;

int SlotPos(const TDetailing& D, int Slot) {
    return Slot >= 0 && Slot < static_cast<int>(D.Slots.size())
               ? D.Slots[static_cast<std::size_t>(Slot)]
               : -1;
}

// Every U is bent around a mandrel that must fit between its legs (EC2 8.3, Table 8.1N), and
// laps with the bars it continues over its legs (EC2 8.7.3); the position's web length as
// scheduled is its outer width.
void BendsAndLaps(const TLayout& L, const TDetailing& D, TVerdicts& V) {
    for (std::size_t i = 0; i < D.Positions.size(); ++i) {
        const TPozicija& p = D.Positions[i];
        if (p.Shape == shU) {
            V.Bends.push_back({static_cast<int>(i), p.B - 2.0 * p.Dia, MandrelMin(p.Dia), false});
        }
    }
    const std::pair<int, double> lapped[] = {
        {psEndU, L.L0H}, {psTopU, L.L0V}, {psBottomU, L.L0V}, {psLoopU, L.L0Loop}};
    for (std::size_t i = 0; i < D.Positions.size(); ++i) {
        for (const auto& [slot, l0] : lapped) {
            if (SlotPos(D, slot) == static_cast<int>(i)) {
                V.Laps.push_back({static_cast<int>(i), l0, D.Positions[i].A, false});
            }
        }
    }
}

void Warn(const TBVUlaz& In, const TActions& Act, const TModel& Model, const TLayout& L,
          TVerdicts& V, const std::vector<bool>& Failing) {
    auto failing = [&](TCheckId Id) { return Failing[static_cast<std::size_t>(Id)]; };
    auto add = [&](TWarningKind Kind, double Value = 0) { V.Warnings.push_back({Kind, Value}); };
    // An unusual partial factor first: every figure after it rests on it.
    if (In.GammaC < GammaCUsualMin || In.GammaC > GammaCUsualMax) {
        add(TWarningKind::GammaC, In.GammaC);
    }
    if (In.GammaS < GammaSUsualMin || In.GammaS > GammaSUsualMax) {
        add(TWarningKind::GammaS, In.GammaS);
    }
    if (Act.LtoH >= 3) {
        add(TWarningKind::Slender, Act.LtoH);
    }
    if (In.B < 120) {
        add(TWarningKind::Thin);
    }
    // A web that needs more than the heaviest mesh the program takes (14/100) each way.
    const double heaviest = BarArea(14) * 10;
    if (Model.AsDbMin > heaviest + 1e-6) {
        add(TWarningKind::MeshShort);
    }
    if (V.AsvReq > heaviest + 1e-6) {
        add(TWarningKind::MeshShort);
    }
    if (L.MainOverflow) {
        add(TWarningKind::MainOverflow, Model.Ht);
    }
    if (!(V.XcByFormula > 0)) {
        add(TWarningKind::ChordAssumed);
    }
    // A chord without room fails for the model's height, which has its own advice.
    if (failing(TCheckId::Bearing) || failing(TCheckId::StrutNode) ||
        (!failing(TCheckId::ModelHeight) && failing(TCheckId::Chord))) {
        add(TWarningKind::NodeStress);
    }
    if (failing(TCheckId::StrutWeb)) {
        add(TWarningKind::StrutWeb);
    }
    for (const TCheck& c : V.Checks) {
        if (c.Id == TCheckId::ForceNode && !c.Ok) {
            add(TWarningKind::ForceNode, c.Force + 1);
        }
    }
    if (failing(TCheckId::Bend)) {
        add(TWarningKind::BendMandrel);
    }
    if (failing(TCheckId::SpacingAcross)) {
        add(TWarningKind::TieFacesClose);
    }
    if (failing(TCheckId::ModelHeight)) {
        add(TWarningKind::ModelTooTall);
    }
    if (failing(TCheckId::SteelStress)) {
        add(TWarningKind::SteelStress);
    }
    if (failing(TCheckId::Crack)) {
        add(TWarningKind::Crack);
    }
    if (failing(TCheckId::AsMin)) {
        add(TWarningKind::AsMin);
    }
    if (failing(TCheckId::Lap) || failing(TCheckId::LoopLap)) {
        add(TWarningKind::LapShort);
    }
    if (failing(TCheckId::LoopBend)) {
        add(TWarningKind::LoopBend);
    }
}

} // namespace

TVerdicts CheckLayout(const TBVUlaz& In, const TMaterials& Mat, const TActions& Act,
                      const TModel& Model, const TLayout& L, const TDetailing& D) {
    TVerdicts V;
    const double phi = L.MainDia;

    // Hangers with the wall below the chord of the tie as laid.
    const THangers hangers = HangerDemand(In, Mat, Model, L.Zt);
    V.PEdD = hangers.PEdD;
    V.PEdDSelf = hangers.PEdDSelf;
    V.AsvHang = hangers.AsvHang;
    V.AsvReq = hangers.AsvReq;

    // Clear distances of the tie bars (EC2 8.2): a lapped tie has a piece lying one diameter up
    // on its partner at each lap; the two faces' bars lie inside the vertical bars' zone.
    const double lapRise = L.TieLapped ? phi : 0;
    V.MainClear = L.MainPitch - phi - lapRise;
    V.MainClearAcross = In.B - 2 * (In.Cnom + L.VZone + phi);
    V.MainClearMin = std::max({phi, In.Dg + 5, 20.0});

    // Nominal cover (EC2 4.4.1): the vertical bars, and the edge U-bars of their diameter, lie at
    // the faces; the main bars lie inside the vertical bars and need their own bond cover.
    V.CMinB = L.VDia;
    V.CMinDur = CoverDurability(In.Exposure);
    V.CMin = std::max({V.CMinB, V.CMinDur, 10.0});
    V.CnomReqOuter = V.CMin + CoverDeviation;
    V.CnomReqMain = phi + CoverDeviation - L.VZone;
    V.CnomReq = std::max(V.CnomReqOuter, V.CnomReqMain);

    // The strut at the node is as wide as the support and the tie zone let it be.
    for (std::size_t s : {SupportA, SupportB}) {
        const double theta = Model.ThetaS[s];
        V.WS[s] = In.T * std::sin(theta) + 2 * L.Zt * std::cos(theta);
        V.SigmaCS[s] = Model.FcS[s] / (In.B * V.WS[s]);
    }
    V.W = V.WS[SupportA];
    V.SigmaC = V.SigmaCS[SupportA];
    // The node under a force is compressed only: the bearing's pressure (EC2 6.5.4(4)a).
    for (std::size_t i = 0; i < In.Forces.size(); ++i) {
        const TForce& f = In.Forces[i];
        V.SigmaForce.push_back(Act.FEd[i] / (f.A * ForceWidth(In, f)));
    }
    V.ModelHeight = L.Zt + Model.Z;
    // The chord lies centred at the lever arm above the tie, so it can be no deeper than twice
    // the room left up to the top. A thin zone is kept as it is: a deeper one assumed in its
    // place would reach above the beam and understate the stress. A model with no room at all
    // fails its height check and its chord; only its figures take 0.1 h_ef, to stay finite.
    V.XcByFormula = 2 * (Act.Hef - V.ModelHeight);
    V.Xc = V.XcByFormula > 0 ? V.XcByFormula : 0.1 * Act.Hef;
    V.SigmaCT = Model.Ft / (In.B * V.Xc);
    V.XcReq = Model.Ft / (In.B * Model.SigmaRdTop);

    if (L.NeedLoops) {
        // The loops carry the whole tie force around their bends (EC2 8.3(3), (8.1)); a_b is
        // half the pitch of the layers, or the loop's height above the bottom face where that
        // is less.
        V.LoopFbt = L.SigmaSd * BarArea(L.MainDia);
        const double aboveFace = L.MainFirst + phi;
        V.LoopAb = L.MainLayers > 1 ? std::min(L.MainPitch / 2, aboveFace) : aboveFace;
        V.LoopFcd = In.AlphaCC * std::min(Mat.Fck, 50.0) / In.GammaC;
        V.LoopMandrelReq = V.LoopFbt * (1 / V.LoopAb + 1 / (2.0 * phi)) / V.LoopFcd;
        // Each loop lies on its bar, one diameter up: the laps of neighbouring layers are the
        // pitch less two diameters apart, or three where the tie is lapped (EC2 8.7.2(3)).
        V.LapClear = L.MainPitch - 2.0 * phi - lapRise;
        V.LapClearMin = std::max({2.0 * phi, In.Dg + 5, 20.0});
    }

    // Stress and crack control of the tie under service loads, with the lever arm of the design.
    V.SigmaSK = Act.MK / Model.Z / L.AsProv;
    V.SigmaSQp = Act.MQp / Model.Z / L.AsProv;
    V.SteelStressLimit = 0.8 * In.Fyk; // EC2 7.2(5)
    // Crack control without direct calculation (EC2 7.3.3) at the quasi-permanent stress; the
    // tie is a member in tension in its own zone: h_cr = h_t and h - d = z_t (EC2 (7.7N)).
    V.PhiStar = CrackPhiStar(V.SigmaSQp, In.Wk);
    if (V.PhiStar) {
        V.PhiSMax = *V.PhiStar * (Mat.Fctm / 2.9) * Model.Ht / (8 * L.Zt);
    }
    V.SMaxCrack = CrackSpacingMax(V.SigmaSQp, In.Wk);
    // Minimum tie steel (EC2 7.3.2(2)) with kc = 1,0 for a zone in tension.
    const double ht = Model.Ht;
    V.KCrack = ht <= 300 ? 1.0 : ht >= 800 ? 0.65 : 1.0 - 0.35 * (ht - 300) / 500;
    V.AsMinCrack = 1.0 * V.KCrack * Mat.Fctm * (In.B * ht) / In.Fyk;

    BendsAndLaps(L, D, V);

    // Every verdict, in the order the report states them.
    std::vector<TCheck>& checks = V.Checks;
    auto check = [&](TCheckId Id, std::string Name, const char* Clause, double Demand,
                     double Resistance, double Tolerance, bool Strict) {
        checks.push_back(
            MakeCheck(Id, std::move(Name), Clause, Demand, Resistance, Tolerance, Strict));
        return checks.back().Ok;
    };
    check(TCheckId::LtoH, "Omjer l/h", "EC2 5.3.1(3)", Act.LtoH, 3.0, 0, true);
    check(TCheckId::Cover, "Zaštitni sloj", "EC2 4.4.1", V.CnomReq, In.Cnom, Allowance, false);
    check(TCheckId::AsTie, "Površina zatege", "EC2 6.5.3", Model.AsReq, L.AsProv, Allowance, false);
    // One layer has no layer beside it.
    if (L.MainLayers > 1) {
        check(TCheckId::LayerSpacing, "Razmak slojeva zatege", "EC2 8.2", V.MainClearMin,
              V.MainClear, Allowance, false);
    }
    check(TCheckId::SpacingAcross, "Razmak zatege po debljini", "EC2 8.2", V.MainClearMin,
          V.MainClearAcross, Allowance, false);
    // A beam with forces is checked at each support, its rows named after it.
    const bool forces = Act.HasForces();
    for (std::size_t s : {SupportA, SupportB}) {
        if (s == SupportB && !forces) {
            break;
        }
        const std::string suffix = !forces ? "" : s == SupportA ? " A" : " B";
        const std::size_t first = checks.size();
        check(TCheckId::Bearing, "Naprezanje na ležaju" + suffix, "EC2 6.5.4(4)b",
              Model.SigmaEdS[s], Model.SigmaRdNode, 0, false);
        check(TCheckId::StrutNode, "Kosi štap uz čvor" + suffix, "EC2 6.5.4(4)b", V.SigmaCS[s],
              Model.SigmaRdNode, 0, false);
        check(TCheckId::StrutWeb, "Kosi štap u hrptu" + suffix, "EC2 6.5.2(2)", V.SigmaCS[s],
              Model.SigmaRdStrut, 0, false);
        for (std::size_t k = first; forces && k < checks.size(); ++k) {
            checks[k].Support = static_cast<int>(s);
        }
    }
    for (std::size_t i = 0; i < V.SigmaForce.size(); ++i) {
        check(TCheckId::ForceNode, "Čvor pod silom " + std::to_string(i + 1), "EC2 6.5.4(4)a",
              V.SigmaForce[i], Model.SigmaRdTop, Allowance, false);
        checks.back().Force = static_cast<int>(i);
    }
    // The compression chord of the model must lie inside the beam (EC2 6.5.1).
    const bool fits =
        check(TCheckId::ModelHeight, "Visina modela", "EC2 6.5.1", V.ModelHeight, Act.Hef, 0, true);
    // Where the model leaves no room for the chord, the chord fails: the depth it needs against
    // the depth the formula leaves, none.
    if (fits) {
        check(TCheckId::Chord, "Tlačni pojas", "EC2 6.5.4(4)a", V.SigmaCT, Model.SigmaRdTop, 0,
              false);
    } else {
        check(TCheckId::Chord, "Tlačni pojas", "EC2 6.5.4(4)a", V.XcReq, V.XcByFormula, 0, false);
    }
    auto lapCheck = [&](TLapCheck& lap, TCheckId Id) {
        const TPozicija& p = D.Positions[static_cast<std::size_t>(lap.Pos)];
        lap.Ok = check(Id, "Preklop U-šipki poz. " + std::to_string(p.Number), "EC2 8.7.3", lap.L0,
                       lap.Leg, Allowance, false);
        checks.back().Pos = lap.Pos;
    };
    const int loopPos = SlotPos(D, psLoopU);
    if (!L.NeedLoops) {
        check(TCheckId::Anchorage, "Sidrenje ravnih šipki", "EC2 8.4", L.Lbd, Model.LbAvail, 0,
              false);
    } else {
        for (TLapCheck& lap : V.Laps) {
            if (lap.Pos == loopPos) {
                lapCheck(lap, TCheckId::LoopLap);
            }
        }
        if (L.MainLayers > 1) {
            check(TCheckId::LapSpacing, "Razmak preklopa", "EC2 8.7.2(3)", V.LapClearMin,
                  V.LapClear, Allowance, false);
        }
        const auto bend = std::find_if(V.Bends.begin(), V.Bends.end(),
                                       [&](const TBendCheck& c) { return c.Pos == loopPos; });
        check(TCheckId::LoopBend, "Beton u savijanju petlji", "EC2 8.3(3)", V.LoopMandrelReq,
              bend != V.Bends.end() ? bend->Clear : 0, 0, false);
    }
    check(TCheckId::MeshH, "Horizontalna mreža", "EC2 9.7", Model.AsDbMin, L.AshProv, Allowance,
          false);
    check(TCheckId::MeshV, "Vertikalna mreža", "EC2 9.7", V.AsvReq, L.AsvProv, Allowance, false);
    // The program keeps its meshes within the largest spacing (EC2 9.7); a spacing of the
    // engineer's beyond it fails.
    if (L.UserHSpacing && L.HSpacing > Model.SMax + Allowance) {
        check(TCheckId::MeshHSpacing, "Razmak horizontalne mreže", "EC2 9.7", L.HSpacing,
              Model.SMax, Allowance, false);
    }
    if (L.UserVSpacing && L.VSpacing > Model.SMax + Allowance) {
        check(TCheckId::MeshVSpacing, "Razmak vertikalne mreže", "EC2 9.7", L.VSpacing, Model.SMax,
              Allowance, false);
    }
    for (TLapCheck& lap : V.Laps) {
        if (lap.Pos != loopPos) {
            lapCheck(lap, TCheckId::Lap);
        }
    }
    for (TBendCheck& bend : V.Bends) {
        const TPozicija& p = D.Positions[static_cast<std::size_t>(bend.Pos)];
        bend.Ok = check(TCheckId::Bend, "Savijanje U-šipki poz. " + std::to_string(p.Number),
                        "EC2 8.3", bend.MandrelMin, bend.Clear, Allowance, false);
        checks.back().Pos = bend.Pos;
    }
    // Laps of bars longer than a stock bar: within the stock length and out of the nodes, and
    // those of neighbouring bars staggered. The run with the least room stands for all; one
    // whose laps find no place has no room at all.
    const TBarRun* worst = nullptr;
    for (const TBarRun& r : D.Runs) {
        if (!r.Lapped) {
            continue;
        }
        const double room = r.Placed ? r.Gap : 0;
        if (worst == nullptr ||
            r.GapMin * (worst->Placed ? worst->Gap : 0) > worst->GapMin * room) {
            worst = &r;
        }
    }
    if (worst != nullptr) {
        check(TCheckId::Splices, "Nastavci šipki", "EC2 8.7.2", worst->GapMin,
              worst->Placed ? worst->Gap : 0, Allowance, false);
    }

    check(TCheckId::SteelStress, "Naprezanje čelika", "EC2 7.2(5)", V.SigmaSK, V.SteelStressLimit,
          0, false);
    // Either table suffices; the summary holds the one that is met with more room. A table that
    // is not met provides nothing, nor does the spacing of a single layer.
    const double byDia = V.PhiSMax && *V.PhiSMax > 0 ? phi / *V.PhiSMax : HUGE_VAL;
    const double bySpacing =
        L.MainLayers > 1 && V.SMaxCrack && *V.SMaxCrack > 0 ? L.MainPitch / *V.SMaxCrack : HUGE_VAL;
    if (byDia <= bySpacing) {
        check(TCheckId::Crack, "Širina pukotina", "EC2 7.3.3", phi, V.PhiSMax.value_or(0), 0,
              false);
    } else {
        check(TCheckId::Crack, "Širina pukotina", "EC2 7.3.3", L.MainPitch, *V.SMaxCrack, 0, false);
    }
    check(TCheckId::AsMin, "Minimalna armatura zatege", "EC2 7.3.2", V.AsMinCrack, L.AsProv,
          Allowance, false);

    std::vector<bool> failing(static_cast<std::size_t>(TCheckId::ForceNode) + 1, false);
    for (const TCheck& c : checks) {
        if (!c.Ok) {
            failing[static_cast<std::size_t>(c.Id)] = true;
        }
    }
    Warn(In, Act, Model, L, V, failing);
    return V;
}

} // namespace brenvik
