// The calculation report of one deep beam: every chapter, table, formula and check, in Croatian.
#include "report/uBVReport.h"

#include "base/uText.h"
#include "report/uBVReportForces.h"
#include "report/uSchedule.h"
#include "report/uStatus.h"
#include "report/uWarnings.h"

#include <algorithm>
#include <array>
#include <cctype>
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

void WriteHead(const TBrenvik& b, TReport& r) {
    r.AddTitle("PRORAČUN BRENVIK " + PlainToMarkup(b.Input.Mark));
    AddProjectTable(b.Project, r);
    r.AddParagraph(
        std::string("Proračun na granično stanje nosivosti (GSN) prema ") + DesignStandard +
        " s nacionalnim dodatkom. Brenvik proračunava se kao prosta greda metodom tlačnih "
        "štapova i zatega (EC2 6.5); krak unutarnjih sila i zona rasporeda vlačne "
        "armature određeni su prema preporukama CEB-FIP / Leonhardt.");
    for (const std::string& w : WarningTexts(b)) {
        r.AddWarning("UPOZORENJE: " + w);
    }
}

// Every check of the design on one table, failing rows marked.
void WriteCheckSummary(const TBrenvik& b, TReport& r) {
    r.AddSection("Pregled provjera");
    TRepItem& t = r.AddTable({6.5, 3.5, 3.0, 4.0}, true);
    t.Rows.push_back("Provjera|Propis|Iskorištenost|Ocjena");
    for (const TCheck& c : b.Verdicts.Checks) {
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
        "Najveća duljina šipke|L_{s}|" + N(in.StockLength / 1000, 1) + "|m",
        "Parcijalni koef. betona / čelika|~g_{c} / ~g_{s}|" + N(in.GammaC, 2) + " / " +
            N(in.GammaS, 2) + "|-",
        "Parcijalni koef. stalnog / promj. opt.|~g_{G} / ~g_{Q}|" + N(in.GammaG, 2) + " / " +
            N(in.GammaQ, 2) + "|-",
        "Faktor kvazistalnog opt.|~y_{2}|" + N(in.Psi2, 2) + "|-",
        "Granična širina pukotine|w_{max}|" + N(in.Wk, 1) + "|mm",
    };
    AddForceInputRows(b, t.Rows);
    // The engineer's bars, where any is given: each group whole, the program's part
    // "automatski".
    const auto value = [](bool Given, const std::string& Text) {
        return Given ? Text : std::string("automatski");
    };
    const auto opt = [&](const std::optional<int>& V) {
        return value(V.has_value(), V ? I(*V) : std::string());
    };
    if (in.MainDiaUser || in.MainLayersUser || in.MainPitchUser) {
        t.Rows.push_back("Promjer zatege|~O|" + opt(in.MainDiaUser) + "|mm");
        t.Rows.push_back("Broj slojeva zatege|n|" + opt(in.MainLayersUser) + "|-");
        t.Rows.push_back("Razmak slojeva zatege|s|" +
                         value(in.MainPitchUser.has_value(),
                               in.MainPitchUser ? N(*in.MainPitchUser, 0) : std::string()) +
                         "|mm");
    }
    const std::pair<const char*, const std::array<std::optional<int>, 2>> meshes[] = {
        {"Horizontalna mreža", {in.HMeshDiaUser, in.HMeshSpacingUser}},
        {"Vertikalna mreža", {in.VMeshDiaUser, in.VMeshSpacingUser}},
    };
    for (const auto& [name, mesh] : meshes) {
        if (mesh[0] || mesh[1]) {
            t.Rows.push_back(std::string(name) + "|~O / s|" + opt(mesh[0]) + " / " + opt(mesh[1]) +
                             "|mm");
        }
    }
}

// Who chose a group of bars, where the engineer chose any of it: "Promjer zatege odabrao
// korisnik; broj slojeva i razmak slojeva odabrao program."
void WriteChoice(TReport& r, std::initializer_list<std::pair<const char*, bool>> Parts) {
    std::vector<std::string> user, program;
    for (const auto& [name, given] : Parts) {
        (given ? user : program).emplace_back(name);
    }
    if (user.empty()) {
        return;
    }
    const auto list = [](const std::vector<std::string>& Names) {
        std::string text;
        for (std::size_t k = 0; k < Names.size(); ++k) {
            text += (k == 0 ? "" : k + 1 == Names.size() ? " i " : ", ") + Names[k];
        }
        return text;
    };
    std::string text = list(user) + " odabrao korisnik";
    if (!program.empty()) {
        text += "; " + list(program) + " odabrao program";
    }
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    r.AddParagraph(text + ".");
}

void WriteMaterials(const TBrenvik& b, TReport& r) {
    const TBVUlaz& in = b.Input;
    r.AddChapter("2. Materijali");
    r.AddSection(std::string("2.1. Beton ") + ConcreteName(in.ConcreteClass));
    r.AddFormula("f_{ck} = " + N(b.Materials.Fck, 1) + " MPa");
    r.AddFormula("f_{cd} = ~a_{cc}~.f_{ck} / ~g_{c} = " + N(in.AlphaCC, 2) + "~." +
                 N(b.Materials.Fck, 1) + " / " + N(in.GammaC, 2) + " = " +
                 Bold(N(b.Materials.Fcd, 2) + " MPa"));
    r.AddFormula("f_{ctm} = 0,30~.f_{ck}^{2/3} = " + N(b.Materials.Fctm, 2) +
                 " MPa;   f_{ctk,0,05} = 0,7~.f_{ctm} = " + N(b.Materials.Fctk005, 2) + " MPa");
    r.AddFormula("f_{ctd} = ~a_{ct}~.f_{ctk,0,05} / ~g_{c} = 1,0~." + N(b.Materials.Fctk005, 2) +
                 " / " + N(in.GammaC, 2) + " = " + Bold(N(b.Materials.Fctd, 2) + " MPa"));
    r.AddFormula("~n' = 1 - f_{ck}/250 = 1 - " + N(b.Materials.Fck, 0) +
                 "/250 = " + N(b.Materials.Nu, 3));
    r.AddSection("2.2. Čelik " + SteelGradeName(in.Fyk));
    r.AddFormula("f_{yd} = f_{yk} / ~g_{s} = " + N(in.Fyk, 0) + " / " + N(in.GammaS, 2) + " = " +
                 Bold(N(b.Materials.Fyd, 2) + " MPa"));
}

