// The input fields of a beam in one table, and how each is read, shown and checked.
#include "calc/uBVInput.h"

#include "base/uText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

namespace brenvik {

namespace {

// The engineer's layer counts: 1 to MainLayersUserMax.
constexpr std::array<int, MainLayersUserMax> LayerCounts = [] {
    // Entry k holds k + 1, so index 0 is one layer. The array has static storage because the row
    // for the layer count keeps only a span into it, and that row lives as long as the table.
    std::array<int, MainLayersUserMax> n{};
    for (int k = 0; k < MainLayersUserMax; ++k) {
        n[static_cast<std::size_t>(k)] = k + 1;
    }
    return n;
}();

constexpr double KnPerM = 1; // loads are typed in the engine's unit

// The row stores a pointer to a member of TProjectInfo, not a value, so one shared table serves
// whatever project is later passed to FieldText or ReadFieldText.
TInputField ProjectRow(const char* Key, const char* FileKey, const char* Caption, const char* Name,
                       std::string TProjectInfo::*Text) {
    TInputField f;
    f.Key = Key;
    f.FileKey = FileKey;
    f.Caption = Caption;
    f.Name = Name;
    f.Group = TFieldGroup::Project;
    f.Kind = TFieldKind::Project;
    f.Text = Text;
    return f;
}

// Scale is the number of stored units in one typed unit. LowerBound is in the typed unit and is
// exclusive, while Min and Max are in the stored unit and inclusive. For ln, a typed "6" is
// compared with 0, becomes 6 * 1000 = 6000, and is later checked against 500 to 100000. Mixing the
// two units in a new row shifts its limits by the factor Scale.
TInputField NumberRow(const char* Key, const char* FileKey, const char* Caption, const char* Name,
                      TFieldGroup Group, double TBVUlaz::*Field, double Scale, int Decimals,
                      double LowerBound, double Min, double Max, const char* DomainText,
                      TWindowUse Window = TWindowUse::Edit) {
    TInputField f;
    f.Key = Key;
    f.FileKey = FileKey;
    f.Caption = Caption;
    f.Name = Name;
    f.Group = Group;
    f.Kind = TFieldKind::Number;
    f.Window = Window;
    f.Number = Field;
    f.Scale = Scale;
    f.Decimals = Decimals;
    f.LowerBound = LowerBound;
    f.Min = Min;
    f.Max = Max;
    f.DomainText = DomainText;
    return f;
}

// The row with the value its usage shows: its unit ("M", "KN_M") or "X" for a factor.
TInputField Hinted(TInputField Row, const char* Hint) {
    // Row is taken by value, so the hint is written into a copy, and the call can wrap a row while
    // it is being pushed into the table.
    Row.Hint = Hint;
    return Row;
}

// The field stores an index from 0 to Count - 1, and NameOf turns that index into the text that is
// shown and matched on reading. NameOf must therefore accept every index below Count and give
// distinct names, since reading stops at the first match.
TInputField ChoiceRow(const char* Key, const char* FileKey, const char* Caption, const char* Name,
                      int TBVUlaz::*Field, const char* (*NameOf)(int), int Count, bool FileAsName) {
    TInputField f;
    f.Key = Key;
    f.FileKey = FileKey;
    f.Caption = Caption;
    f.Name = Name;
    f.Group = TFieldGroup::Materials;
    f.Kind = TFieldKind::Choice;
    f.Index = Field;
    f.NameOf = NameOf;
    f.Count = Count;
    f.FileAsName = FileAsName;
    return f;
}

// Values is a view, not a copy. The array behind it must outlive the table, so pass one with
// static storage and not a temporary.
TInputField AutoIntRow(const char* Key, const char* FileKey, const char* Caption, const char* Name,
                       std::optional<int> TBVUlaz::*Field, std::span<const int> Values) {
    TInputField f;
    f.Key = Key;
    f.FileKey = FileKey;
    f.Caption = Caption;
    f.Name = Name;
    f.Group = TFieldGroup::Reinforcement;
    f.Kind = TFieldKind::AutoInt;
    f.OptInt = Field;
    f.Values = Values;
    return f;
}

// One row drives two optional integers: OptInt with Values is part 0, the diameter, and OptInt2
// with Values2 is the spacing. Describe looks at FileKey alone, so the help of a mesh is listed
// under the key of its diameter.
TInputField MeshRow(const char* Key, const char* FileKey, const char* FileKey2, const char* Caption,
                    const char* Name, std::optional<int> TBVUlaz::*Dia,
                    std::optional<int> TBVUlaz::*Spacing) {
    TInputField f;
    f.Key = Key;
    f.FileKey = FileKey;
    f.FileKey2 = FileKey2;
    f.Caption = Caption;
    f.Name = Name;
    f.Group = TFieldGroup::Reinforcement;
    f.Kind = TFieldKind::MeshPair;
    f.OptInt = Dia;
    f.OptInt2 = Spacing;
    f.Values = MeshDiametersUser;
    f.Values2 = MeshSpacingsUser;
    return f;
}

// What each field is and where it comes from, by its file key.
void Describe(TInputField& F) {
    struct THelp {
        std::string_view FileKey;
        const char* Help;
        const char* Clause;
    };
    static constexpr THelp help[] = {
        {"Project", "Naziv projekta: zaglavlje izvještaja, nacrti, IFC model.", ""},
        {"Client", "Investitor: tablica projekta u izvještaju, IFC model.", ""},
        {"Engineer", "Projektant: tablica projekta u izvještaju, IFC model.", ""},
        {"Revision", "Revizija projekta: tablica projekta, IFC model.", ""},
        {"Date", "Datum projekta (slobodan tekst): tablica projekta u izvještaju.", ""},
        {"Mark", "Oznaka nosača: naslov izvještaja i nacrta, ime predloženih datoteka.", ""},
        {"Ln", "Svijetli raspon između oslonaca.", "EC2 5.3.1(3), 5.3.2.2"},
        {"H", "Ukupna visina nosača; l/h < 3 za visokostijeni nosač.", "EC2 5.3.1(3)"},
        {"B", "Debljina stijene nosača.", "EC2 9.7"},
        {"T", "Širina svakog oslonca (duljina naleganja).", "EC2 6.5.4(4)b"},
        {"Cnom", "Nazivni zaštitni sloj do vanjskih šipki.", "EC2 4.4.1"},
        {"Gk", "Dodatno stalno opterećenje, bez vlastite težine (dodaje je program).",
         "EN 1990 6.4.3.2 (6.10)"},
        {"Qk", "Promjenjivo opterećenje.", "EN 1990 6.4.3.2 (6.10)"},
        {"LoadAtBottom", "Hvatište dodatnog opterećenja: gornji rub ili ovješeno o donji rub.",
         "EC2 9.7(3)"},
        {"ConcreteClass", "Razred čvrstoće betona.", "EC2 3.1.2, tablica 3.1"},
        {"Exposure", "Razred izloženosti: određuje c_min,dur.", "EC2 4.2, tablice 4.1 i 4.4N"},
        {"Fyk", "Karakteristična granica popuštanja armature.", "EC2 3.2.2"},
        {"GammaC", "Parcijalni koeficijent za beton (uobičajeno 1,5).",
         "EC2 2.4.2.4, tablica 2.1N"},
        {"GammaS", "Parcijalni koeficijent za armaturu (uobičajeno 1,15).",
         "EC2 2.4.2.4, tablica 2.1N"},
        {"GammaG", "Parcijalni koeficijent za stalno djelovanje (uobičajeno 1,35).",
         "EN 1990 tablica A1.2(B)"},
        {"GammaQ", "Parcijalni koeficijent za promjenjivo djelovanje (uobičajeno 1,5).",
         "EN 1990 tablica A1.2(B)"},
        {"Psi2", "Faktor nazovistalne vrijednosti promjenjivog djelovanja (pukotine).",
         "EN 1990 tablica A1.1; EC2 7.3"},
        {"Wk", "Granična širina pukotine w_max.", "EC2 7.3.1, tablica 7.1N"},
        {"Dg", "Najveće zrno agregata: najmanji svijetli razmak šipki.", "EC2 8.2(2)"},
        {"StockLength", "Najveća duljina isporučene šipke; dulje se nastavljaju preklopom.",
         "EC2 8.7.2, 8.7.3"},
        {"MainDiaUser", "Promjer šipki zatege; \"automatski\" ostavlja izbor programu.",
         "EC2 6.5.3, 8.4"},
        {"MainLayersUser", "Broj slojeva zatege; \"automatski\" ostavlja izbor programu.",
         "EC2 8.2"},
        {"MainPitchUser", "Osni razmak slojeva zatege; prazno ostavlja izbor programu.", "EC2 8.2"},
        {"HMeshDiaUser", "Horizontalna mreža na svakoj strani: promjer i razmak šipki.",
         "EC2 9.7(1)"},
        {"VMeshDiaUser", "Vertikalna mreža na svakoj strani: promjer i razmak šipki.",
         "EC2 9.7(1), 9.7(3)"},
        {"Forces",
         "Koncentrirane sile na gornjem rubu (stupovi, zidovi): položaj težišta x od lijevog "
         "kraja nosača, G_k i Q_k, duljina a i širina b_w ležajne ploče.",
         "EC2 6.5.4(4)a"},
    };
    // The scan matches by FileKey. A row without an entry, such as AlphaCC or ConcreteDensity,
    // keeps the default Help and Clause, and since FieldHelpLines reads the first character of
    // both, those defaults must be valid strings and not null.
    for (const THelp& h : help) {
        if (h.FileKey == F.FileKey) {
            F.Help = h.Help;
            F.Clause = h.Clause;
        }
    }
}

// The order of the rows matters beyond display: InputDomainField walks the table from the top and
// reports the first row that fails. The geometry rows stand before the forces, so a bad span,
// width or support is reported before the force checks that calculate with them.
std::vector<TInputField> MakeFields() {
    using G = TFieldGroup;
    std::vector<TInputField> f;
    f.push_back(ProjectRow("project", "Project", "Projekt", "projekt", &TProjectInfo::Project));
    f.push_back(ProjectRow("client", "Client", "Investitor", "investitor", &TProjectInfo::Client));
    f.push_back(
        ProjectRow("engineer", "Engineer", "Projektant", "projektant", &TProjectInfo::Engineer));
    f.push_back(
        ProjectRow("revision", "Revision", "Revizija", "revizija", &TProjectInfo::Revision));
    f.push_back(ProjectRow("date", "Date", "Datum", "datum", &TProjectInfo::Date));
    {
        TInputField mark;
        mark.Key = "mark";
        mark.FileKey = "Mark";
        mark.Caption = "Oznaka nosača";
        mark.Name = "oznaka nosača";
        mark.Kind = TFieldKind::Mark;
        f.push_back(mark);
    }
    f.push_back(Hinted(NumberRow("ln", "Ln", "Svijetli raspon ln [m]", "svijetli raspon",
                                 G::Geometry, &TBVUlaz::Ln, 1000, 2, 0, 500, 100000,
                                 "Svijetli raspon mora biti između 0,5 i 100 m."),
                       "M"));
    f.push_back(Hinted(NumberRow("h", "H", "Visina h [m]", "visina", G::Geometry, &TBVUlaz::H, 1000,
                                 2, 0, 500, 50000, "Visina nosača mora biti između 0,5 i 50 m."),
                       "M"));
    // Typed in centimetres and stored ten times larger: "20" becomes 200, inside 80 to 5000. The
    // message states the same limits in the typed unit, 8 and 500, so the numbers and the text
    // have to be changed together.
    f.push_back(
        Hinted(NumberRow("b", "B", "Debljina b [cm]", "debljina", G::Geometry, &TBVUlaz::B, 10, 1,
                         0, 80, 5000, "Debljina nosača mora biti između 8 i 500 cm."),
               "CM"));
    f.push_back(Hinted(NumberRow("t", "T", "Širina oslonca t [cm]", "širina oslonca", G::Geometry,
                                 &TBVUlaz::T, 10, 1, 0, 50, 10000,
                                 "Širina oslonca mora biti između 5 i 1000 cm."),
                       "CM"));
    f.push_back(Hinted(NumberRow("cnom", "Cnom", "Zaštitni sloj c_{nom} [cm]", "zaštitni sloj",
                                 G::Geometry, &TBVUlaz::Cnom, 10, 1, 0, 10, 200,
                                 "Zaštitni sloj mora biti između 1 i 20 cm."),
                       "CM"));
    // The lower bound is -1e-9 and not 0 because ReadNumText demands a value strictly above it;
    // with 0, a typed "0" would be refused although a beam without this load is allowed. The range
    // itself still starts at exactly 0.
    f.push_back(Hinted(NumberRow("gk", "Gk", "Dodatno stalno gk [kN/m]", "stalno opterećenje",
                                 G::Loads, &TBVUlaz::Gk, KnPerM, 2, -1e-9, 0, 100000,
                                 "Stalno opterećenje mora biti između 0 i 100000 kN/m."),
                       "KN_M"));
    f.push_back(Hinted(NumberRow("qk", "Qk", "Promjenjivo qk [kN/m]", "promjenjivo opterećenje",
                                 G::Loads, &TBVUlaz::Qk, KnPerM, 2, -1e-9, 0, 100000,
                                 "Promjenjivo opterećenje mora biti između 0 i 100000 kN/m."),
                       "KN_M"));
    {
        TInputField load;
        load.Key = "load";
        load.FileKey = "LoadAtBottom";
        load.Caption = "Dodatno opterećenje na";
        load.Name = "položaj opterećenja";
        load.Group = G::Loads;
        load.Kind = TFieldKind::Flag;
        load.Flag = &TBVUlaz::LoadAtBottom;
        // Words and Names are both indexed by the flag, 0 for false and 1 for true, so the two
        // pairs must stay in the same order. Words are what is read and written as text, Names are
        // what a list of choices shows.
        load.Words = {"top", "bottom"};
        load.Names = {"gornjem rubu", "donjem rubu (ovješeno)"};
        f.push_back(load);
    }
    {
        TInputField forces;
        // This row answers to two keys. ApplyInputField appends when it is given Key and replaces
        // the whole list when it is given ListKey.
        forces.Key = "force";
        forces.ListKey = "forces";
        forces.FileKey = "Forces";
        forces.Caption = "Koncentrirane sile na gornjem rubu";
        forces.Name = "koncentrirane sile";
        forces.Hint = "X:GK:QK:A[:BW]";
        forces.Group = G::Loads;
        forces.Kind = TFieldKind::Forces;
        f.push_back(forces);
    }
    f.push_back(ChoiceRow("concrete", "ConcreteClass", "Beton", "beton", &TBVUlaz::ConcreteClass,
                          ConcreteName, ConcreteClassCount, false));
    f.push_back(ChoiceRow("exposure", "Exposure", "Razred izloženosti", "razred izloženosti",
                          &TBVUlaz::Exposure, ExposureName, ExposureCount, true));
    // The empty key keeps this row out of FieldOfKey, so ApplyInputField cannot set it. It still
    // belongs to the table, and its range is checked with the others.
    f.push_back(NumberRow(
        "", "Fyk", "", "granica popuštanja čelika", G::Materials, &TBVUlaz::Fyk, 1, 0, 0, 100, 2000,
        "Granica popuštanja čelika mora biti između 100 i 2000 MPa.", TWindowUse::Label));
    f.push_back(
        Hinted(NumberRow("gamma-c", "GammaC", "~g_{c}", "gama,c", G::Materials, &TBVUlaz::GammaC, 1,
                         2, 0, 0.01, 10, "Koeficijent gama,c mora biti između 0,01 i 10."),
               "X"));
    f.push_back(
        Hinted(NumberRow("gamma-s", "GammaS", "~g_{s}", "gama,s", G::Materials, &TBVUlaz::GammaS, 1,
                         2, 0, 0.01, 10, "Koeficijent gama,s mora biti između 0,01 i 10."),
               "X"));
    f.push_back(
        Hinted(NumberRow("gamma-g", "GammaG", "~g_{G}", "gama,G", G::Materials, &TBVUlaz::GammaG, 1,
                         2, 0, 0.01, 10, "Koeficijent gama,G mora biti između 0,01 i 10."),
               "X"));
    f.push_back(
        Hinted(NumberRow("gamma-q", "GammaQ", "~g_{Q}", "gama,Q", G::Materials, &TBVUlaz::GammaQ, 1,
                         2, 0, 0.01, 10, "Koeficijent gama,Q mora biti između 0,01 i 10."),
               "X"));
    f.push_back(Hinted(NumberRow("psi2", "Psi2", "~y_{2}", "psi,2", G::Materials, &TBVUlaz::Psi2, 1,
                                 2, -1e-9, 0, 1, "Faktor psi,2 mora biti između 0 i 1."),
                       "X"));
    {
        // A Width row takes its permitted values from CrackWidths instead of a range, so Scale,
        // Min and Max are not set here and the Width branches do not use them.
        TInputField wk;
        wk.Key = "wk";
        wk.FileKey = "Wk";
        wk.Caption = "w_{max}";
        wk.Name = "w,max";
        wk.Group = G::Materials;
        wk.Kind = TFieldKind::Width;
        wk.Number = &TBVUlaz::Wk;
        wk.DomainText = "Granična širina pukotine mora biti 0,2, 0,3 ili 0,4 mm.";
        f.push_back(wk);
    }
    f.push_back(NumberRow("", "AlphaCC", "", "alfa,cc", G::Materials, &TBVUlaz::AlphaCC, 1, 2, 0,
                          0.1, 1.5, "Koeficijent alfa,cc mora biti između 0,1 i 1,5.",
                          TWindowUse::None));
    f.push_back(Hinted(NumberRow("dg", "Dg", "Najveće zrno agregata [mm]", "zrno agregata",
                                 G::Materials, &TBVUlaz::Dg, 1, 0, 0, 4, 200,
                                 "Najveće zrno agregata mora biti između 4 i 200 mm."),
                       "MM"));
    // A typed "12" becomes 12 * 1000 = 12000, inside 6000 to 18000. FieldHelpLines divides the
    // limits by the same scale and so prints 6 to 18 m.
    f.push_back(
        Hinted(NumberRow("stock", "StockLength", "Najveća duljina šipke [m]",
                         "najveća duljina šipke", G::Materials, &TBVUlaz::StockLength, 1000, 1, 0,
                         6000, 18000, "Najveća duljina šipke mora biti između 6 i 18 m."),
               "M"));
    f.push_back(NumberRow("", "ConcreteDensity", "", "obujamska težina betona", G::Materials,
                          &TBVUlaz::ConcreteDensity, 1, 1, -1e-9, 0, 100,
                          "Obujamska težina betona mora biti između 0 i 100 kN/m3.",
                          TWindowUse::None));
    f.push_back(Hinted(AutoIntRow("main-dia", "MainDiaUser", "Promjer zatege [mm]",
                                  "promjer zatege", &TBVUlaz::MainDiaUser, MainDiametersUser),
                       "MM"));
    f.push_back(Hinted(AutoIntRow("main-layers", "MainLayersUser", "Broj slojeva zatege",
                                  "broj slojeva zatege", &TBVUlaz::MainLayersUser, LayerCounts),
                       "N"));
    {
        // Scale and Decimals keep their defaults here, and the AutoNumber branches apply them as
        // they do for a Number row. The range is checked only when a value is present, since none
        // leaves the choice to the program.
        TInputField pitch;
        pitch.Key = "main-pitch";
        pitch.FileKey = "MainPitchUser";
        pitch.Caption = "Razmak slojeva zatege [mm]";
        pitch.Name = "razmak slojeva zatege";
        pitch.Hint = "MM";
        pitch.Group = G::Reinforcement;
        pitch.Kind = TFieldKind::AutoNumber;
        pitch.OptNumber = &TBVUlaz::MainPitchUser;
        pitch.LowerBound = 0;
        pitch.Min = MainPitchUserMin;
        pitch.Max = MainPitchUserMax;
        pitch.DomainText = "Razmak slojeva zatege mora biti između 25 i 500 mm.";
        f.push_back(pitch);
    }
    f.push_back(MeshRow("hmesh", "HMeshDiaUser", "HMeshSpacingUser",
                        "Horizontalna mreža ~O / s [mm]", "horizontalna mreža",
                        &TBVUlaz::HMeshDiaUser, &TBVUlaz::HMeshSpacingUser));
    f.push_back(MeshRow("vmesh", "VMeshDiaUser", "VMeshSpacingUser", "Vertikalna mreža ~O / s [mm]",
                        "vertikalna mreža", &TBVUlaz::VMeshDiaUser, &TBVUlaz::VMeshSpacingUser));
    // The texts are joined on last because Describe finds them by FileKey, which has to be set by
    // then.
    for (TInputField& field : f) {
        Describe(field);
    }
    return f;
}

// Callers rely on this never returning: in ReadFieldText the Choice and Width cases end with it,
// and without the throw control would run on into the next case.
[[noreturn]] void Invalid(const TInputField& F) {
    throw EInputError(std::string("Neispravna vrijednost: ") + F.Name);
}

// A value of the engineer from a list, or none for "auto".
std::optional<int> ReadAutoInt(const TInputField& F, std::string_view Text,
                               std::span<const int> Values) {
    const std::string_view t = TrimBlanks(Text);
    if (t == AutoWord) {
        return std::nullopt;
    }
    // The bound -1e30 lets ordinary numbers through, negative ones too, because the list decides
    // and not a range. The comparison is made in double, so "12,5" does not match a listed 12, as
    // it would after a conversion to int.
    const double v = ReadNumText(t, F.Name, -1e30);
    for (int value : Values) {
        if (v == value) {
            return value;
        }
    }
    Invalid(F);
}

// The word written for an empty value is the one ReadAutoInt accepts, so this text reads back to
// the same state.
std::string AutoIntText(const std::optional<int>& V) {
    return V ? std::to_string(*V) : std::string(AutoWord);
}

// Choice 0 stands for automatic, so a listed value at index k is choice k + 1. With the layer
// counts, the value 2 sits at index 1 and gives choice 2. A value that is not in the list also
// gives 0; FieldDomainError is where it is reported.
int ChoiceOf(const std::optional<int>& V, std::span<const int> Values) {
    if (!V) {
        return 0;
    }
    const auto it = std::find(Values.begin(), Values.end(), *V);
    return it == Values.end() ? 0 : static_cast<int>(it - Values.begin()) + 1;
}

} // namespace

std::span<const TInputField> InputFields() {
    // The table is built on the first call and not changed afterwards. That is what keeps the
    // returned span, and the row pointers from FieldOfKey and InputDomainField, valid for the rest
    // of the program.
    static const std::vector<TInputField> fields = MakeFields();
    return fields;
}

const TInputField* FieldOfKey(std::string_view Key) {
    // Rows that cannot be set by key have an empty Key. Without this guard an empty search key
    // would match the first of them instead of finding nothing.
    if (Key.empty()) {
        return nullptr;
    }
    for (const TInputField& f : InputFields()) {
        if (Key == f.Key || Key == f.ListKey) {
            return &f;
        }
    }
    return nullptr;
}

// Gives the text in the form that ReadFieldText takes for the same row. A change to the format of
// a kind has to be made in both switches.
std::string FieldText(const TInputField& F, const TBVUlaz& In, const TProjectInfo& Project) {
    switch (F.Kind) {
    case TFieldKind::Project:
        return Project.*F.Text;
    case TFieldKind::Mark:
        return In.Mark;
    case TFieldKind::Number:
        // The stored value goes back to the typed unit before it is rounded: a height of 3500 is
        // 3500 / 1000 = 3.5, shown with two decimals.
        return FormatNum(In.*F.Number / F.Scale, F.Decimals);
    case TFieldKind::Flag:
        return F.Words[In.*F.Flag ? 1 : 0];
    case TFieldKind::Choice:
        return F.NameOf(In.*F.Index);
    case TFieldKind::Width:
        return FormatNum(In.*F.Number, 1);
    case TFieldKind::AutoInt:
        return AutoIntText(In.*F.OptInt);
    case TFieldKind::AutoNumber:
        return In.*F.OptNumber ? FormatNum(*(In.*F.OptNumber) / F.Scale, F.Decimals)
                               : std::string(AutoWord);
    case TFieldKind::MeshPair:
        // When both parts are automatic a single word is enough, because the reader takes a
        // missing second part as automatic. With only one part set both are written, so a diameter
        // of 10 without a spacing gives "10/auto".
        if (!(In.*F.OptInt) && !(In.*F.OptInt2)) {
            return std::string(AutoWord);
        }
        return AutoIntText(In.*F.OptInt) + "/" + AutoIntText(In.*F.OptInt2);
    case TFieldKind::Forces:
        return ForcesText(In.Forces);
    }
    return {};
}

void ReadFieldText(const TInputField& F, std::string_view Text, TBVUlaz& In,
                   TProjectInfo& Project) {
    // Text fields, like numbers, are read without the blanks around them.
    const std::string_view t = TrimBlanks(Text);
    switch (F.Kind) {
    case TFieldKind::Project:
        Project.*F.Text = ReadProjectText(Text, F.Name);
        return;
    case TFieldKind::Mark:
        In.Mark = ReadMark(Text);
        return;
    case TFieldKind::Number:
        // The bound is compared with the typed number, before scaling. Only the lower bound is
        // tested here: a span of "0,3" is read and stored as 300, and it is FieldDomainError that
        // finds it below 500.
        In.*F.Number = ReadNumText(Text, F.Name, F.LowerBound) * F.Scale;
        return;
    case TFieldKind::Flag:
        // The words must match exactly, including case. Anything else is an error and is not taken
        // as false, so a misspelt word cannot silently move the load to the top edge.
        if (t != F.Words[0] && t != F.Words[1]) {
            Invalid(F);
        }
        In.*F.Flag = t == F.Words[1];
        return;
    case TFieldKind::Choice:
        for (int k = 0; k < F.Count; ++k) {
            if (t == F.NameOf(k)) {
                In.*F.Index = k;
                return;
            }
        }
        Invalid(F);
    case TFieldKind::Width: {
        // Through the number reader, so that an ambiguous "0.300" is refused as in every field.
        const double v = ReadNumText(Text, F.Name, -1e30);
        for (double w : CrackWidths) {
            if (std::abs(v - w) < 1e-9) {
                // The listed width is stored and not the parsed number, so a value that differs by
                // rounding, within 1e-9, ends up identical to the entry it matched.
                In.*F.Number = w;
                return;
            }
        }
        Invalid(F);
    }
    case TFieldKind::AutoInt:
        In.*F.OptInt = ReadAutoInt(F, t, F.Values);
        return;
    case TFieldKind::AutoNumber:
        // An empty field counts as automatic here, in line with the help text of the layer pitch.
        // ReadAutoInt has no such rule and takes only the word itself as automatic.
        if (t == AutoWord || t.empty()) {
            In.*F.OptNumber = std::nullopt;
            return;
        }
        In.*F.OptNumber = ReadNumText(t, F.Name, F.LowerBound) * F.Scale;
        return;
    case TFieldKind::MeshPair: {
        // "10/150" splits into 10 and 150. "10" alone leaves the spacing automatic, and "auto"
        // alone makes both parts automatic. ReadAutoInt trims each part, so blanks around the
        // slash do no harm.
        const std::size_t slash = t.find('/');
        const std::string_view dia = slash == std::string_view::npos ? t : t.substr(0, slash);
        const std::string_view spacing =
            slash == std::string_view::npos ? AutoWord : t.substr(slash + 1);
        In.*F.OptInt = ReadAutoInt(F, dia, F.Values);
        In.*F.OptInt2 = ReadAutoInt(F, spacing, F.Values2);
        return;
    }
    case TFieldKind::Forces:
        In.Forces.clear();
        AddForcesText(t, In.Forces);
        return;
    }
}

// The position of a text in this list is the number that FieldChoice returns and SetFieldChoice
// accepts, so the three functions must keep the same order. Part selects the list of a mesh row, 0
// for the diameter. An AutoInt row fills only its first list and has to be asked for part 0. Kinds
// that are typed in freely give an empty list.
std::vector<std::string> FieldChoices(const TInputField& F, int Part) {
    std::vector<std::string> choices;
    switch (F.Kind) {
    case TFieldKind::Flag:
        choices.assign(F.Names.begin(), F.Names.end());
        break;
    case TFieldKind::Choice:
        for (int k = 0; k < F.Count; ++k) {
            choices.emplace_back(F.NameOf(k));
        }
        break;
    case TFieldKind::Width:
        for (double w : CrackWidths) {
            choices.push_back(CrackWidthText(w));
        }
        break;
    case TFieldKind::AutoInt:
    case TFieldKind::MeshPair:
        // The automatic entry comes first and moves each listed value one place down, which is the
        // offset of 1 in ChoiceOf and SetFieldChoice.
        choices.emplace_back(AutoCaption);
        for (int v : Part == 0 ? F.Values : F.Values2) {
            choices.push_back(std::to_string(v));
        }
        break;
    default:
        break;
    }
    return choices;
}

int FieldChoice(const TInputField& F, const TBVUlaz& In, int Part) {
    switch (F.Kind) {
    case TFieldKind::Flag:
        return In.*F.Flag ? 1 : 0;
    case TFieldKind::Choice:
        return In.*F.Index;
    case TFieldKind::Width:
        // The stored width is compared with a tolerance because it is a floating-point number that
        // may not equal the listed one bit for bit. With no match the first width is shown as
        // chosen.
        for (std::size_t k = 0; k < CrackWidths.size(); ++k) {
            if (std::abs(CrackWidths[k] - In.*F.Number) < 1e-9) {
                return static_cast<int>(k);
            }
        }
        return 0;
    case TFieldKind::AutoInt:
        return ChoiceOf(In.*F.OptInt, F.Values);
    case TFieldKind::MeshPair:
        return Part == 0 ? ChoiceOf(In.*F.OptInt, F.Values) : ChoiceOf(In.*F.OptInt2, F.Values2);
    default:
        return 0;
    }
}

void SetFieldChoice(const TInputField& F, int Choice, TBVUlaz& In, int Part) {
    // The inverse of ChoiceOf: choice 1 is Values[0], and 0 or a number outside the list means
    // automatic. The range test comes before the index, so the conversion of C - 1 to an unsigned
    // type never starts from a negative number.
    const auto at = [](std::span<const int> Values, int C) -> std::optional<int> {
        if (C <= 0 || C > static_cast<int>(Values.size())) {
            return std::nullopt;
        }
        return Values[static_cast<std::size_t>(C - 1)];
    };
    switch (F.Kind) {
    case TFieldKind::Flag:
        In.*F.Flag = Choice == 1;
        return;
    case TFieldKind::Choice:
        // A list with nothing selected often reports -1; the clamp turns that into the first entry
        // instead of storing an index that NameOf would be called with later. It needs Count to be
        // at least 1, because std::clamp is undefined when the upper limit is below the lower one.
        In.*F.Index = std::clamp(Choice, 0, F.Count - 1);
        return;
    case TFieldKind::Width:
        In.*F.Number = CrackWidths[static_cast<std::size_t>(
            std::clamp(Choice, 0, static_cast<int>(CrackWidths.size()) - 1))];
        return;
    case TFieldKind::AutoInt:
        In.*F.OptInt = at(F.Values, Choice);
        return;
    // Both arms of the conditional on the left name a field of the same type, so the assignment
    // goes straight into the chosen one and the other part of the mesh keeps its value.
    case TFieldKind::MeshPair:
        (Part == 0 ? In.*F.OptInt : In.*F.OptInt2) = at(Part == 0 ? F.Values : F.Values2, Choice);
        return;
    default:
        return;
    }
}

namespace {

// A bound as a person writes it: no trailing zeros ("0,5", "100").
std::string BoundText(double V, int Decimals = 2) {
    std::string t = FormatNum(V, Decimals);
    // Zeros are stripped only behind a decimal comma; without this test "100" would shrink to "1".
    // "0,50" becomes "0,5", and "100,00" loses its zeros and then the comma. The loop stops at the
    // comma at the latest, so the string cannot run empty.
    if (t.find(',') != std::string::npos) {
        while (t.back() == '0') {
            t.pop_back();
        }
        if (t.back() == ',') {
            t.pop_back();
        }
    }
    return t;
}

// The unit in a caption's brackets ("Visina h [m]"), or "".
std::string CaptionUnit(std::string_view Caption) {
    // The last brackets are the ones that count. In "Visina h [m]" they stand at 9 and 11, so one
    // character is taken from position 10. A caption without brackets, like those of the partial
    // factors, gives an empty unit, and the help then leaves the unit out.
    const std::size_t open = Caption.rfind('[');
    const std::size_t close = Caption.rfind(']');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
        return {};
    }
    return std::string(Caption.substr(open + 1, close - open - 1));
}

} // namespace

