// Writing the data section of an ISO 10303-21 file: numbered entity lines straight into the
// file text, references, quoted strings and GlobalIds.
#pragma once

#include "base/uTextOut.h"
#include "export/uIfcGuid.h"

#include "base/uText.h"
#include <array>
#include <charconv>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace brenvik {

// A text of the program in STEP's quotes: markup as Unicode escapes, quotes and backslashes
// doubled.
std::string StepQuoted(TMarkupView Markup);

// A user's plain text (a mark, the project data, a file name) in STEP's quotes, as typed.
std::string StepPlain(std::string_view Plain);

// A real in STEP's form with Dec decimals, at least one ("12.0", never "12").
std::string StepReal(double V, int Dec);

// A component of a direction: whole numbers as "0." or "-1.", others with 6 decimals.
std::string StepDirection(double V);

class TStepWriter {
  public:
    TStepWriter(std::string& Out, const TChunkSink* Spill) : Text(Out, Spill) {}

    // Starts instance line "#N=" and returns N; End closes it.
    int Begin() {
        // The number's text is counted up in decimal along with it, and the last few are kept
        // for the references that follow soon after.
        TNumberText& kept = recent_[static_cast<std::size_t>(Next_) % recent_.size()];
        kept.Number = Next_;
        kept.Text = counter_;
        Text.AddFirst(counter_.Chars, counter_.Size);
        Text.Add('=');
        Increment();
        return Next_++;
    }
    void End() { Text.Add(";\r\n"); }
    int AddEntity(std::string_view Body) {
        const int n = Begin();
        Text.Add(Body);
        End();
        return n;
    }
    int AddPoint(double X, double Y, double Z) {
        const int n = Begin();
        Text.Add("IFCCARTESIANPOINT((");
        Coordinates(X, Y, Z);
        Text.Add("));\r\n");
        return n;
    }
    // "x,y,z" with 2 decimals each.
    void Coordinates(double X, double Y, double Z) {
        Text.Fixed(X, 2);
        Text.Add(',');
        Text.Fixed(Y, 2);
        Text.Add(',');
        Text.Fixed(Z, 2);
    }
    // A GlobalId in quotes.
    void Guid(const TGuidChars& Id) {
        Text.Add('\'');
        Text.Add(std::string_view(Id.data(), Id.size()));
        Text.Add('\'');
    }
    static std::string GuidText(const TGuidChars& Id) {
        std::string s(1, '\'');
        s.append(Id.data(), Id.size());
        s += '\'';
        return s;
    }
    void Ref(int N) {
        const TNumberText& kept = recent_[static_cast<std::size_t>(N) % recent_.size()];
        if (kept.Number == N) {
            Text.AddFirst(kept.Text.Chars, kept.Text.Size);
        } else {
            Text.Add('#');
            Text.Int(N);
        }
    }
    // "(#a,#b,...)" for a list of any length.
    void RefList(const std::vector<int>& Ns) {
        Text.Add('(');
        for (std::size_t i = 0; i < Ns.size(); ++i) {
            if (i > 0) {
                Text.Add(',');
            }
            Ref(Ns[i]);
        }
        Text.Add(')');
    }
    static void AppendRef(std::string& S, int N) {
        char buf[16];
        buf[0] = '#';
        const char* end = std::to_chars(buf + 1, buf + sizeof buf, N).ptr;
        S.append(buf, static_cast<std::size_t>(end - buf));
    }
    static std::string RefText(int N) {
        std::string s;
        AppendRef(s, N);
        return s;
    }
    // "(#a,#b,...)" of a few references, as a text.
    static std::string RefsText(std::initializer_list<int> Ns) {
        std::string s(1, '(');
        for (const int n : Ns) {
            if (s.size() > 1) {
                s += ',';
            }
            AppendRef(s, n);
        }
        s += ')';
        return s;
    }

    TTextOut Text;

  private:
    // "#" and the decimal digits of an instance number.
    struct TRefText {
        std::array<char, 12> Chars{'#', '1'};
        std::size_t Size = 2;
    };
    struct TNumberText {
        int Number = 0;
        TRefText Text;
    };

    int Next_ = 1;
    TRefText counter_; // the text of Next_
    std::array<TNumberText, 32> recent_{};

    void Increment() {
        std::size_t i = counter_.Size;
        while (i > 1 && counter_.Chars[i - 1] == '9') {
            counter_.Chars[--i] = '0';
        }
        if (i > 1) {
            ++counter_.Chars[i - 1];
        } else {
            // 9...9 becomes 10...0: one digit more.
            counter_.Chars[1] = '1';
            counter_.Chars[counter_.Size++] = '0';
        }
    }
};

} // namespace brenvik
