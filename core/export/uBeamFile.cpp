// The beam file: writing, strict reading with messages that name the file and the field.
#include "export/uBeamFile.h"

#include "base/uFileOut.h"
#include "base/uText.h"
#include "calc/uBVInput.h"

#include <array>
#include <cmath>
#include <unordered_set>
#include <vector>

namespace brenvik {

namespace {

using Json = nlohmann::ordered_json;

struct TNumberKey {
    const char* Name;
    double TBVUlaz::*Field;
};

// The numeric fields in the input's order; Mark, LoadAtBottom and ConcreteClass have their own
// types and places.
constexpr std::array<TNumberKey, 18> NumberKeys{{
    {"Ln", &TBVUlaz::Ln},
    {"H", &TBVUlaz::H},
    {"B", &TBVUlaz::B},
    {"T", &TBVUlaz::T},
    {"Cnom", &TBVUlaz::Cnom},
    {"Gk", &TBVUlaz::Gk},
    {"Qk", &TBVUlaz::Qk},
    {"Fyk", &TBVUlaz::Fyk},
    {"GammaC", &TBVUlaz::GammaC},
    {"GammaS", &TBVUlaz::GammaS},
    {"GammaG", &TBVUlaz::GammaG},
    {"GammaQ", &TBVUlaz::GammaQ},
    {"Psi2", &TBVUlaz::Psi2},
    {"Wk", &TBVUlaz::Wk},
    {"AlphaCC", &TBVUlaz::AlphaCC},
    {"Dg", &TBVUlaz::Dg},
    {"StockLength", &TBVUlaz::StockLength},
    {"ConcreteDensity", &TBVUlaz::ConcreteDensity},
}};

} // namespace

Json JsonNumber(double V) {
    if (std::isfinite(V) && V == std::trunc(V) && std::abs(V) < 9007199254740992.0) {
        return static_cast<std::int64_t>(V);
    }
    if (!std::isfinite(V)) {
        return nullptr;
    }
    return V;
}

namespace {

// A project text's key in the file: its option name, capitalised ("Project", "Client" ...).
std::string ProjectKey(const TProjectField& F) {
    std::string key = F.Key;
    key[0] = static_cast<char>(key[0] - 'a' + 'A');
    return key;
}

// Read into a map by key: looking a key up in the ordered form takes time in the number of
// keys, which made a file of many keys take minutes.
using JsonIn = nlohmann::json;

// The position (counted from 1) of the first bracket that opens a level deeper than
// BeamFileMaxDepth, or 0. Strings are skipped as JSON writes them; text that is no JSON is the
// parser's to refuse.
std::size_t TooDeepAt(std::string_view Text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        const char c = Text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > BeamFileMaxDepth) {
                return i + 1;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return 0;
}

// The keys of every open object while the parser reads: a key met twice in one object is
// refused, where the parser would keep the last value silently.
class TKeyCheck {
  public:
    // Parser callback: throws EBeamFileError (through Fail) for a repeated key.
    template <class TFail>
    bool operator()(JsonIn::parse_event_t Event, const JsonIn& Parsed, const TFail& Fail) {
        switch (Event) {
        case JsonIn::parse_event_t::object_start:
            open_.push_back({true, {}, {}});
            break;
        case JsonIn::parse_event_t::array_start:
            open_.push_back({false, {}, {}});
            break;
        case JsonIn::parse_event_t::object_end:
        case JsonIn::parse_event_t::array_end:
            open_.pop_back();
            break;
        case JsonIn::parse_event_t::key: {
            TLevel& level = open_.back();
            level.Key = Parsed.get<std::string>();
            if (!level.Keys.insert(level.Key).second) {
                Fail("polje " + Path() + " ponavlja se.");
            }
            break;
        }
        case JsonIn::parse_event_t::value:
            break;
        }
        return true;
    }

  private:
    struct TLevel {
        bool Object;
        std::unordered_set<std::string> Keys;
        std::string Key;
    };
    // The keys that lead to the repeated one, "Input.Ln".
    std::string Path() const {
        std::string path;
        for (const TLevel& l : open_) {
            if (l.Object) {
                path += (path.empty() ? "" : ".") + l.Key;
            }
        }
        return ShownInput(path);
    }
    std::vector<TLevel> open_;
};

class TReader {
  public:
    explicit TReader(const std::string& FileName) : name(FileName) {}