// The lines come in a fixed order: description, unit, permitted values, source. The description,
// unit and source are left out when they have no text, so a caller must not count on a position in
// the result.
std::vector<std::string> FieldHelpLines(const TInputField& F) {
    std::vector<std::string> lines;
    if (*F.Help != '\0') {
        lines.emplace_back(F.Help);
    }
    const std::string unit = CaptionUnit(F.Caption);
    if (!unit.empty()) {
        lines.push_back("Jedinica: " + unit);
    }
    switch (F.Kind) {
    case TFieldKind::Project:
        lines.push_back("Dopušteno: najviše " + std::to_string(MaxProjectTextLength) + " znakova.");
        break;
    case TFieldKind::Mark:
        lines.push_back("Dopušteno: najviše " + std::to_string(MaxMarkLength) + " znakova.");
        break;
    case TFieldKind::Number:
    case TFieldKind::AutoNumber:
        // The limits are stored in internal units and are divided by the scale for reading: for
        // the height, 500 / 1000 and 50000 / 1000 give "0,5 do 50 m". Two decimals are enough for
        // the smallest limit of the factors, 0,01.
        lines.push_back("Dopušteno: " + BoundText(F.Min / F.Scale) + " do " +
                        BoundText(F.Max / F.Scale) + (unit.empty() ? "" : " " + unit) + ".");
        break;
    case TFieldKind::Width: {
        std::string widths;
        for (std::size_t k = 0; k < CrackWidths.size(); ++k) {
            // The separator is chosen by position: none before the first width, "ili" before the
            // last, a comma otherwise. Three widths read "0,2, 0,3 ili 0,4".
            widths += (k == 0                        ? ""
                       : k + 1 == CrackWidths.size() ? " ili "
                                                     : ", ") +
                      BoundText(CrackWidths[k]);
        }
        lines.push_back("Dopušteno: " + widths + " mm.");
        break;
    }
    case TFieldKind::AutoInt:
    case TFieldKind::MeshPair:
        lines.push_back("Dopušteno: \"" + std::string(AutoCaption) +
                        "\" ili jedna od ponuđenih vrijednosti.");
        break;
    case TFieldKind::Forces:
        // The bearing limits are divided by 10 because they are stored in millimetres and typed in
        // centimetres; the load limit is already in kN.
        lines.push_back("Dopušteno: najviše " + std::to_string(MaxForces) +
                        " sila; G_k i Q_k 0 do " + BoundText(ForceLoadMax) + " kN, a " +
                        BoundText(ForceBearingMin / 10) + " do " + BoundText(ForceBearingMax / 10) +
                        " cm, b_w do b.");
        break;
    default:
        lines.push_back("Dopušteno: jedna od ponuđenih vrijednosti.");
        break;
    }
    if (*F.Clause != '\0') {
        lines.push_back(std::string("Izvor: ") + F.Clause);
    }
    return lines;
}

