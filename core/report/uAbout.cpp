// What the program designs and by which rules.
#include "report/uAbout.h"

#include "base/uText.h"
#include "calc/uBVCalc.h"

namespace brenvik {

std::vector<std::string> AboutText(std::string_view Version) {
    const TBVUlaz defaults;
    return {
        "*{Brenvik} " + std::string(Version),
        "Proračun zidnih nosača (brenvika) od armiranog betona na granično stanje nosivosti prema "
        "HRN EN 1992-1-1:2013 s nacionalnim dodatkom, metodom tlačnih štapova i zatega (EC2 6.5).",
        "*{Nacionalno određeni parametri} (zadane vrijednosti):",
        "~a_{cc} = " + FormatNum(defaults.AlphaCC, 2) + " (EC2 3.1.6(1));  k_{1} = " +
            FormatNum(NodeK1, 2) + ",  k_{2} = " + FormatNum(NodeK2, 2) + " (EC2 6.5.4(4))",
        "~g_{c} = " + FormatNum(defaults.GammaC, 2) +
            ",  ~g_{s} = " + FormatNum(defaults.GammaS, 2) +
            " (EC2 2.4.2.4);  ~g_{G} = " + FormatNum(defaults.GammaG, 2) +
            ",  ~g_{Q} = " + FormatNum(defaults.GammaQ, 2) + " (HRN EN 1990, izraz 6.10)",
        "*{Područje primjene}: prosti zidni nosač na dva ležaja, l/h < 3 (EC2 5.3.1(3)), "
        "s jednolikim opterećenjem na gornjem rubu ili ovješenim o donji rub; beton " +
            std::string(ConcreteName(0)) + " do " + ConcreteName(ConcreteClassCount - 1) +
            ", armatura " + SteelGradeName(defaults.Fyk) +
            ". Proračunava zategu i njezino sidrenje, tlačne štapove i čvorove, mrežastu armaturu "
            "hrpta i rubne U-vilice, te naprezanje čelika i širinu pukotina (EC2 7.2, 7.3).",
        "Nije obuhvaćeno: otvori u nosaču, koncentrirane sile, kontinuirani i konzolni nosači, "
        "potresno i izvanredno djelovanje, požar.",
    };
}

} // namespace brenvik