// Cover of the outer bars and of the main bars inside them (EC2 4.4.1, Table 4.4N for S4).
void WriteCover(const TBrenvik& b, TReport& r) {
    const TBVUlaz& in = b.Input;
    r.AddSection("3.2. Zaštitni sloj (EC2 4.4.1)");
    r.AddFormula(std::string("Razred izloženosti ") + ExposureName(in.Exposure) +
                 ", razred konstrukcije " + CoverStructuralClass +
                 " (tablica 4.4N):  c_{min,dur} = " + N(b.Verdicts.CMinDur, 0) +
                 " mm;  c_{min,b} = ~O_{v} = " + N(b.Verdicts.CMinB, 0) + " mm");
    r.AddFormula("c_{min} = max(c_{min,b}; c_{min,dur}; 10 mm) = " + N(b.Verdicts.CMin, 0) +
                 " mm;  c_{nom} ~> c_{min} + ~Dc_{dev} = " + N(b.Verdicts.CMin, 0) + " + " +
                 N(CoverDeviation, 0) + " = " + N(b.Verdicts.CnomReqOuter, 0) + " mm");
    const std::string vertical = b.Layout.VLapped ? "2~.~O_{v}" : "~O_{v}";
    r.AddFormula("Glavne šipke unutar vertikalnih:  c_{nom} + " + vertical +
                 " ~> ~O + ~Dc_{dev}, c_{nom} ~> " + I(b.Layout.MainDia) + " + " +
                 N(CoverDeviation, 0) + " - " + N(b.Layout.VZone, 0) + " = " +
                 N(b.Verdicts.CnomReqMain, 0) + " mm");
    r.AddCheck("c_{nom} = " + N(in.Cnom, 0) + " mm ~> " + N(b.Verdicts.CnomReq, 0) + " mm",
               b.Satisfied(TCheckId::Cover));
}

void WriteGeometryAndLoads(const TBrenvik& b, TReport& r) {
    const TBVUlaz& in = b.Input;
    r.AddChapter("3. Geometrija i analiza opterećenja");
    r.AddFormula("Ukupna duljina nosača:  L = l_{n} + 2~.t = " + N(in.Ln / 1000, 2) + " + 2~." +
                 N(in.T / 1000, 2) + " = " + N(b.Actions.Ltot / 1000, 2) + " m");
    r.AddFormula("Računski raspon (EC2 5.3.2.2):  l = l_{n} + 2~.(t/2) = " + N(in.Ln / 1000, 2) +
                 " + " + N(in.T / 1000, 2) + " = " + Bold(N(b.Actions.L / 1000, 2) + " m"));
    r.AddFormula("Omjer raspona i visine:  l / h = " + N(b.Actions.L / 1000, 2) + " / " +
                 N(in.H / 1000, 2) + " = " + N(b.Actions.LtoH, 2));
    r.AddCheck("l / h = " + N(b.Actions.LtoH, 2) + " < 3,0  (EC2 5.3.1(3): brenvik)",
               b.Satisfied(TCheckId::LtoH));
    r.AddFormula("Djelotvorna visina:  h_{ef} = min(h; l) = " + N(b.Actions.Hef / 1000, 2) + " m");
    r.AddSection("3.1. Opterećenje");
    r.AddFormula("Vlastita težina:  g_{sw} = ~r_{c}~.b~.h = " + N(in.ConcreteDensity, 1) + "~." +
                 N(in.B / 1000, 3) + "~." + N(in.H / 1000, 2) + " = " + N(b.Actions.Gsw, 2) +
                 " kN/m");
    r.AddFormula("Ukupno stalno:  g_{k,uk} = g_{sw} + g_{k} = " + N(b.Actions.Gsw, 2) + " + " +
                 N(in.Gk, 2) + " = " + N(b.Actions.GkTot, 2) + " kN/m");
    r.AddFormula("Promjenjivo:  q_{k} = " + N(in.Qk, 2) + " kN/m");
    r.AddFormula("Računsko opterećenje (GSN, izraz 6.10):  p_{Ed} = ~g_{G}~.g_{k,uk} + "
                 "~g_{Q}~.q_{k} = " +
                 N(in.GammaG, 2) + "~." + N(b.Actions.GkTot, 2) + " + " + N(in.GammaQ, 2) + "~." +
                 N(in.Qk, 2) + " = " + Bold(N(b.Actions.PEd, 2) + " kN/m"));
    if (in.LoadAtBottom) {
        r.AddParagraph("Od toga visi o luku (ovješeno): opterećenje na donjem rubu i vlastita "
                       "težina zida ispod tlačnog pojasa (z_{t} + z, pogl. 5 i 6):");
        r.AddFormula("p_{Ed,d} = ~g_{G}~.g_{k} + ~g_{Q}~.q_{k} + ~g_{G}~.~r_{c}~.b~.min(h; z_{t} "
                     "+ z) = " +
                     N(in.GammaG, 2) + "~." + N(in.Gk, 2) + " + " + N(in.GammaQ, 2) + "~." +
                     N(in.Qk, 2) + " + " + N(in.GammaG, 2) + "~." + N(in.ConcreteDensity, 1) +
                     "~." + N(in.B / 1000, 3) + "~.min(" + N(in.H / 1000, 2) + "; " +
                     N((b.Layout.Zt + b.Model.Z) / 1000, 3) +
                     ") = " + Bold(N(b.Verdicts.PEdD, 2) + " kN/m"));
    }
    if (b.Actions.HasForces()) {
        WriteForceLoads(b, r);
    }
    WriteCover(b, r);
}

