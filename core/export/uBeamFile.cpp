// The beam file: writing, strict reading with messages that name the file and the field.
#include "export/uBeamFile.h"

#include "base/uFileOut.h"
#include "base/uText.h"
#include "calc/uBVInput.h"

#include <array>
#include <cmath>
#include <span>
#include <unordered_set>
#include <vector>

namespace brenvik {

namespace {

using Json = nlohmann::ordered_json;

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
        throw EBeamFileError("Datoteka " + name + ": " + where + What);
    }

    // What the messages name before the field: the beam of a project being read.
    std::string where;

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

    // One field of the input as the table says it is kept.
    void ReadField(const JsonIn& Input, const TInputField& F, TBVUlaz& In) const {
        const std::string path = std::string("polje Input.") + F.FileKey;
        switch (F.Kind) {
        case TFieldKind::Project:
            return;
        case TFieldKind::Mark: {
            std::string mark = In.Mark;
            ReadText(Input, "Input", F.FileKey, mark);
            try {
                In.Mark = ReadMark(mark);
            } catch (const std::exception& e) {
                Fail(path + " - " + e.what());
            }
            return;
        }
        case TFieldKind::Number:
        case TFieldKind::Width:
            ReadNumber(Input, F.FileKey, In.*F.Number);
            return;
        case TFieldKind::Flag:
            if (const JsonIn* v = Member(Input, F.FileKey)) {
                if (!v->is_boolean()) {
                    Fail(path + " mora biti true ili false.");
                }
                In.*F.Flag = v->get<bool>();
            }
            return;
        case TFieldKind::Choice:
            if (const JsonIn* v = Member(Input, F.FileKey)) {
                In.*F.Index = Choice(*v, F, path);
            }
            return;
        case TFieldKind::AutoInt:
            ReadAutoInt(Input, F.FileKey, F.Values, In.*F.OptInt);
            return;
        case TFieldKind::AutoNumber:
            if (const JsonIn* v = Member(Input, F.FileKey)) {
                if (v->is_null()) {
                    In.*F.OptNumber = std::nullopt;
                } else {
                    double value = 0;
                    ReadNumber(Input, F.FileKey, value);
                    In.*F.OptNumber = value;
                }
            }
            return;
        case TFieldKind::MeshPair:
            ReadAutoInt(Input, F.FileKey, F.Values, In.*F.OptInt);
            ReadAutoInt(Input, F.FileKey2, F.Values2, In.*F.OptInt2);
            return;
        case TFieldKind::Forces:
            ReadForces(Input, F.FileKey, In.Forces);
            return;
        }
    }

  private:
    // The forces: an array of objects {X, Gk, Qk, A, Bw}, lengths in mm, loads in kN; Bw null
    // or left out for a bearing as wide as the beam. The domain is checked with the rest.
    void ReadForces(const JsonIn& Input, const char* Key, std::vector<TForce>& Out) const {
        const JsonIn* v = Member(Input, Key);
        if (v == nullptr) {
            return;
        }
        const std::string path = std::string("polje Input.") + Key;
        if (!v->is_array() || v->size() > MaxForces) {
            Fail(path + " mora biti popis od najviše " + std::to_string(MaxForces) + " sila.");
        }
        Out.clear();
        for (const JsonIn& item : *v) {
            const std::string at = path + "[" + std::to_string(Out.size()) + "]";
            if (!item.is_object()) {
                Fail(at + " mora biti objekt.");
            }
            TForce f;
            const auto number = [&](const char* Name, double& Value, bool Required) {
                const JsonIn* n = Member(item, Name);
                if (n == nullptr || n->is_null()) {
                    if (Required) {
                        Fail(at + "." + Name + " nedostaje.");
                    }
                    return false;
                }
                if (!n->is_number() || !std::isfinite(n->get<double>())) {
                    Fail(at + "." + Name + " mora biti konačan broj.");
                }
                Value = n->get<double>();
                return true;
            };
            number("X", f.X, true);
            number("Gk", f.Gk, true);
            number("Qk", f.Qk, true);
            number("A", f.A, true);
            if (double bw = 0; number("Bw", bw, false)) {
                f.Bw = bw;
            }
            Out.push_back(f);
        }
    }

    // A name of the list (kept as the name), or an index into it.
    int Choice(const JsonIn& V, const TInputField& F, const std::string& Path) const {
        if (F.FileAsName) {
            for (int k = 0; k < F.Count; ++k) {
                if (V.is_string() && V.get<std::string>() == F.NameOf(k)) {
                    return k;
                }
            }
            Fail(Path + " mora biti " + F.Name + " (" + F.NameOf(0) + " ... " +
                 F.NameOf(F.Count - 1) + ").");
        }
        if (!V.is_number_integer() || V.get<std::int64_t>() < 0 ||
            V.get<std::int64_t>() >= F.Count) {
            Fail(Path + " mora biti cijeli broj od 0 do " + std::to_string(F.Count - 1) + ".");
        }
        return static_cast<int>(V.get<std::int64_t>());
    }

