// Text for XML parts: UTF-16 or UTF-8 in, escaped UTF-8 out, characters XML forbids removed.
#include "export/uXmlText.h"

#include "base/uText.h"

namespace brenvik {

namespace {

void AppendEscaped(std::string& out, char32_t c) {
    switch (c) {
    case U'&':
        out += "&amp;";
        break;
    case U'<':
        out += "&lt;";
        break;
    case U'>':
        out += "&gt;";
        break;
    case U'"':
        out += "&quot;";
        break;
    case U'\'':
        out += "&apos;";
        break;
    default:
        if (IsXmlChar(c)) {
            Utf8Append(out, c); // never a surrogate: IsXmlChar refuses them
        }
    }
}

} // namespace

bool IsXmlChar(char32_t C) {
    if (C < 0x20) {
        return C == 0x09 || C == 0x0A || C == 0x0D;
    }
    if (C >= 0xD800 && C <= 0xDFFF) {
        return false;
    }
    if (C == 0xFFFE || C == 0xFFFF) {
        return false;
    }
    return C <= 0x10FFFF;
}

void AppendXmlText(std::string& Out, std::u16string_view Text) {
    for (std::size_t i = 0; i < Text.size(); ++i) {
        const char16_t u = Text[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < Text.size() && Text[i + 1] >= 0xDC00 &&
            Text[i + 1] <= 0xDFFF) {
            const char32_t c = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) +
                               (static_cast<char32_t>(Text[i + 1]) - 0xDC00);
            AppendEscaped(Out, c);
            ++i;
        } else {
            AppendEscaped(Out, u); // a lone surrogate is dropped there
        }
    }
}

void AppendXmlText(std::string& Out, std::string_view Utf8) {
    std::size_t i = 0;
    while (i < Utf8.size()) {
        // A byte that starts no valid sequence is dropped; so is each byte after it that only
        // continues one.
        if (const std::optional<char32_t> c = Utf8Next(Utf8, i)) {
            AppendEscaped(Out, *c);
        }
    }
}

void AppendXmlAttribute(std::string& Out, std::string_view Name, std::string_view Value) {
    Out += ' ';
    Out += Name;
    Out += "=\"";
    AppendXmlText(Out, Value);
    Out += '"';
}

} // namespace brenvik
