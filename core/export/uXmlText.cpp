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
        const auto b0 = static_cast<unsigned char>(Utf8[i]);
        int len = 0;
        char32_t c = 0;
        if (b0 < 0x80) {
            len = 1;
            c = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            len = 2;
            c = b0 & 0x1F;
        } else if ((b0 & 0xF0) == 0xE0) {
            len = 3;
            c = b0 & 0x0F;
        } else if ((b0 & 0xF8) == 0xF0) {
            len = 4;
            c = b0 & 0x07;
        }
        bool ok = len > 0 && i + static_cast<std::size_t>(len) <= Utf8.size();
        for (int k = 1; ok && k < len; ++k) {
            const auto b = static_cast<unsigned char>(Utf8[i + static_cast<std::size_t>(k)]);
            ok = (b & 0xC0) == 0x80;
            c = (c << 6) | (b & 0x3F);
        }
        // Overlong forms are malformed too.
        static constexpr char32_t MinOf[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (ok && c >= MinOf[len]) {
            AppendEscaped(Out, c);
            i += static_cast<std::size_t>(len);
        } else {
            ++i;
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
