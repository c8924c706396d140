// The calculation report of one deep beam: every chapter, table, formula and check, in Croatian.
#include "report/uBVReport.h"

#include "base/uText.h"
#include "report/uStatus.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace brenvik {

namespace {

std::string N(double X, int Dec) {
    return FormatNum(X, Dec);
}

std::string I(int X) {
    return std::to_string(X);
}

std::string Bold(const std::string& S) {
    return "*{" + S + "}";
}

// A project text as a table cell: shown as typed, a "|" kept from splitting the row.
std::string ProjectCell(const std::string& Text) {
    if (Text.empty()) {
        return " ";
    }
    std::string cell = PlainToMarkup(Text);
    std::replace(cell.begin(), cell.end(), '|', '/');
    return cell;
}

void WriteHead(const TBrenvik& b, TReport& r) {
    r.AddTitle("PRORAČUN BRENVIK " + b.Input.Mark);
    if (const TProjectInfo& p = b.Project; !p.Empty()) {
        TRepItem& t = r.AddTable({4.5, 3.5, 3.5, 2.0, 3.0}, true);
        t.Rows = {"Projekt|Investitor|Projektant|Revizija|Datum",
                  ProjectCell(p.Project) + "|" + ProjectCell(p.Client) + "|" +
                      ProjectCell(p.Engineer) + "|" + ProjectCell(p.Revision) + "|" +
                      ProjectCell(p.Date)};
    }
    r.AddParagraph(
        std::string("Proračun na granično stanje nosivosti (GSN) prema ") + DesignStandard +
        " s nacionalnim dodatkom. Brenvik proračunava se kao prosta greda metodom tlačnih "
        "štapova i zatega (EC2 6.5); krak unutarnjih sila i zona rasporeda vlačne "
        "armature određeni su prema preporukama CEB-FIP / Leonhardt.");
    for (const std::string& w : b.Warnings) {
        r.AddWarning("UPOZORENJE: " + w);
    }
}

// Every check of the design on one table, failing rows marked.
void WriteCheckSummary(const TBrenvik& b, TReport& r) {
    r.AddSection("Pregled provjera");
    TRepItem& t = r.AddTable({6.5, 3.5, 3.0, 4.0}, true);
    t.Rows.push_back("Provjera|Propis|Iskorištenost|Ocjena");
    for (const TCheck& c : b.Checks) {
        const std::string eta = c.Eta ? N(*c.Eta * 100, 0) + " %" : std::string("-");
        if (!c.Ok) {
            t.AlertRows.push_back(t.Rows.size());
        }
        t.Rows.push_back(c.Name + "|" + c.Clause + "|" + eta + "|" + VerdictText(c.Ok));
    }
}

void WriteInput(const TBrenvik& b, TReport& r) {
    const TBVUlaz& in = b.Input;
    const std::string cls = ConcreteName(in.ConcreteClass);
    r.AddChapter("1. Ulazni podaci");
    TRepItem& t = r.AddTable({8.0, 2.5, 3.0, 2.0}, true);
    t.Rows = {
        "Veličina|Oznaka|Vrijednost|Jedinica",
        "Svijetli raspon|l_{n}|" + N(in.Ln / 1000, 2) + "|m",
        "Visina nosača|h|" + N(in.H / 1000, 2) + "|m",
        "Debljina nosača|b|" + N(in.B / 10, 1) + "|cm",
        "Širina oslonca|t|" + N(in.T / 10, 1) + "|cm",
        "Zaštitni sloj betona|c_{nom}|" + N(in.Cnom / 10, 1) + "|cm",
        "Dodatno stalno opterećenje|g_{k}|" + N(in.Gk, 2) + "|kN/m",
        "Promjenjivo opterećenje|q_{k}|" + N(in.Qk, 2) + "|kN/m",
        std::string("Položaj dodatnog opterećenja|-|") +
            (in.LoadAtBottom ? "donji rub (ovješeno)" : "gornji rub") + "|-",
        "Beton|-|" + cls + "|-",
        std::string("Razred izloženosti|-|") + ExposureName(in.Exposure) + "|-",
        "Čelik za armiranje|-|" + SteelGradeName(in.Fyk) + "|-",
        "Najveće zrno agregata|d_{g}|" + N(in.Dg, 0) + "|mm",
        "Parcijalni koef. betona / čelika|~g_{c} / ~g_{s}|" + N(in.GammaC, 2) + " / " +
            N(in.GammaS, 2) + "|-",
        "Parcijalni koef. stalnog / promj. opt.|~g_{G} / ~g_{Q}|" + N(in.GammaG, 2) + " / " +
            N(in.GammaQ, 2) + "|-",
        "Faktor kvazistalnog opt.|~y_{2}|" + N(in.Psi2, 2) + "|-",
        "Granična širina pukotine|w_{max}|" + N(in.Wk, 1) + "|mm",
    };
}

void WriteMaterials(const TBrenvik& b, TReport& r) {
    const TBVUlaz& in = b.Input;
    r.AddChapter("2. Materijali");
    r.AddSection(std::string("2.1. Beton ") + ConcreteName(in.ConcreteClass));
    r.AddFormula("f_{ck} = " + N(b.Fck, 1) + " MPa");
    r.AddFormula("f_{cd} = ~a_{cc}~.f_{ck} / ~g_{c} = " + N(in.AlphaCC, 2) + "~." + N(b.Fck, 1) +
                 " / " + N(in.GammaC, 2) + " = " + Bold(N(b.Fcd, 2) + " MPa"));
    r.AddFormula("f_{ctm} = 0,30~.f_{ck}^{2/3} = " + N(b.Fctm, 2) +
                 " MPa;   f_{ctk,0,05} = 0,7~.f_{ctm} = " + N(b.Fctk005, 2) + " MPa");
    r.AddFormula("f_{ctd} = ~a_{ct}~.f_{ctk,0,05} / ~g_{c} = 1,0~." + N(b.Fctk005, 2) + " / " +
                 N(in.GammaC, 2) + " = " + Bold(N(b.Fctd, 2) + " MPa"));
    r.AddFormula("~n' = 1 - f_{ck}/250 = 1 - " + N(b.Fck, 0) + "/250 = " + N(b.Nu, 3));
    r.AddSection("2.2. Čelik " + SteelGradeName(in.Fyk));
    r.AddFormula("f_{yd} = f_{yk} / ~g_{s} = " + N(in.Fyk, 0) + " / " + N(in.GammaS, 2) + " = " +
                 Bold(N(b.Fyd, 2) + " MPa"));
}

// Cover of the outer bars and of the main bars inside them (EC2 4.4.1, Table 4.4N for S4).
void WriteCover(const TBrenvik& b, TReport& r) {
    const TBVUlaz& in = b.Input;
    r.AddSection("3.2. Zaštitni sloj (EC2 4.4.1)");
    r.AddFormula(std::string("Razred izloženosti ") + ExposureName(in.Exposure) +
                 ", razred konstrukcije " + CoverStructuralClass +
                 " (tablica 4.4N):  c_{min,dur} = " + N(b.CMinDur, 0) +
                 " mm;  c_{min,b} = ~O_{v} = " + N(b.CMinB, 0) + " mm");
    r.AddFormula("c_{min} = max(c_{min,b}; c_{min,dur}; 10 mm) = " + N(b.CMin, 0) +
                 " mm;  c_{nom} ~> c_{min} + ~Dc_{dev} = " + N(b.CMin, 0) + " + " +
                 N(CoverDeviation, 0) + " = " + N(b.CnomReqOuter, 0) + " mm");
    r.AddFormula("Glavne šipke unutar vertikalnih:  c_{nom} + ~O_{v} ~> ~O + ~Dc_{dev}, "
                 "c_{nom} ~> " +
                 I(b.MainDia) + " + " + N(CoverDeviation, 0) + " - " + I(b.VDia) + " = " +
                 N(b.CnomReqMain, 0) + " mm");
    r.AddCheck("c_{nom} = " + N(in.Cnom, 0) + " mm ~> " + N(b.CnomReq, 0) + " mm", b.OkCover);
}

void WriteGeometryAndLoads(const TBrenvik& b, TReport& r) {
    const TBVUlaz& in = b.Input;
    r.AddChapter("3. Geometrija i analiza opterećenja");
    r.AddFormula("Ukupna duljina nosača:  L = l_{n} + 2~.t = " + N(in.Ln / 1000, 2) + " + 2~." +
                 N(in.T / 1000, 2) + " = " + N(b.Ltot / 1000, 2) + " m");
    r.AddFormula("Računski raspon (EC2 5.3.2.2):  l = l_{n} + 2~.(t/2) = " + N(in.Ln / 1000, 2) +
                 " + " + N(in.T / 1000, 2) + " = " + Bold(N(b.L / 1000, 2) + " m"));
    r.AddFormula("Omjer raspona i visine:  l / h = " + N(b.L / 1000, 2) + " / " +
                 N(in.H / 1000, 2) + " = " + N(b.LtoH, 2));
    r.AddCheck("l / h = " + N(b.LtoH, 2) + " < 3,0  (EC2 5.3.1(3): brenvik)", b.OkLtoH);
    r.AddFormula("Djelotvorna visina:  h_{ef} = min(h; l) = " + N(b.Hef / 1000, 2) + " m");
    r.AddSection("3.1. Opterećenje");
    r.AddFormula("Vlastita težina:  g_{sw} = ~r_{c}~.b~.h = " + N(in.ConcreteDensity, 1) + "~." +
                 N(in.B / 1000, 3) + "~." + N(in.H / 1000, 2) + " = " + N(b.Gsw, 2) + " kN/m");
    r.AddFormula("Ukupno stalno:  g_{k,uk} = g_{sw} + g_{k} = " + N(b.Gsw, 2) + " + " +
                 N(in.Gk, 2) + " = " + N(b.GkTot, 2) + " kN/m");
    r.AddFormula("Promjenjivo:  q_{k} = " + N(in.Qk, 2) + " kN/m");
    r.AddFormula("Računsko opterećenje (GSN, izraz 6.10):  p_{Ed} = ~g_{G}~.g_{k,uk} + "
                 "~g_{Q}~.q_{k} = " +
                 N(in.GammaG, 2) + "~." + N(b.GkTot, 2) + " + " + N(in.GammaQ, 2) + "~." +
                 N(in.Qk, 2) + " = " + Bold(N(b.PEd, 2) + " kN/m"));
    if (in.LoadAtBottom) {
        r.AddParagraph("Od toga visi o luku (ovješeno): opterećenje na donjem rubu i vlastita "
                       "težina zida ispod tlačnog pojasa (z_{t} + z, pogl. 5 i 6):");
        r.AddFormula("p_{Ed,d} = ~g_{G}~.g_{k} + ~g_{Q}~.q_{k} + ~g_{G}~.~r_{c}~.b~.min(h; z_{t} "
                     "+ z) = " +
                     N(in.GammaG, 2) + "~." + N(in.Gk, 2) + " + " + N(in.GammaQ, 2) + "~." +
                     N(in.Qk, 2) + " + " + N(in.GammaG, 2) + "~." + N(in.ConcreteDensity, 1) +
                     "~." + N(in.B / 1000, 3) + "~.min(" + N(in.H / 1000, 2) + "; " +
                     N((b.Zt + b.Z) / 1000, 3) + ") = " + Bold(N(b.PEdD, 2) + " kN/m"));
    }
    WriteCover(b, r);
}

void WriteForces(const TBrenvik& b, TReport& r) {
    r.AddChapter("4. Statički sustav i unutarnje sile");
    r.AddFigure(0, "Slika 1. Statički sustav, opterećenje, model tlačnih štapova i zatega i "
                   "dijagram momenata");
    r.AddFormula("M_{Ed} = p_{Ed}~.l^{2} / 8 = " + N(b.PEd, 2) + "~." + N(b.L / 1000, 2) +
                 "^{2} / 8 = " + Bold(N(b.MEd / 1000000, 2) + " kNm"));
    r.AddFormula("V_{Ed} = p_{Ed}~.l / 2 = " + N(b.PEd, 2) + "~." + N(b.L / 1000, 2) +
                 " / 2 = " + Bold(N(b.VEd / 1000, 2) + " kN"));
    r.AddFormula("R_{Ed} = p_{Ed}~.L / 2 = " + N(b.PEd, 2) + "~." + N(b.Ltot / 1000, 2) +
                 " / 2 = " + Bold(N(b.REd / 1000, 2) + " kN"));
}

void WriteMainTie(const TBrenvik& b, TReport& r) {
    r.AddChapter("5. Dimenzioniranje glavne vlačne armature");
    r.AddParagraph("Krak unutarnjih sila za prostu gredu (CEB-FIP, Leonhardt):");
    r.AddFormula("z = 0,2~.(l + 2~.h_{ef}) = 0,2~.(" + N(b.L / 1000, 2) + " + 2~." +
                 N(b.Hef / 1000, 2) + ") = " + N(b.ZByFormula / 1000, 3) +
                 " m;   z ~< 0,85~.h_{ef} = " + N(b.ZMax / 1000, 3) + " m");
    r.AddFormula("z = " + Bold(N(b.Z / 1000, 3) + " m"));
    r.AddFormula("Sila u zatezi:  F_{t} = M_{Ed} / z = " + N(b.MEd / 1000000, 2) + " / " +
                 N(b.Z / 1000, 3) + " = " + Bold(N(b.Ft / 1000, 2) + " kN"));
    r.AddFormula("Potrebna armatura:  A_{s,req} = F_{t} / f_{yd} = " + N(b.Ft / 1000, 2) +
                 "~.10^{3} / " + N(b.Fyd, 2) + " = " + Bold(N(b.AsReq / 100, 2) + " cm^{2}"));
    r.AddParagraph("Vlačnu armaturu treba rasporediti u donjoj zoni visine:");
    r.AddFormula("h_{t} = 0,25~.h_{ef} - 0,05~.l = 0,25~." + N(b.Hef / 1000, 2) + " - 0,05~." +
                 N(b.L / 1000, 2) + " = " + N(b.HtByFormula / 1000, 3) +
                 " m ~> 0,10~.h_{ef};   h_{t} = " + Bold(N(b.Ht / 1000, 3) + " m"));
    r.AddSection("5.1. Odabrana armatura");
    r.AddFormula("Odabrano: 2 ~x " + I(b.MainLayers) + " " + DiaLabel(b.MainDia) + " = " +
                 I(2 * b.MainLayers) + " " + DiaLabel(b.MainDia) + " (obostrano; broj slojeva: " +
                 I(b.MainLayers) + ", razmak slojeva " + N(b.MainPitch, 0) + " mm)");
    r.AddCheck("A_{s,prov} = " + N(b.AsProv / 100, 2) +
                   " cm^{2} ~> A_{s,req} = " + N(b.AsReq / 100, 2) + " cm^{2}",
               b.OkAsTie);
    r.AddCheck("Svijetli razmak slojeva  s - ~O = " + N(b.MainClear, 0) +
                   " mm ~> max(~O; d_{g}+5; 20) = " + N(b.MainClearMin, 0) + " mm",
               b.OkLayerSpacing);
    r.AddCheck("Svijetli razmak zatege po debljini  b - 2~.(c_{nom} + ~O_{v} + ~O) = " +
                   N(b.MainClearAcross, 0) +
                   " mm ~> max(~O; d_{g}+5; 20) = " + N(b.MainClearMin, 0) + " mm",
               b.OkSpacingAcross);
    r.AddFormula("Težište zatege od donjeg ruba:  z_{t} = " + N(b.Zt, 0) + " mm");
    if (b.MainOverflow) {
        r.AddWarning("Armatura izlazi iz preporučene zone h_{t}; preporuča se povećati debljinu "
                     "nosača.");
    }
}

void WriteNodes(const TBrenvik& b, TReport& r) {
    const TBVUlaz& in = b.Input;
    const double sinT = std::sin(b.Theta);
    const double cosT = std::cos(b.Theta);
    r.AddChapter("6. Provjera tlačnih naprezanja (model štapova, EC2 6.5)");
    r.AddParagraph("Opterećenje svake polovice raspona zamjenjuje se rezultantom u četvrtini "
                   "raspona. Kosi tlačni štap spaja čvor nad ležajem s čvorom tlačnog pojasa.");
    r.AddFormula("Nagib tlačnog štapa:  tan ~t = z / (l/4) = " + N(b.Z / 1000, 3) + " / " +
                 N(b.L / 4000, 3) + ";   ~t = " + N(b.Theta * 180 / std::numbers::pi, 1) + "~o");
    r.AddFormula("Sila u kosom štapu:  F_{c} = V_{Ed} / sin ~t = " + N(b.VEd / 1000, 2) + " / " +
                 N(sinT, 3) + " = " + N(b.Fc / 1000, 2) + " kN");
    r.AddSection("6.1. Čvor nad ležajem (tlak-tlak-vlak, EC2 6.5.4(4)b)");
    r.AddFormula("~s_{Rd,max} = k_{2}~.~n'~.f_{cd} = " + N(NodeK2, 2) + "~." + N(b.Nu, 3) + "~." +
                 N(b.Fcd, 2) + " = " + Bold(N(b.SigmaRdNode, 2) + " MPa"));
    r.AddCheck("Naprezanje na ležaju:  ~s_{Ed} = R_{Ed} / (b~.t) = " + N(b.REd / 1000, 2) +
                   "~.10^{3} / (" + N(in.B, 0) + "~." + N(in.T, 0) + ") = " + N(b.SigmaEd, 2) +
                   " MPa ~< " + N(b.SigmaRdNode, 2) + " MPa",
               b.OkBearing);
    r.AddFormula("Širina kosog štapa:  w = t~.sin ~t + 2~.z_{t}~.cos ~t = " + N(in.T, 0) + "~." +
                 N(sinT, 3) + " + 2~." + N(b.Zt, 0) + "~." + N(cosT, 3) + " = " + N(b.W, 0) +
                 " mm");
    r.AddCheck("~s_{c} = F_{c} / (b~.w) = " + N(b.Fc / 1000, 2) + "~.10^{3} / (" + N(in.B, 0) +
                   "~." + N(b.W, 0) + ") = " + N(b.SigmaC, 2) + " MPa ~< " + N(b.SigmaRdNode, 2) +
                   " MPa",
               b.OkStrut);
    r.AddFormula("Kosi štap u raspucanom hrptu (EC2 6.5.2(2)):  ~s_{Rd,max} = 0,6~.~n'~.f_{cd} = "
                 "0,6~." +
                 N(b.Nu, 3) + "~." + N(b.Fcd, 2) + " = " + N(b.SigmaRdStrut, 2) + " MPa");
    r.AddCheck("~s_{c} = " + N(b.SigmaC, 2) + " MPa ~< " + N(b.SigmaRdStrut, 2) + " MPa",
               b.OkStrutWeb);
    r.AddSection("6.2. Tlačni pojas u polju (tlak-tlak-tlak, EC2 6.5.4(4)a)");
    r.AddCheck("Visina modela:  z_{t} + z = " + N(b.ModelHeight, 0) +
                   " mm < h_{ef} = " + N(b.Hef, 0) + " mm",
               b.OkModel);
    r.AddFormula("Visina tlačne zone:  x_{c} = 2~.(h_{ef} - z_{t} - z) = " + N(b.XcByFormula, 0) +
                 " mm");
    r.AddFormula("~s_{Rd,max} = k_{1}~.~n'~.f_{cd} = " + N(NodeK1, 1) + "~." + N(b.Nu, 3) + "~." +
                 N(b.Fcd, 2) + " = " + N(b.SigmaRdTop, 2) + " MPa");
    const std::string stress = "~s_{c,t} = F_{t} / (b~.x_{c}) = " + N(b.Ft / 1000, 2) +
                               "~.10^{3} / (" + N(in.B, 0) + "~." + N(b.Xc, 0) +
                               ") = " + N(b.SigmaCT, 2) + " MPa";
    if (b.OkModel) {
        r.AddCheck(stress + " ~< " + N(b.SigmaRdTop, 2) + " MPa", b.OkTop);
        return;
    }
    // No room for the chord: its figures use the substitute depth, and the chord fails.
    r.AddParagraph("Tlačni pojas ne stane u visinu nosača (x_{c} ~< 0); za brojke je "
                   "pretpostavljeno x_{c} = 0,10~.h_{ef} = " +
                   N(b.Xc, 0) + " mm:");
    r.AddFormula(stress);
    r.AddCheck("Potrebna visina pojasa:  x_{c,req} = F_{t} / (b~.~s_{Rd,max}) = " + N(b.XcReq, 0) +
                   " mm ~< x_{c} = " + N(b.XcByFormula, 0) + " mm",
               b.OkTop);
}

// The loop's inner bend diameter as bent: the clear width between its legs.
double LoopClear(const TBrenvik& b) {
    const int p = b.PositionOf(psLoopU);
    for (const TBendCheck& bend : b.Bends) {
        if (bend.Pos == p) {
            return bend.Clear;
        }
    }
    return 0;
}

// The mark of the loop position; "?" only if the detailing left the slot empty.
std::string LoopNumber(const TBrenvik& b) {
    const int p = b.PositionOf(psLoopU);
    if (p < 0 || p >= static_cast<int>(b.Positions.size())) {
        return "?";
    }
    return I(b.Positions[static_cast<std::size_t>(p)].Number);
}

void WriteAnchorage(const TBrenvik& b, TReport& r) {
    const TBVUlaz& in = b.Input;
    r.AddChapter("7. Sidrenje glavne armature (EC2 8.4)");
    r.AddParagraph("Kod brenvik sila u zatezi ne smanjuje se prema ležaju; zatega se sidri za "
                   "punu silu F_{t} od unutarnjeg ruba ležaja.");
    r.AddFormula("f_{bd} = 2,25~.~h_{1}~.~h_{2}~.f_{ctd} = 2,25~.1,0~.1,0~." + N(b.Fctd, 2) +
                 " = " + N(b.Fbd, 2) + " MPa  (dobri uvjeti prionjivosti)");
    r.AddFormula("~s_{sd} = f_{yd}~.A_{s,req} / A_{s,prov} = " + N(b.Fyd, 2) + "~." +
                 N(b.AsReq / 100, 2) + " / " + N(b.AsProv / 100, 2) + " = " + N(b.SigmaSd, 2) +
                 " MPa");
    r.AddFormula("l_{b,rqd} = (~O/4)~.(~s_{sd}/f_{bd}) = (" + I(b.MainDia) + "/4)~.(" +
                 N(b.SigmaSd, 2) + "/" + N(b.Fbd, 2) + ") = " + N(b.LbRqd, 0) + " mm");
    r.AddFormula("Poprečni tlak na ležaju p = " + N(b.PTrans, 2) +
                 " MPa;  ~a_{5} = 1 - 0,04~.p = " + N(b.Alpha5, 3) + " (0,7 ~< ~a_{5} ~< 1,0)");
    r.AddFormula("l_{b,min} = max(0,3~.l_{b,rqd}; 10~.~O; 100 mm) = " + N(b.LbMin, 0) + " mm");
    r.AddFormula("l_{bd} = max(~a_{5}~.l_{b,rqd}; l_{b,min}) = " + Bold(N(b.Lbd, 0) + " mm"));
    r.AddFormula("Raspoloživa duljina nad ležajem:  l_{b,rasp} = t - c_{nom} = " + N(in.T, 0) +
                 " - " + N(in.Cnom, 0) + " = " + N(b.LbAvail, 0) + " mm");
    if (!b.NeedLoops) {
        r.AddCheck("l_{bd} = " + N(b.Lbd, 0) + " mm ~< l_{b,rasp} = " + N(b.LbAvail, 0) +
                       " mm  - ravne šipke",
                   b.OkAnchorage);
        return;
    }
    r.AddParagraph(
        "Ravno sidrenje nije dovoljno (l_{bd} = " + N(b.Lbd, 0) + " mm > " + N(b.LbAvail, 0) +
        " mm). Glavna armatura sidri se horizontalnim U-petljama (poz. " + LoopNumber(b) + ") " +
        DiaLabel(b.MainDia) + " u svakom sloju, s preklopom uz glavne šipke:");
    r.AddFormula("l_{0} = ~a_{6}~.l_{b,rqd} = 1,5~." + N(b.LbRqd, 0) + " = " + N(b.L0LoopBasic, 0) +
                 " mm;  l_{0,min} = max(0,3~.~a_{6}~.l_{b,rqd}; 15~.~O; 200) = " +
                 N(b.L0LoopMin, 0) + " mm");
    r.AddFormula("Duljina kraka petlje:  a = max(l_{0}; l_{b,rasp}) = " +
                 Bold(N(b.LoopLegWanted, 0) + " mm"));
    if (b.LoopLeg < b.LoopLegWanted) {
        r.AddFormula("Petlje se sastaju u sredini raspona:  a ~< L/2 - c_{nom} = " +
                     N(b.LoopRoom, 0) + " mm;  a = " + Bold(N(b.LoopLeg, 0) + " mm"));
    }
    for (const TLapCheck& lap : b.Laps) {
        if (lap.Pos == b.PositionOf(psLoopU)) {
            r.AddCheck("Preklop:  krak a = " + N(lap.Leg, 0) + " mm ~> l_{0} = " + N(lap.L0, 0) +
                           " mm",
                       lap.Ok);
        }
    }
    r.AddCheck(
        "Razmak preklopa susjednih slojeva (EC2 8.7.2(3)):  s - 2~.~O = " + N(b.LapClear, 0) +
            " mm ~> max(2~.~O; d_{g}+5; 20) = " + N(b.LapClearMin, 0) + " mm",
        b.OkLapSpacing);
    r.AddParagraph("Beton u savijanju petlji (EC2 8.3(3), izraz 8.1), petlja prenosi punu silu "
                   "šipke:");
    r.AddFormula("F_{bt} = ~s_{sd}~.A_{s} = " + N(b.SigmaSd, 2) + "~." + N(BarArea(b.MainDia), 1) +
                 " = " + N(b.LoopFbt / 1000, 2) + " kN;  a_{b} = " + N(b.LoopAb, 1) +
                 " mm;  f_{cd} = " + N(b.LoopFcd, 2) + " MPa");
    r.AddCheck("~O_{m,min} = F_{bt}~.(1/a_{b} + 1/(2~.~O)) / f_{cd} = " + N(b.LoopMandrelReq, 0) +
                   " mm ~< " + N(LoopClear(b), 0) + " mm",
               b.OkLoopBend);
}

void WriteWeb(const TBrenvik& b, TReport& r) {
    const TBVUlaz& in = b.Input;
    r.AddChapter("8. Mrežasta armatura hrpta (EC2 9.7)");
    r.AddFormula("A_{s,db,min} = max(0,1 %~.b~.1000; 150) = max(0,001~." + N(in.B, 0) +
                 "~.1000; 150) = " + N(b.AsDbMin, 0) +
                 " mm^{2}/m  na svakoj strani i u svakom smjeru");
    r.AddFormula("s_{max} = min(2~.b; 300 mm) = " + N(b.SMax, 0) + " mm");
    if (in.LoadAtBottom) {
        r.AddParagraph("Opterećenje na donjem rubu prenosi se vertikalnom armaturom (ovješenje) "
                       "u tlačnu zonu:");
        r.AddFormula("A_{sv,req} = p_{Ed,d} / f_{yd} / 2 = (" + N(b.PEdD - b.PEdDSelf, 2) + " + " +
                     N(b.PEdDSelf, 2) + ")~.10^{3} / " + N(b.Fyd, 2) + " / 2 = " + N(b.AsvHang, 0) +
                     " mm^{2}/m po strani");
    }
    r.AddCheck("Horizontalno: " + DiaLabel(b.HDia) + "/" + I(b.HSpacing) +
                   " mm obostrano, a_{s} = " + N(b.AshProv, 0) + " mm^{2}/m ~> " + N(b.AsDbMin, 0) +
                   " mm^{2}/m",
               b.OkMeshH);
    r.AddCheck("Vertikalno: " + DiaLabel(b.VDia) + "/" + I(b.VSpacing) + " mm obostrano, a_{s} = " +
                   N(b.AsvProv, 0) + " mm^{2}/m ~> " + N(b.AsvReq, 0) + " mm^{2}/m",
               b.OkMeshV);
    // When the main layers reach up close to the top edge there are no horizontal bars, and a
    // pitch of 0 mm would read as bars touching each other.
    const std::string hPitch =
        b.HCount > 0 ? N(b.HPitch, 0) + " mm" : std::string("- (nema horizontalnih šipki)");
    r.AddFormula("Stvarni razmaci u nacrtu: horizontalno " + hPitch + ", vertikalno " +
                 N(b.VPitch, 0) + " mm");
    r.AddSection("8.1. Rubne U-vilice (preklop s mrežom, EC2 8.7.3, ~a_{6} = 1,5)");
    r.AddFormula("Horizontalne (loši uvjeti, ~h_{1} = 0,7):  l_{b,rqd} = (" + I(b.HDia) + "/4)~.(" +
                 N(b.Fyd, 1) + "/" + N(b.FbdPoor, 2) + ") = " + N(b.LbRqdH, 0) +
                 " mm;  l_{0} = " + N(b.L0H, 0) + " mm;  krak a = " + N(b.ULegH, 0) + " mm");
    r.AddFormula("Vertikalne (dobri uvjeti, ~h_{1} = 1,0):  l_{b,rqd} = (" + I(b.VDia) + "/4)~.(" +
                 N(b.Fyd, 1) + "/" + N(b.Fbd, 2) + ") = " + N(b.LbRqdV, 0) +
                 " mm;  l_{0} = " + N(b.L0V, 0) + " mm;  krak a = " + N(b.ULegV, 0) + " mm");
    const int loop = b.PositionOf(psLoopU);
    for (const TLapCheck& lap : b.Laps) {
        if (lap.Pos != loop) {
            const TPozicija& p = b.Positions[static_cast<std::size_t>(lap.Pos)];
            r.AddCheck("Preklop poz. " + I(p.Number) + " " + DiaLabel(p.Dia) + ":  krak a = " +
                           N(lap.Leg, 0) + " mm ~> l_{0} = " + N(lap.L0, 0) + " mm",
                       lap.Ok);
        }
    }
    r.AddSection("8.2. Savijanje U-šipki (EC2 8.3, tablica 8.1N)");
    for (const TBendCheck& bend : b.Bends) {
        const TPozicija& p = b.Positions[static_cast<std::size_t>(bend.Pos)];
        r.AddCheck("Poz. " + I(p.Number) + " " + DiaLabel(p.Dia) + ": svijetli razmak krakova " +
                       N(bend.Clear, 0) + " mm ~> ~O_{m,min} = " + N(bend.MandrelMin, 0) + " mm",
                   bend.Ok);
    }
    r.AddPageBreak();
}

void WritePlan(const TBrenvik& b, TReport& r) {
    r.AddChapter("9. Nacrt armature");
    r.AddFigure(1, "Slika 2. Plan armature brenvik " + b.Input.Mark + " s iskazom armature");
}

void WriteSchedule(const TBrenvik& b, TReport& r) {
    const TBVUlaz& in = b.Input;
    r.AddChapter("10. Iskaz armature");
    TRepItem& t = r.AddTable({1.2, 1.4, 7.0, 2.0, 2.0, 2.0, 1.6, 2.2, 2.0, 2.4}, false);
    t.Rows.push_back("Poz.|~O [mm]|Opis|Oblik|a [cm]|b [cm]|n [kom]|l [m]|L_{uk} [m]|Masa [kg]");
    for (const TPozicija& p : b.Positions) {
        const bool u = p.Shape == shU;
        t.Rows.push_back(I(p.Number) + "|" + I(p.Dia) + "|" + p.Desc + "|" + (u ? "U" : "ravna") +
                         "|" + N(p.A / 10, 0) + "|" + (u ? N(p.B / 10, 0) : std::string("-")) +
                         "|" + I(p.Count) + "|" + N(p.Length / 1000, 2) + "|" +
                         N(PositionLength(p), 2) + "|" + N(PositionMass(p), 2));
    }

    r.AddSection("10.1. Rekapitulacija");
    TRepItem& rec = r.AddTable({3.0, 4.0, 3.0, 4.0}, false);
    rec.Rows.push_back("~O [mm]|L_{uk} [m]|[kg/m]|Masa [kg]");
    for (const TDiaTotal& d : DiameterTotals(b)) {
        rec.Rows.push_back(I(d.Dia) + "|" + N(d.Length, 2) + "|" + N(BarMass(d.Dia), 3) + "|" +
                           N(d.Mass, 2));
    }
    rec.Rows.push_back("Ukupno " + SteelGradeName(b.Input.Fyk) + "| | |" + N(b.SteelMass, 2));

    r.AddFormula(std::string("Beton ") + ConcreteName(in.ConcreteClass) +
                 ":  V = L~.h~.b = " + N(b.Ltot / 1000, 2) + "~." + N(in.H / 1000, 2) + "~." +
                 N(in.B / 1000, 3) + " = " + Bold(N(b.ConcreteVolume, 3) + " m^{3}"));
    r.AddFormula("Oplata:  A = 2~.L~.h + 2~.b~.h + b~.l_{n} = " +
                 Bold(N(b.FormworkArea, 2) + " m^{2}"));
    r.AddFormula("Potrošnja armature:  " + N(b.SteelMass / b.ConcreteVolume, 1) + " kg/m^{3}");
}

// A value a table may not give: the number, or "-".
std::string NOpt(const std::optional<double>& X, int Dec) {
    return X ? N(*X, Dec) : std::string("-");
}

void WriteServiceability(const TBrenvik& b, TReport& r) {
    const TBVUlaz& in = b.Input;
    const std::string w = N(in.Wk, 1);
    r.AddPageBreak(false);
    r.AddChapter("11. Granično stanje uporabljivosti (EC2 7.2, 7.3)");
    r.AddFormula("Karakteristično opterećenje:  p_{k} = g_{k,uk} + q_{k} = " + N(b.GkTot, 2) +
                 " + " + N(in.Qk, 2) + " = " + N(b.PK, 2) + " kN/m");
    r.AddFormula("Kvazistalno opterećenje:  p_{qp} = g_{k,uk} + ~y_{2}~.q_{k} = " + N(b.GkTot, 2) +
                 " + " + N(in.Psi2, 2) + "~." + N(in.Qk, 2) + " = " + N(b.PQp, 2) + " kN/m");
    r.AddFormula("M_{k} = p_{k}~.l^{2} / 8 = " + N(b.PK, 2) + "~." + N(b.L / 1000, 2) +
                 "^{2} / 8 = " + N(b.MK / 1000000, 2) +
                 " kNm;   M_{qp} = p_{qp}~.l^{2} / 8 = " + N(b.PQp, 2) + "~." + N(b.L / 1000, 2) +
                 "^{2} / 8 = " + N(b.MQp / 1000000, 2) + " kNm");
    r.AddFormula("~s_{s,k} = M_{k} / (z~.A_{s,prov}) = " + N(b.MK / 1000000, 2) + "~.10^{6} / (" +
                 N(b.Z, 0) + "~." + N(b.AsProv, 0) + ") = " + N(b.SigmaSK, 2) + " MPa");
    r.AddFormula("~s_{s,qp} = M_{qp} / (z~.A_{s,prov}) = " + N(b.MQp / 1000000, 2) +
                 "~.10^{6} / (" + N(b.Z, 0) + "~." + N(b.AsProv, 0) + ") = " + N(b.SigmaSQp, 2) +
                 " MPa");

    r.AddSection("11.1. Naprezanje u zatezi (EC2 7.2(5))");
    r.AddCheck("~s_{s,k} = " + N(b.SigmaSK, 2) +
                   " MPa ~< 0,8~.f_{yk} = " + N(b.SteelStressLimit, 0) + " MPa",
               b.OkSteelStress);

    r.AddSection("11.2. Ograničenje širine pukotina bez izravnog proračuna (EC2 7.3.3)");
    r.AddFormula("Tablica 7.2N (w_{max} = " + w + " mm, ~s_{s} = " + N(b.SigmaSQp, 0) +
                 " MPa):  ~O*_{s} = " + NOpt(b.PhiStar, 1) + " mm");
    if (b.PhiSMax) {
        r.AddFormula("Vlačni element (izraz 7.7N), h_{cr} = h_{t}, h - d = z_{t}:  ~O_{s,max} = "
                     "~O*_{s}~.(f_{ct,eff}/2,9)~.h_{cr} / (8~.(h - d)) = " +
                     N(*b.PhiStar, 1) + "~.(" + N(b.Fctm, 2) + "/2,9)~." + N(b.Ht, 0) + " / (8~." +
                     N(b.Zt, 0) + ") = " + N(*b.PhiSMax, 1) + " mm");
    } else {
        r.AddParagraph("Naprezanje je izvan tablice 7.2N: najveći promjer nije određen.");
    }
    r.AddFormula("Tablica 7.3N (w_{max} = " + w + " mm):  s_{max} = " + NOpt(b.SMaxCrack, 0) +
                 " mm");
    // Either table suffices, so a satisfied check may hold one relation that is not met; that
    // one is written as it is. A failed check has both turned by AddCheck.
    const bool byDia = b.PhiSMax && b.MainDia <= *b.PhiSMax;
    const bool bySpacing = b.SMaxCrack && b.MainPitch <= *b.SMaxCrack;
    const std::string diaRel = !b.OkCrack || byDia ? " mm ~< " : " mm > ";
    const std::string spacingRel = !b.OkCrack || bySpacing ? " mm ~< " : " mm > ";
    r.AddCheck("~O = " + I(b.MainDia) + diaRel + "~O_{s,max} = " + NOpt(b.PhiSMax, 1) +
                   " mm  ili  s = " + N(b.MainPitch, 0) + spacingRel +
                   "s_{max} = " + NOpt(b.SMaxCrack, 0) + " mm",
               b.OkCrack);

    r.AddSection("11.3. Minimalna armatura zatege (EC2 7.3.2)");
    r.AddFormula("k = " + N(b.KCrack, 2) + " (h_{t} = " + N(b.Ht, 0) +
                 " mm);  A_{s,min} = k_{c}~.k~.f_{ct,eff}~.A_{ct} / f_{yk} = 1,0~." +
                 N(b.KCrack, 2) + "~." + N(b.Fctm, 2) + "~." + N(in.B, 0) + "~." + N(b.Ht, 0) +
                 " / " + N(in.Fyk, 0) + " = " + N(b.AsMinCrack / 100, 2) + " cm^{2}");
    r.AddCheck("A_{s,prov} = " + N(b.AsProv / 100, 2) +
                   " cm^{2} ~> A_{s,min} = " + N(b.AsMinCrack / 100, 2) + " cm^{2}",
               b.OkAsMin);
}

} // namespace

void WriteReport(const TBrenvik& Beam, TReport& Report) {
    Report.Clear();
    WriteHead(Beam, Report);
    WriteCheckSummary(Beam, Report);
    WriteInput(Beam, Report);
    WriteMaterials(Beam, Report);
    WriteGeometryAndLoads(Beam, Report);
    WriteForces(Beam, Report);
    WriteMainTie(Beam, Report);
    WriteNodes(Beam, Report);
    WriteAnchorage(Beam, Report);
    WriteWeb(Beam, Report);
    WritePlan(Beam, Report);
    WriteSchedule(Beam, Report);
    WriteServiceability(Beam, Report);
}

} // namespace brenvik
