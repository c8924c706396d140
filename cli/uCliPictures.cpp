// Pictures of the two beam drawings written by brenvik-cli, chosen by the file's extension.
#include "cli/uCliPictures.h"

#include "drawing/uDrawing.h"
#include "drawing/uEmf.h"
#include "drawing/uRender.h"

#ifdef BRENVIK_HAS_QTCANVAS
#include "qtcanvas/uPicturesModule.h"

#include <dlfcn.h>
#endif

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace brenvik {

namespace {

#ifdef BRENVIK_HAS_QTCANVAS
// The pictures module beside this program (found through the program's own file, never
// through the environment or a search path).
std::filesystem::path ModulePath() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self.parent_path() / BrenvikPicturesModule;
}

// The loaded module's functions. The module stays loaded until the program ends: Qt does not
// support being unloaded.
struct TModule {
    void* Handle = nullptr;
    TBrenvikPicturesOpen Open = nullptr;
    TBrenvikPicturesClose Close = nullptr;
    TBrenvikPicturesSave Save = nullptr;
};

TModule LoadModule() {
    const std::filesystem::path path = ModulePath();
    void* handle = path.empty() ? nullptr : ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = ::dlerror();
        throw std::runtime_error("Modul za slike se ne može učitati: " + path.string() + " (" +
                                 (why != nullptr ? why : "nema ga") + ")");
    }
    TModule m;
    m.Handle = handle;
    m.Open = reinterpret_cast<TBrenvikPicturesOpen>(::dlsym(handle, "brenvik_pictures_open"));
    m.Close = reinterpret_cast<TBrenvikPicturesClose>(::dlsym(handle, "brenvik_pictures_close"));
    m.Save = reinterpret_cast<TBrenvikPicturesSave>(::dlsym(handle, "brenvik_pictures_save"));
    if (m.Open == nullptr || m.Close == nullptr || m.Save == nullptr) {
        throw std::runtime_error("Modul za slike nije ispravan: " + path.string());
    }
    return m;
}
#endif

} // namespace

bool PictureKindAvailable(TPictureKind Kind) {
#ifdef BRENVIK_HAS_QTCANVAS
    std::error_code ec;
    return !PictureNeedsQt(Kind) || std::filesystem::exists(ModulePath(), ec);
#else
    return !PictureNeedsQt(Kind);
#endif
}

struct TPictureSession::TState {
#ifdef BRENVIK_HAS_QTCANVAS
    TModule Module;
    void* Session = nullptr;
#endif
};

TPictureSession::TPictureSession(bool NeedQt) : state(std::make_unique<TState>()) {
#ifdef BRENVIK_HAS_QTCANVAS
    if (NeedQt) {
        state->Module = LoadModule();
        state->Session = state->Module.Open();
    }
#else
    (void)NeedQt;
#endif
}

TPictureSession::~TPictureSession() {
#ifdef BRENVIK_HAS_QTCANVAS
    if (state->Session != nullptr) {
        state->Module.Close(state->Session);
    }
#endif
}

void* TPictureSession::ModuleFunction(const char* Name) const {
#ifdef BRENVIK_HAS_QTCANVAS
    return state->Module.Handle != nullptr ? ::dlsym(state->Module.Handle, Name) : nullptr;
#else
    (void)Name;
    return nullptr;
#endif
}

int SavePicture(const TPictureSession& Session, const TDrawing& Drawing,
                const std::string& FileName, int WidthPx) {
    const std::optional<TPictureKind> kind = PictureKindOf(FileName);
    if (!kind || !PictureKindAvailable(*kind)) {
        throw std::runtime_error("Nepodržana vrsta slike: " + FileName);
    }
    // The metafile is the core's own; the other kinds are the module's, by the same kind.
    if (!PictureNeedsQt(*kind)) {
        double aspect = 1;
        SaveMetafile(Drawing, FileName, WidthPx, aspect);
        return WidthPx;
    }
#ifdef BRENVIK_HAS_QTCANVAS
    const TPictureSession::TState& s = *Session.state;
    if (s.Session == nullptr) {
        throw std::logic_error("Slike se pišu samo uz otvoreni modul za slike.");
    }
    // A raster picture is narrower where the width asked for would pass the pixel limit.
    const int width = *kind == TPictureKind::Png ? RasterWidth(Drawing, WidthPx) : WidthPx;
    char error[512] = {};
    if (s.Module.Save(&Drawing, FileName.c_str(), static_cast<int>(*kind), width, error,
                      sizeof error) != 0) {
        throw std::runtime_error(error);
    }
    return width;
#else
    (void)Session;
    throw std::runtime_error("Nepodržana vrsta slike: " + FileName);
#endif
}

} // namespace brenvik
