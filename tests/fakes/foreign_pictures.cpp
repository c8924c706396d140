// A pictures module of another build, for the tests that brenvik-cli refuses one without
// loading it: its stamp differs from the program's in the field FOREIGN_FIELD_* names (none:
// no stamp at all, as in a module older than stamps), and a process that loads it ends at once
// with exit status 99.
#include "qtcanvas/uPicturesModule.h"

#include <string_view>

#include <unistd.h>

namespace {

#ifndef FOREIGN_FIELD_none
constexpr void Put(char* To, std::size_t Size, std::string_view Text) {
    for (std::size_t k = 0; k < Size; ++k) {
        To[k] = k < Text.size() ? Text[k] : '\0';
    }
}

constexpr brenvik_pictures_stamp Foreign() {
    brenvik_pictures_stamp s = ThisPicturesStamp();
#if defined(FOREIGN_FIELD_version)
    Put(s.version, sizeof s.version, "0.0.7");
#elif defined(FOREIGN_FIELD_abi)
    s.abi += 1;
#elif defined(FOREIGN_FIELD_build)
    Put(s.build, sizeof s.build, "druga-izvedba");
#endif
    return s;
}

[[gnu::section(BRENVIK_PICTURES_SECTION), gnu::used]] constinit const brenvik_pictures_stamp Stamp =
    Foreign();
#endif

[[gnu::constructor]] void Loaded() {
    _exit(99);
}

} // namespace
