// A zip archive built in memory (libzip), for packages such as .docx.
#include "export/uZip.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <zip.h>

namespace brenvik {

namespace {

[[noreturn]] void Fail(const char* what, zip_error_t* err) {
    std::string msg = std::string("Greška pri pakiranju (") + what + ")";
    if (err != nullptr) {
        msg += ": ";
        msg += zip_error_strerror(err);
    }
    throw std::runtime_error(msg);
}

struct SourceFree {
    void operator()(zip_source_t* s) const { zip_source_free(s); }
};
struct ArchiveDiscard {
    void operator()(zip_t* z) const { zip_discard(z); }
};

} // namespace

std::string ZipArchive(const std::vector<TZipEntry>& Entries, const TLocalTime& Time) {
    zip_error_t err;
    zip_error_init(&err);
    std::unique_ptr<zip_source_t, SourceFree> buffer(zip_source_buffer_create(nullptr, 0, 0, &err));
    if (!buffer) {
        Fail("spremnik", &err);
    }
    std::unique_ptr<zip_t, ArchiveDiscard> archive(
        zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &err));
    if (!archive) {
        Fail("otvaranje", &err);
    }
    // The archive took over one reference; keep ours to read the result after closing.
    zip_source_keep(buffer.get());

    const int year = std::clamp(Time.Year, 1980, 2107);
    const auto dosDate =
        static_cast<zip_uint16_t>(((year - 1980) << 9) | (Time.Month << 5) | Time.Day);
    const auto dosTime =
        static_cast<zip_uint16_t>((Time.Hour << 11) | (Time.Minute << 5) | (Time.Second / 2));
    for (const TZipEntry& e : Entries) {
        zip_source_t* src = zip_source_buffer(archive.get(), e.Data.data(), e.Data.size(), 0);
        if (src == nullptr) {
            Fail("dio", zip_get_error(archive.get()));
        }
        const zip_int64_t idx =
            zip_file_add(archive.get(), e.Name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (idx < 0) {
            zip_source_free(src);
            Fail("dio", zip_get_error(archive.get()));
        }
        const auto index = static_cast<zip_uint64_t>(idx);
        if (zip_set_file_compression(archive.get(), index, ZIP_CM_DEFLATE, 6) != 0 ||
            zip_file_set_dostime(archive.get(), index, dosTime, dosDate, 0) != 0) {
            Fail("dio", zip_get_error(archive.get()));
        }
    }
    if (zip_close(archive.get()) != 0) {
        Fail("zatvaranje", zip_get_error(archive.get()));
    }
    archive.release(); // zip_close freed it

    zip_source_t* s = buffer.get();
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(s, &st) != 0 || (st.valid & ZIP_STAT_SIZE) == 0 ||
        zip_source_open(s) != 0) {
        Fail("čitanje", zip_source_error(s));
    }
    std::string out(static_cast<std::size_t>(st.size), '\0');
    const zip_int64_t got = out.empty() ? 0 : zip_source_read(s, out.data(), out.size());
    zip_source_close(s);
    if (got != static_cast<zip_int64_t>(out.size())) {
        Fail("čitanje", zip_source_error(s));
    }
    return out;
}

} // namespace brenvik
