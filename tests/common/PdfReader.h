// A written PDF read back by poppler's command-line tools (pdfinfo, pdftotext, pdfimages).
#pragma once

#include "tests/common/TestFiles.h"

#include <cstdio>
#include <filesystem>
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
    std::istringstream lines(r.Out);
    std::string line;
    while (std::getline(lines, line)) {
        int page = 0;
        double width = 0;
        double height = 0;
        if (std::sscanf(line.c_str(), "Page %d size: %lf x %lf pts", &page, &width, &height) == 3) {
            sizes.emplace_back(width, height);
        }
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
    std::vector<TPdfWord> words;
    std::istringstream lines(xml);
    std::string line;
    while (std::getline(lines, line)) {
        TPdfWord w{};
        int textStart = 0;
        if (std::sscanf(line.c_str(),
                        " <word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\">%n", &w.X0,
                        &w.Y0, &w.X1, &w.Y1, &textStart) == 4 &&
            textStart > 0) {
            const std::size_t end = line.find("</word>", static_cast<std::size_t>(textStart));
            w.Text = line.substr(static_cast<std::size_t>(textStart),
                                 end - static_cast<std::size_t>(textStart));
            words.push_back(w);
        }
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