std::string FieldReadMessage(const TInputField& F, std::string_view Text,
                             std::string_view Message) {
    // Rows without a range text have nothing to add, so their message is passed on unchanged.
    if (*F.DomainText == '\0') {
        return std::string(Message);
    }
    std::string why;
    const std::string_view t = TrimBlanks(Text);
    // A message that gives no reason of its own: the text is no number, or lies below the range.
    if (Message.find(" - ") == std::string_view::npos && !(ParseNum(t, -1e30) > -1e30)) {
        // For the height, "abc" gives the reason that it is not a number, followed by the range. A
        // typed "-2" does parse, so no reason is added and the range text alone explains the
        // refusal. The message about an ambiguous point already contains " - " and keeps its own
        // reason.
        why = t.empty() ? " - polje je prazno" : " - \"" + ShownInput(t) + "\" nije broj";
    }
    return std::string(Message) + why + ". " + F.DomainText;
}

std::string FieldDomainError(const TInputField& F, const TBVUlaz& In) {
    // Written as a negated "inside" test so that NaN, for which both comparisons are false, counts
    // as outside. The limits themselves are allowed.
    const auto outside = [&](double V) { return !(V >= F.Min && V <= F.Max); };
    const auto notIn = [](const std::optional<int>& V, std::span<const int> Values) {
        // An empty optional means automatic and is never an error; only a value that is present
        // has to be in the list.
        return V && std::find(Values.begin(), Values.end(), *V) == Values.end();
    };
    switch (F.Kind) {
    case TFieldKind::Number:
        return outside(In.*F.Number) ? F.DomainText : std::string();
    case TFieldKind::Width:
        for (double w : CrackWidths) {
            if (std::abs(In.*F.Number - w) < 1e-9) {
                return {};
            }
        }
        return F.DomainText;
    case TFieldKind::AutoNumber:
        return In.*F.OptNumber && outside(*(In.*F.OptNumber)) ? F.DomainText : std::string();
    case TFieldKind::AutoInt:
        return notIn(In.*F.OptInt, F.Values) ? "Neispravna vrijednost: " + std::string(F.Name)
                                             : std::string();
    case TFieldKind::MeshPair:
        return notIn(In.*F.OptInt, F.Values) || notIn(In.*F.OptInt2, F.Values2)
                   ? "Neispravna vrijednost: " + std::string(F.Name)
                   : std::string();
    case TFieldKind::Forces:
        // The forces cannot be judged by themselves: their positions and plates depend on the
        // span, support and width, so the whole input is passed on.
        return ForcesDomainError(In);
    default:
        return {};
    }
}