void WriteForces(const TBrenvik& b, TReport& r) {
    r.AddChapter("4. Statički sustav i unutarnje sile");
    r.AddFigure(0, "Slika 1. Statički sustav, opterećenje, model tlačnih štapova i zatega i "
                   "dijagram momenata");
    if (b.Actions.HasForces()) {
        WriteForceStatics(b, r);
        return;
    }
    r.AddFormula("M_{Ed} = p_{Ed}~.l^{2} / 8 = " + N(b.Actions.PEd, 2) + "~." +
                 N(b.Actions.L / 1000, 2) +
                 "^{2} / 8 = " + Bold(N(b.Actions.MEd / 1000000, 2) + " kNm"));
    r.AddFormula("V_{Ed} = p_{Ed}~.l / 2 = " + N(b.Actions.PEd, 2) + "~." +
                 N(b.Actions.L / 1000, 2) + " / 2 = " + Bold(N(b.Actions.VEd / 1000, 2) + " kN"));
    r.AddFormula("R_{Ed} = p_{Ed}~.L / 2 = " + N(b.Actions.PEd, 2) + "~." +
                 N(b.Actions.Ltot / 1000, 2) +
                 " / 2 = " + Bold(N(b.Actions.REd / 1000, 2) + " kN"));
}

void WriteMainTie(const TBrenvik& b, TReport& r) {
    r.AddChapter("5. Dimenzioniranje glavne vlačne armature");
    r.AddParagraph("Krak unutarnjih sila za prostu gredu (CEB-FIP, Leonhardt):");
    r.AddFormula("z = 0,2~.(l + 2~.h_{ef}) = 0,2~.(" + N(b.Actions.L / 1000, 2) + " + 2~." +
                 N(b.Actions.Hef / 1000, 2) + ") = " + N(b.Model.ZByFormula / 1000, 3) +
                 " m;   z ~< 0,85~.h_{ef} = " + N(b.Model.ZMax / 1000, 3) + " m");
    r.AddFormula("z = " + Bold(N(b.Model.Z / 1000, 3) + " m"));
    r.AddFormula("Sila u zatezi:  F_{t} = M_{Ed} / z = " + N(b.Actions.MEd / 1000000, 2) + " / " +
                 N(b.Model.Z / 1000, 3) + " = " + Bold(N(b.Model.Ft / 1000, 2) + " kN"));
    r.AddFormula("Potrebna armatura:  A_{s,req} = F_{t} / f_{yd} = " + N(b.Model.Ft / 1000, 2) +
                 "~.10^{3} / " + N(b.Materials.Fyd, 2) + " = " +
                 Bold(N(b.Model.AsReq / 100, 2) + " cm^{2}"));
    r.AddParagraph("Vlačnu armaturu treba rasporediti u donjoj zoni visine:");
    r.AddFormula("h_{t} = 0,25~.h_{ef} - 0,05~.l = 0,25~." + N(b.Actions.Hef / 1000, 2) +
                 " - 0,05~." + N(b.Actions.L / 1000, 2) + " = " + N(b.Model.HtByFormula / 1000, 3) +
                 " m ~> 0,10~.h_{ef};   h_{t} = " + Bold(N(b.Model.Ht / 1000, 3) + " m"));
    r.AddSection("5.1. Odabrana armatura");
    r.AddFormula("Odabrano: 2 ~x " + I(b.Layout.MainLayers) + " " + DiaLabel(b.Layout.MainDia) +
                 " = " + I(2 * b.Layout.MainLayers) + " " + DiaLabel(b.Layout.MainDia) +
                 " (obostrano; broj slojeva: " + I(b.Layout.MainLayers) + ", razmak slojeva " +
                 N(b.Layout.MainPitch, 0) + " mm)");
    WriteChoice(r, {{"promjer zatege", b.Layout.UserMainDia},
                    {"broj slojeva", b.Layout.UserMainLayers},
                    {"razmak slojeva", b.Layout.UserMainPitch}});
    r.AddCheck("A_{s,prov} = " + N(b.Layout.AsProv / 100, 2) +
                   " cm^{2} ~> A_{s,req} = " + N(b.Model.AsReq / 100, 2) + " cm^{2}",
               b.Satisfied(TCheckId::AsTie));
    // A lapped tie has a piece lying one diameter up on its partner at each lap; one layer has
    // none beside it.
    if (b.CheckOf(TCheckId::LayerSpacing) != nullptr) {
        r.AddCheck(std::string("Svijetli razmak slojeva  s - ") +
                       (b.Layout.TieLapped ? "2~.~O" : "~O") + " = " + N(b.Verdicts.MainClear, 0) +
                       " mm ~> max(~O; d_{g}+5; 20) = " + N(b.Verdicts.MainClearMin, 0) + " mm",
                   b.Satisfied(TCheckId::LayerSpacing));
    }
    r.AddCheck(std::string("Svijetli razmak zatege po debljini  b - 2~.(c_{nom} + ") +
                   (b.Layout.VLapped ? "2~.~O_{v}" : "~O_{v}") +
                   " + ~O) = " + N(b.Verdicts.MainClearAcross, 0) +
                   " mm ~> max(~O; d_{g}+5; 20) = " + N(b.Verdicts.MainClearMin, 0) + " mm",
               b.Satisfied(TCheckId::SpacingAcross));
    r.AddFormula("Težište zatege od donjeg ruba:  z_{t} = " + N(b.Layout.Zt, 0) + " mm");
    if (b.Layout.MainOverflow) {
        r.AddWarning("Armatura izlazi iz preporučene zone h_{t}; preporuča se povećati debljinu "
                     "nosača.");
    }
}

void WriteChord(const TBrenvik& b, TReport& r, const std::string& Number);