    // The engineer's value from a list, or null for the program's choice.
    void ReadAutoInt(const JsonIn& Input, const char* Key, std::span<const int> Values,
                     std::optional<int>& Out) const {
        const JsonIn* v = Member(Input, Key);
        if (v == nullptr) {
            return;
        }
        if (v->is_null()) {
            Out = std::nullopt;
            return;
        }
        if (v->is_number_integer()) {
            const std::int64_t n = v->get<std::int64_t>();
            for (int value : Values) {
                if (n == value) {
                    Out = value;
                    return;
                }
            }
        }
        std::string list;
        for (int value : Values) {
            list += (list.empty() ? "" : ", ") + std::to_string(value);
        }
        if (Values.size() > 12) {
            list = std::to_string(Values.front()) + " ... " + std::to_string(Values.back());
        }
        Fail(std::string("polje Input.") + Key + " mora biti null ili jedan od: " + list + ".");
    }

    const std::string& name;
};

// The first field whose value lies outside the input domain, with the domain's message.
std::string DomainField(const TBVUlaz& In) {
    if (const TInputField* f = InputDomainField(In)) {
        return std::string("polje Input.") + f->FileKey + " - " + FieldDomainError(*f, In);
    }
    return {};
}

Json OptionalInt(const std::optional<int>& V) {
    return V ? Json(*V) : Json(nullptr);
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
    for (const TInputField& f : InputFields()) {
        switch (f.Kind) {
        case TFieldKind::Project:
            break;
        case TFieldKind::Mark:
            j[f.FileKey] = JsonText(In.Mark);
            break;
        case TFieldKind::Number:
        case TFieldKind::Width:
            j[f.FileKey] = JsonNumber(In.*f.Number);
            break;
        case TFieldKind::Flag:
            j[f.FileKey] = In.*f.Flag;
            break;
        case TFieldKind::Choice:
            j[f.FileKey] = f.FileAsName ? Json(f.NameOf(In.*f.Index)) : Json(In.*f.Index);
            break;
        case TFieldKind::AutoInt:
            j[f.FileKey] = OptionalInt(In.*f.OptInt);
            break;
        case TFieldKind::AutoNumber:
            j[f.FileKey] = In.*f.OptNumber ? JsonNumber(*(In.*f.OptNumber)) : Json(nullptr);
            break;
        case TFieldKind::MeshPair:
            j[f.FileKey] = OptionalInt(In.*f.OptInt);
            j[f.FileKey2] = OptionalInt(In.*f.OptInt2);
            break;
        case TFieldKind::Forces:
            // Left out where there are none, so that a beam without forces is kept as before.
            if (!In.Forces.empty()) {
                Json list = Json::array();
                for (const TForce& force : In.Forces) {
                    Json o = Json::object();
                    o["X"] = JsonNumber(force.X);
                    o["Gk"] = JsonNumber(force.Gk);
                    o["Qk"] = JsonNumber(force.Qk);
                    o["A"] = JsonNumber(force.A);
                    o["Bw"] = force.Bw ? JsonNumber(*force.Bw) : Json(nullptr);
                    list.push_back(std::move(o));
                }
                j[f.FileKey] = std::move(list);
            }
            break;
        }
    }
    return j;
}

Json ProjectToJson(const TProjectInfo& Project) {
    Json j = Json::object();
    for (const TInputField& f : InputFields()) {
        if (f.Kind == TFieldKind::Project) {
            j[f.FileKey] = JsonText(Project.*f.Text);
        }
    }
    return j;
}

std::optional<std::size_t> RepeatedMark(std::span<const TBVUlaz> Beams) {
    std::unordered_set<std::string_view> marks;
    marks.reserve(Beams.size());
    for (std::size_t k = 0; k < Beams.size(); ++k) {
        if (!marks.insert(Beams[k].Mark).second) {
            return k;
        }
    }
    return std::nullopt;
}

std::string RepeatedMarkText(std::span<const TBVUlaz> Beams, std::size_t Repeated) {
    std::size_t first = 0;
    while (first < Repeated && Beams[first].Mark != Beams[Repeated].Mark) {
        ++first;
    }
    return "oznaka nosača " + ShownInput(Beams[Repeated].Mark) + " ponavlja se (nosači " +
           std::to_string(first + 1) + " i " + std::to_string(Repeated + 1) + ")";
}

std::string FreeMark(std::string_view Mark, const std::unordered_set<std::string>& Taken) {
    if (!Taken.contains(std::string(Mark))) {
        return std::string(Mark);
    }
    for (int n = 2;; ++n) {
        const std::string suffix = " (" + std::to_string(n) + ")";
        std::string mark = Utf8Prefix(Mark, MaxMarkLength - suffix.size()) + suffix;
        if (!Taken.contains(mark)) {
            return mark;
        }
    }
}