// Returns the first failing row in table order, or null when each row passes, so a caller can lead
// the user to that field. The pointer refers to the static table and is not to be freed.
const TInputField* InputDomainField(const TBVUlaz& In) {
    for (const TInputField& f : InputFields()) {
        if (!FieldDomainError(f, In).empty()) {
            return &f;
        }
    }
    return nullptr;
}

std::string InputDomainError(const TBVUlaz& In) {
    const TInputField* f = InputDomainField(In);
    // The check of the failing row is simply run again to obtain its text; both calls see the same
    // unchanged input, so they agree.
    return f != nullptr ? FieldDomainError(*f, In) : std::string();
}

bool ApplyInputField(std::string_view Key, std::string_view Value, TBVUlaz& In,
                     TProjectInfo& Project) {
    const TInputField* f = FieldOfKey(Key);
    // An unknown key returns false, while a known key with a bad value throws EInputError, so the
    // caller can tell the two apart. True means that the value was read, not that it lies in its
    // range; InputDomainError checks that.
    if (f == nullptr) {
        return false;
    }
    // The option of one force adds it, so that a repeated option gathers them; the list's key
    // replaces them all.
    if (f->Kind == TFieldKind::Forces && Key == f->Key) {
        AddForcesText(Value, In.Forces);
        return true;
    }
    ReadFieldText(*f, Value, In, Project);
    return true;
}