void WriteNodes(const TBrenvik& b, TReport& r) {
    const TBVUlaz& in = b.Input;
    const double sinT = std::sin(b.Model.Theta);
    const double cosT = std::cos(b.Model.Theta);
    r.AddChapter("6. Provjera tlačnih naprezanja (model štapova, EC2 6.5)");
    if (b.Actions.HasForces()) {
        WriteForceStruts(b, r);
        WriteChord(b, r, "6.3.");
        return;
    }
    r.AddParagraph("Opterećenje svake polovice raspona zamjenjuje se rezultantom u četvrtini "
                   "raspona. Kosi tlačni štap spaja čvor nad ležajem s čvorom tlačnog pojasa.");
    r.AddFormula("Nagib tlačnog štapa:  tan ~t = z / (l/4) = " + N(b.Model.Z / 1000, 3) + " / " +
                 N(b.Actions.L / 4000, 3) +
                 ";   ~t = " + N(b.Model.Theta * 180 / std::numbers::pi, 1) + "~o");
    r.AddFormula("Sila u kosom štapu:  F_{c} = V_{Ed} / sin ~t = " + N(b.Actions.VEd / 1000, 2) +
                 " / " + N(sinT, 3) + " = " + N(b.Model.Fc / 1000, 2) + " kN");
    r.AddSection("6.1. Čvor nad ležajem (tlak-tlak-vlak, EC2 6.5.4(4)b)");
    r.AddFormula("~s_{Rd,max} = k_{2}~.~n'~.f_{cd} = " + N(NodeK2, 2) + "~." +
                 N(b.Materials.Nu, 3) + "~." + N(b.Materials.Fcd, 2) + " = " +
                 Bold(N(b.Model.SigmaRdNode, 2) + " MPa"));
    r.AddCheck("Naprezanje na ležaju:  ~s_{Ed} = R_{Ed} / (b~.t) = " + N(b.Actions.REd / 1000, 2) +
                   "~.10^{3} / (" + N(in.B, 0) + "~." + N(in.T, 0) +
                   ") = " + N(b.Model.SigmaEd, 2) + " MPa ~< " + N(b.Model.SigmaRdNode, 2) + " MPa",
               b.Satisfied(TCheckId::Bearing));
    r.AddFormula("Širina kosog štapa:  w = t~.sin ~t + 2~.z_{t}~.cos ~t = " + N(in.T, 0) + "~." +
                 N(sinT, 3) + " + 2~." + N(b.Layout.Zt, 0) + "~." + N(cosT, 3) + " = " +
                 N(b.Verdicts.W, 0) + " mm");
    r.AddCheck("~s_{c} = F_{c} / (b~.w) = " + N(b.Model.Fc / 1000, 2) + "~.10^{3} / (" +
                   N(in.B, 0) + "~." + N(b.Verdicts.W, 0) + ") = " + N(b.Verdicts.SigmaC, 2) +
                   " MPa ~< " + N(b.Model.SigmaRdNode, 2) + " MPa",
               b.Satisfied(TCheckId::StrutNode));
    r.AddFormula("Kosi štap u raspucanom hrptu (EC2 6.5.2(2)):  ~s_{Rd,max} = 0,6~.~n'~.f_{cd} = "
                 "0,6~." +
                 N(b.Materials.Nu, 3) + "~." + N(b.Materials.Fcd, 2) + " = " +
                 N(b.Model.SigmaRdStrut, 2) + " MPa");
    r.AddCheck("~s_{c} = " + N(b.Verdicts.SigmaC, 2) + " MPa ~< " + N(b.Model.SigmaRdStrut, 2) +
                   " MPa",
               b.Satisfied(TCheckId::StrutWeb));
    WriteChord(b, r, "6.2.");
}

// The chord in the span, its section numbered after the nodes before it.
void WriteChord(const TBrenvik& b, TReport& r, const std::string& Number) {
    const TBVUlaz& in = b.Input;
    r.AddSection(Number + " Tlačni pojas u polju (tlak-tlak-tlak, EC2 6.5.4(4)a)");
    r.AddCheck("Visina modela:  z_{t} + z = " + N(b.Verdicts.ModelHeight, 0) +
                   " mm < h_{ef} = " + N(b.Actions.Hef, 0) + " mm",
               b.Satisfied(TCheckId::ModelHeight));
    r.AddFormula("Visina tlačne zone:  x_{c} = 2~.(h_{ef} - z_{t} - z) = " +
                 N(b.Verdicts.XcByFormula, 0) + " mm");
    r.AddFormula("~s_{Rd,max} = k_{1}~.~n'~.f_{cd} = " + N(NodeK1, 1) + "~." +
                 N(b.Materials.Nu, 3) + "~." + N(b.Materials.Fcd, 2) + " = " +
                 N(b.Model.SigmaRdTop, 2) + " MPa");
    const std::string stress = "~s_{c,t} = F_{t} / (b~.x_{c}) = " + N(b.Model.Ft / 1000, 2) +
                               "~.10^{3} / (" + N(in.B, 0) + "~." + N(b.Verdicts.Xc, 0) +
                               ") = " + N(b.Verdicts.SigmaCT, 2) + " MPa";
    if (b.Satisfied(TCheckId::ModelHeight)) {
        r.AddCheck(stress + " ~< " + N(b.Model.SigmaRdTop, 2) + " MPa",
                   b.Satisfied(TCheckId::Chord));
        return;
    }
    // No room for the chord: its figures use the substitute depth, and the chord fails.
    r.AddParagraph("Tlačni pojas ne stane u visinu nosača (x_{c} ~< 0); za brojke je "
                   "pretpostavljeno x_{c} = 0,10~.h_{ef} = " +
                   N(b.Verdicts.Xc, 0) + " mm:");
    r.AddFormula(stress);
    r.AddCheck("Potrebna visina pojasa:  x_{c,req} = F_{t} / (b~.~s_{Rd,max}) = " +
                   N(b.Verdicts.XcReq, 0) + " mm ~< x_{c} = " + N(b.Verdicts.XcByFormula, 0) +
                   " mm",
               b.Satisfied(TCheckId::Chord));
}

// The loop's inner bend diameter as bent: the clear width between its legs.
double LoopClear(const TBrenvik& b) {
    const int p = b.PositionOf(psLoopU);
    for (const TBendCheck& bend : b.Verdicts.Bends) {
        if (bend.Pos == p) {
            return bend.Clear;
        }
    }
    return 0;
}

// The mark of the loop position; "?" only if the detailing left the slot empty.
std::string LoopNumber(const TBrenvik& b) {
    const int p = b.PositionOf(psLoopU);
    if (p < 0 || p >= static_cast<int>(b.Detailing.Positions.size())) {
        return "?";
    }
    return I(b.Detailing.Positions[static_cast<std::size_t>(p)].Number);
}

