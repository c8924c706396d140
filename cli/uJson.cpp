// JSON text of a designed beam.
#include "cli/uJson.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace brenvik {

namespace {

std::string Num(double v) {
    if (!std::isfinite(v)) {
        return "null";
    }
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string Str(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

std::string Opt(const std::optional<double>& v) {
    return v ? Num(*v) : std::string("null");
}

std::string Bool(bool b) {
    return b ? "true" : "false";
}

// Collects "name": value pairs of one object.
class Obj {
  public:
    Obj& Add(const char* name, const std::string& jsonValue) {
        text_ += text_.empty() ? "{" : ",";
        text_ += "\"";
        text_ += name;
        text_ += "\":";
        text_ += jsonValue;
        return *this;
    }
    Obj& D(const char* name, double v) { return Add(name, Num(v)); }
    Obj& I(const char* name, long long v) { return Add(name, std::to_string(v)); }
    Obj& B(const char* name, bool v) { return Add(name, Bool(v)); }
    Obj& S(const char* name, const std::string& v) { return Add(name, Str(v)); }
    std::string Text() const { return text_.empty() ? "{}" : text_ + "}"; }

  private:
    std::string text_;
};

template <typename T, typename F> std::string Arr(const std::vector<T>& items, F each) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            out += ",";
        }
        out += each(items[i]);
    }
    return out + "]";
}

std::string InputJson(const TBVUlaz& in) {
    return Obj()
        .S("Mark", in.Mark)
        .D("Ln", in.Ln)
        .D("H", in.H)
        .D("B", in.B)
        .D("T", in.T)
        .D("Cnom", in.Cnom)
        .D("Gk", in.Gk)
        .D("Qk", in.Qk)
        .B("LoadAtBottom", in.LoadAtBottom)
        .I("ConcreteClass", in.ConcreteClass)
        .D("Fyk", in.Fyk)
        .D("GammaC", in.GammaC)
        .D("GammaS", in.GammaS)
        .D("GammaG", in.GammaG)
        .D("GammaQ", in.GammaQ)
        .D("Psi2", in.Psi2)
        .D("Wk", in.Wk)
        .D("AlphaCC", in.AlphaCC)
        .D("Dg", in.Dg)
        .D("ConcreteDensity", in.ConcreteDensity)
        .Text();
}

std::string ResultsJson(const TBrenvik& b) {
    return Obj()
        .D("Fck", b.Fck)
        .D("Fcd", b.Fcd)
        .D("Fctm", b.Fctm)
        .D("Fctk005", b.Fctk005)
        .D("Fctd", b.Fctd)
        .D("Fyd", b.Fyd)
        .D("Nu", b.Nu)
        .D("Fbd", b.Fbd)
        .D("FbdPoor", b.FbdPoor)
        .D("Ltot", b.Ltot)
        .D("L", b.L)
        .D("Hef", b.Hef)
        .D("LtoH", b.LtoH)
        .D("Gsw", b.Gsw)
        .D("GkTot", b.GkTot)
        .D("PEd", b.PEd)
        .D("PEdD", b.PEdD)
        .D("MEd", b.MEd)
        .D("VEd", b.VEd)
        .D("REd", b.REd)
        .D("Z", b.Z)
        .D("Ft", b.Ft)
        .D("AsReq", b.AsReq)
        .D("Ht", b.Ht)
        .I("MainDia", b.MainDia)
        .I("MainLayers", b.MainLayers)
        .D("MainPitch", b.MainPitch)
        .D("AsProv", b.AsProv)
        .D("Zt", b.Zt)
        .D("MainFirst", b.MainFirst)
        .B("MainOverflow", b.MainOverflow)
        .D("Theta", b.Theta)
        .D("SigmaRdNode", b.SigmaRdNode)
        .D("SigmaEd", b.SigmaEd)
        .D("PTrans", b.PTrans)
        .D("W", b.W)
        .D("Fc", b.Fc)
        .D("SigmaC", b.SigmaC)
        .D("SigmaRdStrut", b.SigmaRdStrut)
        .D("Xc", b.Xc)
        .D("SigmaCT", b.SigmaCT)
        .D("SigmaRdTop", b.SigmaRdTop)
        .B("OkBearing", b.OkBearing)
        .B("OkStrut", b.OkStrut)
        .B("OkStrutWeb", b.OkStrutWeb)
        .B("OkTop", b.OkTop)
        .D("SigmaSd", b.SigmaSd)
        .D("LbRqd", b.LbRqd)
        .D("Alpha5", b.Alpha5)
        .D("Lbd", b.Lbd)
        .D("LbMin", b.LbMin)
        .D("LbAvail", b.LbAvail)
        .D("L0Loop", b.L0Loop)
        .D("LoopLeg", b.LoopLeg)
        .B("NeedLoops", b.NeedLoops)
        .D("AsDbMin", b.AsDbMin)
        .D("SMax", b.SMax)
        .D("AsvReq", b.AsvReq)
        .D("AshProv", b.AshProv)
        .D("AsvProv", b.AsvProv)
        .I("HDia", b.HDia)
        .I("HSpacing", b.HSpacing)
        .I("VDia", b.VDia)
        .I("VSpacing", b.VSpacing)
        .D("HPitch", b.HPitch)
        .D("VPitch", b.VPitch)
        .I("HCount", b.HCount)
        .I("VCount", b.VCount)
        .D("LbRqdH", b.LbRqdH)
        .D("LbRqdV", b.LbRqdV)
        .D("L0H", b.L0H)
        .D("L0V", b.L0V)
        .D("ULegH", b.ULegH)
        .D("ULegV", b.ULegV)
        .D("YV1", b.YV1)
        .D("YV2", b.YV2)
        .D("YH1", b.YH1)
        .D("YH2", b.YH2)
        .D("YMain1", b.YMain1)
        .D("YMain2", b.YMain2)
        .D("PK", b.PK)
        .D("PQp", b.PQp)
        .D("MK", b.MK)
        .D("MQp", b.MQp)
        .D("SigmaSK", b.SigmaSK)
        .D("SigmaSQp", b.SigmaSQp)
        .D("SteelStressLimit", b.SteelStressLimit)
        .B("OkSteelStress", b.OkSteelStress)
        .Add("PhiStar", Opt(b.PhiStar))
        .Add("PhiSMax", Opt(b.PhiSMax))
        .Add("SMaxCrack", Opt(b.SMaxCrack))
        .B("OkCrack", b.OkCrack)
        .D("KCrack", b.KCrack)
        .D("AsMinCrack", b.AsMinCrack)
        .B("OkAsMin", b.OkAsMin)
        .D("SteelMass", b.SteelMass)
        .D("ConcreteVolume", b.ConcreteVolume)
        .D("FormworkArea", b.FormworkArea)
        .Text();
}

