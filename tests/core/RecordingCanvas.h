// A canvas that records every call as a line of text, for renderer tests.
#pragma once

#include "drawing/uCanvas.h"

#include <string>
#include <vector>

namespace brenvik::testing {

class TRecordingCanvas : public TCanvas {
  public:
    std::vector<std::string> Log;
    std::vector<std::u16string> Texts;

    void SetPen(TRgb C, int Width) override {
        Log.push_back("pen " + Rgb(C) + " w" + std::to_string(Width));
    }
    void SetBrushColor(TRgb C) override { Log.push_back("brushcolor " + Rgb(C)); }
    void SetBrushSolid(bool Solid) override {
        Log.push_back(Solid ? "brush solid" : "brush clear");
    }
    void FillRect(const TDevRect& R) override { Log.push_back("fill " + Rect(R)); }
    void MoveTo(int X, int Y) override { Log.push_back("move " + P(X, Y)); }
    void LineTo(int X, int Y) override { Log.push_back("line " + P(X, Y)); }
    void Polyline(std::span<const TDevPt> Pts) override { Log.push_back("polyline" + List(Pts)); }
    void Polygon(std::span<const TDevPt> Pts) override { Log.push_back("polygon" + List(Pts)); }
    void Ellipse(const TDevRect& R) override { Log.push_back("ellipse " + Rect(R)); }
    void TextOut(int X, int Y, std::u16string_view Text, const TFontSpec& Font, TRgb C,
                 THAlign Align) override {
        Log.push_back("text " + P(X, Y) + " h" + std::to_string(Font.Height) + " esc" +
                      std::to_string(Font.Escapement) + " a" +
                      std::to_string(static_cast<int>(Align)) + " " + Rgb(C));
        Texts.emplace_back(Text);
    }

    // The entries that begin with Prefix.
    std::vector<std::string> With(const std::string& Prefix) const {
        std::vector<std::string> out;
        for (const auto& s : Log)
            if (s.rfind(Prefix, 0) == 0)
                out.push_back(s);
        return out;
    }

  private:
    static std::string P(int X, int Y) { return std::to_string(X) + "," + std::to_string(Y); }
    static std::string Rgb(TRgb C) {
        return std::to_string(C.R) + "," + std::to_string(C.G) + "," + std::to_string(C.B);
    }
    static std::string Rect(const TDevRect& R) {
        return P(R.Left, R.Top) + "," + P(R.Right, R.Bottom);
    }
    static std::string List(std::span<const TDevPt> Pts) {
        std::string s;
        for (const auto& q : Pts)
            s += " " + P(q.X, q.Y);
        return s;
    }
};

} // namespace brenvik::testing