    [[noreturn]] void Fail(const std::string& What) const {
        throw EBeamFileError("Datoteka " + name + ": " + What);
    }

    const JsonIn* Member(const JsonIn& Object, const char* Key) const {
        const auto it = Object.find(Key);
        return it == Object.end() ? nullptr : &*it;
    }

    const JsonIn& Object(const JsonIn& Parent, const char* Key, const std::string& Path) const {
        static const JsonIn empty = JsonIn::object();
        const JsonIn* v = Member(Parent, Key);
        if (v == nullptr) {
            return empty;
        }
        if (!v->is_object()) {
            Fail("polje " + Path + " mora biti objekt.");
        }
        return *v;
    }

    void ReadNumber(const JsonIn& Parent, const char* Key, double& Out) const {
        if (const JsonIn* v = Member(Parent, Key)) {
            if (!v->is_number()) {
                Fail(std::string("polje Input.") + Key + " mora biti broj.");
            }
            Out = v->get<double>();
            if (!std::isfinite(Out)) {
                Fail(std::string("polje Input.") + Key + " mora biti konačan broj.");
            }
        }
    }

    void ReadText(const JsonIn& Parent, const std::string& Path, const char* Key,
                  std::string& Out) const {
        if (const JsonIn* v = Member(Parent, Key)) {
            if (!v->is_string()) {
                Fail("polje " + Path + "." + Key + " mora biti tekst.");
            }
            Out = v->get<std::string>();
        }
    }