bool IsInputField(std::string_view Key) {
    return FieldOfKey(Key) != nullptr;
}

std::string ForceText(const TForce& F) {
    // X is stored in millimetres and written in metres, A in millimetres and written in
    // centimetres. X = 2500, Gk = 100, Qk = 50 and A = 300 give "2,5:100:50:30". X takes three
    // decimals so that whole millimetres survive: 2345 is written as 2,345.
    std::string t = BoundText(F.X / 1000, 3) + ":" + BoundText(F.Gk) + ":" + BoundText(F.Qk) + ":" +
                    BoundText(F.A / 10);
    // The fifth part is written only when a plate width was given. Its absence is information in
    // itself, and the reader restores it as an empty optional.
    if (F.Bw) {
        t += ":" + BoundText(*F.Bw / 10);
    }
    return t;
}

std::string ForcesText(const std::vector<TForce>& Forces) {
    std::string t;
    for (const TForce& f : Forces) {
        t += (t.empty() ? "" : ";") + ForceText(f);
    }
    return t;
}

void AddForcesText(std::string_view Text, std::vector<TForce>& Forces) {
    // The work is done on a copy that is moved into place only at the end. If one of the forces
    // cannot be read, the exception leaves the caller's list as it was.
    std::vector<TForce> added = Forces;
    std::size_t from = 0;
    while (from <= Text.size()) {
        // Without a further semicolon find returns npos, and min turns that into the end of the
        // text. from then becomes size + 1, which ends the loop. Empty items are skipped, so an
        // empty text adds nothing and a trailing semicolon is harmless.
        const std::size_t end = std::min(Text.find(';', from), Text.size());
        const std::string_view item = TrimBlanks(Text.substr(from, end - from));
        if (!item.empty()) {
            // The number counts the forces already present: with two in the list, an error in the
            // next one is reported for "sila 3".
            added.push_back(ReadForceText(item, added.size() + 1));
        }
        from = end + 1;
    }
    Forces = std::move(added);
}

