// IFC model of a designed deep beam: the property and quantity sets of the beam and of the bars
// of each position, and the design's own set.
#include "base/uText.h"
#include "export/uIfcWriter.h"

#include <cstdio>

namespace brenvik {

namespace {

// A property's value as the file writes it, e.g. IFCLABEL('C30/37'), or $ for none; Unit is
// the reference of its unit where the project's does not apply.
struct TProperty {
    std::string Name;
    std::string Value;
    int Unit = 0;
};

// A quantity: its entity (IFCQUANTITYLENGTH ...), name, value and unit as above.
struct TQuantity {
    const char* Entity;
    std::string Name;
    std::string Value;
    int Unit = 0;
};

std::string Typed(std::string_view Type, const std::string& Value) {
    std::string s(Type);
    s += '(';
    s += Value;
    s += ')';
    return s;
}

std::string UnitText(int Unit) {
    return Unit > 0 ? TStepWriter::RefText(Unit) : std::string("$");
}

std::string Date(const TLocalTime& T) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", T.Year, T.Month, T.Day);
    return buf;
}

} // namespace

// Weights in kilograms and the steel ratio in kilograms per cubic metre, named on each value:
// the project's units stay those of the geometry. Written once, before the first beam's sets.
void TIfcWriter::SetUnits() {
    const auto ref = TStepWriter::RefText;
    R.Kilogram = W.AddEntity("IFCSIUNIT(*,.MASSUNIT.,.KILO.,.GRAM.)");
    const int metre = W.AddEntity("IFCSIUNIT(*,.LENGTHUNIT.,$,.METRE.)");
    const int perKilogram = W.AddEntity("IFCDERIVEDUNITELEMENT(" + ref(R.Kilogram) + ",1)");
    const int perCubicMetre = W.AddEntity("IFCDERIVEDUNITELEMENT(" + ref(metre) + ",-3)");
    R.Density =
        W.AddEntity("IFCDERIVEDUNIT(" + TStepWriter::RefsText({perKilogram, perCubicMetre}) +
                    ",.MASSDENSITYUNIT.,$)");
}

