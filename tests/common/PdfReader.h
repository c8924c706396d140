// A written PDF read back by poppler's command-line tools (pdfinfo, pdftotext, pdfimages,
// pdftocairo).
#pragma once

#include "tests/common/TestFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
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

// How many pages pdftocairo renders, as PNG pictures at a low resolution into Dir (a folder of
// their own); -1 when it fails.
inline int PdfRenderedPages(const std::filesystem::path& File, const std::filesystem::path& Dir) {
    std::filesystem::create_directories(Dir);
    if (RunCommand("pdftocairo -png -r 20 " + Quoted(File) + " " + Quoted(Dir / "page"), false)
            .Code != 0) {
        return -1;
    }
    int pages = 0;
    for (const auto& e : std::filesystem::directory_iterator(Dir)) {
        pages += e.path().extension() == ".png" && std::filesystem::file_size(e.path()) > 0;
    }
    return pages;
}

inline constexpr double PtPerMm = 72 / 25.4;

// A stroked path of straight lines of a page (the first by default) as pdftocairo writes it in
// SVG, its box in millimetres.
struct TPdfStroke {
    double Width = 0; // the pen, in the path's own units
    int Points = 0;
    double W = 0;
    double H = 0;
};

inline std::vector<TPdfStroke> PdfStrokes(const std::filesystem::path& Pdf, int Page = 1) {
    const std::string page = std::to_string(Page);
    const std::string svg =
        RunCommand("pdftocairo -svg -f " + page + " -l " + page + " " + Quoted(Pdf) + " -", false)
            .Out;
    std::vector<TPdfStroke> strokes;
    std::istringstream lines(svg);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t width = line.find("stroke-width:");
        const std::size_t d = line.find(" d=\"");
        if (line.rfind("<path", 0) != 0 || width == std::string::npos || d == std::string::npos) {
            continue;
        }
        const std::string path = line.substr(d + 4, line.find('"', d + 4) - d - 4);
        if (path.find_first_not_of("MLZ0123456789.- ") != std::string::npos) {
            continue; // curves: glyphs and dots
        }
        double scale = 1;
        if (const std::size_t m = line.find("matrix("); m != std::string::npos) {
            scale = std::atof(line.c_str() + m + 7);
        }
        std::istringstream tokens(path);
        std::string token;
        std::vector<double> numbers;
        while (tokens >> token) {
            if (token != "M" && token != "L" && token != "Z") {
                numbers.push_back(std::atof(token.c_str()));
            }
        }
        double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
        for (std::size_t i = 0; i + 1 < numbers.size(); i += 2) {
            x0 = std::min(x0, numbers[i]);
            x1 = std::max(x1, numbers[i]);
            y0 = std::min(y0, numbers[i + 1]);
            y1 = std::max(y1, numbers[i + 1]);
        }
        TPdfStroke s;
        s.Width = std::atof(line.c_str() + width + 13);
        s.Points = static_cast<int>(numbers.size() / 2);
        s.W = (x1 - x0) * scale / PtPerMm;
        s.H = (y1 - y0) * scale / PtPerMm;
        strokes.push_back(s);
    }
    return strokes;
}

// The beam's outline in the elevation: the heaviest closed rectangle in the beam's proportions.
inline std::optional<TPdfStroke> BeamOutline(const std::vector<TPdfStroke>& Strokes, double Ltot,
                                             double H) {
    std::optional<TPdfStroke> best;
    for (const TPdfStroke& s : Strokes) {
        if (s.Points >= 5 && s.H > 0 && std::fabs(s.W / s.H / (Ltot / H) - 1) < 0.01 &&
            (!best || s.Width > best->Width || (s.Width == best->Width && s.W > best->W))) {
            best = s;
        }
    }
    return best;
}

} // namespace brenvik::testing