void WriteAnchorage(const TBrenvik& b, TReport& r) {
    const TBVUlaz& in = b.Input;
    r.AddChapter("7. Sidrenje glavne armature (EC2 8.4)");
    r.AddParagraph("Kod brenvik sila u zatezi ne smanjuje se prema ležaju; zatega se sidri za "
                   "punu silu F_{t} od unutarnjeg ruba ležaja.");
    r.AddFormula("f_{bd} = 2,25~.~h_{1}~.~h_{2}~.f_{ctd} = 2,25~.1,0~.1,0~." +
                 N(b.Materials.Fctd, 2) + " = " + N(b.Materials.Fbd, 2) +
                 " MPa  (dobri uvjeti prionjivosti)");
    r.AddFormula("~s_{sd} = f_{yd}~.A_{s,req} / A_{s,prov} = " + N(b.Materials.Fyd, 2) + "~." +
                 N(b.Model.AsReq / 100, 2) + " / " + N(b.Layout.AsProv / 100, 2) + " = " +
                 N(b.Layout.SigmaSd, 2) + " MPa");
    r.AddFormula("l_{b,rqd} = (~O/4)~.(~s_{sd}/f_{bd}) = (" + I(b.Layout.MainDia) + "/4)~.(" +
                 N(b.Layout.SigmaSd, 2) + "/" + N(b.Materials.Fbd, 2) +
                 ") = " + N(b.Layout.LbRqd, 0) + " mm");
    r.AddFormula("Poprečni tlak na ležaju p = " + N(b.Model.PTrans, 2) +
                 " MPa;  ~a_{5} = 1 - 0,04~.p = " + N(b.Model.Alpha5, 3) +
                 " (0,7 ~< ~a_{5} ~< 1,0)");
    r.AddFormula("l_{b,min} = max(0,3~.l_{b,rqd}; 10~.~O; 100 mm) = " + N(b.Layout.LbMin, 0) +
                 " mm");
    r.AddFormula("l_{bd} = max(~a_{5}~.l_{b,rqd}; l_{b,min}) = " +
                 Bold(N(b.Layout.Lbd, 0) + " mm"));
    r.AddFormula("Raspoloživa duljina nad ležajem:  l_{b,rasp} = t - c_{nom} = " + N(in.T, 0) +
                 " - " + N(in.Cnom, 0) + " = " + N(b.Model.LbAvail, 0) + " mm");
    if (!b.Layout.NeedLoops) {
        r.AddCheck("l_{bd} = " + N(b.Layout.Lbd, 0) +
                       " mm ~< l_{b,rasp} = " + N(b.Model.LbAvail, 0) + " mm  - ravne šipke",
                   b.Satisfied(TCheckId::Anchorage));
        return;
    }
    r.AddParagraph("Ravno sidrenje nije dovoljno (l_{bd} = " + N(b.Layout.Lbd, 0) + " mm > " +
                   N(b.Model.LbAvail, 0) +
                   " mm). Glavna armatura sidri se horizontalnim U-petljama (poz. " +
                   LoopNumber(b) + ") " + DiaLabel(b.Layout.MainDia) +
                   " u svakom sloju, s preklopom uz glavne šipke:");
    r.AddFormula("l_{0} = ~a_{6}~.l_{b,rqd} = 1,5~." + N(b.Layout.LbRqd, 0) + " = " +
                 N(b.Layout.L0LoopBasic, 0) +
                 " mm;  l_{0,min} = max(0,3~.~a_{6}~.l_{b,rqd}; 15~.~O; 200) = " +
                 N(b.Layout.L0LoopMin, 0) + " mm");
    r.AddFormula("Duljina kraka petlje:  a = max(l_{0}; l_{b,rasp}) = " +
                 Bold(N(b.Layout.LoopLegWanted, 0) + " mm"));
    if (b.Layout.LoopLeg < b.Layout.LoopLegWanted) {
        r.AddFormula("Petlje se sastaju u sredini raspona:  a ~< L/2 - c_{nom} = " +
                     N(b.Layout.LoopRoom, 0) + " mm;  a = " + Bold(N(b.Layout.LoopLeg, 0) + " mm"));
    }
    for (const TLapCheck& lap : b.Verdicts.Laps) {
        if (lap.Pos == b.PositionOf(psLoopU)) {
            r.AddCheck("Preklop:  krak a = " + N(lap.Leg, 0) + " mm ~> l_{0} = " + N(lap.L0, 0) +
                           " mm",
                       lap.Ok);
        }
    }
    if (b.CheckOf(TCheckId::LapSpacing) != nullptr) {
        r.AddCheck(std::string("Razmak preklopa susjednih slojeva (EC2 8.7.2(3)):  s - ") +
                       (b.Layout.TieLapped ? "3~.~O" : "2~.~O") + " = " +
                       N(b.Verdicts.LapClear, 0) +
                       " mm ~> max(2~.~O; d_{g}+5; 20) = " + N(b.Verdicts.LapClearMin, 0) + " mm",
                   b.Satisfied(TCheckId::LapSpacing));
    }
    r.AddParagraph("Beton u savijanju petlji (EC2 8.3(3), izraz 8.1), petlja prenosi punu silu "
                   "šipke:");
    r.AddFormula("F_{bt} = ~s_{sd}~.A_{s} = " + N(b.Layout.SigmaSd, 2) + "~." +
                 N(BarArea(b.Layout.MainDia), 1) + " = " + N(b.Verdicts.LoopFbt / 1000, 2) +
                 " kN;  a_{b} = " + N(b.Verdicts.LoopAb, 1) +
                 " mm;  f_{cd} = " + N(b.Verdicts.LoopFcd, 2) + " MPa");
    r.AddCheck("~O_{m,min} = F_{bt}~.(1/a_{b} + 1/(2~.~O)) / f_{cd} = " +
                   N(b.Verdicts.LoopMandrelReq, 0) + " mm ~< " + N(LoopClear(b), 0) + " mm",
               b.Satisfied(TCheckId::LoopBend));
}

