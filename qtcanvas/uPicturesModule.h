// The boundary of the Qt pictures module (brenvik_pictures.so) that brenvik-cli loads from beside
// itself on demand. Plain C: a request crosses it as bytes (a drawing, the report's pages or the
// drawing sheet, as the core writes them) and the file comes back as bytes, so that no object of
// one side's copy of the core ever reaches the other. The module states its build in a section of
// its file, read before the module is loaded: one of another build is refused, never loaded.
#pragma once

#include <stddef.h>
#include <stdint.h>

// Raised whenever this boundary or the bytes of a request change.
#define BRENVIK_PICTURES_ABI 2u
// The section of the module's file that holds its stamp.
#define BRENVIK_PICTURES_SECTION ".brenvik_pictures"
#define BRENVIK_PICTURES_MAGIC "brenvik-pictures"

#ifdef __cplusplus
extern "C" {
#endif

// The build a module comes from, in plain characters (NUL-terminated) that need no loading. Its
// layout never changes, whatever the ABI, so that every build can read every module's stamp.
struct brenvik_pictures_stamp {
    char magic[24]; // BRENVIK_PICTURES_MAGIC
    uint32_t abi;   // BRENVIK_PICTURES_ABI
    char version[32];
    char build[64];
};

enum { BRENVIK_PICTURE_PNG = 1, BRENVIK_PICTURE_SVG = 2, BRENVIK_PICTURE_PDF = 3 };

// Takes the bytes of the file being made; 0 when they were taken.
typedef int (*brenvik_pictures_sink)(void* context, const void* data, size_t size);

// What the module does. A writer returns 0 once its whole file went to the sink, else 1 with
// the reason (Croatian, UTF-8) in error.
struct brenvik_pictures_api {
    const struct brenvik_pictures_stamp* stamp;
    // Makes ready what pictures need (the Qt application object, on the offscreen platform
    // unless the user chose another); the session is closed once everything is written.
    void* (*open)(void);
    void (*close)(void* session);
    // A drawing (the core's DrawingBytes) as a picture of the kind, width_px wide inside its
    // margins.
    int (*picture)(const void* drawing, size_t drawing_size, int kind, int width_px,
                   brenvik_pictures_sink sink, void* context, char* error, size_t error_size);
    // The formatted report's PDF pages (the core's ReportPdfRequest).
    int (*report_pdf)(const void* request, size_t request_size, brenvik_pictures_sink sink,
                      void* context, char* error, size_t error_size);
    // The drawing sheet as one PDF page of its size (the core's SheetPdfRequest).
    int (*sheet_pdf)(const void* request, size_t request_size, brenvik_pictures_sink sink,
                     void* context, char* error, size_t error_size);
};

// The module's one exported name.
extern const struct brenvik_pictures_api brenvik_pictures;

#ifdef __cplusplus
} // extern "C"

#include "base/uVersion.h"

#include <cstddef>
#include <string_view>

// The file name of the module, beside the brenvik-cli program.
inline constexpr const char* BrenvikPicturesModule = "brenvik_pictures.so";

// The stamp of this build: the module carries it, the program compares a module's with it.
constexpr brenvik_pictures_stamp ThisPicturesStamp() {
    constexpr auto copy = [](char* To, std::size_t Size, std::string_view From) {
        for (std::size_t k = 0; k < From.size() && k + 1 < Size; ++k) {
            To[k] = From[k];
        }
    };
    brenvik_pictures_stamp s{};
    copy(s.magic, sizeof s.magic, BRENVIK_PICTURES_MAGIC);
    s.abi = BRENVIK_PICTURES_ABI;
    copy(s.version, sizeof s.version, brenvik::ProgramVersion);
    copy(s.build, sizeof s.build, brenvik::BuildId);
    return s;
}

static_assert(std::string_view(brenvik::ProgramVersion).size() <
                  sizeof(brenvik_pictures_stamp::version),
              "the version fits the stamp");
static_assert(std::string_view(brenvik::BuildId).size() < sizeof(brenvik_pictures_stamp::build),
              "the build id fits the stamp");
#endif