void TIfcWriter::PropertySets(const std::vector<int>& Bars) {
    if (R.Kilogram == 0) {
        SetUnits();
    }
    const int kilogram = R.Kilogram;
    const int density = R.Density;

    const auto relate = [&](const TGuidChars& Id, const std::vector<int>& Objects, int Definition) {
        Relation("IFCRELDEFINESBYPROPERTIES", Id, Objects, Definition);
    };
    const auto propertySet = [&](std::string_view Name, const TGuidChars& Id,
                                 const std::vector<TProperty>& Properties) {
        std::vector<int> props;
        for (const TProperty& p : Properties) {
            props.push_back(W.AddEntity("IFCPROPERTYSINGLEVALUE(" +
                                        StepQuoted(TMarkupView(p.Name)) + ",$," + p.Value + "," +
                                        UnitText(p.Unit) + ")"));
        }
        return Set("IFCPROPERTYSET", Id, Name, ",$,", props);
    };
    // IFC4 quantities end with a formula, left out.
    const std::string tail = Ifc4 ? ",$)" : ")";
    const auto quantitySet = [&](std::string_view Name, const TGuidChars& Id,
                                 const std::vector<TQuantity>& Quantities) {
        std::vector<int> qs;
        for (const TQuantity& q : Quantities) {
            qs.push_back(W.AddEntity(std::string(q.Entity) + "(" + StepQuoted(TMarkupView(q.Name)) +
                                     ",$," + UnitText(q.Unit) + "," + q.Value + tail));
        }
        return Set("IFCELEMENTQUANTITY", Id, Name, ",$,$,", qs);
    };
    // Each set with the relation that gives it to its objects; the roles of both name the ids.
    const auto beamSet = [&](std::string_view Role, int Definition) {
        relate(Ids.Own(std::string(Role) + " of", {}), {R.Beam}, Definition);
    };
    const auto label = [](const std::string& Markup) {
        return Typed("IFCLABEL", StepQuoted(TMarkupView(Markup)));
    };
    const auto fixed = [](std::string_view Type, double V, int Dec) {
        return Typed(Type, StepReal(V, Dec));
    };
    // The quantity sets of IFC4 are named by the schema; IFC 2x3 names none, and its
    // implementations agreed on "BaseQuantities".
    const char* beamQuantities = Ifc4 ? "Qto_BeamBaseQuantities" : "BaseQuantities";
    const char* barQuantities = Ifc4 ? "Qto_ReinforcingElementBaseQuantities" : "BaseQuantities";

    const TModelBody& body = M->Body;
    const TModelMaterials& mat = M->Materials;
    const TModelQuantities& q = M->Quantities;
    const TModelDesign& d = M->Design;
    beamSet("BeamCommon",
            propertySet("Pset_BeamCommon", Ids.Own("BeamCommon"),
                        {{"Reference", Typed("IFCIDENTIFIER", StepPlain(M->Project.Mark))},
                         {"Span", fixed("IFCPOSITIVELENGTHMEASURE", body.Span, 2)},
                         {"Slope", "IFCPLANEANGLEMEASURE(0.)"},
                         {"LoadBearing", "IFCBOOLEAN(.T.)"}}));
    beamSet("ConcreteElement",
            propertySet(
                "Pset_ConcreteElementGeneral", Ids.Own("ConcreteElement"),
                {{"StrengthClass", label(mat.Concrete)},
                 {"ExposureClass", label(mat.Exposure)},
                 {"StructuralClass", label(mat.StructuralClass)},
                 {"ReinforcementStrengthClass", label(mat.Steel)},
                 {"ConcreteCover", fixed("IFCPOSITIVELENGTHMEASURE", mat.Cover, 1)},
                 {"ConcreteCoverAtMainBars", fixed("IFCPOSITIVELENGTHMEASURE", mat.CoverMain, 1)},
                 {"ReinforcementVolumeRatio",
                  fixed("IFCMASSDENSITYMEASURE", q.ReinforcementRatio, 2), density}}));
    beamSet("BeamQuantities",
            quantitySet(beamQuantities, Ids.Own("BeamQuantities"),
                        {{"IFCQUANTITYLENGTH", "Length", StepReal(body.Length, 2)},
                         {"IFCQUANTITYAREA", "CrossSectionArea", StepReal(q.CrossSection, 2)},
                         {"IFCQUANTITYAREA", "OuterSurfaceArea", StepReal(q.OuterSurface, 2)},
                         {"IFCQUANTITYVOLUME", "GrossVolume", StepReal(q.ConcreteVolume, 4)},
                         {"IFCQUANTITYVOLUME", "NetVolume", StepReal(q.ConcreteVolume, 4)}}));
    // The formwork and the whole steel have no standard quantity of a beam.
    beamSet(
        "Quantities",
        quantitySet("Brenvik_Kolicine", Ids.Own("Quantities"),
                    {{"IFCQUANTITYAREA", "PovrsinaOplate", StepReal(q.FormworkArea * 1e6, 2)},
                     {"IFCQUANTITYWEIGHT", "MasaArmature", StepReal(q.SteelMass, 3), kilogram}}));
    beamSet("Design",
            propertySet("Brenvik_Proracun", Ids.Own("Design"),
                        {{"Status", label(d.Status)},
                         {"NajvecaIskoristenost",
                          d.LargestUtilisation ? fixed("IFCRATIOMEASURE", *d.LargestUtilisation, 4)
                                               : std::string("$")},
                         {"PrvaNezadovoljenaProvjera",
                          d.FirstFailing.empty()
                              ? std::string("$")
                              : Typed("IFCTEXT", StepQuoted(TMarkupView(d.FirstFailing)))},
                         {"Norma", label(d.Standard)},
                         {"Program", label(d.Program)},
                         {"DatumProracuna", Ifc4 ? Typed("IFCDATE", StepPlain(Date(d.Calculated)))
                                                 : label(Date(d.Calculated))}}));

    // The bars of each position share its sets: one bar's quantities, so that a sum over bars
    // gives the position's and the beam's, and the position's own count, length and weight.
    std::vector<std::vector<int>> ofPosition(M->Positions.size());
    for (std::size_t i = 0; i < M->Bars.size(); ++i) {
        ofPosition[static_cast<std::size_t>(M->Bars[i].Pos)].push_back(Bars[i]);
    }
    for (std::size_t i = 0; i < M->Positions.size(); ++i) {
        if (ofPosition[i].empty()) {
            continue;
        }
        const TModelPosition& p = M->Positions[i];
        const int quantities =
            quantitySet(barQuantities, Ids.Own("BarQuantities", {p.Number}),
                        {{"IFCQUANTITYCOUNT", "Count", "1."},
                         {"IFCQUANTITYLENGTH", "Length", StepReal(p.Length, 1)},
                         {"IFCQUANTITYWEIGHT", "Weight", StepReal(p.BarMass, 4), kilogram}});
        relate(Ids.Own("BarQuantities of", {p.Number}), ofPosition[i], quantities);
        const int position = propertySet(
            "Brenvik_Pozicija", Ids.Own("Position", {p.Number}),
            {{"Pozicija", Typed("IFCIDENTIFIER", StepPlain(std::to_string(p.Number)))},
             {"Oblik", label(p.ShapeCode)},
             {"BrojSipki", Typed("IFCINTEGER", std::to_string(p.Count))},
             {"UkupnaDuljina", fixed("IFCPOSITIVELENGTHMEASURE", p.TotalLength * 1000, 1)},
             {"UkupnaMasa", fixed("IFCMASSMEASURE", p.Mass, 3), kilogram}});
        relate(Ids.Own("Position of", {p.Number}), ofPosition[i], position);
    }
}

} // namespace brenvik
