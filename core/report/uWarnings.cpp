// The words of every warning of a design.
#include "report/uWarnings.h"

#include "base/uText.h"

namespace brenvik {

std::string WarningText(const TWarning& W) {
    switch (W.Kind) {
    case TWarningKind::Slender:
        return "l/h = " + FormatNum(W.Value, 2) +
               " ~> 3: prema EC2 5.3.1(3) element nije brenvik; rezultate provjeriti proračunom "
               "grede.";
    case TWarningKind::Thin:
        return "Debljina b < 120 mm - provjeriti izvedivost i bočnu stabilnost.";
    case TWarningKind::MeshShort:
        return "Potrebna mrežasta armatura veća je od " + DiaLabel(14) +
               "/100 - povećati debljinu nosača.";
    case TWarningKind::MainOverflow:
        return "Glavna armatura ne stane u zonu h_{t} = " + FormatNum(W.Value, 0) +
               " mm; raspoređena je s minimalnim razmakom (zona se povećava). Preporuka: "
               "povećati debljinu b.";
    case TWarningKind::ChordAssumed:
        return "Mala visina tlačne zone - pretpostavljeno x_{c} = 0,10~.h_{ef}.";
    case TWarningKind::NodeStress:
        return "Prekoračeno tlačno naprezanje u čvoru - povećati debljinu b, širinu oslonca t ili "
               "razred betona.";
    case TWarningKind::StrutWeb:
        return "Prekoračeno tlačno naprezanje u kosom štapu (EC2 6.5.2(2)) - povećati debljinu b "
               "ili širinu oslonca t.";
    case TWarningKind::BendMandrel:
        return "U-šipke se ne mogu saviti oko propisanog trna (EC2 8.3) - povećati debljinu b ili "
               "smanjiti promjer.";
    case TWarningKind::TieFacesClose:
        return "Glavne šipke dviju strana preblizu su (EC2 8.2) - povećati debljinu b.";
    case TWarningKind::ModelTooTall:
        return "Tlačni pojas modela ne stane u visinu nosača - model štapova ne vrijedi; povećati "
               "visinu h.";
    case TWarningKind::SteelStress:
        return "Naprezanje u zatezi pri karakterističnom opterećenju prelazi 0,8~.f_{yk} (EC2 "
               "7.2(5)) - povećati armaturu.";
    case TWarningKind::Crack:
        return "Kontrola pukotina (EC2 7.3.3) nije zadovoljena - manji promjer ili više armature.";
    case TWarningKind::AsMin:
        return "Armatura zatege manja je od minimalne za ograničenje pukotina (EC2 7.3.2).";
    case TWarningKind::LapShort:
        return "Krak U-šipki kraći je od potrebnog preklopa (EC2 8.7.3) - povećati raspon ili "
               "smanjiti promjer.";
    case TWarningKind::GammaC:
        return "Parcijalni koeficijent ~g_{c} = " + FormatNum(W.Value, 2) +
               " izvan je uobičajenog raspona " + FormatNum(GammaCUsualMin, 1) + " do " +
               FormatNum(GammaCUsualMax, 1) + " (EC2 2.4.2.4) - provjeriti unos.";
    case TWarningKind::GammaS:
        return "Parcijalni koeficijent ~g_{s} = " + FormatNum(W.Value, 2) +
               " izvan je uobičajenog raspona " + FormatNum(GammaSUsualMin, 1) + " do " +
               FormatNum(GammaSUsualMax, 1) + " (EC2 2.4.2.4) - provjeriti unos.";
    case TWarningKind::ForceNode:
        return "Prekoračeno naprezanje pod koncentriranom silom " + FormatNum(W.Value, 0) +
               " - povećati ležajnu ploču ili razred betona.";
    case TWarningKind::LoopBend:
        return "Beton u savijanju petlji je preopterećen (EC2 8.3(3)) - povećati debljinu b, "
               "razmak slojeva ili smanjiti promjer.";
    }
    return {};
}

std::vector<std::string> WarningTexts(const TBrenvik& Beam) {
    std::vector<std::string> texts;
    for (const TWarning& w : Beam.Verdicts.Warnings) {
        texts.push_back(WarningText(w));
    }
    return texts;
}

} // namespace brenvik