std::string ProjectFileText(const TProjectFile& Project) {
    if (Project.Beams.empty()) {
        throw std::invalid_argument("Projekt nema nijednog nosača.");
    }
    if (const std::optional<std::size_t> k = RepeatedMark(Project.Beams)) {
        throw std::invalid_argument("U projektu se " + RepeatedMarkText(Project.Beams, *k) + ".");
    }
    Json j = Json::object();
    j["format"] = BeamFileFormat;
    j["version"] = BeamFileVersion;
    j["Project"] = ProjectToJson(Project.Project);
    j["Defaults"] = InputToJson(Project.Defaults);
    Json beams = Json::array();
    for (const TBVUlaz& in : Project.Beams) {
        Json beam = Json::object();
        beam["Input"] = InputToJson(in);
        beams.push_back(std::move(beam));
    }
    j["Beams"] = std::move(beams);
    return j.dump(2) + "\n";
}

std::string BeamFileText(const TBeamFile& Beam) {
    return ProjectFileText(TProjectFile{Beam.Project, TBVUlaz{}, {Beam.Input}});
}

TProjectFile ParseProjectFile(std::string_view Text, const std::string& FileName) {
    TReader r(FileName);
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

    TProjectFile out;
    // Every field of an input object, then its domain.
    const auto readInput = [&r](const JsonIn& Input) {
        TBVUlaz in;
        for (const TInputField& f : InputFields()) {
            if (f.Kind != TFieldKind::Project) {
                r.ReadField(Input, f, in);
            }
        }
        if (const std::string error = DomainField(in); !error.empty()) {
            r.Fail(error);
        }
        return in;
    };
    if (version->get<std::int64_t>() == 1) {
        out.Beams.push_back(readInput(r.Object(j, "Input", "Input")));
    } else {
        r.where = "zadane vrijednosti projekta: ";
        out.Defaults = readInput(r.Object(j, "Defaults", "Defaults"));
        const JsonIn* beams = r.Member(j, "Beams");
        r.where.clear();
        if (beams == nullptr || !beams->is_array() || beams->empty()) {
            r.Fail("polje Beams mora biti popis nosača, barem jednog.");
        }
        out.Beams.reserve(beams->size());
        for (const JsonIn& beam : *beams) {
            // A beam of several is named; the one beam of a file needs no name.
            r.where = beams->size() > 1 ? "nosač " + std::to_string(out.Beams.size() + 1) + ": "
                                        : std::string();
            if (!beam.is_object()) {
                r.Fail("mora biti objekt s poljem Input.");
            }
            out.Beams.push_back(readInput(r.Object(beam, "Input", "Input")));
        }
        r.where.clear();
    }
    if (const std::optional<std::size_t> k = RepeatedMark(out.Beams)) {
        r.Fail(RepeatedMarkText(out.Beams, *k) + ".");
    }

    const JsonIn& project = r.Object(j, "Project", "Project");
    for (const TInputField& f : InputFields()) {
        if (f.Kind != TFieldKind::Project) {
            continue;
        }
        std::string text;
        r.ReadText(project, "Project", f.FileKey, text);
        try {
            out.Project.*f.Text = ReadProjectText(text, f.Name);
        } catch (const EInputError& e) {
            r.Fail(std::string("polje Project.") + f.FileKey + " - " + e.what());
        }
    }
    return out;
}

TBeamFile ParseBeamFile(std::string_view Text, const std::string& FileName) {
    TProjectFile project = ParseProjectFile(Text, FileName);
    if (project.Beams.size() != 1) {
        throw EBeamFileError("Datoteka " + FileName + " je projekt od " +
                             std::to_string(project.Beams.size()) +
                             " nosača; ovdje se otvara jedan nosač.");
    }
    return TBeamFile{std::move(project.Beams.front()), std::move(project.Project)};
}

namespace {

// No more than the limit is read, so a huge file (or an endless stream) is refused before
// anything is parsed.
std::string ReadFileText(const std::string& Path) {
    std::string text;
    try {
        text = ReadFileUpTo(Path, BeamFileMaxBytes);
    } catch (const std::runtime_error& e) {
        throw EBeamFileError(e.what());
    }
    if (text.size() > BeamFileMaxBytes) {
        throw EBeamFileError("Datoteka " + Path + " veća je od " +
                             std::to_string(BeamFileMaxBytes >> 20) + " MB i nije učitana.");
    }
    return text;
}

} // namespace

TProjectFile ReadProjectFile(const std::string& Path) {
    return ParseProjectFile(ReadFileText(Path), Path);
}

TBeamFile ReadBeamFile(const std::string& Path) {
    return ParseBeamFile(ReadFileText(Path), Path);
}

void SaveProjectFile(const std::string& Path, const TProjectFile& Project) {
    WriteFileAtomic(Path, ProjectFileText(Project));
}

void SaveBeamFile(const std::string& Path, const TBeamFile& Beam) {
    WriteFileAtomic(Path, BeamFileText(Beam));
}

} // namespace brenvik
