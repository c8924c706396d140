// brenvik-cli writing the two drawings as pictures, the kind chosen by the extension.
#include "tests/common/TestFiles.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

using brenvik::testing::ReadAll;
using Result = brenvik::testing::TCommandResult;

// The program path gets its own single quotes, while args reaches the shell as written. Callers
// therefore quote file names themselves, through Quoted, and can use shell syntax such as the
// $(printf ...) of the hostile mark.
Result RunCli(const std::string& args) {
    return brenvik::testing::RunCommand(std::string("'") + BRENVIK_CLI + "' " + args, true);
}

// Copies four bytes in the host's order, so it reads the little-endian EMF fields correctly on a
// little-endian host. It doesn't check the length: the string must hold offset + 4 bytes, which is
// why the tests assert the size first.
std::uint32_t U32At(const std::string& bytes, std::size_t offset) {
    std::uint32_t v = 0;
    std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}

// The directory carries the running test's name, so tests of this fixture running side by side
// don't touch each other's files. It starts empty, and the refusal tests depend on that when they
// check with is_empty that nothing was written.
class CliPictures : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("brenvik_cli_pictures_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A killed run never reaches TearDown and leaves its files behind; they would make the
        // is_empty checks fail. Removing a path that doesn't exist is no error.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // The single quotes protect blanks in the path from the shell; a name with a single quote in
    // it would end the quoting early. The name may include a subdirectory, as in "missing/p.emf".
    std::string Quoted(const std::string& name) const { return "'" + (dir / name).string() + "'"; }
    fs::path dir;
};

// EMF header: record type 1, " EMF" signature at byte 40, device bounds in pixels at 8..23.
TEST_F(CliPictures, MetafilesOfBothDrawingsAtTheDefaultWidths) {
    // The upper-case P.EMF checks that the extension is recognised whatever its case.
    const Result r = RunCli("--system " + Quoted("s.emf") + " --plan " + Quoted("P.EMF"));
    ASSERT_EQ(r.Code, 0) << r.Out;
    EXPECT_NE(r.Out.find("Spremljeno: "), std::string::npos);
    for (const auto& [name, width] : {std::pair{"s.emf", 1800}, std::pair{"P.EMF", 2600}}) {
        const std::string bytes = ReadAll(dir / name);
        ASSERT_GT(bytes.size(), 100u) << name;
        EXPECT_EQ(U32At(bytes, 0), 1u);
        EXPECT_EQ(bytes.substr(40, 4), " EMF");
        // The bounds are signed, so both edges are converted before they are subtracted.
        const auto right = static_cast<std::int32_t>(U32At(bytes, 16));
        const auto left = static_cast<std::int32_t>(U32At(bytes, 8));
        // Both edges belong to the picture, hence the + 1. The margins add 24 pixels to the
        // drawing's width: 1800 gives 1824 and 2600 gives 2624, with 2 pixels allowed for
        // rounding.
        EXPECT_NEAR(right - left + 1, width + 24, 2) << name;
    }
}

TEST_F(CliPictures, WidthAppliesToBoth) {
    const Result r = RunCli("--width 600 --system " + Quoted("s.emf"));
    ASSERT_EQ(r.Code, 0) << r.Out;
    const std::string bytes = ReadAll(dir / "s.emf");
    ASSERT_GT(bytes.size(), 100u);
    // 600 pixels asked for plus 24 of margins.
    EXPECT_NEAR(static_cast<int>(U32At(bytes, 16)) - static_cast<int>(U32At(bytes, 8)) + 1, 624, 2);
}

