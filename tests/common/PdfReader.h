// A written PDF read back by poppler's command-line tools (pdfinfo, pdftotext, pdfimages).
#pragma once

#include "tests/common/TestFiles.h"

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace brenvik::testing {

inline std::string Quoted(const std::filesystem::path& File) {
    return "'" + File.string() + "'";
}

// The pages' sizes in points, width then height, by pdfinfo; empty when it cannot read the file.
inline std::vector<std::pair<double, double>> PdfPageSizes(const std::filesystem::path& File) {
    const TCommandResult r = RunCommand("pdfinfo -f 1 -l 100000 " + Quoted(File), false);
    std::vector<std::pair<double, double>> sizes;
    if (r.Code != 0) {
        return sizes;
    }
    const std::regex size(R"(Page +\d+ size: +([\d.]+) x ([\d.]+) pts)");
    for (std::sregex_iterator it(r.Out.begin(), r.Out.end(), size), end; it != end; ++it) {
        sizes.emplace_back(std::stod((*it)[1]), std::stod((*it)[2]));
    }
    return sizes;
}

// The text of one page (all pages for 0), laid out as on the page.
inline std::string PdfText(const std::filesystem::path& File, int Page = 0) {
    const std::string pages =
        Page > 0 ? " -f " + std::to_string(Page) + " -l " + std::to_string(Page) : "";
    return RunCommand("pdftotext -layout" + pages + " " + Quoted(File) + " -", false).Out;
}

// One word of a page with its box (points, y downwards).
struct TPdfWord {
    double X0, Y0, X1, Y1;
    std::string Text;
    double Height() const { return Y1 - Y0; }
};

inline std::vector<TPdfWord> PdfWords(const std::filesystem::path& File, int Page) {
    const std::string n = std::to_string(Page);
    const std::string xml =
        RunCommand("pdftotext -bbox -f " + n + " -l " + n + " " + Quoted(File) + " -", false).Out;
    const std::regex word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    std::vector<TPdfWord> words;
    for (std::sregex_iterator it(xml.begin(), xml.end(), word), end; it != end; ++it) {
        words.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]),
                         std::stod((*it)[4]), (*it)[5]});
    }
    return words;
}

// The raster pictures of the file: page, pixel size and resolution, by pdfimages.
struct TPdfImage {
    int Page = 0;
    int Width = 0;
    int Height = 0;
    int Ppi = 0;
};

inline std::vector<TPdfImage> PdfImages(const std::filesystem::path& File) {
    const TCommandResult r = RunCommand("pdfimages -list " + Quoted(File), false);
    std::vector<TPdfImage> images;
    std::istringstream lines(r.Out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        TPdfImage image;
        std::string num, type, color, comp, bpc, enc, interp, object, generation;
        if (in >> image.Page >> num >> type >> image.Width >> image.Height >> color >> comp >>
            bpc >> enc >> interp >> object >> generation >> image.Ppi) {
            images.push_back(image);
        }
    }
    return images;
}

} // namespace brenvik::testing
