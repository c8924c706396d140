// The beam file (.brenvik): a project as UTF-8 JSON, its data, its defaults and its beams in
// order, each with its own mark and every input, written and read strictly; and the JSON form
// of the input that every JSON output shares. Version 1 held one beam; it reads as a project of
// that beam, and every file is written as version 2.
#pragma once

#include "calc/uBVCalc.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace brenvik {

inline constexpr const char* BeamFileFormat = "brenvik-beam";
inline constexpr int BeamFileVersion = 2;
inline constexpr const char* BeamFileExtension = ".brenvik";
// Larger files are refused before they are parsed: room for some forty thousand beams.
inline constexpr std::size_t BeamFileMaxBytes = 64 * 1024 * 1024;
// The deepest nesting of objects and arrays a file may have: a project has six levels (its
// beams, a beam, its input, its forces, a force), and the rest is room for fields a later
// program may add. Deeper files are refused before they are parsed, so that no file can
// exhaust the stack.
inline constexpr int BeamFileMaxDepth = 8;

// A beam file that cannot be read; the message is Croatian and names the file and the field.
class EBeamFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct TBeamFile {
    TBVUlaz Input;
    TProjectInfo Project;
};

// A project: its data, the input a new beam of it starts from, and its beams in order, each
// with a mark of its own.
struct TProjectFile {
    TProjectInfo Project;
    TBVUlaz Defaults;
    std::vector<TBVUlaz> Beams;
};

// The first beam whose mark an earlier beam already has, or none.
std::optional<std::size_t> RepeatedMark(std::span<const TBVUlaz> Beams);
// The message for a repeated mark: "oznaka nosača BV-2 ponavlja se (nosači 2 i 5)".
std::string RepeatedMarkText(std::span<const TBVUlaz> Beams, std::size_t Repeated);
// Mark where Taken does not hold it, else the first of Mark " (2)", " (3)" ... that it does not
// hold, Mark cut where the number would make it longer than a mark may be.
std::string FreeMark(std::string_view Mark, const std::unordered_set<std::string>& Taken);

// A number as JSON: a whole value within the exact range of a double as an integer, so that
// 5500 reads "5500" and not "5500.0"; others as the shortest text that reads back exactly;
// NaN and infinities as null.
nlohmann::ordered_json JsonNumber(double V);

// Every input field by its name, in the engine's units, in the input's order.
nlohmann::ordered_json InputToJson(const TBVUlaz& In);
nlohmann::ordered_json ProjectToJson(const TProjectInfo& Project);

// A JSON string of any text: bytes that are not UTF-8 read as Windows-1250, as everywhere.
std::string JsonText(std::string_view Text);

// The file's text: format, version, Project, Defaults and Beams (each with its Input),
// indented, ending with a new line. Throws std::invalid_argument for a project without beams
// or with a repeated mark.
std::string ProjectFileText(const TProjectFile& Project);
// A project of one beam, starting new beams from the program's defaults.
std::string BeamFileText(const TBeamFile& Beam);

// Reads a file's text, in time linear in its length. Unknown fields are ignored and missing
// ones keep their defaults; bad JSON (nesting deeper than BeamFileMaxDepth included), a key
// repeated in its object, another format, a newer version, a field of the wrong type, a value
// outside the input domain, a project without beams or a mark given twice throw
// EBeamFileError. FileName only names the file in the message.
TProjectFile ParseProjectFile(std::string_view Text, const std::string& FileName);
// The same for a file that holds one beam; a project of several is refused, naming them.
TBeamFile ParseBeamFile(std::string_view Text, const std::string& FileName);

// Reads the file at Path (refusing one over BeamFileMaxBytes unread) or writes it atomically.
TProjectFile ReadProjectFile(const std::string& Path);
TBeamFile ReadBeamFile(const std::string& Path);
void SaveProjectFile(const std::string& Path, const TProjectFile& Project);
void SaveBeamFile(const std::string& Path, const TBeamFile& Beam);

} // namespace brenvik
