// The IFC writer's own parts, shared by its units: the fixed part and the beam (uIfc.cpp), the
// bars and their types (uIfcBars.cpp), the property and quantity sets (uIfcSets.cpp).
#pragma once

#include "export/uIfc.h"
#include "export/uStepWriter.h"
#include "pipeline/uBeamModel.h"

#include <array>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace brenvik {

// The entities that later parts refer to.
struct TIfcRefs {
    int OwnerHistory = 0;
    int World = 0;       // the world's axis placement
    int Up = 0;          // the direction (0, 0, 1)
    int Along = 0;       // the direction (1, 0, 0)
    int BodyContext = 0; // the 3D model context
    int Storey = 0;      // the spatial structure the beam lies in
    int StoreyPlacement = 0;
    int BeamPlacement = 0; // the bars are placed relative to the beam
    int ConcreteStyle = 0;
    int SteelStyle = 0;
    int Beam = 0;
    // The units that the sets name on their values, written with the first beam's sets.
    int Kilogram = 0;
    int Density = 0;
};

class TIfcWriter {
  public:
    // Models: the beams in the order they are written, at least one, no two of the same
    // project and mark (their ids would coincide); throws std::invalid_argument otherwise.
    TIfcWriter(std::span<const TBeamModel* const> Models, TIfcSchema Schema, std::string& Out,
               const TChunkSink* Spill);

    // The whole file; FileName's last component goes into its header.
    void Write(const std::string& FileName, const TIfcTime& Now);

  private:
    const std::span<const TBeamModel* const> Models;
    const bool Ifc4;
    // The beam being written and its ids; the header and the fixed part take the first's.
    const TBeamModel* M;
    TIfcIds Ids;
    TStepWriter W;
    TIfcRefs R;
    std::string Owner; // ",#n," : the owner history between a GlobalId and what follows
    // Directions already written: bends repeat a few axes many times.
    struct TKnownDirection {
        TTocka3D Direction;
        int Number = 0;
    };
    std::vector<TKnownDirection> directions_;
    // A bar's curve pieces and their segments, kept from bar to bar.
    std::vector<int> pieces_;
    std::vector<int> segments_;

    // uIfc.cpp
    void Header(const std::string& FileName, const TIfcTime& Now);
    void FixedPart(const TIfcTime& Now);
    int SurfaceStyle(std::string_view Name, double Red, double Green, double Blue,
                     double Transparency);
    // One beam with its bars, relations and sets, its placement X along the storey's x axis.
    void BeamWithBars(bool First, double X);
    int BeamBody();
    void Beam(int Product);
    // A rooted entity's head: "NAME('id',#owner,".
    std::string Rooted(std::string_view Entity, const TGuidChars& Id) const;
    // The same written out.
    void AddRooted(std::string_view Entity, const TGuidChars& Id);
    // A relation "NAME('id',#owner,$,$,(#objects...),#one)", or with One before the objects.
    int Relation(std::string_view Entity, const TGuidChars& Id, const std::vector<int>& Objects,
                 int One, bool OneFirst = false);
    // A set "NAME('id',#owner,'name',Between(#items...))" of properties or quantities.
    int Set(std::string_view Entity, const TGuidChars& Id, std::string_view Name,
            std::string_view Between, const std::vector<int>& Items);

    // uIfcBars.cpp
    std::vector<int> Bars();
    int BarCurve2x3(const TModelBar& Bar, double& End);
    int BarCurve4(const TModelBar& Bar);
    int BarSolid(const TModelBar& Bar);
    int Bar(const TModelBar& Bar, const std::vector<std::string>& Heads,
            const std::vector<std::string>& Tails);
    int Direction(const TTocka3D& D);
    void BarTypes(const std::vector<int>& Bars);

    // uIfcSets.cpp
    void SetUnits();
    void PropertySets(const std::vector<int>& Bars);
};

} // namespace brenvik
