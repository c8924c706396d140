// brenvik-cli's command line, read from the input-field table and the output table: the field
// options, the outputs, their usage text, and one run from arguments to written files.
#pragma once

#include "export/uBeamFile.h"
#include "export/uOutputs.h"

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace brenvik {

struct TCommandLine {
    TBeamFile Beam;       // the beam of the file named by --open, then the field options over it
    TProjectFile Project; // the whole project of that file
    // The field options as given, name and value, to set over every beam of a project (--all).
    std::vector<std::pair<std::string, std::string>> FieldOptions;
    // By the index of the output table: the outputs asked for, each with its file ("" for a
    // switch: a stream, or any output of a batch).
    std::vector<std::optional<std::string>> Chosen;
    TOutputRequest Request; // --width, --bars
    bool Help = false;
    bool Version = false;
    std::string OpenFile;
    std::string BeamMark;    // --beam: the beam of the project the single-beam options are about
    bool All = false;        // --all: every beam of the project, as a batch
    std::string SaveProject; // --save-project: the batch's list becomes a project
    std::string BatchFile;
    std::string OutDir;
};

// Reads the arguments (without the program's name). A beam file named by --open is read first,
// so that field options override it wherever they stand; in a batch the outputs name no file.
// Throws EInputError for a bad value, EBeamFileError for a bad beam file,
// std::invalid_argument for a bad option or an output this build cannot write.
TCommandLine ReadCommandLine(std::span<const std::string> Args, const TOutputs& Outputs);

// The usage text, every field and output from their tables.
std::string UsageText(const TOutputs& Outputs);

// "brenvik-cli" and the program's version.
std::string VersionText();

// Exit codes: 0 done, 1 a file could not be written, 2 a refused or invalid beam or option.
inline constexpr int ExitOk = 0;
inline constexpr int ExitFailure = 1;
inline constexpr int ExitRefused = 2;

// One run: designs the beam (or the batch) and writes what the arguments ask for; the texts go
// to Out, the messages to Err. Returns the exit code; a file that cannot be written throws.
int RunCommandLine(std::span<const std::string> Args, const TOutputs& Outputs, std::ostream& Out,
                   std::ostream& Err, bool Tty);

} // namespace brenvik
