// The DXF text encoder over arbitrary bytes: a value line of code page 1250 that never ends
// early, whose escapes decode back to the text, inside a file whose groups stay in step.
#include "base/uText.h"
#include "drawing/uDrawing.h"
#include "export/uDxf.h"
#include "tests/fuzz/FuzzCheck.h"

#include <cstdint>
#include <string>

using namespace brenvik;
using brenvik::fuzz::Require;

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The code points a CAD program reads from an encoded value: code page 1250 bytes and
// "\U+XXXX" escapes.
std::u32string DecodeValue(const std::string& Value) {
    std::u32string out;
    for (std::size_t i = 0; i < Value.size(); ++i) {
        if (Value.compare(i, 3, "\\U+") == 0 && i + 7 <= Value.size()) {
            char32_t c = 0;
            bool hex = true;
            for (std::size_t k = 3; k < 7; ++k) {
                const int d = HexDigit(Value[i + k]);
                hex = hex && d >= 0;
                c = c * 16 + static_cast<char32_t>(d < 0 ? 0 : d);
            }
            if (hex) {
                out += c;
                i += 6;
                continue;
            }
        }
        out += AnsiCharToWide(static_cast<unsigned char>(Value[i]));
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string text(reinterpret_cast<const char*>(Data), Size);

    const std::string value = DxfEncode1250(text);
    for (const char c : value) {
        const auto b = static_cast<unsigned char>(c);
        Require(b >= 0x20 && b != 0x7F, "no control byte in a value line");
    }
    // Without backslashes of its own the text decodes back, control characters as blanks and
    // characters beyond the Basic Multilingual Plane as the replacement character.
    if (text.find('\\') == std::string::npos) {
        std::u32string expected;
        for (char32_t c : Utf8Decode(text)) {
            if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
                c = U' ';
            } else if (c > 0xFFFF) {
                c = 0xFFFD;
            }
            expected += c;
        }
        Require(DecodeValue(value) == expected, "the encoded value decodes to the text");
    }

    // The whole file: group codes and values alternate, every code a number.
    TDrawing drawing;
    drawing.AddText(text, 5, 0, 0, 2.5);
    const std::string dxf = BuildDxf(drawing);
    Require(dxf.size() >= 2 && dxf.compare(dxf.size() - 2, 2, "\r\n") == 0, "lines end CR LF");
    std::size_t at = 0;
    bool codeLine = true;
    while (at < dxf.size()) {
        const std::size_t end = dxf.find("\r\n", at);
        Require(end != std::string::npos, "every line ends");
        const std::string_view line(dxf.data() + at, end - at);
        Require(line.find('\n') == std::string_view::npos &&
                    line.find('\r') == std::string_view::npos,
                "no line break inside a line");
        if (codeLine) {
            Require(!line.empty() && line.find_first_not_of("0123456789") == std::string_view::npos,
                    "a group code is a number");
        }
        codeLine = !codeLine;
        at = end + 2;
    }
    Require(codeLine, "groups come in pairs");
    return 0;
}