void WriteWeb(const TBrenvik& b, TReport& r) {
    const TBVUlaz& in = b.Input;
    r.AddChapter("8. Mrežasta armatura hrpta (EC2 9.7)");
    r.AddFormula("A_{s,db,min} = max(0,1 %~.b~.1000; 150) = max(0,001~." + N(in.B, 0) +
                 "~.1000; 150) = " + N(b.Model.AsDbMin, 0) +
                 " mm^{2}/m  na svakoj strani i u svakom smjeru");
    r.AddFormula("s_{max} = min(2~.b; 300 mm) = " + N(b.Model.SMax, 0) + " mm");
    if (in.LoadAtBottom) {
        r.AddParagraph("Opterećenje na donjem rubu prenosi se vertikalnom armaturom (ovješenje) "
                       "u tlačnu zonu:");
        r.AddFormula("A_{sv,req} = p_{Ed,d} / f_{yd} / 2 = (" +
                     N(b.Verdicts.PEdD - b.Verdicts.PEdDSelf, 2) + " + " +
                     N(b.Verdicts.PEdDSelf, 2) + ")~.10^{3} / " + N(b.Materials.Fyd, 2) +
                     " / 2 = " + N(b.Verdicts.AsvHang, 0) + " mm^{2}/m po strani");
    }
    r.AddCheck("Horizontalno: " + DiaLabel(b.Layout.HDia) + "/" + I(b.Layout.HSpacing) +
                   " mm obostrano, a_{s} = " + N(b.Layout.AshProv, 0) + " mm^{2}/m ~> " +
                   N(b.Model.AsDbMin, 0) + " mm^{2}/m",
               b.Satisfied(TCheckId::MeshH));
    WriteChoice(r, {{"promjer horizontalne mreže", b.Layout.UserHDia},
                    {"razmak horizontalne mreže", b.Layout.UserHSpacing}});
    r.AddCheck("Vertikalno: " + DiaLabel(b.Layout.VDia) + "/" + I(b.Layout.VSpacing) +
                   " mm obostrano, a_{s} = " + N(b.Layout.AsvProv, 0) + " mm^{2}/m ~> " +
                   N(b.Verdicts.AsvReq, 0) + " mm^{2}/m",
               b.Satisfied(TCheckId::MeshV));
    WriteChoice(r, {{"promjer vertikalne mreže", b.Layout.UserVDia},
                    {"razmak vertikalne mreže", b.Layout.UserVSpacing}});
    // A spacing of the engineer is held to the largest the mesh may have.
    const std::pair<TCheckId, std::pair<const char*, int>> spacings[] = {
        {TCheckId::MeshHSpacing, {"horizontalne", b.Layout.HSpacing}},
        {TCheckId::MeshVSpacing, {"vertikalne", b.Layout.VSpacing}},
    };
    for (const auto& [id, mesh] : spacings) {
        if (b.CheckOf(id) != nullptr) {
            r.AddCheck(std::string("Razmak ") + mesh.first + " mreže  s = " + I(mesh.second) +
                           " mm ~< s_{max} = " + N(b.Model.SMax, 0) + " mm",
                       b.Satisfied(id));
        }
    }
    // When the main layers reach up close to the top edge there are no horizontal bars, and a
    // pitch of 0 mm would read as bars touching each other.
    const std::string hPitch = b.Detailing.HCount > 0 ? N(b.Detailing.HPitch, 0) + " mm"
                                                      : std::string("- (nema horizontalnih šipki)");
    r.AddFormula("Stvarni razmaci u nacrtu: horizontalno " + hPitch + ", vertikalno " +
                 N(b.Detailing.VPitch, 0) + " mm");
    r.AddSection("8.1. Rubne U-vilice (preklop s mrežom, EC2 8.7.3, ~a_{6} = 1,5)");
    r.AddFormula("Horizontalne (loši uvjeti, ~h_{1} = 0,7):  l_{b,rqd} = (" + I(b.Layout.HDia) +
                 "/4)~.(" + N(b.Materials.Fyd, 1) + "/" + N(b.Materials.FbdPoor, 2) +
                 ") = " + N(b.Layout.LbRqdH, 0) + " mm;  l_{0} = " + N(b.Layout.L0H, 0) +
                 " mm;  krak a = " + N(b.Layout.ULegH, 0) + " mm");
    r.AddFormula("Vertikalne (dobri uvjeti, ~h_{1} = 1,0):  l_{b,rqd} = (" + I(b.Layout.VDia) +
                 "/4)~.(" + N(b.Materials.Fyd, 1) + "/" + N(b.Materials.Fbd, 2) +
                 ") = " + N(b.Layout.LbRqdV, 0) + " mm;  l_{0} = " + N(b.Layout.L0V, 0) +
                 " mm;  krak a = " + N(b.Layout.ULegV, 0) + " mm");
    const int loop = b.PositionOf(psLoopU);
    for (const TLapCheck& lap : b.Verdicts.Laps) {
        if (lap.Pos != loop) {
            const TPozicija& p = b.Detailing.Positions[static_cast<std::size_t>(lap.Pos)];
            r.AddCheck("Preklop poz. " + I(p.Number) + " " + DiaLabel(p.Dia) + ":  krak a = " +
                           N(lap.Leg, 0) + " mm ~> l_{0} = " + N(lap.L0, 0) + " mm",
                       lap.Ok);
        }
    }
    r.AddSection("8.2. Savijanje U-šipki (EC2 8.3, tablica 8.1N)");
    for (const TBendCheck& bend : b.Verdicts.Bends) {
        const TPozicija& p = b.Detailing.Positions[static_cast<std::size_t>(bend.Pos)];
        r.AddCheck("Poz. " + I(p.Number) + " " + DiaLabel(p.Dia) + ": svijetli razmak krakova " +
                       N(bend.Clear, 0) + " mm ~> ~O_{m,min} = " + N(bend.MandrelMin, 0) + " mm",
                   bend.Ok);
    }
    r.AddPageBreak();
}

// The positions of a run's pieces, "1, 2, 3".
std::string RunPositions(const TBrenvik& b, const TBarRun& run) {
    std::vector<int> numbers;
    for (const std::vector<int>& pattern : run.PiecePos) {
        for (int pos : pattern) {
            if (pos < 0) {
                continue;
            }
            const int number = b.Detailing.Positions[static_cast<std::size_t>(pos)].Number;
            if (std::find(numbers.begin(), numbers.end(), number) == numbers.end()) {
                numbers.push_back(number);
            }
        }
    }
    std::sort(numbers.begin(), numbers.end());
    std::string text;
    for (int n : numbers) {
        text += (text.empty() ? "" : ", ") + I(n);
    }
    return text;
}

