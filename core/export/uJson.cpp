// JSON text of a designed beam.
#include "export/uJson.h"

#include "export/uBeamFile.h"
#include "report/uWarnings.h"

namespace brenvik {

namespace {

using Json = nlohmann::ordered_json;

// An empty optional becomes a JSON null, so the key stays in the object and a reader can tell "no
// value" from a computed 0.
Json Optional(const std::optional<double>& V) {
    return V ? JsonNumber(*V) : Json(nullptr);
}

// Calls Each on the items in their order and collects what it returns. Starting from Json::array()
// matters for an empty vector: a default Json is null, whereas this gives [].
template <typename T, typename F> Json Array(const std::vector<T>& Items, F Each) {
    Json a = Json::array();
    for (const T& item : Items) {
        a.push_back(Each(item));
    }
    return a;
}

// Flattens the design's parts (Materials, Actions, Model, Layout, Verdicts, Detailing) into one
// object. Json is an ordered_json, so the order of these assignments is the order of the keys in
// the text. As all parts share one level, a key must be used once: a second assignment would
// silently replace the first value.
Json ResultsJson(const TBrenvik& b) {
    Json r = Json::object();
    r["Fck"] = JsonNumber(b.Materials.Fck);
    r["Fcd"] = JsonNumber(b.Materials.Fcd);
    r["Fctm"] = JsonNumber(b.Materials.Fctm);
    r["Fctk005"] = JsonNumber(b.Materials.Fctk005);
    r["Fctd"] = JsonNumber(b.Materials.Fctd);
    r["Fyd"] = JsonNumber(b.Materials.Fyd);
    r["Nu"] = JsonNumber(b.Materials.Nu);
    r["Fbd"] = JsonNumber(b.Materials.Fbd);
    r["FbdPoor"] = JsonNumber(b.Materials.FbdPoor);
    r["Ltot"] = JsonNumber(b.Actions.Ltot);
    r["L"] = JsonNumber(b.Actions.L);
    r["Hef"] = JsonNumber(b.Actions.Hef);
    r["LtoH"] = JsonNumber(b.Actions.LtoH);
    r["Gsw"] = JsonNumber(b.Actions.Gsw);
    r["GkTot"] = JsonNumber(b.Actions.GkTot);
    r["PEd"] = JsonNumber(b.Actions.PEd);
    r["PEdD"] = JsonNumber(b.Verdicts.PEdD);
    r["PEdDSelf"] = JsonNumber(b.Verdicts.PEdDSelf);
    r["CMinB"] = JsonNumber(b.Verdicts.CMinB);
    r["CMinDur"] = JsonNumber(b.Verdicts.CMinDur);
    r["CMin"] = JsonNumber(b.Verdicts.CMin);
    r["CnomReqOuter"] = JsonNumber(b.Verdicts.CnomReqOuter);
    r["CnomReqMain"] = JsonNumber(b.Verdicts.CnomReqMain);
    r["CnomReq"] = JsonNumber(b.Verdicts.CnomReq);
    // The Ok keys are not copied from fields: each asks Satisfied for the outcome of one check,
    // named by its TCheckId.
    r["OkCover"] = b.Satisfied(TCheckId::Cover);
    r["MEd"] = JsonNumber(b.Actions.MEd);
    r["VEd"] = JsonNumber(b.Actions.VEd);
    r["REd"] = JsonNumber(b.Actions.REd);
    r["Z"] = JsonNumber(b.Model.Z);
    r["Ft"] = JsonNumber(b.Model.Ft);
    r["AsReq"] = JsonNumber(b.Model.AsReq);
    r["Ht"] = JsonNumber(b.Model.Ht);
    // Values assigned without JsonNumber keep their own C++ type, so an integer is written as an
    // integer and a bool as true or false.
    r["MainDia"] = b.Layout.MainDia;
    r["MainLayers"] = b.Layout.MainLayers;
    r["MainPitch"] = JsonNumber(b.Layout.MainPitch);
    r["AsProv"] = JsonNumber(b.Layout.AsProv);
    r["Zt"] = JsonNumber(b.Layout.Zt);
    r["MainFirst"] = JsonNumber(b.Layout.MainFirst);
    r["MainOverflow"] = b.Layout.MainOverflow;
    r["Theta"] = JsonNumber(b.Model.Theta);
    r["SigmaRdNode"] = JsonNumber(b.Model.SigmaRdNode);
    r["SigmaEd"] = JsonNumber(b.Model.SigmaEd);
    r["PTrans"] = JsonNumber(b.Model.PTrans);
    r["W"] = JsonNumber(b.Verdicts.W);
    r["Fc"] = JsonNumber(b.Model.Fc);
    r["SigmaC"] = JsonNumber(b.Verdicts.SigmaC);
    r["SigmaRdStrut"] = JsonNumber(b.Model.SigmaRdStrut);
    r["Xc"] = JsonNumber(b.Verdicts.Xc);
    r["XcByFormula"] = JsonNumber(b.Verdicts.XcByFormula);
    r["XcReq"] = JsonNumber(b.Verdicts.XcReq);
    r["SigmaCT"] = JsonNumber(b.Verdicts.SigmaCT);
    r["SigmaRdTop"] = JsonNumber(b.Model.SigmaRdTop);
    r["OkBearing"] = b.Satisfied(TCheckId::Bearing);
    // Key and check id differ in places: OkStrut reports StrutNode, OkStrutWeb reports StrutWeb,
    // and OkTop below reports Chord. Match them by id, not by the look of the key.
    r["OkStrut"] = b.Satisfied(TCheckId::StrutNode);
    r["OkStrutWeb"] = b.Satisfied(TCheckId::StrutWeb);
    r["OkTop"] = b.Satisfied(TCheckId::Chord);
    r["SigmaSd"] = JsonNumber(b.Layout.SigmaSd);
    r["LbRqd"] = JsonNumber(b.Layout.LbRqd);
    r["Alpha5"] = JsonNumber(b.Model.Alpha5);
    r["Lbd"] = JsonNumber(b.Layout.Lbd);
    r["LbMin"] = JsonNumber(b.Layout.LbMin);
    r["LbAvail"] = JsonNumber(b.Model.LbAvail);
    r["L0Loop"] = JsonNumber(b.Layout.L0Loop);
    r["LoopLeg"] = JsonNumber(b.Layout.LoopLeg);
    r["NeedLoops"] = b.Layout.NeedLoops;
    r["LoopLegWanted"] = JsonNumber(b.Layout.LoopLegWanted);
    r["LoopRoom"] = JsonNumber(b.Layout.LoopRoom);
    r["LoopFbt"] = JsonNumber(b.Verdicts.LoopFbt);
    r["LoopAb"] = JsonNumber(b.Verdicts.LoopAb);
    r["LoopFcd"] = JsonNumber(b.Verdicts.LoopFcd);
    r["LoopMandrelReq"] = JsonNumber(b.Verdicts.LoopMandrelReq);
    r["OkLoopBend"] = b.Satisfied(TCheckId::LoopBend);
    r["LapClear"] = JsonNumber(b.Verdicts.LapClear);
    r["LapClearMin"] = JsonNumber(b.Verdicts.LapClearMin);
    r["OkLapSpacing"] = b.Satisfied(TCheckId::LapSpacing);
    r["AsDbMin"] = JsonNumber(b.Model.AsDbMin);
    r["SMax"] = JsonNumber(b.Model.SMax);
    r["AsvHang"] = JsonNumber(b.Verdicts.AsvHang);
    r["AsvReq"] = JsonNumber(b.Verdicts.AsvReq);
    r["AshProv"] = JsonNumber(b.Layout.AshProv);
    r["AsvProv"] = JsonNumber(b.Layout.AsvProv);
    r["HDia"] = b.Layout.HDia;
    r["HSpacing"] = b.Layout.HSpacing;
    r["VDia"] = b.Layout.VDia;
    r["VSpacing"] = b.Layout.VSpacing;
    // Pitch and count come from Detailing, while the HSpacing and VSpacing above come from Layout.
    // Both are written as they stand; neither is worked out from the other here.
    r["HPitch"] = JsonNumber(b.Detailing.HPitch);
    r["VPitch"] = JsonNumber(b.Detailing.VPitch);
    r["HCount"] = b.Detailing.HCount;
    r["VCount"] = b.Detailing.VCount;
    r["LbRqdH"] = JsonNumber(b.Layout.LbRqdH);
    r["LbRqdV"] = JsonNumber(b.Layout.LbRqdV);
    r["L0H"] = JsonNumber(b.Layout.L0H);
    r["L0V"] = JsonNumber(b.Layout.L0V);
    r["ULegH"] = JsonNumber(b.Layout.ULegH);
    r["ULegV"] = JsonNumber(b.Layout.ULegV);
    r["MainX0"] = JsonNumber(b.Detailing.MainX0);
    r["TieLapped"] = b.Layout.TieLapped;
    r["VLapped"] = b.Layout.VLapped;
    r["VZone"] = JsonNumber(b.Layout.VZone);
    r["TieZone"] = JsonNumber(b.Detailing.TieZone);
    r["HX0"] = JsonNumber(b.Detailing.HX0);
    r["VZ0"] = JsonNumber(b.Detailing.VZ0);
    r["YV1"] = JsonNumber(b.Detailing.YV1);
    r["YV2"] = JsonNumber(b.Detailing.YV2);
    r["YH1"] = JsonNumber(b.Detailing.YH1);
    r["YH2"] = JsonNumber(b.Detailing.YH2);
    r["YMain1"] = JsonNumber(b.Detailing.YMain1);
    r["YMain2"] = JsonNumber(b.Detailing.YMain2);
    r["PK"] = JsonNumber(b.Actions.PK);
    r["PQp"] = JsonNumber(b.Actions.PQp);
    r["MK"] = JsonNumber(b.Actions.MK);
    r["MQp"] = JsonNumber(b.Actions.MQp);
    r["SigmaSK"] = JsonNumber(b.Verdicts.SigmaSK);
    r["SigmaSQp"] = JsonNumber(b.Verdicts.SigmaSQp);
    r["SteelStressLimit"] = JsonNumber(b.Verdicts.SteelStressLimit);
    r["OkSteelStress"] = b.Satisfied(TCheckId::SteelStress);
    // These three may have no value and are then null, unlike the plain numbers around them.
    r["PhiStar"] = Optional(b.Verdicts.PhiStar);
    r["PhiSMax"] = Optional(b.Verdicts.PhiSMax);
    r["SMaxCrack"] = Optional(b.Verdicts.SMaxCrack);
    r["OkCrack"] = b.Satisfied(TCheckId::Crack);
    r["KCrack"] = JsonNumber(b.Verdicts.KCrack);
    r["AsMinCrack"] = JsonNumber(b.Verdicts.AsMinCrack);
    r["OkAsMin"] = b.Satisfied(TCheckId::AsMin);
    r["SteelMass"] = JsonNumber(b.Detailing.SteelMass);
    r["ConcreteVolume"] = JsonNumber(b.Detailing.ConcreteVolume);
    r["FormworkArea"] = JsonNumber(b.Detailing.FormworkArea);
    // A beam with forces has a strut at each support and a node under each force; one without
    // keeps the results above alone.
    if (b.Actions.HasForces()) {
        // XM, Supports and ForceNodes exist only in this branch. For a beam without forces the
        // keys are missing, not null or empty, so a reader has to test for them.
        r["XM"] = JsonNumber(b.Actions.XM);
        Json supports = Json::array();
        // The support constants index the per-support arrays of Actions, Model and Verdicts alike,
        // so one pass gathers everything about one support. The array holds A first, then B; the
        // objects carry no name, so this order is all that tells them apart.
        for (std::size_t s : {SupportA, SupportB}) {
            Json o = Json::object();
            o["V"] = JsonNumber(b.Actions.VS[s]);
            o["R"] = JsonNumber(b.Actions.RS[s]);
            o["A"] = JsonNumber(b.Model.AS[s]);
            o["Theta"] = JsonNumber(b.Model.ThetaS[s]);
            o["Fc"] = JsonNumber(b.Model.FcS[s]);
            o["SigmaEd"] = JsonNumber(b.Model.SigmaEdS[s]);
            o["W"] = JsonNumber(b.Verdicts.WS[s]);
            o["SigmaC"] = JsonNumber(b.Verdicts.SigmaCS[s]);
            // The object is built anew in each pass, so it can be moved into the array instead of
            // being copied with all its keys.
            supports.push_back(std::move(o));
        }
        r["Supports"] = std::move(supports);
        Json nodes = Json::array();
        // FEd sets the number of nodes. XF and SigmaForce are read at the same index without a
        // bounds check, so they must have at least as many entries.
        for (std::size_t i = 0; i < b.Actions.FEd.size(); ++i) {
            Json o = Json::object();
            o["FEd"] = JsonNumber(b.Actions.FEd[i]);
            o["X"] = JsonNumber(b.Actions.XF[i]);
            o["Sigma"] = JsonNumber(b.Verdicts.SigmaForce[i]);
            nodes.push_back(std::move(o));
        }
        r["ForceNodes"] = std::move(nodes);
    }
    return r;
}

// Ok is the check's stored verdict, not a comparison of Demand with Resistance made here. Eta is
// null for a check that has no utilisation.
Json CheckJson(const TCheck& c) {
    Json j = Json::object();
    j["Name"] = JsonText(c.Name);
    j["Clause"] = JsonText(c.Clause);
    j["Demand"] = JsonNumber(c.Demand);
    j["Resistance"] = JsonNumber(c.Resistance);
    j["Eta"] = Optional(c.Eta);
    j["Ok"] = c.Ok;
    return j;
}

Json PositionJson(const TPozicija& p) {
    Json j = Json::object();
    j["Number"] = p.Number;
    j["Dia"] = p.Dia;
    j["Count"] = p.Count;
    j["Shape"] = p.Shape;
    j["A"] = JsonNumber(p.A);
    j["B"] = JsonNumber(p.B);
    j["Length"] = JsonNumber(p.Length);
    j["Spacing"] = JsonNumber(p.Spacing);
    j["Desc"] = JsonText(p.Desc);
    // The role is written as the enumerator's number, so reordering or renumbering TBarRole
    // changes what the exported value means to its readers.
    j["BarRole"] = static_cast<int>(p.BarRole);
    return j;
}

Json RunJson(const TBarRun& r) {
    Json j = Json::object();
    j["Slot"] = r.Slot;
    j["Start"] = JsonNumber(r.Start);
    j["Length"] = JsonNumber(r.Length);
    j["Lapped"] = r.Lapped;
    j["Sigma"] = JsonNumber(r.Sigma);
    j["GoodBond"] = r.GoodBond;
    j["LbRqd"] = JsonNumber(r.LbRqd);
    j["L0"] = JsonNumber(r.L0);
    j["Lap"] = JsonNumber(r.Lap);
    j["WindowFrom"] = JsonNumber(r.WindowFrom);
    j["WindowTo"] = JsonNumber(r.WindowTo);
    j["GapMin"] = JsonNumber(r.GapMin);
    j["Gap"] = JsonNumber(r.Gap);
    j["Placed"] = r.Placed;
    Json patterns = Json::array();
    // A run has two patterns of pieces. Both are written even when one has no pieces, so Pieces
    // has two entries, the empty one as [].
    for (std::size_t p = 0; p < 2; ++p) {
        Json pieces = Json::array();
        for (std::size_t k = 0; k < r.Pieces[p].size(); ++k) {
            // Three plain values in braces make a JSON array, so a piece is [From, To, PiecePos]
            // without keys. PiecePos runs parallel to Pieces and needs an entry for each piece.
            pieces.push_back(
                {JsonNumber(r.Pieces[p][k].From), JsonNumber(r.Pieces[p][k].To), r.PiecePos[p][k]});
        }
        patterns.push_back(std::move(pieces));
    }
    j["Pieces"] = std::move(patterns);
    return j;
}

Json PointJson(const TTocka3D& t) {
    return Json::array({JsonNumber(t.X), JsonNumber(t.Y), JsonNumber(t.Z)});
}

// A bar as laid out through its corners, and each bend: its arc from Start to End round Centre.
Json BarJson(const TModelBar& b) {
    Json j = Json::object();
    // A zero-based index into the model's positions, as the IFC writer uses it, and not the
    // position's Number.
    j["Pos"] = b.Pos;
    j["Dia"] = b.Dia;
    j["Points"] = Array(b.Corners, PointJson);
    Json bends = Json::array();
    // Counts arcs, not segments: the n-th arc segment belongs to the n-th bend. For straight, arc,
    // straight, arc the arcs at segments 1 and 3 take Bends[0] and Bends[1]. Moving k on for a
    // straight would pair arcs with the wrong bends.
    std::size_t k = 0;
    for (const TModelSegment& s : b.Segments) {
        if (s.Arc) {
            const TModelBend& bend = b.Bends[k++];
            Json a = Json::object();
            // An arc segment spans three points of Path: start, middle and end. With First = 1 it
            // starts at Path[1] and ends at Path[3]; the middle, Path[2], is left out because
            // Centre, Radius and Angle describe the arc.
            a["Start"] = PointJson(b.Path[s.First]);
            a["End"] = PointJson(b.Path[s.First + 2]);
            a["Centre"] = PointJson(bend.Centre);
            a["Radius"] = JsonNumber(bend.Radius);
            a["Angle"] = JsonNumber(bend.Angle);
            bends.push_back(std::move(a));
        }
    }
    j["Bends"] = std::move(bends);
    return j;
}

} // namespace

// Gathers the whole run in one object and returns its text. The design comes from Run.Beam, the
// bars from Run.Model. Nothing is skipped when the run is not Ok: results and checks are still
// written, so a reader should look at Ok first.
std::string BeamJson(const TDesignRun& Run, bool WithBars) {
    const TBrenvik& Beam = Run.Beam;
    const bool Ok = Run.Ok;
    Json o = Json::object();
    o["Input"] = InputToJson(Beam.Input);
    o["Project"] = ProjectToJson(Beam.Project);
    o["Ok"] = Ok;
    o["ErrorText"] = JsonText(Beam.ErrorText);
    o["Warnings"] =
        Array(WarningTexts(Beam), [](const std::string& w) { return Json(JsonText(w)); });
    o["Results"] = ResultsJson(Beam);
    o["Checks"] = Array(Beam.Verdicts.Checks, CheckJson);
    // A run that is not Ok gives false here whatever its checks say; AllChecksOk is then not even
    // called.
    o["AllChecksOk"] = Ok && Beam.AllChecksOk();
    o["MainZ"] = Array(Beam.Detailing.MainZ, [](double v) { return JsonNumber(v); });
    o["HZ"] = Array(Beam.Detailing.HZ, [](double v) { return JsonNumber(v); });
    o["VX"] = Array(Beam.Detailing.VX, [](double v) { return JsonNumber(v); });
    o["Slots"] = Beam.Detailing.Slots;
    o["Positions"] = Array(Beam.Detailing.Positions, PositionJson);
    o["Runs"] = Array(Beam.Detailing.Runs, RunJson);
    // Written with or without the bars themselves, so their number is known even when Bars is left
    // out.
    o["BarCount"] = Run.Model.Bars.size();
    if (WithBars) {
        // Without WithBars the key is missing altogether, which differs from a model with no bars,
        // where it is [].
        o["Bars"] = Array(Run.Model.Bars, BarJson);
    }
    // With its default arguments dump writes compact text without line breaks or indentation, and
    // throws if a string is not valid UTF-8.
    return o.dump();
}

} // namespace brenvik
