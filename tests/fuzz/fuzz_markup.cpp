// The report markup conversions over arbitrary bytes: every output is well formed for where
// it goes, whatever a mark or a report text holds.
#include "base/uText.h"
#include "tests/fuzz/FuzzCheck.h"

#include <cstdint>
#include <string>

using namespace brenvik;
using brenvik::fuzz::Require;
using brenvik::fuzz::ValidUtf8;

// Decodes one input to code points and back, then runs the same bytes through the markup
// conversions and checks each result against the rules of its target encoding. Only
// DropControlChars works on an earlier result, the stripped text; the other conversions start from
// the raw bytes, so their order does not matter.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string_view text(reinterpret_cast<const char*>(Data), Size);

    const std::u32string cps = Utf8Decode(text);
    Require(cps.size() <= text.size(), "decoding never adds characters");
    std::string utf8;
    for (const char32_t c : cps) {
        Require(c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF), "decoded code points are valid");
        Utf8Append(utf8, c);
    }
    Require(ValidUtf8(utf8), "re-encoded text is UTF-8");
    // Malformed input cannot round-trip, because the re-encoded text must be valid UTF-8 either
    // way, so equality is asked only of valid input.
    if (ValidUtf8(text)) {
        Require(utf8 == text, "valid UTF-8 decodes and encodes to itself");
    }

    const std::string stripped = StripGroups(text);
    Require(ValidUtf8(stripped), "StripGroups gives UTF-8");
    Require(ValidUtf8(MarkupToPlain(TMarkupView(text))), "MarkupToPlain gives UTF-8");
    Require(ValidUtf8(MarkupToDxf(TMarkupView(text))), "MarkupToDxf gives UTF-8");

    const std::string drawn = DropControlChars(stripped);
    Require(ValidUtf8(drawn), "DropControlChars gives UTF-8");
    for (const char32_t c : Utf8Decode(drawn)) {
        Require(c >= 0x20 && !(c >= 0x7F && c < 0xA0) && c != 0xFFFE && c != 0xFFFF,
                "a drawn text holds only what XML and DXF can");
    }

    const std::u16string wide = MarkupToWide(TMarkupView(text));
    for (std::size_t i = 0; i < wide.size(); ++i) {
        const char16_t c = wide[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            Require(i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF,
                    "a high surrogate is followed by a low one");
            // Steps over the low half just checked, so the else branch meets only unpaired units:
            // D83D DE00 passes, DE00 alone fails.
            ++i;
        } else {
            Require(!(c >= 0xDC00 && c <= 0xDFFF), "no lone low surrogate");
        }
    }

    const std::string step = MarkupToStep(TMarkupView(text));
    for (const char c : step) {
        // Bytes from 0x80 up fail whether char is signed (negative, below 0x20) or unsigned (above
        // 0x7E).
        Require(c >= 0x20 && c <= 0x7E, "a STEP string is printable ASCII");
    }
    // Apostrophes come only doubled, so the string cannot end early.
    for (std::size_t i = 0; i < step.size(); ++i) {
        if (step[i] == '\'') {
            Require(i + 1 < step.size() && step[i + 1] == '\'', "apostrophes are doubled");
            // Skips the second of the pair, so three apostrophes in a row fail at the third.
            ++i;
        }
    }
    return 0;
}