TEST_F(CliPictures, BadRequestsAreRefusedBeforeAnythingIsWritten) {
    // The requests fail in turn by an unknown extension, no extension, a zero width, text after
    // the number, a width over the limit and a missing value. The last one is spelled std::string
    // because the braced list needs elements of one type.
    for (const std::string& args :
         {"--system " + Quoted("s.txt"), "--plan " + Quoted("p"),
          "--width 0 --plan " + Quoted("p.emf"), "--width 12x --plan " + Quoted("p.emf"),
          "--width 100000 --plan " + Quoted("p.emf"), std::string("--plan")}) {
        const Result r = RunCli(args);
        EXPECT_EQ(r.Code, 2) << args << "\n" << r.Out;
    }
    // The runs share one directory, so a single check after the loop covers them all.
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(CliPictures, UnwritableTargetFailsAndLeavesNoFile) {
    // The request itself is valid and fails only when the file is opened, so the code is 1 and not
    // the 2 of a refused command line.
    const Result r = RunCli("--plan " + Quoted("missing/p.emf"));
    EXPECT_EQ(r.Code, 1);
    EXPECT_NE(r.Out.find("Greška"), std::string::npos);
    // This also shows that the program didn't create the absent directory.
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(CliPictures, RasterAndVectorPicturesNeedTheQtCanvas) {
    const Result r =
        RunCli("--system " + Quoted("s.png") + " --plan " + Quoted("p.svg") + " --width 800");
    if (!BRENVIK_CLI_QT) {
        EXPECT_EQ(r.Code, 2);
        EXPECT_TRUE(fs::is_empty(dir));
        return;
    }
    ASSERT_EQ(r.Code, 0) << r.Out;
    const std::string png = ReadAll(dir / "s.png");
    // A PNG begins with an 8-byte signature and the 8 bytes of IHDR's length and type, so the
    // width is at 16..19 and the height at 20..23.
    ASSERT_GT(png.size(), 24u);
    // Byte 0 of the signature is not a letter, so the comparison starts at 1.
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // IHDR width, big-endian, margins included.
    const auto* u = reinterpret_cast<const unsigned char*>(png.data());
    // The bytes are read as unsigned because a negative char would spoil the sum. Here 824 is 3 *
    // 256 + 56: the 800 asked for and 24 of margins.
    EXPECT_EQ((u[16] << 24) | (u[17] << 16) | (u[18] << 8) | u[19], 824);
    const std::string svg = ReadAll(dir / "p.svg");
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    const Result pdf = RunCli("--plan " + Quoted("p.pdf"));
    ASSERT_EQ(pdf.Code, 0) << pdf.Out;
    EXPECT_EQ(ReadAll(dir / "p.pdf").substr(0, 5), "%PDF-");
}

// The height follows the drawing: a very tall one at a large width would need gigabytes.
TEST_F(CliPictures, RasterPicturesStayWithinTheirPixelLimit) {
    const Result r = RunCli("--ln 0,5 --h 50 --system " + Quoted("tall.png") + " --width 10000");
    if (!BRENVIK_CLI_QT) {
        EXPECT_EQ(r.Code, 2);
        return;
    }
    ASSERT_EQ(r.Code, 0) << r.Out;
    const std::string png = ReadAll(dir / "tall.png");
    ASSERT_GT(png.size(), 24u);
    const auto* u = reinterpret_cast<const unsigned char*>(png.data());
    // The top byte is widened to unsigned before the shift, since a value of 128 or more would run
    // into the sign bit of an int.
    const auto be = [&](int at) {
        return (static_cast<std::uint32_t>(u[at]) << 24) | (u[at + 1] << 16) | (u[at + 2] << 8) |
               u[at + 3];
    };
    // Multiplied as double because a 32-bit product could wrap and pass: 10024 x 500000 is already
    // over 5 * 10^9.
    EXPECT_LE(static_cast<double>(be(16)) * be(20), 40e6);
    // The limit must not be met by shrinking the picture to almost nothing.
    EXPECT_GT(be(16), 1000u);
    // The notice states the drawing's width without margins, so 24 is taken off the width read
    // from the file. Building the text from the file checks that the message and the picture
    // agree.
    const std::string notice = "Slika " + (dir / "tall.png").string() + " smanjena je na širinu " +
                               std::to_string(be(16) - 24) +
                               " piksela: slika smije imati najviše 40 milijuna piksela.\n";
    EXPECT_NE(r.Out.find(notice), std::string::npos) << r.Out;
    // Vector pictures keep the width asked for.
    const Result svg = RunCli("--ln 0,5 --h 50 --system " + Quoted("tall.svg") + " --width 10000");
    ASSERT_EQ(svg.Code, 0) << svg.Out;
    EXPECT_EQ(svg.Out.find("smanjena"), std::string::npos);
}

// Control characters and non-characters of a mark never reach the picture's XML.
TEST_F(CliPictures, SvgOfAHostileMarkIsWellFormedXml) {
    if (!BRENVIK_CLI_QT) {
        GTEST_SKIP() << "no Qt canvas in this build";
    }
    // The shell's printf turns the octal escapes into bytes 1 and 27 and the UTF-8 form of U+FFFE.
    // The double quotes around $(...) keep the result one argument.
    const Result r = RunCli("--mark \"$(printf 'A\\001B\\033C\\357\\277\\276D<&>')\" --plan " +
                            Quoted("p.svg") + " --system " + Quoted("s.svg"));
    ASSERT_EQ(r.Code, 0) << r.Out;
    for (const char* name : {"p.svg", "s.svg"}) {
        // The parser raises an exception on malformed XML, which makes python exit with a code
        // other than 0.
        const Result xml = brenvik::testing::RunCommand(
            "/usr/bin/python3 -c \"import sys, xml.dom.minidom as m; "
            "d = m.parse(sys.argv[1]); print(len(d.getElementsByTagName('text')))\" " +
                Quoted(name),
            true);
        EXPECT_EQ(xml.Code, 0) << name << ": " << xml.Out;
    }
    // Control characters became blanks when the mark was read; the non-character is dropped
    // where the text is drawn.
    EXPECT_NE(ReadAll(dir / "p.svg").find("A B CD&lt;&amp;&gt;"), std::string::npos);
}

// Qt is loaded only for the pictures that need it (the dynamic loader names every library it
// loads when asked to).
TEST_F(CliPictures, QtIsLoadedOnlyForRasterAndVectorPictures) {
    // The loader writes its LD_DEBUG lines to the error stream, so the captured output has to
    // include that stream.
    const auto loaded = [](const std::string& args) {
        return brenvik::testing::RunCommand(
            std::string("LD_DEBUG=libs '") + BRENVIK_CLI + "' " + args, true);
    };
    // This half holds with and without Qt in the build, so it runs before the early return.
    const Result plain = loaded("--schedule --plan " + Quoted("p.emf"));
    ASSERT_EQ(plain.Code, 0) << plain.Out;
    EXPECT_EQ(plain.Out.find("libQt6"), std::string::npos);
    if (!BRENVIK_CLI_QT) {
        return;
    }
    const Result png = loaded("--plan " + Quoted("p.png") + " --width 300");
    ASSERT_EQ(png.Code, 0) << png.Out;
    EXPECT_NE(png.Out.find("libQt6Gui"), std::string::npos);
}

// A program copied without its pictures module still writes metafiles and refuses the rest
// before it writes anything.
TEST_F(CliPictures, WithoutItsModuleOnlyMetafilesAreOffered) {
    // The copy gets a directory of its own, so that no module lies beside it.
    const fs::path copy = dir / "alone" / "brenvik-cli";
    fs::create_directories(copy.parent_path());
    fs::copy_file(BRENVIK_CLI, copy);
    const auto run = [&copy](const std::string& args) {
        return brenvik::testing::RunCommand("'" + copy.string() + "' " + args, true);
    };
    const Result refused = run("--plan " + Quoted("p.png"));
    EXPECT_EQ(refused.Code, 2) << refused.Out;
    EXPECT_FALSE(fs::exists(dir / "p.png"));
    // Success here shows that the copy does start, so the refusal above came from the kind of
    // picture.
    const Result emf = run("--plan " + Quoted("p.emf"));
    EXPECT_EQ(emf.Code, 0) << emf.Out;
    EXPECT_TRUE(fs::exists(dir / "p.emf"));
}

} // namespace

// A mark holding the report's markup characters comes out as typed in every output, each read
// by its own reader: the text report and JSON here, the .docx by python-docx, the DXF by ezdxf,
// the PDF by pdftotext and the SVG as XML (the IFC by web-ifc in the reader checks).
TEST_F(CliPictures, AMarkWithMarkupCharactersComesOutAsTyped) {
    const std::string mark = "A_{1}~a%";
    std::string args = "--mark '" + mark + "' --report --json --docx " + Quoted("r.docx") +
                       " --dxf " + Quoted("p.dxf");
    // Without Qt these two options would have the whole command refused, and the other outputs
    // would go unchecked.
    if (BRENVIK_CLI_QT) {
        args += " --pdf " + Quoted("r.pdf") + " --plan " + Quoted("p.svg");
    }
    const Result r = RunCli(args);
    ASSERT_EQ(r.Code, 0) << r.Out;
    EXPECT_NE(r.Out.find("PRORAČUN BRENVIK " + mark + "\n"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("{\"Input\":{\"Mark\":\"" + mark + "\","), std::string::npos);

    // The script prints the page header, the first paragraph and then the drawing's texts. In DXF
    // a percent sign is written %%%, so each text is split there before decoding and joined with
    // "%": "a%%%" becomes "a" and "", then "a%".
    const Result read = brenvik::testing::RunCommand(
        "/usr/bin/python3 -c 'import sys, docx, ezdxf\n"
        "from ezdxf.tools.text import plain_text\n"
        "d = docx.Document(sys.argv[1])\n"
        "print(d.sections[0].header.paragraphs[0].text)\n"
        "print(d.paragraphs[0].text)\n"
        "for e in ezdxf.readfile(sys.argv[2]).modelspace().query(\"TEXT\"):\n"
        "    print(\"%\".join(plain_text(p) for p in e.dxf.text.split(\"%%%\")))' " +
            Quoted("r.docx") + " " + Quoted("p.dxf"),
        true);
    ASSERT_EQ(read.Code, 0) << read.Out;
    // rfind with position 0 succeeds only at the very start, so the header and the title must be
    // the first two lines, in the script's order.
    EXPECT_EQ(read.Out.rfind("Proračun brenvik " + mark + "\nPRORAČUN BRENVIK " + mark + "\n", 0),
              0u)
        << read.Out;
    // The line ends on both sides require a text of the drawing that is exactly this title.
    EXPECT_NE(read.Out.find("\nBRENVIK " + mark + " - PLAN ARMATURE\n"), std::string::npos)
        << read.Out;
    if (!BRENVIK_CLI_QT) {
        return;
    }
    // The closing "-" sends the text to standard output instead of a file.
    const Result pdf = brenvik::testing::RunCommand("pdftotext " + Quoted("r.pdf") + " -", true);
    ASSERT_EQ(pdf.Code, 0) << pdf.Out;
    EXPECT_NE(pdf.Out.find("PRORAČUN BRENVIK " + mark), std::string::npos) << pdf.Out;
    EXPECT_NE(pdf.Out.find("Proračun brenvik " + mark), std::string::npos) << "page header";
    const Result svg = brenvik::testing::RunCommand(
        "/usr/bin/python3 -c \"import sys, xml.dom.minidom as m; "
        "print('\\n'.join(t.firstChild.data for t in m.parse(sys.argv[1])"
        ".getElementsByTagName('text') if t.firstChild))\" " +
            Quoted("p.svg"),
        true);
    ASSERT_EQ(svg.Code, 0) << svg.Out;
    EXPECT_NE(svg.Out.find("BRENVIK " + mark + " - PLAN ARMATURE"), std::string::npos) << svg.Out;
}
