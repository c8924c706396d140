// The XML parts of a .docx package, one function per part.
#pragma once

#include "export/uDocx.h"

#include <string>

namespace brenvik::docx {

std::string ContentTypesXml(const TDocument& Doc);
std::string PackageRelsXml();
std::string DocumentRelsXml(const TDocument& Doc);
std::string DocumentXml(const TDocument& Doc);
std::string StylesXml(const TDocument& Doc);
std::string HeaderXml(const TDocument& Doc);
std::string FooterXml(const TDocument& Doc, bool WithPageNumber);

// A colour (0xRRGGBB, or AutoColor) as the six hexadecimal digits of a document, or "auto".
std::string ColorHex(std::int32_t Color);

// Points to twentieths of a point, and to drawing units (EMU).
long Twips(double Pt);
long long Emu(double Pt);

} // namespace brenvik::docx
