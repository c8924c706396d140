// The Qt pictures module beside brenvik-cli: checked by its file's stamp, then loaded.
#include "cli/uCliModule.h"

#include "drawing/uDrawingBytes.h"
#include "export/uReportPdf.h"
#include "pipeline/uDesignRun.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <bit>
#include <cstring>
#include <fstream>
#include <new>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <vector>

namespace brenvik {

namespace {

// Reads Count items at Offset; false where the file ends before them.
template <typename T>
bool ReadAt(std::ifstream& In, std::uint64_t Offset, T* To, std::size_t Count = 1) {
    In.seekg(static_cast<std::streamoff>(Offset));
    const auto bytes = static_cast<std::streamsize>(sizeof(T) * Count);
    return In && In.read(reinterpret_cast<char*>(To), bytes) && In.gcount() == bytes;
}

// A stamp's text, shown as printable ASCII whatever the file held.
std::string Shown(const char* Text, std::size_t Size) {
    std::string s(Text, strnlen(Text, Size));
    for (char& c : s) {
        if (c < 0x20 || c > 0x7e) {
            c = '?';
        }
    }
    return s;
}

std::string BuildText(const brenvik_pictures_stamp& Stamp) {
    return Shown(Stamp.version, sizeof Stamp.version) + ", sučelje " + std::to_string(Stamp.abi) +
           ", izvedba " + Shown(Stamp.build, sizeof Stamp.build);
}

bool SameBuild(const brenvik_pictures_stamp& A, const brenvik_pictures_stamp& B) {
    return A.abi == B.abi && std::memcmp(A.version, B.version, sizeof A.version) == 0 &&
           std::memcmp(A.build, B.build, sizeof A.build) == 0;
}

// Throws unless Stamp (none for a module without one) is this program's.
void RefuseOtherBuild(const std::filesystem::path& File,
                      const std::optional<brenvik_pictures_stamp>& Stamp) {
    constexpr brenvik_pictures_stamp own = ThisPicturesStamp();
    if (Stamp && SameBuild(*Stamp, own)) {
        return;
    }
    throw std::runtime_error("Modul za slike " + File.string() + " je iz druge izvedbe (modul " +
                             (Stamp ? BuildText(*Stamp) : std::string("bez oznake izvedbe")) +
                             "; program " + BuildText(own) + "); ne učitava se.");
}

// Hands the module's bytes to the string at Context.
int TakeBytes(void* Context, const void* Data, std::size_t Size) {
    try {
        static_cast<std::string*>(Context)->append(static_cast<const char*>(Data), Size);
        return 0;
    } catch (const std::bad_alloc&) {
        return 1;
    }
}

int ModuleKind(TPictureKind Kind) {
    switch (Kind) {
    case TPictureKind::Png:
        return BRENVIK_PICTURE_PNG;
    case TPictureKind::Svg:
        return BRENVIK_PICTURE_SVG;
    case TPictureKind::Pdf:
        return BRENVIK_PICTURE_PDF;
    case TPictureKind::Emf:
        break;
    }
    throw std::logic_error("Metadatoteku piše program sam, ne modul za slike.");
}

// The module's bytes of one file, or its reason as the exception.
template <typename TCall> std::string FromModule(TCall Call) {
    std::string bytes;
    char error[512] = {};
    if (Call(&bytes, error, sizeof error) != 0) {
        throw std::runtime_error(error[0] != '\0' ? error
                                                  : "Modul za slike nije napisao datoteku.");
    }
    return bytes;
}

} // namespace

std::filesystem::path PicturesModulePath() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self.parent_path() / BrenvikPicturesModule;
}