TForce ReadForceText(std::string_view Text, std::size_t Number) {
    const std::string name = "sila " + std::to_string(Number);
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t colon = Text.find(':', from);
        // Empty parts are kept, so each number stays at its own position and an error names the
        // right quantity. Without a further colon the length is npos, which takes the rest of the
        // text.
        parts.push_back(Text.substr(from, colon == std::string_view::npos ? colon : colon - from));
        if (colon == std::string_view::npos) {
            break;
        }
        from = colon + 1;
    }
    if (parts.size() != 4 && parts.size() != 5) {
        throw EInputError("Neispravna vrijednost: " + name + " - \"" + ShownInput(Text) +
                          "\" nije zapis X:GK:QK:A[:BW] (m, kN, kN, cm, cm)");
    }
    const auto read = [&](std::size_t k, const char* what, double LowerBound) {
        const std::string field = name + ", " + what;
        // The name is built in a local string that lives until ReadNumText has returned or thrown,
        // so the pointer from c_str stays valid throughout the call.
        return ReadNumText(parts[k], field.c_str(), LowerBound);
    };
    TForce f;
    // The bound -1e30 lets negative numbers through on purpose: their limits depend on the beam,
    // and ForcesDomainError reports them with the permitted range. "2,5:100:50:30" gives X = 2500,
    // Gk = 100, Qk = 50 and A = 300.
    f.X = read(0, "položaj x", -1e30) * 1000;
    f.Gk = read(1, "G_k", -1e30);
    f.Qk = read(2, "Q_k", -1e30);
    f.A = read(3, "duljina ležaja a", -1e30) * 10;
    if (parts.size() == 5) {
        f.Bw = read(4, "širina ležaja b_w", -1e30) * 10;
    }
    return f;
}

