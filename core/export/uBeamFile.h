// The beam file (.brenvik): one beam's input and project data as UTF-8 JSON, written and read
// strictly, and the JSON form of the input that every JSON output shares.
#pragma once

#include "calc/uBVCalc.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <string_view>

namespace brenvik {

inline constexpr const char* BeamFileFormat = "brenvik-beam";
inline constexpr int BeamFileVersion = 1;
inline constexpr const char* BeamFileExtension = ".brenvik";
// Larger files are refused before they are parsed.
inline constexpr std::size_t BeamFileMaxBytes = 1024 * 1024;
// The deepest nesting of objects and arrays a file may have: a beam file has two levels, and
// the rest is room for fields a later program may add. Deeper files are refused before they
// are parsed, so that no file can exhaust the stack.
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

// A number as JSON: a whole value within the exact range of a double as an integer, so that
// 5500 reads "5500" and not "5500.0"; others as the shortest text that reads back exactly;
// NaN and infinities as null.
nlohmann::ordered_json JsonNumber(double V);

// Every input field by its name, in the engine's units, in the input's order.
nlohmann::ordered_json InputToJson(const TBVUlaz& In);
nlohmann::ordered_json ProjectToJson(const TProjectInfo& Project);

// A JSON string of any text: bytes that are not UTF-8 read as Windows-1250, as everywhere.
std::string JsonText(std::string_view Text);

// The file's text: format, version, Input and Project, indented, ending with a new line.
std::string BeamFileText(const TBeamFile& Beam);

// Reads a file's text, in time linear in its length. Unknown fields are ignored and missing
// ones keep their defaults; bad JSON (nesting deeper than BeamFileMaxDepth included), a key
// repeated in its object, another format, a newer version, a field of the wrong type or a value
// outside the input domain throw EBeamFileError. FileName only names the file in the message.
TBeamFile ParseBeamFile(std::string_view Text, const std::string& FileName);

// Reads the file at Path (refusing one over BeamFileMaxBytes unread) or writes it atomically.
TBeamFile ReadBeamFile(const std::string& Path);
void SaveBeamFile(const std::string& Path, const TBeamFile& Beam);

} // namespace brenvik