std::optional<brenvik_pictures_stamp> ReadPicturesStamp(const std::filesystem::path& File) {
    std::ifstream in(File, std::ios::binary);
    ElfW(Ehdr) header{};
    if (!ReadAt(in, 0, &header)) {
        return std::nullopt;
    }
    constexpr unsigned char ownClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
    constexpr unsigned char ownOrder =
        std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ownClass ||
        header.e_ident[EI_DATA] != ownOrder || header.e_shentsize != sizeof(ElfW(Shdr)) ||
        header.e_shnum == 0 || header.e_shnum >= SHN_LORESERVE ||
        header.e_shstrndx >= header.e_shnum) {
        return std::nullopt;
    }
    std::vector<ElfW(Shdr)> sections(header.e_shnum);
    if (!ReadAt(in, header.e_shoff, sections.data(), sections.size())) {
        return std::nullopt;
    }
    // The names of the sections; a file of ours has a few hundred bytes of them.
    const ElfW(Shdr)& names = sections[header.e_shstrndx];
    if (names.sh_size == 0 || names.sh_size > (1u << 20)) {
        return std::nullopt;
    }
    std::string nameBytes(names.sh_size, '\0');
    if (!ReadAt(in, names.sh_offset, nameBytes.data(), nameBytes.size())) {
        return std::nullopt;
    }
    for (const ElfW(Shdr) & s : sections) {
        if (s.sh_name >= nameBytes.size() ||
            std::string_view(nameBytes.c_str() + s.sh_name) != BRENVIK_PICTURES_SECTION ||
            s.sh_type != SHT_PROGBITS || s.sh_size != sizeof(brenvik_pictures_stamp)) {
            continue;
        }
        brenvik_pictures_stamp stamp{};
        if (!ReadAt(in, s.sh_offset, &stamp) ||
            std::memcmp(stamp.magic, BRENVIK_PICTURES_MAGIC, sizeof BRENVIK_PICTURES_MAGIC) != 0) {
            return std::nullopt;
        }
        return stamp;
    }
    return std::nullopt;
}

void CheckPicturesModule(const std::filesystem::path& File) {
    RefuseOtherBuild(File, ReadPicturesStamp(File));
}

TPicturesModule::TPicturesModule() {
    const std::filesystem::path path = PicturesModulePath();
    CheckPicturesModule(path);
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = ::dlerror();
        throw std::runtime_error("Modul za slike se ne može učitati: " + path.string() + " (" +
                                 (why != nullptr ? why : "nema ga") + ")");
    }
    api_ = static_cast<const brenvik_pictures_api*>(::dlsym(handle, "brenvik_pictures"));
    if (api_ == nullptr || api_->stamp == nullptr) {
        throw std::runtime_error("Modul za slike nije ispravan: " + path.string());
    }
    // The file read may not be the one loaded, where it was replaced in between.
    RefuseOtherBuild(path, std::optional(*api_->stamp));
    session_ = api_->open();
}

TPicturesModule::~TPicturesModule() {
    api_->close(session_);
}

std::string TPicturesModule::Picture(const TDrawing& Drawing, TPictureKind Kind,
                                     int WidthPx) const {
    const std::string request = DrawingBytes(Drawing);
    const int kind = ModuleKind(Kind);
    return FromModule([&](std::string* Bytes, char* Error, std::size_t ErrorSize) {
        return api_->picture(request.data(), request.size(), kind, WidthPx, TakeBytes, Bytes, Error,
                             ErrorSize);
    });
}

std::string TPicturesModule::ReportPdf(const TDesignRun& Run, const TReportDate& Date) const {
    const std::string request = ReportPdfRequest(Run, Date);
    return FromModule([&](std::string* Bytes, char* Error, std::size_t ErrorSize) {
        return api_->report_pdf(request.data(), request.size(), TakeBytes, Bytes, Error, ErrorSize);
    });
}

std::string TPicturesModule::SheetPdf(const TDesignRun& Run, const TReportDate& Date) const {
    const std::string request = SheetPdfRequest(BeamSheet(Run, Date), SheetTitle(Run.Beam));
    return FromModule([&](std::string* Bytes, char* Error, std::size_t ErrorSize) {
        return api_->sheet_pdf(request.data(), request.size(), TakeBytes, Bytes, Error, ErrorSize);
    });
}

} // namespace brenvik