// Laps of the bars longer than a stock bar (EC2 8.7.3 with alpha6 = 1,4; 8.7.2(3)).
void WriteLaps(const TBrenvik& b, TReport& r) {
    const TCheck* verdict = nullptr;
    for (const TCheck& c : b.Verdicts.Checks) {
        if (c.Name == "Nastavci šipki") {
            verdict = &c;
        }
    }
    if (verdict == nullptr) {
        return;
    }
    r.AddSection("9.1. Nastavci šipki (EC2 8.7)");
    r.AddParagraph("Šipke dulje od L_{s} = " + N(b.Input.StockLength / 1000, 1) +
                   " m nastavljaju se preklopima (EC2 8.7.3, ~a_{6} = 1,4: u jednom presjeku "
                   "nastavljeno je najviše 50 % šipki). Preklopi susjednih šipki razmaknuti su "
                   "najmanje 1,3~.l_{0} (EC2 8.7.2(3)), preklopi zatege leže izvan čvorova, a "
                   "nastavak leži na šipci koju nastavlja.");
    for (const TBarRun& run : b.Detailing.Runs) {
        if (!run.Lapped) {
            continue;
        }
        const int dia =
            b.Detailing.Positions[static_cast<std::size_t>(run.PiecePos[0].front())].Dia;
        const char* what = run.Slot == psMainTie ? "zatega, ~s_{sd}"
                           : run.Slot == psMeshH ? "horizontalna mreža, f_{yd}"
                                                 : "vertikalna mreža, f_{yd}";
        r.AddFormula("Poz. " + RunPositions(b, run) + " " + DiaLabel(dia) + " (" + what + " = " +
                     N(run.Sigma, 2) + " MPa, " + (run.GoodBond ? "dobri uvjeti" : "loši uvjeti") +
                     "):  l_{b,rqd} = (" + I(dia) + "/4)~.(" + N(run.Sigma, 2) + "/" +
                     N(run.GoodBond ? b.Materials.Fbd : b.Materials.FbdPoor, 2) +
                     ") = " + N(run.LbRqd, 0) +
                     " mm;  l_{0} = max(1,4~.l_{b,rqd}; 0,3~.1,4~.l_{b,rqd}; 15~.~O; 200) = " +
                     N(run.L0, 0) + " mm;  preklop " + Bold(N(run.Lap, 0) + " mm"));
    }
    r.AddCheck("Najmanji svijetli razmak preklopa susjednih šipki " + N(verdict->Resistance, 0) +
                   " mm ~> 1,3~.l_{0} = " + N(verdict->Demand, 0) + " mm",
               verdict->Ok);
}

void WritePlan(const TBrenvik& b, TReport& r) {
    r.AddChapter("9. Nacrt armature");
    r.AddFigure(1, "Slika 2. Plan armature brenvik " + PlainToMarkup(b.Input.Mark) +
                       " s iskazom armature");
    WriteLaps(b, r);
}

