// Report markup: codes, groups, the code page and every conversion of one markup text.
#include "base/uText.h"
#include "export/uXmlText.h"

#include <gtest/gtest.h>

using namespace brenvik;

namespace {

// Puts one markup text through five conversions at once, so a change in how codes, groups or bytes
// are read shows in each target form side by side. Tables pair an input with the exact text
// expected from group stripping, plain words, UTF-16, DXF and STEP. Further tests take each code
// letter alone, send typed text through escaping and back, and check the byte-level decoding of
// UTF-8 and Windows-1250. The tests share no state and need no order, but the narrow literals must
// be compiled as UTF-8 for the expected texts to match.
struct MarkupCase {
    const char* Markup;
    const char* Stripped;
    const char* Plain;
    const char16_t* Wide;
    const char* Dxf;
    const char* Step;
};

TEST(Markup, EveryConversionOfOneText) {
    // Some byte strings are split into two literals because \x takes as many hex digits as follow:
    // without the split, \xC8 would swallow the e of "elik".
    const MarkupCase cases[] = {
        {"f_{ck} = 30 MPa", "fck = 30 MPa", "fck = 30 MPa", u"f_{ck} = 30 MPa", "fck = 30 MPa",
         "fck = 30 MPa"},
        {"~g_{c}", "~gc", "gamac", u"\u03B3_{c}", "\\U+03B3c", "\\X2\\03B3\\X0\\c"},
        {"~O12", "~O12", "fi12",
         u"\u00D8"
         u"12",
         "%%c12", "\\X2\\00D8\\X0\\12"},
        // A brace with no group open is text; groups nest and a surplus closer stays.
        {"a}b", "a}b", "a}b", u"a}b", "a}b", "a}b"},
        {"x^{2}}", "x2}", "x2}", u"x^{2}}", "x2}", "x2}"},
        {"*{a_{b}c}", "abc", "abc", u"*{a_{b}c}", "abc", "abc"},
        {"*{open", "open", "open", u"*{open", "open", "open"},
        {"{a} _x", "{a} _x", "{a} _x", u"{a} _x", "{a} _x", "{a} _x"},
        // A tilde at the end, a doubled tilde, a tilde before no code.
        {"a~", "a~", "a~", u"a~", "a~", "a~"},
        {"~~", "~~", "~", u"~", "~", "~"},
        {"~Z", "~Z", "~Z", u"~Z", "~Z", "~Z"},
        {"~\u010D", "~\u010D", "~\u010D", u"~\u010D", "~\u010D", "~\\X2\\010D\\X0\\"},
        // A tilde binds the character after it before groups are found: no group opens here.
        {"~_{x}", "~_{x}", "~_{x}", u"~_{x}", "~_{x}", "~_{x}"},
        // Escaped braces and bars are text, inside a group too.
        {"~{a~}~|", "~{a~}~|", "{a}|", u"{a}|", "{a}|", "{a}|"},
        {"*{b~}}c", "b~}c", "b}c", u"*{b}}c", "b}c", "b}c"},
        {"~. ~o ~< ~> ~R ~q ~2", "~. ~o ~< ~> ~R ~q ~2", "\u00B7 \u00B0 <= >= -> sqrt 2",
         u"\u00B7 \u00B0 \u2264 \u2265 \u2192 \u221A \u00B2",
         "\u00B7 %%d \\U+2264 \\U+2265 "
         "\\U+2192 \\U+221A \\U+00B2",
         "\\X2\\00B7\\X0\\ \\X2\\00B0\\X0\\ \\X2\\2264\\X0\\ \\X2\\2265\\X0\\ \\X2\\2192\\X0\\ "
         "\\X2\\221A\\X0\\ \\X2\\00B2\\X0\\"},
        {"~D~S~f~t", "~D~S~f~t", "DeltaSumafitheta", u"\u0394\u03A3\u03C6\u03B8",
         "\\U+0394\\U+03A3\\U+03C6\\U+03B8",
         "\\X2\\0394\\X0\\\\X2\\03A3\\X0\\\\X2\\03C6\\X0\\\\X2\\03B8\\X0\\"},
        // Non-ASCII letters, apostrophes, backslashes and control characters.
        {"\u010Celik", "\u010Celik", "\u010Celik", u"\u010Celik", "\u010Celik",
         "\\X2\\010C\\X0\\elik"},
        {"l'a", "l'a", "l'a", u"l'a", "l'a", "l''a"},
        {"a\\b\t", "a\\b\t", "a\\b\t", u"a\\b\t", "a\\b\t", "a\\\\b\\X2\\0009\\X0\\"},
        {"\U0001F600", "\U0001F600", "\U0001F600", u"\U0001F600", "\U0001F600",
         "\\X4\\0001F600\\X0\\"},
        // Bytes that are not UTF-8 are read as Windows-1250; its five undefined bytes give "?".
        {"\x81\x83\x88\x90\x98", "?????", "?????", u"?????", "?????", "?????"},
        {"\xC8"
         "elik \x9A",
         "\u010Celik \u0161", "\u010Celik \u0161", u"\u010Celik \u0161", "\u010Celik \u0161",
         "\\X2\\010C\\X0\\elik \\X2\\0161\\X0\\"},
        {"", "", "", u"", "", ""},
    };
    for (const MarkupCase& c : cases) {
        // The five expectations carry no message of their own, so the trace names the markup that
        // failed.
        SCOPED_TRACE(c.Markup);
        // Only the group marks go; codes and escapes stay, so the result is still markup. "~g_{c}"
        // gives "~gc", and "~{a~}~|" comes back unchanged.
        EXPECT_EQ(StripGroups(c.Markup), c.Stripped);
        EXPECT_EQ(MarkupToPlain(c.Markup), c.Plain);
        // The wide form keeps the group marks but resolves codes and escapes. In "*{b~}}c" the
        // escaped brace therefore comes out exactly like a closing one, as "*{b}}c".
        EXPECT_EQ(MarkupToWide(c.Markup), c.Wide);
        EXPECT_EQ(MarkupToDxf(c.Markup), c.Dxf);
        EXPECT_EQ(MarkupToStep(c.Markup), c.Step);
    }
}

TEST(Markup, CodeTable) {
    // Every code: letter, code point, plain word, DXF form and STEP form of "~" + letter.
    const struct {
        char32_t Letter;
        // Each code point here is below U+10000, so one UTF-16 unit holds it and the cast in the
        // wide check loses nothing.
        char32_t Code;
        const char* Word;
        const char* Dxf;
        const char* Step;
    } codes[] = {
        {U'a', 0x03B1, "alfa", "\\U+03B1", "\\X2\\03B1\\X0\\"},
        {U'b', 0x03B2, "beta", "\\U+03B2", "\\X2\\03B2\\X0\\"},
        {U'g', 0x03B3, "gama", "\\U+03B3", "\\X2\\03B3\\X0\\"},
        {U'd', 0x03B4, "delta", "\\U+03B4", "\\X2\\03B4\\X0\\"},
        {U'e', 0x03B5, "eps", "\\U+03B5", "\\X2\\03B5\\X0\\"},
        {U'h', 0x03B7, "eta", "\\U+03B7", "\\X2\\03B7\\X0\\"},
        {U't', 0x03B8, "theta", "\\U+03B8", "\\X2\\03B8\\X0\\"},
        {U'n', 0x03BD, "ni", "\\U+03BD", "\\X2\\03BD\\X0\\"},
        {U'p', 0x03C0, "pi", "\\U+03C0", "\\X2\\03C0\\X0\\"},
        {U'r', 0x03C1, "ro", "\\U+03C1", "\\X2\\03C1\\X0\\"},
        {U's', 0x03C3, "sigma", "\\U+03C3", "\\X2\\03C3\\X0\\"},
        {U'f', 0x03C6, "fi", "\\U+03C6", "\\X2\\03C6\\X0\\"},
        {U'y', 0x03C8, "psi", "\\U+03C8", "\\X2\\03C8\\X0\\"},
        {U'D', 0x0394, "Delta", "\\U+0394", "\\X2\\0394\\X0\\"},
        {U'S', 0x03A3, "Suma", "\\U+03A3", "\\X2\\03A3\\X0\\"},
        {U'O', 0x00D8, "fi", "%%c", "\\X2\\00D8\\X0\\"},
        {U'o', 0x00B0, "\u00B0", "%%d", "\\X2\\00B0\\X0\\"},
        {U'.', 0x00B7, "\u00B7", "\u00B7", "\\X2\\00B7\\X0\\"},
        {U'x', 0x00D7, "\u00D7", "\u00D7", "\\X2\\00D7\\X0\\"},
        {U'2', 0x00B2, "2", "\\U+00B2", "\\X2\\00B2\\X0\\"},
        {U'3', 0x00B3, "3", "\\U+00B3", "\\X2\\00B3\\X0\\"},
        {U'<', 0x2264, "<=", "\\U+2264", "\\X2\\2264\\X0\\"},
        {U'>', 0x2265, ">=", "\\U+2265", "\\X2\\2265\\X0\\"},
        {U'R', 0x2192, "->", "\\U+2192", "\\X2\\2192\\X0\\"},
        {U'q', 0x221A, "sqrt", "\\U+221A", "\\X2\\221A\\X0\\"},
        {U'~', 0x007E, "~", "~", "~"},
        {U'{', 0x007B, "{", "{", "{"},
        {U'}', 0x007D, "}", "}", "}"},
        {U'|', 0x007C, "|", "|", "|"},
    };
    for (const auto& c : codes) {
        std::string markup = "~";
        // The letter is appended as UTF-8 after the tilde. For the last four rows this builds the
        // escapes ~~, ~{, ~} and ~|, which go through the same lookup as the symbols.
        Utf8Append(markup, c.Letter);
        SCOPED_TRACE(markup);
        EXPECT_EQ(MarkupChar(c.Letter), c.Code);
        EXPECT_EQ(MarkupCodeName(c.Letter), c.Word);
        EXPECT_EQ(MarkupToPlain(TMarkupView(markup)), c.Word);
        EXPECT_EQ(MarkupToWide(TMarkupView(markup)),
                  std::u16string(1, static_cast<char16_t>(c.Code)));
        EXPECT_EQ(MarkupToDxf(TMarkupView(markup)), c.Dxf);
        EXPECT_EQ(MarkupToStep(TMarkupView(markup)), c.Step);
    }
    // Zero means that the letter has no code. An underscore begins a group only together with a
    // brace and is no code letter either.
    EXPECT_EQ(MarkupChar(U'Z'), 0u);
    EXPECT_EQ(MarkupChar(U'_'), 0u);
    int count = 0;
    // Counts the letters that have a code, to catch one added to the lookup but not to the table:
    // the total must equal the 29 rows above. The scan stops below U+0300, so a code letter beyond
    // that would need a wider range.
    for (char32_t c = 0; c < 0x300; ++c) {
        count += MarkupChar(c) != 0;
    }
    EXPECT_EQ(count, 29);
    // An unknown letter is named by the tilde and itself, so the text stays visible in the output;
    // the next line checks the same for a letter of two bytes.
    EXPECT_EQ(MarkupCodeName(U'Z'), "~Z");
    EXPECT_EQ(MarkupCodeName(U'\u017E'), "~\u017E");
}

TEST(Markup, PlainTextComesOutAsTyped) {
    // A user's text, escaped once where it enters markup, is every output's text as typed.
    const struct {
        const char* Plain;
        const char16_t* Wide;
        // A percent sign comes out as %%% and a caret gets a space after it, because both signs
        // can begin a control code in DXF text.
        const char* Dxf;
        const char* Step;
    } cases[] = {
        {"A_{1}~a%", u"A_{1}~a%", "A_{1}~a%%%", "A_{1}~a%"},
        {"x^{2} *{b} |c| }{", u"x^{2} *{b} |c| }{", "x^ {2} *{b} |c| }{", "x^{2} *{b} |c| }{"},
        {"~~O ~", u"~~O ~", "~~O ~", "~~O ~"},
        {"\u010Ce'l", u"\u010Ce'l", "\u010Ce'l", "\\X2\\010C\\X0\\e''l"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Plain);
        const std::string markup = PlainToMarkup(c.Plain);
        const TMarkupView m(markup);
        EXPECT_EQ(MarkupToPlain(m), c.Plain);
        EXPECT_EQ(MarkupToDxf(m), c.Dxf);
        EXPECT_EQ(MarkupToStep(m), c.Step);
        // Stripping must leave the escapes whole. Had it already turned ~~ into ~, the wide
        // conversion would read the "~a" of the first row as alpha.
        EXPECT_EQ(MarkupToWide(TMarkupView(StripGroups(markup))), c.Wide);
    }
}

TEST(Markup, AnsiCharToWideIsWindows1250) {
    int undefined = 0;
    for (int b = 0x80; b <= 0xFF; ++b) {
        // A real question mark is 0x3F, below this range, so each "?" found here stands for an
        // undefined byte.
        undefined += AnsiCharToWide(static_cast<unsigned char>(b)) == u'?';
    }
    EXPECT_EQ(undefined, 5);
    for (unsigned char b : {0x81, 0x83, 0x88, 0x90, 0x98}) {
        // The cast to int makes a failure print the number of the byte instead of a raw character.
        EXPECT_EQ(AnsiCharToWide(b), u'?') << int(b);
    }
    EXPECT_EQ(AnsiCharToWide('A'), u'A');
    EXPECT_EQ(AnsiCharToWide(0x00), u'\0');
    EXPECT_EQ(AnsiCharToWide(0x80), u'\u20AC');
    EXPECT_EQ(AnsiCharToWide(0x8A), u'\u0160');
    EXPECT_EQ(AnsiCharToWide(0xB0), u'\u00B0');
    EXPECT_EQ(AnsiCharToWide(0xB7), u'\u00B7');
    EXPECT_EQ(AnsiCharToWide(0xD0), u'\u0110');
    EXPECT_EQ(AnsiCharToWide(0xD7), u'\u00D7');
    EXPECT_EQ(AnsiCharToWide(0xE8), u'\u010D');
    EXPECT_EQ(AnsiCharToWide(0xFF), u'\u02D9');
}

TEST(Markup, Utf8DecodingNeverSplitsOrInventsCharacters) {
    EXPECT_EQ(Utf8Decode("\u010D\u20AC\U0001F600"), U"\u010D\u20AC\U0001F600");
    // Overlong, surrogate and truncated sequences fall back to one Windows-1250 byte each.
    EXPECT_EQ(Utf8Decode("\xC0\xAF"), U"\u0154\u017B");
    // Read as UTF-8, these three bytes would give the surrogate U+D800. They are refused as a
    // sequence and become three characters, one for each byte.
    EXPECT_EQ(Utf8Decode("\xED\xA0\x80"), U"\u00ED\u00A0\u20AC");
    // The sequence announces three bytes but the text ends after two, so both are read singly and
    // the "a" before them is unaffected.
    EXPECT_EQ(Utf8Decode("a\xE2\x82"), U"a\u00E2\u201A");
    std::string s;
    // 0x110000 is one past the last code point, U+10FFFF. It is replaced by U+FFFD, so the output
    // stays valid UTF-8.
    Utf8Append(s, 0x110000);
    EXPECT_EQ(s, "\uFFFD");
}

// XML text drops what is no UTF-8, byte by byte, where the markup reads it as Windows-1250.
TEST(Markup, XmlTextDropsInvalidBytes) {
    // Each byte of a bad sequence is dropped by itself: F4 90 80 80 would be U+110000, and all
    // four bytes go while the letters around them stay. U+FFFE is well-formed UTF-8 but not
    // allowed in XML, so it goes too, while the tab stays.
    const struct {
        const char* In;
        const char* Out;
    } cases[] = {
        {"a<\u010D>&\U0001F600", "a&lt;\u010D&gt;&amp;\U0001F600"},
        {"x\xC0\xAFy", "xy"},               // overlong
        {"x\xED\xA0\x80y", "xy"},           // surrogate
        {"x\xF4\x90\x80\x80y", "xy"},       // beyond U+10FFFF
        {"x\xE2\x82", "x"},                 // cut short
        {"\x80\xBFz\xFF", "z"},             // stray continuation and lead bytes
        {"t\x01\x09\xEF\xBF\xBE", "t\x09"}, // a control character and U+FFFE
    };
    for (const auto& c : cases) {
        std::string out;
        AppendXmlText(out, std::string_view(c.In));
        EXPECT_EQ(out, c.Out) << c.In;
    }
}

} // namespace
