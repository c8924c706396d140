// Qt canvas: a raster check of one drawing, and the PNG, SVG and PDF pictures.
#include "qtcanvas/uQtCanvas.h"
#include "qtcanvas/uQtPictures.h"

#include <QImage>
#include <QPainter>

#include "tests/common/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

using namespace brenvik;
namespace fs = std::filesystem;

namespace {

TDrawing Sample() {
    TDrawing d;
    d.Scale = 10;
    d.AddRect(0, 2, 0, 0, 2000, 1000);
    d.AddDot(1, 1000, 500, 50);
    d.AddText("1 ~O12 ~g_{c}", 4, 400, 800, 5, THAlign::Left, TVAlign::Baseline, 0);
    d.AddText("vertikalno", 3, 1800, 500, 3, THAlign::Centre, TVAlign::Middle, 90);
    d.AddLine(5, 0, 1500, 100, 1500, 900, true);
    return d;
}

using brenvik::testing::ReadAll;

// Output of a shell command, or nothing when it fails.
std::string Shell(const std::string& cmd) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    if (!pipe)
        return {};
    std::string out;
    char buf[4096];
    std::size_t n = 0;
    while ((n = fread(buf, 1, sizeof buf, pipe.get())) > 0)
        out.append(buf, n);
    return out;
}

class QtPictures : public ::testing::Test {
  protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("brenvik_qt_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST(QtCanvas, RasterOfASmallDrawing) {
    const QImage img = RenderToImage(Sample(), 1000);
    // 2000 x 1000 fitted 1000 px wide: zoom 0.5, lower-left corner at (12, 512).
    ASSERT_EQ(img.width(), 1024);
    ASSERT_EQ(img.height(), 524);
    EXPECT_EQ(img.pixel(3, 3), qRgb(255, 255, 255));     // margin
    EXPECT_EQ(img.pixel(512, 262), qRgb(208, 32, 32));   // centre of the dot
    EXPECT_EQ(img.pixel(12, 262), qRgb(0, 0, 0));        // left edge, 4 px pen
    EXPECT_EQ(img.pixel(100, 262), qRgb(255, 255, 255)); // inside the outline
    EXPECT_EQ(img.pixel(762, 450), qRgb(0, 128, 128));   // first dash of the axis: 462 up to 437
    EXPECT_EQ(img.pixel(762, 431), qRgb(255, 255, 255)); // first gap: 437 up to 424.5

    // Text is drawn: some dark pixels right of the text's insertion point at (212, 112).
    int dark = 0;
    for (int y = 95; y < 115; ++y)
        for (int x = 212; x < 330; ++x)
            dark += qGray(img.pixel(x, y)) < 128;
    EXPECT_GT(dark, 30);
}

TEST(QtCanvas, PainterStateIsRestoredAndRectRespected) {
    QImage img(200, 100, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    p.setPen(QColor(1, 2, 3));
    RenderToPainter(p, QRect(100, 0, 100, 100), Sample());
    EXPECT_EQ(p.pen().color(), QColor(1, 2, 3));
    p.end();
    EXPECT_EQ(img.pixel(50, 50), qRgb(0, 0, 0));        // left half untouched
    EXPECT_EQ(img.pixel(102, 50), qRgb(255, 255, 255)); // background of the drawing
}

TEST_F(QtPictures, PngSvgAndPdfFiles) {
    const TDrawing d = Sample();
    const std::string png = (dir / "a.png").string();
    const TPictureSize s = SavePng(d, png, 1000);
    EXPECT_EQ(s.Width, 1024);
    EXPECT_EQ(s.Height, 524);
    QImage back(QString::fromStdString(png));
    EXPECT_EQ(back.size(), QSize(1024, 524));

    const std::string svgPath = (dir / "a.svg").string();
    SaveSvg(d, svgPath, 1000);
    const std::string svg = ReadAll(svgPath);
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("viewBox=\"0 0 1024 524\""), std::string::npos);
    // As large as the drawing at 1:10: 200 x 100 mm across its 1000 x 500 pixels, with the
    // margins of 12 pixels.
    EXPECT_NE(svg.find("<svg width=\"204.800mm\" height=\"104.800mm\""), std::string::npos)
        << svg.substr(0, 200);
    // Qt splits a text into runs by script: "1 Ø12 " and "γ"...
    EXPECT_NE(svg.find(">1 \xC3\x98"
                       "12 <"),
              std::string::npos);
    EXPECT_NE(svg.find(">\xCE\xB3"), std::string::npos);

    const std::string pdfPath = (dir / "a.pdf").string();
    SavePdf(d, pdfPath, 1000);
    EXPECT_EQ(ReadAll(pdfPath).substr(0, 5), "%PDF-");
    // poppler's tools read the file independently when they are installed.
    const std::string info = Shell("pdfinfo '" + pdfPath + "' 2>/dev/null | tr -s ' '");
    if (info.empty())
        GTEST_SKIP() << "pdfinfo not installed";
    EXPECT_NE(info.find("Pages: 1\n"), std::string::npos) << info;
    // 204,8 x 104,8 mm, the same size as the SVG's.
    EXPECT_NE(info.find("581 x 297 pts"), std::string::npos) << info;
    const std::string text = Shell("pdftotext '" + pdfPath + "' - 2>/dev/null");
    EXPECT_NE(text.find("\xC3\x98"
                        "12"),
              std::string::npos)
        << text;
}

// A tall picture is painted and compressed in bands; it holds the pixels of the whole raster,
// but for the antialiasing of a dot or a slanted line that Qt may round a shade differently at
// a band's offset.
TEST_F(QtPictures, PngInBandsHasThePixelsOfTheWholePicture) {
    TDrawing d;
    d.Scale = 10;
    d.AddRect(0, 2, 0, 0, 1000, 6000);
    for (int y = 250; y < 6000; y += 500) {
        d.AddLine(1, 1, 0, y, 1000, y);
        d.AddDot(2, 500, y + 100, 20);
        d.AddText("Poz. 1 ~O12", 4, 100, y + 200, 3, THAlign::Left, TVAlign::Baseline, 0);
    }
    d.AddLine(5, 0, 100, 4000, 900, 4400); // a short slanted line
    d.AddHatch(6, 0, 0, 1000, 150, 2);
    const std::string png = (dir / "tall.png").string();
    const TPictureSize s = SavePng(d, png, 1400); // 1424 x 8424: three bands
    const QImage whole = RenderToImage(d, 1400);
    const QImage back = QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(back.size(), QSize(s.Width, s.Height));
    ASSERT_EQ(whole.size(), back.size());
    int differing = 0;
    int largest = 0;
    for (int y = 0; y < whole.height(); ++y) {
        for (int x = 0; x < whole.width(); ++x) {
            const QRgb a = whole.pixel(x, y);
            const QRgb b = back.pixel(x, y);
            const int diff = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                       std::abs(qBlue(a) - qBlue(b))});
            differing += diff > 0;
            largest = std::max(largest, diff);
        }
    }
    EXPECT_LE(differing, 20);
    EXPECT_LE(largest, 32);
}

TEST_F(QtPictures, FailuresLeaveNoFile) {
    const TDrawing d = Sample();
    EXPECT_THROW(SavePng(d, (dir / "missing" / "a.png").string(), 100), std::runtime_error);
    EXPECT_THROW(SavePdf(d, (dir / "b.pdf").string(), -5), std::invalid_argument);
    EXPECT_TRUE(fs::is_empty(dir));
}

} // namespace