std::string CheckJson(const TCheck& c) {
    return Obj()
        .S("Name", c.Name)
        .S("Clause", c.Clause)
        .D("Demand", c.Demand)
        .D("Resistance", c.Resistance)
        .Add("Eta", Opt(c.Eta))
        .B("Ok", c.Ok)
        .Text();
}

std::string PositionJson(const TPozicija& p) {
    return Obj()
        .I("Number", p.Number)
        .I("Dia", p.Dia)
        .I("Count", p.Count)
        .I("Shape", p.Shape)
        .D("A", p.A)
        .D("B", p.B)
        .D("Length", p.Length)
        .D("Spacing", p.Spacing)
        .S("Desc", p.Desc)
        .I("BarRole", p.BarRole)
        .Text();
}

std::string BarJson(const TSipka& s) {
    return Obj()
        .I("Pos", s.Pos)
        .I("Dia", s.Dia)
        .Add("Points", Arr(s.Points,
                           [](const TTocka3D& t) {
                               std::string p = "[";
                               p += Num(t.X);
                               p += ',';
                               p += Num(t.Y);
                               p += ',';
                               p += Num(t.Z);
                               p += ']';
                               return p;
                           }))
        .Text();
}

} // namespace

std::string BeamJson(const TBrenvik& Beam, bool Ok, bool WithBars) {
    Obj o;
    o.Add("Input", InputJson(Beam.Input))
        .B("Ok", Ok)
        .S("ErrorText", Beam.ErrorText)
        .Add("Warnings", Arr(Beam.Warnings, Str))
        .Add("Results", ResultsJson(Beam))
        .Add("Checks", Arr(Beam.Checks, CheckJson))
        .B("AllChecksOk", Ok && Beam.AllChecksOk())
        .Add("MainZ", Arr(Beam.MainZ, Num))
        .Add("HZ", Arr(Beam.HZ, Num))
        .Add("VX", Arr(Beam.VX, Num))
        .Add("Slots", Arr(Beam.Slots, [](int v) { return std::to_string(v); }))
        .Add("Positions", Arr(Beam.Positions, PositionJson))
        .I("BarCount", static_cast<long long>(Beam.Bars.size()));
    if (WithBars) {
        o.Add("Bars", Arr(Beam.Bars, BarJson));
    }
    return o.Text();
}

} // namespace brenvik