std::string ForcesDomainError(const TBVUlaz& In) {
    const std::vector<TForce>& forces = In.Forces;
    if (forces.size() > MaxForces) {
        return "Najviše " + std::to_string(MaxForces) + " koncentriranih sila (zadano " +
               std::to_string(forces.size()) + ").";
    }
    // The total length is the clear span plus both supports, and x is measured from the left end
    // of the beam. With Ln = 5000 and T = 300 it is 5600. The geometry is used as it stands, so
    // its own ranges should be checked first, as the order of the table does.
    const double ltot = In.Ln + 2 * In.T;
    const auto within = [](double V, double Min, double Max) { return V >= Min && V <= Max; };
    for (std::size_t i = 0; i < forces.size(); ++i) {
        const TForce& f = forces[i];
        const std::string name = "Sila " + std::to_string(i + 1) + ": ";
        if (!within(f.Gk, 0, ForceLoadMax) || !within(f.Qk, 0, ForceLoadMax)) {
            return name + "Gk i Qk moraju biti između 0 i " + BoundText(ForceLoadMax) + " kN.";
        }
        if (!within(f.A, ForceBearingMin, ForceBearingMax)) {
            return name + "duljina ležaja a mora biti između " + BoundText(ForceBearingMin / 10) +
                   " i " + BoundText(ForceBearingMax / 10) + " cm.";
        }
        // The plate may be as wide as the beam but not wider. A force without a given width skips
        // this test.
        if (f.Bw && !within(*f.Bw, ForceBearingMin, In.B)) {
            return name + "širina ležaja bw mora biti između " + BoundText(ForceBearingMin / 10) +
                   " cm i debljine nosača (" + BoundText(In.B / 10) + " cm).";
        }
        // Between the axes: a force on an axis goes straight into its support.
        if (!(f.X > In.T / 2 && f.X < ltot - In.T / 2)) {
            // With T = 300 and a total length of 5600 the axes lie at 150 and 5450, and both
            // values are excluded. Dividing T by 2000 halves it and turns millimetres into metres
            // at once, here 0,15.
            return name + "težište mora ležati između osi ležajeva (x između " +
                   BoundText(In.T / 2000) + " i " + BoundText((ltot - In.T / 2) / 1000) + " m).";
        }
        // The centre can lie between the axes while the plate still sticks out: x = 200 with a =
        // 500 starts at -50. Plates that end flush with the beam are allowed.
        if (!(f.X - f.A / 2 >= 0 && f.X + f.A / 2 <= ltot)) {
            return name + "ležajna ploča mora ležati unutar nosača (od 0 do " +
                   BoundText(ltot / 1000) + " m).";
        }
        // Each force is compared only with those before it, so each pair is tested once and the
        // message names the earlier one. Two plates overlap when their centres are closer than
        // half the sum of their lengths: for 300 and 200 the limit is 250, and at exactly 250 they
        // touch, which is allowed.
        for (std::size_t k = 0; k < i; ++k) {
            if (std::abs(f.X - forces[k].X) < (f.A + forces[k].A) / 2) {
                return name + "ležajna ploča preklapa se s pločom sile " + std::to_string(k + 1) +
                       ".";
            }
        }
    }
    return {};
}

