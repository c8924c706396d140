// Text for XML parts: UTF-16 or UTF-8 in, escaped UTF-8 out, characters XML forbids removed.
#pragma once

#include <string>
#include <string_view>

namespace brenvik {

// Appends Text as XML character data (also safe inside a quoted attribute): "&<>\"'" are
// escaped; control characters other than tab, line feed and carriage return, lone
// surrogates and U+FFFE/U+FFFF are dropped, since XML 1.0 cannot hold them.
void AppendXmlText(std::string& Out, std::u16string_view Text);

// The same for UTF-8 input; malformed byte sequences are dropped.
void AppendXmlText(std::string& Out, std::string_view Utf8);

// Appends an attribute, ` Name="Value"`, with the value (UTF-8) escaped as AppendXmlText does:
// callers pass values as they are and never escape them themselves.
void AppendXmlAttribute(std::string& Out, std::string_view Name, std::string_view Value);

// True for a code point XML 1.0 allows in a document.
bool IsXmlChar(char32_t C);

} // namespace brenvik
