// The Qt pictures module beside brenvik-cli: its stamp read from its file and compared with the
// program's before it is loaded, then loaded and opened for the pictures of a run.
#pragma once

#include "drawing/uPictureKind.h"
#include "qtcanvas/uPicturesModule.h"
#include "report/uReportStyle.h"

#include <filesystem>
#include <optional>
#include <string>

namespace brenvik {

class TDrawing;
struct TDesignRun;

// The module beside this program, found through the program's own file (never through the
// environment or a search path); empty when that file cannot be told.
std::filesystem::path PicturesModulePath();

// The stamp in a module's file, read without loading it; none for a file without one (an ELF
// file without the section, or no ELF file of this machine at all). Never throws.
std::optional<brenvik_pictures_stamp> ReadPicturesStamp(const std::filesystem::path& File);

// Refuses the module at File unless its stamp is this program's: throws std::runtime_error
// with a message that names both builds.
void CheckPicturesModule(const std::filesystem::path& File);

// The module beside the program, checked, loaded and opened. It stays loaded until the program
// ends (Qt does not support being unloaded); its session is closed with this object.
class TPicturesModule {
  public:
    // Throws std::runtime_error when the module is of another build or cannot be loaded.
    TPicturesModule();
    ~TPicturesModule();
    TPicturesModule(const TPicturesModule&) = delete;
    TPicturesModule& operator=(const TPicturesModule&) = delete;

    // The file's bytes of a PNG, SVG or PDF picture of Drawing, WidthPx wide inside its margins.
    // Throws std::runtime_error with the module's reason.
    std::string Picture(const TDrawing& Drawing, TPictureKind Kind, int WidthPx) const;
    // The formatted report's PDF pages of a designed beam, dated Date.
    std::string ReportPdf(const TDesignRun& Run, const TReportDate& Date) const;
    // The drawing sheet's PDF page of a designed beam, dated Date where the project gives none.
    std::string SheetPdf(const TDesignRun& Run, const TReportDate& Date) const;

  private:
    const brenvik_pictures_api* api_ = nullptr;
    void* session_ = nullptr;
};

} // namespace brenvik
