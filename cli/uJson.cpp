// JSON text of a designed beam.
#include "cli/uJson.h"

#include "export/uBeamFile.h"

namespace brenvik {

namespace {

using Json = nlohmann::ordered_json;

Json Optional(const std::optional<double>& V) {
    return V ? JsonNumber(*V) : Json(nullptr);
}

template <typename T, typename F> Json Array(const std::vector<T>& Items, F Each) {
    Json a = Json::array();
    for (const T& item : Items) {
        a.push_back(Each(item));
    }
    return a;
}

Json ResultsJson(const TBrenvik& b) {
    Json r = Json::object();
    r["Fck"] = JsonNumber(b.Fck);
    r["Fcd"] = JsonNumber(b.Fcd);
    r["Fctm"] = JsonNumber(b.Fctm);
    r["Fctk005"] = JsonNumber(b.Fctk005);
    r["Fctd"] = JsonNumber(b.Fctd);
    r["Fyd"] = JsonNumber(b.Fyd);
    r["Nu"] = JsonNumber(b.Nu);
    r["Fbd"] = JsonNumber(b.Fbd);
    r["FbdPoor"] = JsonNumber(b.FbdPoor);
    r["Ltot"] = JsonNumber(b.Ltot);
    r["L"] = JsonNumber(b.L);
    r["Hef"] = JsonNumber(b.Hef);
    r["LtoH"] = JsonNumber(b.LtoH);
    r["Gsw"] = JsonNumber(b.Gsw);
    r["GkTot"] = JsonNumber(b.GkTot);
    r["PEd"] = JsonNumber(b.PEd);
    r["PEdD"] = JsonNumber(b.PEdD);
    r["PEdDSelf"] = JsonNumber(b.PEdDSelf);
    r["CMinB"] = JsonNumber(b.CMinB);
    r["CMinDur"] = JsonNumber(b.CMinDur);
    r["CMin"] = JsonNumber(b.CMin);
    r["CnomReqOuter"] = JsonNumber(b.CnomReqOuter);
    r["CnomReqMain"] = JsonNumber(b.CnomReqMain);
    r["CnomReq"] = JsonNumber(b.CnomReq);
    r["OkCover"] = b.OkCover;
    r["MEd"] = JsonNumber(b.MEd);
    r["VEd"] = JsonNumber(b.VEd);
    r["REd"] = JsonNumber(b.REd);
    r["Z"] = JsonNumber(b.Z);
    r["Ft"] = JsonNumber(b.Ft);
    r["AsReq"] = JsonNumber(b.AsReq);
    r["Ht"] = JsonNumber(b.Ht);
    r["MainDia"] = b.MainDia;
    r["MainLayers"] = b.MainLayers;
    r["MainPitch"] = JsonNumber(b.MainPitch);
    r["AsProv"] = JsonNumber(b.AsProv);
    r["Zt"] = JsonNumber(b.Zt);
    r["MainFirst"] = JsonNumber(b.MainFirst);
    r["MainOverflow"] = b.MainOverflow;
    r["Theta"] = JsonNumber(b.Theta);
    r["SigmaRdNode"] = JsonNumber(b.SigmaRdNode);
    r["SigmaEd"] = JsonNumber(b.SigmaEd);
    r["PTrans"] = JsonNumber(b.PTrans);
    r["W"] = JsonNumber(b.W);
    r["Fc"] = JsonNumber(b.Fc);
    r["SigmaC"] = JsonNumber(b.SigmaC);
    r["SigmaRdStrut"] = JsonNumber(b.SigmaRdStrut);
    r["Xc"] = JsonNumber(b.Xc);
    r["XcByFormula"] = JsonNumber(b.XcByFormula);
    r["XcReq"] = JsonNumber(b.XcReq);
    r["SigmaCT"] = JsonNumber(b.SigmaCT);
    r["SigmaRdTop"] = JsonNumber(b.SigmaRdTop);
    r["OkBearing"] = b.OkBearing;
    r["OkStrut"] = b.OkStrut;
    r["OkStrutWeb"] = b.OkStrutWeb;
    r["OkTop"] = b.OkTop;
    r["SigmaSd"] = JsonNumber(b.SigmaSd);
    r["LbRqd"] = JsonNumber(b.LbRqd);
    r["Alpha5"] = JsonNumber(b.Alpha5);
    r["Lbd"] = JsonNumber(b.Lbd);
    r["LbMin"] = JsonNumber(b.LbMin);
    r["LbAvail"] = JsonNumber(b.LbAvail);
    r["L0Loop"] = JsonNumber(b.L0Loop);
    r["LoopLeg"] = JsonNumber(b.LoopLeg);
    r["NeedLoops"] = b.NeedLoops;
    r["LoopLegWanted"] = JsonNumber(b.LoopLegWanted);
    r["LoopRoom"] = JsonNumber(b.LoopRoom);
    r["LoopFbt"] = JsonNumber(b.LoopFbt);
    r["LoopAb"] = JsonNumber(b.LoopAb);
    r["LoopFcd"] = JsonNumber(b.LoopFcd);
    r["LoopMandrelReq"] = JsonNumber(b.LoopMandrelReq);
    r["OkLoopBend"] = b.OkLoopBend;
    r["LapClear"] = JsonNumber(b.LapClear);
    r["LapClearMin"] = JsonNumber(b.LapClearMin);
    r["OkLapSpacing"] = b.OkLapSpacing;
    r["AsDbMin"] = JsonNumber(b.AsDbMin);
    r["SMax"] = JsonNumber(b.SMax);
    r["AsvHang"] = JsonNumber(b.AsvHang);
    r["AsvReq"] = JsonNumber(b.AsvReq);
    r["AshProv"] = JsonNumber(b.AshProv);
    r["AsvProv"] = JsonNumber(b.AsvProv);
    r["HDia"] = b.HDia;
    r["HSpacing"] = b.HSpacing;
    r["VDia"] = b.VDia;
    r["VSpacing"] = b.VSpacing;
    r["HPitch"] = JsonNumber(b.HPitch);
    r["VPitch"] = JsonNumber(b.VPitch);
    r["HCount"] = b.HCount;
    r["VCount"] = b.VCount;
    r["LbRqdH"] = JsonNumber(b.LbRqdH);
    r["LbRqdV"] = JsonNumber(b.LbRqdV);
    r["L0H"] = JsonNumber(b.L0H);
    r["L0V"] = JsonNumber(b.L0V);
    r["ULegH"] = JsonNumber(b.ULegH);
    r["ULegV"] = JsonNumber(b.ULegV);
    r["MainX0"] = JsonNumber(b.MainX0);
    r["HX0"] = JsonNumber(b.HX0);
    r["VZ0"] = JsonNumber(b.VZ0);
    r["YV1"] = JsonNumber(b.YV1);
    r["YV2"] = JsonNumber(b.YV2);
    r["YH1"] = JsonNumber(b.YH1);
    r["YH2"] = JsonNumber(b.YH2);
    r["YMain1"] = JsonNumber(b.YMain1);
    r["YMain2"] = JsonNumber(b.YMain2);
    r["PK"] = JsonNumber(b.PK);
    r["PQp"] = JsonNumber(b.PQp);
    r["MK"] = JsonNumber(b.MK);
    r["MQp"] = JsonNumber(b.MQp);
    r["SigmaSK"] = JsonNumber(b.SigmaSK);
    r["SigmaSQp"] = JsonNumber(b.SigmaSQp);
    r["SteelStressLimit"] = JsonNumber(b.SteelStressLimit);
    r["OkSteelStress"] = b.OkSteelStress;
    r["PhiStar"] = Optional(b.PhiStar);
    r["PhiSMax"] = Optional(b.PhiSMax);
    r["SMaxCrack"] = Optional(b.SMaxCrack);
    r["OkCrack"] = b.OkCrack;
    r["KCrack"] = JsonNumber(b.KCrack);
    r["AsMinCrack"] = JsonNumber(b.AsMinCrack);
    r["OkAsMin"] = b.OkAsMin;
    r["SteelMass"] = JsonNumber(b.SteelMass);
    r["ConcreteVolume"] = JsonNumber(b.ConcreteVolume);
    r["FormworkArea"] = JsonNumber(b.FormworkArea);
    return r;
}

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
    j["BarRole"] = static_cast<int>(p.BarRole);
    return j;
}

Json PointJson(const TTocka3D& t) {
    return Json::array({JsonNumber(t.X), JsonNumber(t.Y), JsonNumber(t.Z)});
}

// A bar as laid out through its corners, and each bend: its arc from Start to End round Centre.
Json BarJson(const TModelBar& b) {
    Json j = Json::object();
    j["Pos"] = b.Pos;
    j["Dia"] = b.Dia;
    j["Points"] = Array(b.Corners, PointJson);
    Json bends = Json::array();
    std::size_t k = 0;
    for (const TModelSegment& s : b.Segments) {
        if (s.Arc) {
            const TModelBend& bend = b.Bends[k++];
            Json a = Json::object();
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

std::string BeamJson(const TDesignRun& Run, bool WithBars) {
    const TBrenvik& Beam = Run.Beam;
    const bool Ok = Run.Ok;
    Json o = Json::object();
    o["Input"] = InputToJson(Beam.Input);
    o["Project"] = ProjectToJson(Beam.Project);
    o["Ok"] = Ok;
    o["ErrorText"] = JsonText(Beam.ErrorText);
    o["Warnings"] = Array(Beam.Warnings, [](const std::string& w) { return Json(JsonText(w)); });
    o["Results"] = ResultsJson(Beam);
    o["Checks"] = Array(Beam.Checks, CheckJson);
    o["AllChecksOk"] = Ok && Beam.AllChecksOk();
    o["MainZ"] = Array(Beam.MainZ, [](double v) { return JsonNumber(v); });
    o["HZ"] = Array(Beam.HZ, [](double v) { return JsonNumber(v); });
    o["VX"] = Array(Beam.VX, [](double v) { return JsonNumber(v); });
    o["Slots"] = Beam.Slots;
    o["Positions"] = Array(Beam.Positions, PositionJson);
    o["BarCount"] = Run.Model.Bars.size();
    if (WithBars) {
        o["Bars"] = Array(Run.Model.Bars, BarJson);
    }
    return o.dump();
}

} // namespace brenvik
