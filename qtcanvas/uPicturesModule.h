// The interface of the Qt pictures module (brenvik_pictures.so) that brenvik-cli loads on
// demand: plain C functions, looked up by these names.
#pragma once

#include <cstddef>

namespace brenvik {
class TDrawing;
struct TDesignRun;
} // namespace brenvik

// The file name of the module, beside the brenvik-cli program.
inline constexpr const char* BrenvikPicturesModule = "brenvik_pictures.so";

extern "C" {
// Makes ready what the pictures need (the Qt application object, on the offscreen platform
// unless the user chose another); the returned session is closed once all pictures are written.
using TBrenvikPicturesOpen = void* (*)();
using TBrenvikPicturesClose = void (*)(void* Session);
// Writes Drawing as a picture of the kind (a brenvik::TPictureKind as its number) WidthPx wide;
// 0 when written, else 1 with the reason in Error.
using TBrenvikPicturesSave = int (*)(const brenvik::TDrawing* Drawing, const char* FileName,
                                     int Kind, int WidthPx, char* Error, std::size_t ErrorSize);

// Writes the formatted report of a designed beam, with both drawings, as a PDF: the pages the
// window writes. 0 when written, else 1 with the reason in Error.
using TBrenvikReportPdf = int (*)(const brenvik::TDesignRun* Run, const char* FileName, char* Error,
                                  std::size_t ErrorSize);

// Makes the drawing sheet of a designed beam as a PDF page and hands its bytes to Sink; 0 when
// made, else 1 with the reason in Error.
using TBrenvikSheetSink = void (*)(void* Context, const char* Data, std::size_t Size);
using TBrenvikSheetPdf = int (*)(const brenvik::TDesignRun* Run, TBrenvikSheetSink Sink,
                                 void* Context, char* Error, std::size_t ErrorSize);

void* brenvik_pictures_open();
void brenvik_pictures_close(void* Session);
int brenvik_pictures_save(const brenvik::TDrawing* Drawing, const char* FileName, int Kind,
                          int WidthPx, char* Error, std::size_t ErrorSize);
int brenvik_report_pdf(const brenvik::TDesignRun* Run, const char* FileName, char* Error,
                       std::size_t ErrorSize);
int brenvik_sheet_pdf(const brenvik::TDesignRun* Run, TBrenvikSheetSink Sink, void* Context,
                      char* Error, std::size_t ErrorSize);
}