void WriteSchedule(const TBrenvik& b, TReport& r) {
    const TBVUlaz& in = b.Input;
    r.AddChapter("10. Iskaz armature");
    TRepItem& t = r.AddTable({1.2, 1.4, 7.0, 2.0, 2.0, 2.0, 1.6, 2.2, 2.0, 2.4}, false);
    t.Rows.push_back("Poz.|~O [mm]|Opis|Oblik|a [cm]|b [cm]|n [kom]|l [m]|L_{uk} [m]|Masa [kg]");
    for (const TPozicija& p : b.Detailing.Positions) {
        const bool u = p.Shape == shU;
        t.Rows.push_back(I(p.Number) + "|" + I(p.Dia) + "|" + p.Desc + "|" + (u ? "U" : "ravna") +
                         "|" + N(p.A / 10, 0) + "|" + (u ? N(p.B / 10, 0) : std::string("-")) +
                         "|" + I(p.Count) + "|" + N(p.Length / 1000, 2) + "|" +
                         N(PositionLength(p), 2) + "|" + N(PositionMass(p), 2));
    }

    if (const std::string note = LapScheduleNote(b); !note.empty()) {
        r.AddParagraph(note);
    }
    r.AddSection("10.1. Rekapitulacija");
    TRepItem& rec = r.AddTable({3.0, 4.0, 3.0, 4.0}, false);
    rec.Rows.push_back("~O [mm]|L_{uk} [m]|[kg/m]|Masa [kg]");
    for (const TDiaTotal& d : DiameterTotals(b)) {
        rec.Rows.push_back(I(d.Dia) + "|" + N(d.Length, 2) + "|" + N(BarMass(d.Dia), 3) + "|" +
                           N(d.Mass, 2));
    }
    rec.Rows.push_back("Ukupno " + SteelGradeName(b.Input.Fyk) + "| | |" +
                       N(b.Detailing.SteelMass, 2));

    r.AddFormula(std::string("Beton ") + ConcreteName(in.ConcreteClass) + ":  V = L~.h~.b = " +
                 N(b.Actions.Ltot / 1000, 2) + "~." + N(in.H / 1000, 2) + "~." + N(in.B / 1000, 3) +
                 " = " + Bold(N(b.Detailing.ConcreteVolume, 3) + " m^{3}"));
    r.AddFormula("Oplata:  A = 2~.L~.h + 2~.b~.h + b~.l_{n} = " +
                 Bold(N(b.Detailing.FormworkArea, 2) + " m^{2}"));
    r.AddFormula("Potrošnja armature:  " +
                 N(b.Detailing.SteelMass / b.Detailing.ConcreteVolume, 1) + " kg/m^{3}");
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
    r.AddFormula(
        "Karakteristično opterećenje:  p_{k} = g_{k,uk} + q_{k} = " + N(b.Actions.GkTot, 2) +
        " + " + N(in.Qk, 2) + " = " + N(b.Actions.PK, 2) + " kN/m");
    r.AddFormula(
        "Kvazistalno opterećenje:  p_{qp} = g_{k,uk} + ~y_{2}~.q_{k} = " + N(b.Actions.GkTot, 2) +
        " + " + N(in.Psi2, 2) + "~." + N(in.Qk, 2) + " = " + N(b.Actions.PQp, 2) + " kN/m");
    if (b.Actions.HasForces()) {
        WriteForceServiceMoments(b, r);
    } else {
        r.AddFormula("M_{k} = p_{k}~.l^{2} / 8 = " + N(b.Actions.PK, 2) + "~." +
                     N(b.Actions.L / 1000, 2) + "^{2} / 8 = " + N(b.Actions.MK / 1000000, 2) +
                     " kNm;   M_{qp} = p_{qp}~.l^{2} / 8 = " + N(b.Actions.PQp, 2) + "~." +
                     N(b.Actions.L / 1000, 2) + "^{2} / 8 = " + N(b.Actions.MQp / 1000000, 2) +
                     " kNm");
    }
    r.AddFormula("~s_{s,k} = M_{k} / (z~.A_{s,prov}) = " + N(b.Actions.MK / 1000000, 2) +
                 "~.10^{6} / (" + N(b.Model.Z, 0) + "~." + N(b.Layout.AsProv, 0) +
                 ") = " + N(b.Verdicts.SigmaSK, 2) + " MPa");
    r.AddFormula("~s_{s,qp} = M_{qp} / (z~.A_{s,prov}) = " + N(b.Actions.MQp / 1000000, 2) +
                 "~.10^{6} / (" + N(b.Model.Z, 0) + "~." + N(b.Layout.AsProv, 0) +
                 ") = " + N(b.Verdicts.SigmaSQp, 2) + " MPa");

    r.AddSection("11.1. Naprezanje u zatezi (EC2 7.2(5))");
    r.AddCheck("~s_{s,k} = " + N(b.Verdicts.SigmaSK, 2) +
                   " MPa ~< 0,8~.f_{yk} = " + N(b.Verdicts.SteelStressLimit, 0) + " MPa",
               b.Satisfied(TCheckId::SteelStress));

    r.AddSection("11.2. Ograničenje širine pukotina bez izravnog proračuna (EC2 7.3.3)");
    r.AddFormula("Tablica 7.2N (w_{max} = " + w + " mm, ~s_{s} = " + N(b.Verdicts.SigmaSQp, 0) +
                 " MPa):  ~O*_{s} = " + NOpt(b.Verdicts.PhiStar, 1) + " mm");
    if (b.Verdicts.PhiSMax) {
        r.AddFormula("Vlačni element (izraz 7.7N), h_{cr} = h_{t}, h - d = z_{t}:  ~O_{s,max} = "
                     "~O*_{s}~.(f_{ct,eff}/2,9)~.h_{cr} / (8~.(h - d)) = " +
                     N(*b.Verdicts.PhiStar, 1) + "~.(" + N(b.Materials.Fctm, 2) + "/2,9)~." +
                     N(b.Model.Ht, 0) + " / (8~." + N(b.Layout.Zt, 0) +
                     ") = " + N(*b.Verdicts.PhiSMax, 1) + " mm");
    } else {
        r.AddParagraph("Naprezanje je izvan tablice 7.2N: najveći promjer nije određen.");
    }
    r.AddFormula("Tablica 7.3N (w_{max} = " + w +
                 " mm):  s_{max} = " + NOpt(b.Verdicts.SMaxCrack, 0) + " mm");
    // Either table suffices, so a satisfied check may hold one relation that is not met; that
    // one is written as it is. A failed check has both turned by AddCheck.
    const bool byDia = b.Verdicts.PhiSMax && b.Layout.MainDia <= *b.Verdicts.PhiSMax;
    const bool bySpacing = b.Verdicts.SMaxCrack && b.Layout.MainPitch <= *b.Verdicts.SMaxCrack;
    const std::string diaRel = !b.Satisfied(TCheckId::Crack) || byDia ? " mm ~< " : " mm > ";
    const std::string spacingRel =
        !b.Satisfied(TCheckId::Crack) || bySpacing ? " mm ~< " : " mm > ";
    // A single layer is held to the diameter only: it has no spacing.
    const std::string spacing = b.Layout.MainLayers > 1
                                    ? "  ili  s = " + N(b.Layout.MainPitch, 0) + spacingRel +
                                          "s_{max} = " + NOpt(b.Verdicts.SMaxCrack, 0) + " mm"
                                    : std::string();
    r.AddCheck("~O = " + I(b.Layout.MainDia) + diaRel +
                   "~O_{s,max} = " + NOpt(b.Verdicts.PhiSMax, 1) + " mm" + spacing,
               b.Satisfied(TCheckId::Crack));

    r.AddSection("11.3. Minimalna armatura zatege (EC2 7.3.2)");
    r.AddFormula("k = " + N(b.Verdicts.KCrack, 2) + " (h_{t} = " + N(b.Model.Ht, 0) +
                 " mm);  A_{s,min} = k_{c}~.k~.f_{ct,eff}~.A_{ct} / f_{yk} = 1,0~." +
                 N(b.Verdicts.KCrack, 2) + "~." + N(b.Materials.Fctm, 2) + "~." + N(in.B, 0) +
                 "~." + N(b.Model.Ht, 0) + " / " + N(in.Fyk, 0) + " = " +
                 N(b.Verdicts.AsMinCrack / 100, 2) + " cm^{2}");
    r.AddCheck("A_{s,prov} = " + N(b.Layout.AsProv / 100, 2) +
                   " cm^{2} ~> A_{s,min} = " + N(b.Verdicts.AsMinCrack / 100, 2) + " cm^{2}",
               b.Satisfied(TCheckId::AsMin));
}

} // namespace

std::string PlainCell(const std::string& Text) {
    return Text.empty() ? std::string(" ") : PlainToMarkup(Text);
}

void AddProjectTable(const TProjectInfo& Project, TReport& Report) {
    if (Project.Empty()) {
        return;
    }
    TRepItem& t = Report.AddTable({4.5, 3.5, 3.5, 2.0, 3.0}, true);
    t.Rows = {"Projekt|Investitor|Projektant|Revizija|Datum projekta",
              PlainCell(Project.Project) + "|" + PlainCell(Project.Client) + "|" +
                  PlainCell(Project.Engineer) + "|" + PlainCell(Project.Revision) + "|" +
                  PlainCell(Project.Date)};
}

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
