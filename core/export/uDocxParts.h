// The XML parts of a .docx package, one function per part.
#pragma once

#include "export/uDocx.h"

#include <string>

namespace brenvik::docx {

std::string ContentTypesXml(const TWordDocument& Doc);
std::string PackageRelsXml();
std::string DocumentRelsXml(const TWordDocument& Doc);
std::string DocumentXml(const TWordDocument& Doc);
std::string StylesXml(const TWordDocument& Doc);
std::string HeaderXml(const TWordDocument& Doc);
std::string FooterXml(const TWordDocument& Doc, bool WithPageNumber);

// Word colour value as the six hexadecimal digits of a document, or "auto".
std::string ColorHex(std::int32_t WordColor);

// Points to twentieths of a point, and to drawing units (EMU).
long Twips(double Pt);
long long Emu(double Pt);

} // namespace brenvik::docx
