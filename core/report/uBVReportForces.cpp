// The report of a beam with concentrated loads on its top edge: the forces, the statics they
// give, a strut at each support and a node under each force.
#include "report/uBVReportForces.h"

#include "base/uText.h"

#include <cmath>
#include <numbers>

namespace brenvik {

namespace {

std::string N(double X, int Dec) {
    return FormatNum(X, Dec);
}

// Wraps S in a bold markup group. A "}" of its own in S would close the group early, so the
// callers here pass plain numbers with units.
std::string Bold(const std::string& S) {
    return "*{" + S + "}";
}

// Turns a zero-based position into the number the reader sees: position 0 prints as 1, as in
// F_{1}.
std::string Index(std::size_t I) {
    return std::to_string(I + 1);
}

const char* SupportName(std::size_t S) {
    return S == SupportA ? "A" : "B";
}

// Whether the checks of a kind at one support are satisfied.
bool SupportOk(const TBrenvik& b, TCheckId Id, std::size_t S) {
    // One failing check is enough, so the scan passes over satisfied ones. With no matching check
    // at this support the result is true.
    for (const TCheck& c : b.Verdicts.Checks) {
        if (c.Id == Id && c.Support == static_cast<int>(S) && !c.Ok) {
            return false;
        }
    }
    return true;
}

bool ForceOk(const TBrenvik& b, std::size_t I) {
    for (const TCheck& c : b.Verdicts.Checks) {
        if (c.Id == TCheckId::ForceNode && c.Force == static_cast<int>(I)) {
            return c.Ok;
        }
    }
    return true;
}

// "350,0 / 25,0": a bearing's length and width, cm.
std::string BearingText(const TBVUlaz& In, const TForce& F) {
    // Lengths are held in millimetres, so 3500 prints as 350,0. The width comes from ForceWidth,
    // as in the node check of WriteForceStruts, so both show the same bearing.
    return N(F.A / 10, 1) + " / " + N(ForceWidth(In, F) / 10, 1);
}

} // namespace

// Appends to Rows without clearing it, four cells per force: name, symbol, values, units. Values
// and units are grouped by semicolons in the same order, so a change to one cell needs the same
// change in the other.
void AddForceInputRows(const TBrenvik& b, std::vector<std::string>& Rows) {
    const TBVUlaz& in = b.Input;
    for (std::size_t i = 0; i < in.Forces.size(); ++i) {
        const TForce& f = in.Forces[i];
        Rows.push_back("Koncentrirana sila " + Index(i) + " (X; G_{k} / Q_{k}; a / b_{w})|F_{" +
                       Index(i) + "}|" + N(f.X / 1000, 3) + "; " + N(f.Gk, 2) + " / " + N(f.Qk, 2) +
                       "; " + BearingText(in, f) + "|m; kN; cm");
    }
}

void WriteForceLoads(const TBrenvik& b, TReport& r) {
    const TBVUlaz& in = b.Input;
    r.AddParagraph("Koncentrirane sile na gornjem rubu (X od lijevog kraja nosača, x od osi "
                   "ležaja A, ležajna ploča a ~x b_{w}):  F_{Ed,i} = ~g_{G}~.G_{k,i} + "
                   "~g_{Q}~.Q_{k,i}");
    // Seven widths for the seven cells of each row below; they add up to 16.4 cm, just inside the
    // 16.5 cm that a portrait page leaves between its margins.
    TRepItem& t = r.AddTable({2.0, 2.0, 2.0, 2.2, 2.2, 3.2, 2.8}, true);
    t.Rows.push_back("Sila|X [m]|x [m]|G_{k} [kN]|Q_{k} [kN]|a / b_{w} [cm]|F_{Ed} [kN]");
    for (std::size_t i = 0; i < in.Forces.size(); ++i) {
        const TForce& f = in.Forces[i];
        // Actions is read at the force's input position, so XF and FEd must hold one entry per
        // force in input order. G and Q are already in kN, while the design force is in N and is
        // divided by 1000.
        t.Rows.push_back("F_{" + Index(i) + "}|" + N(f.X / 1000, 3) + "|" +
                         N(b.Actions.XF[i] / 1000, 3) + "|" + N(f.Gk, 2) + "|" + N(f.Qk, 2) + "|" +
                         BearingText(in, f) + "|" + Bold(N(b.Actions.FEd[i] / 1000, 2)));
    }
}

void WriteForceStatics(const TBrenvik& b, TReport& r) {
    const TActions& a = b.Actions;
    const std::string l = N(a.L / 1000, 2);
    // The load prints undivided because N/mm and kN/m have the same numerical value. Both support
    // shears share this term.
    const std::string half = N(a.PEd, 2) + "~." + l + " / 2";
    std::string sumA, sumB;
    // Builds each force's written share by the lever rule. With l = 4 m, a force of 100 kN at x =
    // 1 m adds 100.(4 - 1) / 4 = 75 kN at A and 100.1 / 4 = 25 kN at B.
    for (std::size_t i = 0; i < a.FEd.size(); ++i) {
        const std::string f = N(a.FEd[i] / 1000, 2);
        const std::string x = N(a.XF[i] / 1000, 3);
        sumA += " + " + f + "~.(" + l + " - " + x + ") / " + l;
        sumB += " + " + f + "~." + x + " / " + l;
    }
    // The result is taken from Actions, not worked out from the rounded numbers printed before it,
    // so the last digit may differ from a hand check.
    r.AddFormula("V_{A} = p_{Ed}~.l / 2 + ~SF_{Ed,i}~.(l - x_{i}) / l = " + half + sumA + " = " +
                 Bold(N(a.VS[SupportA] / 1000, 2) + " kN"));
    r.AddFormula("V_{B} = p_{Ed}~.l / 2 + ~SF_{Ed,i}~.x_{i} / l = " + half + sumB + " = " +
                 Bold(N(a.VS[SupportB] / 1000, 2) + " kN"));
    // The reaction exceeds the shear by the distributed load over half the support length: 200
    // kN/m with t = 0,40 m adds 40 kN.
    for (std::size_t s : {SupportA, SupportB}) {
        const std::string S = SupportName(s);
        r.AddFormula("R_{" + S + "} = V_{" + S + "} + p_{Ed}~.t / 2 = " + N(a.VS[s] / 1000, 2) +
                     " + " + N(a.PEd, 2) + "~." + N(b.Input.T / 1000, 2) +
                     " / 2 = " + Bold(N(a.RS[s] / 1000, 2) + " kN"));
    }
    r.AddParagraph("Najveći moment leži pod silom ili ondje gdje poprečna sila prolazi nulom:");
    // Moments are held in N.mm, hence the division by a million for kNm.
    r.AddFormula("M_{Ed} = V_{A}~.x_{M} - p_{Ed}~.x_{M}^{2} / 2 - ~SF_{Ed,i}~.(x_{M} - x_{i}) = " +
                 Bold(N(a.MEd / 1000000, 2) + " kNm") + ",  x_{M} = " + N(a.XM / 1000, 3) +
                 " m od osi ležaja A");
}

void WriteForceStruts(const TBrenvik& b, TReport& r) {
    const TBVUlaz& in = b.Input;
    const TActions& a = b.Actions;
    const TModel& m = b.Model;
    const TVerdicts& v = b.Verdicts;
    r.AddParagraph("Opterećenje koje nosi svaki ležaj zamjenjuje se rezultantom na udaljenosti "
                   "a = M_{Ed} / V od ležaja. Kosi tlačni štap spaja čvor nad ležajem s čvorom "
                   "tlačnog pojasa, svaki pod svojim nagibom.");
    r.AddSection("6.1. Čvorovi nad ležajevima (tlak-tlak-vlak, EC2 6.5.4(4)b)");
    r.AddFormula("~s_{Rd,max} = k_{2}~.~n'~.f_{cd} = " + N(NodeK2, 2) + "~." +
                 N(b.Materials.Nu, 3) + "~." + N(b.Materials.Fcd, 2) + " = " +
                 Bold(N(m.SigmaRdNode, 2) + " MPa"));
    // The factor 0,6 is typed into the text twice, unlike NodeK2 above, so a change to how
    // SigmaRdStrut is calculated must be repeated here by hand.
    r.AddFormula("Kosi štap u raspucanom hrptu (EC2 6.5.2(2)):  ~s_{Rd,max} = 0,6~.~n'~.f_{cd} = "
                 "0,6~." +
                 N(b.Materials.Nu, 3) + "~." + N(b.Materials.Fcd, 2) + " = " +
                 N(m.SigmaRdStrut, 2) + " MPa");
    for (std::size_t s : {SupportA, SupportB}) {
        const std::string S = SupportName(s);
        // ThetaS is in radians, as the standard functions need; the formula below converts it to
        // degrees for printing.
        const double sinT = std::sin(m.ThetaS[s]);
        const double cosT = std::cos(m.ThetaS[s]);
        r.AddParagraph("Ležaj " + S + ":");
        // With M = 300 kNm, V = 200 kN and z = 1,5 m, a is 1,5 m, the tangent is 1 and the angle
        // is 45 degrees. The strut force below is then 200 / 0,707, about 283 kN.
        r.AddFormula("a_{" + S + "} = M_{Ed} / V_{" + S + "} = " + N(a.MEd / 1000000, 2) + " / " +
                     N(a.VS[s] / 1000, 2) + " = " + N(m.AS[s] / 1000, 3) + " m;   tan ~t_{" + S +
                     "} = z / a_{" + S + "} = " + N(m.Z / 1000, 3) + " / " + N(m.AS[s] / 1000, 3) +
                     ";   ~t_{" + S + "} = " + N(m.ThetaS[s] * 180 / std::numbers::pi, 1) + "~o");
        r.AddFormula("F_{c," + S + "} = V_{" + S + "} / sin ~t_{" + S +
                     "} = " + N(a.VS[s] / 1000, 2) + " / " + N(sinT, 3) + " = " +
                     N(m.FcS[s] / 1000, 2) + " kN");
        // Each check is worded as satisfied, because AddCheck turns its relation sign when the
        // verdict is false. The factor 10^{3} brings kN to N, so that division by mm2 gives MPa.
        r.AddCheck("Naprezanje na ležaju " + S + ":  ~s_{Ed} = R_{" + S + "} / (b~.t) = " +
                       N(a.RS[s] / 1000, 2) + "~.10^{3} / (" + N(in.B, 0) + "~." + N(in.T, 0) +
                       ") = " + N(m.SigmaEdS[s], 2) + " MPa ~< " + N(m.SigmaRdNode, 2) + " MPa",
                   SupportOk(b, TCheckId::Bearing, s));
        r.AddFormula("w_{" + S + "} = t~.sin ~t_{" + S + "} + 2~.z_{t}~.cos ~t_{" + S +
                     "} = " + N(in.T, 0) + "~." + N(sinT, 3) + " + 2~." + N(b.Layout.Zt, 0) + "~." +
                     N(cosT, 3) + " = " + N(v.WS[s], 0) + " mm");
        r.AddCheck("Uz čvor:  ~s_{c," + S + "} = F_{c," + S + "} / (b~.w_{" + S + "}) = " +
                       N(m.FcS[s] / 1000, 2) + "~.10^{3} / (" + N(in.B, 0) + "~." + N(v.WS[s], 0) +
                       ") = " + N(v.SigmaCS[s], 2) + " MPa ~< " + N(m.SigmaRdNode, 2) + " MPa",
                   SupportOk(b, TCheckId::StrutNode, s));
        // The stress is the one from the node check above, set against the web's own limit and
        // with a separate verdict, so one line can fail while the other holds.
        r.AddCheck("U hrptu:  ~s_{c," + S + "} = " + N(v.SigmaCS[s], 2) + " MPa ~< " +
                       N(m.SigmaRdStrut, 2) + " MPa",
                   SupportOk(b, TCheckId::StrutWeb, s));
    }
    r.AddSection("6.2. Čvorovi pod koncentriranim silama (tlak-tlak-tlak, EC2 6.5.4(4)a)");
    // NodeK1 prints with one decimal, so a value with two would show rounded here.
    r.AddFormula("~s_{Rd,max} = k_{1}~.~n'~.f_{cd} = " + N(NodeK1, 1) + "~." +
                 N(b.Materials.Nu, 3) + "~." + N(b.Materials.Fcd, 2) + " = " +
                 Bold(N(m.SigmaRdTop, 2) + " MPa"));
    // The stress, the design force and the verdict are all looked up by the same position i. A
    // force of 100 kN on a 200 by 250 mm bearing gives 2,00 MPa.
    for (std::size_t i = 0; i < in.Forces.size(); ++i) {
        const TForce& f = in.Forces[i];
        r.AddCheck("Čvor pod silom " + Index(i) + ":  ~s = F_{Ed," + Index(i) +
                       "} / (a~.b_{w}) = " + N(a.FEd[i] / 1000, 2) + "~.10^{3} / (" + N(f.A, 0) +
                       "~." + N(ForceWidth(in, f), 0) + ") = " + N(v.SigmaForce[i], 2) +
                       " MPa ~< " + N(m.SigmaRdTop, 2) + " MPa",
                   ForceOk(b, i));
    }
}

void WriteForceServiceMoments(const TBrenvik& b, TReport& r) {
    r.AddFormula("Sa silama G_{k,i} + Q_{k,i} i G_{k,i} + ~y_{2}~.Q_{k,i}, najveći momenti u "
                 "rasponu:  M_{k} = " +
                 N(b.Actions.MK / 1000000, 2) +
                 " kNm;   M_{qp} = " + N(b.Actions.MQp / 1000000, 2) + " kNm");
}

} // namespace brenvik