  private:
    const std::string& name;
};

// The first field whose value alone lies outside the input domain, with the domain's message.
std::string DomainField(const TBVUlaz& In) {
    for (const TNumberKey& k : NumberKeys) {
        TBVUlaz one;
        one.*k.Field = In.*k.Field;
        if (std::string error = InputDomainError(one); !error.empty()) {
            return std::string("polje Input.") + k.Name + " - " + error;
        }
    }
    if (std::string error = InputDomainError(In); !error.empty()) {
        return "ulazni podaci - " + error;
    }
    return {};
}

} // namespace

std::string JsonText(std::string_view Text) {
    std::string out;
    out.reserve(Text.size());
    for (char32_t c : Utf8Decode(Text)) {
        Utf8Append(out, c);
    }
    return out;
}

Json InputToJson(const TBVUlaz& In) {
    Json j = Json::object();
    j["Mark"] = JsonText(In.Mark);
    for (std::size_t k = 0; k < FieldsBeforeLoadPlace; ++k) {
        j[NumberKeys[k].Name] = JsonNumber(In.*NumberKeys[k].Field);
    }
    j["LoadAtBottom"] = In.LoadAtBottom;
    j["ConcreteClass"] = In.ConcreteClass;
    j["Exposure"] = ExposureName(In.Exposure);
    for (std::size_t k = FieldsBeforeLoadPlace; k < NumberKeys.size(); ++k) {
        j[NumberKeys[k].Name] = JsonNumber(In.*NumberKeys[k].Field);
    }
    return j;
}

Json ProjectToJson(const TProjectInfo& Project) {
    Json j = Json::object();
    for (const TProjectField& f : ProjectFields()) {
        j[ProjectKey(f)] = JsonText(Project.*f.Field);
    }
    return j;
}

std::string BeamFileText(const TBeamFile& Beam) {
    Json j = Json::object();
    j["format"] = BeamFileFormat;
    j["version"] = BeamFileVersion;
    j["Input"] = InputToJson(Beam.Input);
    j["Project"] = ProjectToJson(Beam.Project);
    return j.dump(2) + "\n";
}

TBeamFile ParseBeamFile(std::string_view Text, const std::string& FileName) {
    const TReader r(FileName);
    if (const std::size_t at = TooDeepAt(Text); at > 0) {
        r.Fail("nije ispravan JSON (greška kod znaka " + std::to_string(at) + ").");
    }
    JsonIn j;
    TKeyCheck keys;
    const auto fail = [&r](const std::string& What) { r.Fail(What); };
    try {
        j = JsonIn::parse(Text.begin(), Text.end(),
                          [&](int, JsonIn::parse_event_t Event, JsonIn& Parsed) {
                              return keys(Event, Parsed, fail);
                          });
    } catch (const nlohmann::json::parse_error& e) {
        r.Fail("nije ispravan JSON (greška kod znaka " + std::to_string(e.byte) + ").");
    } catch (const nlohmann::json::exception&) {
        r.Fail("nije ispravan JSON (broj izvan opsega).");
    }
    const JsonIn* format = j.is_object() ? r.Member(j, "format") : nullptr;
    if (format == nullptr || !format->is_string() || format->get<std::string>() != BeamFileFormat) {
        r.Fail(std::string("nije datoteka nosača (\"format\": \"") + BeamFileFormat + "\").");
    }
    const JsonIn* version = r.Member(j, "version");
    if (version == nullptr || !version->is_number_integer()) {
        r.Fail("polje version mora biti cijeli broj.");
    }
    // A number too large for a signed integer is newer too.
    if (version->is_number_unsigned() ? version->get<std::uint64_t>() > BeamFileVersion
                                      : version->get<std::int64_t>() > BeamFileVersion) {
        r.Fail("inačica " + version->dump() + " je novija od one koju ovaj program čita (" +
               std::to_string(BeamFileVersion) + ").");
    }
    if (version->get<std::int64_t>() < 1) {
        r.Fail("nepoznata inačica " + std::to_string(version->get<std::int64_t>()) + ".");
    }

    TBeamFile out;
    TBVUlaz& in = out.Input;
    const JsonIn& input = r.Object(j, "Input", "Input");
    std::string mark = in.Mark;
    r.ReadText(input, "Input", "Mark", mark);
    try {
        in.Mark = ReadMark(mark);
    } catch (const std::exception& e) {
        r.Fail(std::string("polje Input.Mark - ") + e.what());
    }
    for (const TNumberKey& k : NumberKeys) {
        r.ReadNumber(input, k.Name, in.*k.Field);
    }
    if (const JsonIn* v = r.Member(input, "LoadAtBottom")) {
        if (!v->is_boolean()) {
            r.Fail("polje Input.LoadAtBottom mora biti true ili false.");
        }
        in.LoadAtBottom = v->get<bool>();
    }
    if (const JsonIn* v = r.Member(input, "ConcreteClass")) {
        if (!v->is_number_integer() || v->get<std::int64_t>() < 0 ||
            v->get<std::int64_t>() >= ConcreteClassCount) {
            r.Fail("polje Input.ConcreteClass mora biti cijeli broj od 0 do " +
                   std::to_string(ConcreteClassCount - 1) + ".");
        }
        in.ConcreteClass = static_cast<int>(v->get<std::int64_t>());
    }
    if (const JsonIn* v = r.Member(input, "Exposure")) {
        try {
            in.Exposure = ReadExposure(v->is_string() ? v->get<std::string>() : std::string());
        } catch (const EInputError&) {
            r.Fail("polje Input.Exposure mora biti razred izloženosti (X0, XC1 ... XS3).");
        }
    }
    if (const std::string error = DomainField(in); !error.empty()) {
        r.Fail(error);
    }

    const JsonIn& project = r.Object(j, "Project", "Project");
    for (const TProjectField& f : ProjectFields()) {
        std::string text;
        r.ReadText(project, "Project", ProjectKey(f).c_str(), text);
        try {
            out.Project.*f.Field = ReadProjectText(text, f.Name);
        } catch (const EInputError& e) {
            r.Fail(std::string("polje Project.") + ProjectKey(f) + " - " + e.what());
        }
    }
    return out;
}

TBeamFile ReadBeamFile(const std::string& Path) {
    // No more than the limit is read, so a huge file (or an endless stream) is refused before
    // anything is parsed.
    std::string text;
    try {
        text = ReadFileUpTo(Path, BeamFileMaxBytes);
    } catch (const std::runtime_error& e) {
        throw EBeamFileError(e.what());
    }
    if (text.size() > BeamFileMaxBytes) {
        throw EBeamFileError("Datoteka " + Path + " veća je od 1 MB i nije učitana.");
    }
    return ParseBeamFile(text, Path);
}

void SaveBeamFile(const std::string& Path, const TBeamFile& Beam) {
    WriteFileAtomic(Path, BeamFileText(Beam));
}

} // namespace brenvik