bool AmbiguousThousands(std::string_view Text) {
    std::string_view t = TrimBlanks(Text);
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        t.remove_prefix(1);
    }
    const std::size_t dot = t.find('.');
    // The text must have something before the first point and exactly three characters after it.
    // "1.000" has its point at 1 and length 5, so it goes on to the digit test; "12.50" would need
    // length 6 and is not ambiguous.
    if (dot == std::string_view::npos || dot == 0 || t.size() != dot + 4) {
        return false;
    }
    // No grouped number starts with "0.": "0.500" is a half.
    if (t.substr(0, dot) == "0") {
        return false;
    }
    const auto digits = [](std::string_view s) {
        // The cast is needed because isdigit is undefined for negative values, which a plain char
        // can hold for bytes outside ASCII such as those of Croatian letters.
        return std::all_of(s.begin(), s.end(),
                           [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    };
    return digits(t.substr(0, dot)) && digits(t.substr(dot + 1));
}

double ReadNumText(std::string_view Text, const char* FieldName, double LowerBound) {
    // In Croatian "1.000" is a thousand; reading it as one would design for a thousandth.
    if (AmbiguousThousands(Text)) {
        throw EInputError(std::string("Neispravna vrijednost: ") + FieldName + " - dvosmisleno \"" +
                          ShownInput(Text) +
                          "\": decimalni zarez pišite zarezom (1,000), tisuće bez točke (1000)");
    }
    const double v = ParseNum(Text, -1e30);
    // -1e30 is handed to ParseNum as the result for text that is not a number, so such text fails
    // the same comparison as a value that is too low. The comparison is strict, which is why
    // callers that accept zero pass a bound slightly below it.
    if (v > LowerBound) {
        return v;
    }
    throw EInputError(std::string("Neispravna vrijednost: ") + FieldName);
}

int ReadExposure(std::string_view Text) {
    const std::string_view t = TrimBlanks(Text);
    // Returns the index that TBVUlaz::Exposure holds. The names must match exactly, apart from
    // blanks at the ends.
    for (int k = 0; k < ExposureCount; ++k) {
        if (t == ExposureName(k)) {
            return k;
        }
    }
    throw EInputError("Neispravna vrijednost: razred izloženosti");
}

std::string CrackWidthText(double Wk) {
    return FormatNum(Wk, 1) + " mm";
}

std::string CleanText(std::string_view Text) {
    std::string out;
    out.reserve(Text.size());
    for (char32_t c : Utf8Decode(Text)) {
        // Control characters, including DEL and the range 0x80 to 0x9F, become a blank instead of
        // vanishing, so words parted only by a line break or a tab do not run together.
        const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
        Utf8Append(out, control ? U' ' : c);
    }
    return out;
}

std::string MarkText(std::string_view Text) {
    // Cleaning comes before trimming: a line break at the end first turns into a blank and is then
    // cut off. The cleaned string is kept in a variable because the trimmed view points into it.
    const std::string clean = CleanText(Text);
    const std::string_view mark = TrimBlanks(clean);
    // An empty mark falls back to "BV", so the result is never empty and ReadMark has no error for
    // a missing mark.
    return mark.empty() ? std::string("BV") : std::string(mark);
}

std::string ReadProjectText(std::string_view Text, const char* FieldName) {
    const std::string clean = CleanText(Text);
    const std::string text(TrimBlanks(clean));
    // The length is counted in code points after cleaning and trimming, so "š" counts as one
    // although it takes two bytes in UTF-8, and blanks at the ends do not use up the limit. Empty
    // text passes and is returned empty.
    if (const std::size_t length = Utf8Decode(text).size(); length > MaxProjectTextLength) {
        throw EInputError(std::string("Neispravna vrijednost: ") + FieldName + " - najviše " +
                          std::to_string(MaxProjectTextLength) + " znakova (upisano " +
                          std::to_string(length) + ")");
    }
    return text;
}

std::string ReadMark(std::string_view Text) {
    // The limit applies to the mark as it will be stored, after cleaning, trimming and the
    // fallback. Text that is too long is refused and not cut, so the user's mark is never
    // shortened unnoticed.
    std::string mark = MarkText(Text);
    // Characters as a person counts them: code points, a stray byte read as Windows-1250.
    if (const std::size_t length = Utf8Decode(mark).size(); length > MaxMarkLength) {
        throw EInputError("Neispravna vrijednost: oznaka nosača - najviše " +
                          std::to_string(MaxMarkLength) + " znakova (upisano " +
                          std::to_string(length) + ")");
    }
    return mark;
}

} // namespace brenvik
