// The beam file: written and read back exactly, every refusal with its message, and the
// project data on the report and the plan.
#include "beamdraw/uBVDraw.h"
#include "calc/uBVCalc.h"
#include "drawing/uDrawing.h"
#include "export/uBeamFile.h"
#include "report/uBVReport.h"
#include "report/uReport.h"

#include "tests/common/TestFiles.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

using namespace brenvik;
namespace fs = std::filesystem;

namespace {

class BeamFile : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("brenvik_beamfile_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(BeamFile, DefaultBeamText) {
    TBeamFile beam;
    beam.Project.Project = "Stambena zgrada \"Lipa\"";
    beam.Project.Date = "16. 12. 2026.";
    const std::string text = BeamFileText(beam);
    EXPECT_EQ(text.rfind("{\n  \"format\": \"brenvik-beam\",\n  \"version\": 2,\n  \"Project\": {\n"
                         "    \"Project\": \"Stambena zgrada \\\"Lipa\\\"\",\n",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find("\n  \"Defaults\": {\n    \"Mark\": \"BV-1\",\n    \"Ln\": 5000,\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\n  \"Beams\": [\n    {\n      \"Input\": {\n        \"Mark\": \"BV-1\",\n"
                        "        \"Ln\": 5000,\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\"GammaS\": 1.15,"), std::string::npos);
    EXPECT_NE(text.find("\"LoadAtBottom\": false,\n        \"ConcreteClass\": 2,\n        "
                        "\"Exposure\": \"XC1\","),
              std::string::npos);
    EXPECT_NE(text.find("\"Project\": \"Stambena zgrada \\\"Lipa\\\"\""), std::string::npos);
    EXPECT_TRUE(text.ends_with("}\n"));
}

TEST_F(BeamFile, SavedAndOpenedBeamsDesignAlike) {
    std::mt19937 rng(12);
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    int designed = 0;
    for (int k = 0; k < 60; ++k) {
        TBeamFile beam;
        TBVUlaz& in = beam.Input;
        in.Mark = "Zid-" + std::to_string(k) + " čšž";
        in.H = uniform(800, 8000);
        in.T = uniform(150, 800);
        in.Ln = std::max(uniform(0.5, 3) * in.H - in.T, 600.0);
        in.B = uniform(150, 600);
        in.Cnom = uniform(20, 50);
        in.Gk = uniform(0, 800);
        in.Qk = uniform(0, 400);
        in.LoadAtBottom = k % 3 == 0;
        in.ConcreteClass = k % ConcreteClassCount;
        in.Exposure = k % ExposureCount;
        in.GammaG = uniform(1, 1.5);
        in.Psi2 = uniform(0, 1);
        in.Wk = CrackWidths[static_cast<std::size_t>(k % 3)];
        beam.Project.Engineer = "Ana ~ Horvat " + std::to_string(k);
        const fs::path file = dir / "beam.brenvik";
        SaveBeamFile(file.string(), beam);
        const TBeamFile back = ReadBeamFile(file.string());
        EXPECT_EQ(back.Project, beam.Project);
        TBrenvik a;
        TBrenvik b;
        a.Input = beam.Input;
        b.Input = back.Input;
        const bool ok = a.Calculate();
        ASSERT_EQ(ok, b.Calculate());
        EXPECT_EQ(a.Input.Ln, b.Input.Ln); // doubles come back bit for bit
        EXPECT_EQ(a.Input.GammaG, b.Input.GammaG);
        EXPECT_EQ(a.Input.Mark, b.Input.Mark);
        EXPECT_EQ(a.Input.Exposure, b.Input.Exposure);
        if (ok) {
            ++designed;
            EXPECT_EQ(a.Detailing.SteelMass, b.Detailing.SteelMass);
            EXPECT_EQ(a.Verdicts.SigmaC, b.Verdicts.SigmaC);
            EXPECT_EQ(a.Verdicts.Checks.size(), b.Verdicts.Checks.size());
        }
    }
    EXPECT_GE(designed, 40);
}

TEST_F(BeamFile, BadFilesAreRefusedWithTheirReason) {
    struct Case {
        const char* Name;
        std::string Text;
        const char* Message; // after "Datoteka <path>: "
    };
    const std::string head = "{\"format\":\"brenvik-beam\",\"version\":1,";
    const Case cases[] = {
        {"malformed", "{\"format\": \"brenvik-beam\",",
         "nije ispravan JSON (greška kod znaka 27)."},
        {"not json at all", "Ln=5", "nije ispravan JSON (greška kod znaka 1)."},
        {"other format", "{\"format\":\"dxf\",\"version\":1}",
         "nije datoteka nosača (\"format\": \"brenvik-beam\")."},
        {"no format", "[1,2]", "nije datoteka nosača (\"format\": \"brenvik-beam\")."},
        {"newer", "{\"format\":\"brenvik-beam\",\"version\":3}",
         "inačica 3 je novija od one koju ovaj program čita (2)."},
        {"version text", "{\"format\":\"brenvik-beam\",\"version\":\"1\"}",
         "polje version mora biti cijeli broj."},
        {"input not object", head + "\"Input\":[]}", "polje Input mora biti objekt."},
        {"number as text", head + "\"Input\":{\"Ln\":\"5000\"}}", "polje Input.Ln mora biti broj."},
        {"bool as number", head + "\"Input\":{\"LoadAtBottom\":1}}",
         "polje Input.LoadAtBottom mora biti true ili false."},
        {"class out of range", head + "\"Input\":{\"ConcreteClass\":7}}",
         "polje Input.ConcreteClass mora biti cijeli broj od 0 do 6."},
        {"class fraction", head + "\"Input\":{\"ConcreteClass\":2.5}}",
         "polje Input.ConcreteClass mora biti cijeli broj od 0 do 6."},
        {"exposure unknown", head + "\"Input\":{\"Exposure\":\"XC5\"}}",
         "polje Input.Exposure mora biti razred izloženosti (X0 ... XS3)."},
        {"exposure as number", head + "\"Input\":{\"Exposure\":1}}",
         "polje Input.Exposure mora biti razred izloženosti (X0 ... XS3)."},
        {"mark as number", head + "\"Input\":{\"Mark\":7}}", "polje Input.Mark mora biti tekst."},
        {"outside the domain", head + "\"Input\":{\"Ln\":1e6}}",
         "polje Input.Ln - Svijetli raspon mora biti između 0,5 i 100 m."},
        {"below the domain", head + "\"Input\":{\"T\":4.9e-324}}",
         "polje Input.T - Širina oslonca mora biti između 5 i 1000 cm."},
        {"mark too long", head + "\"Input\":{\"Mark\":\"" + std::string(61, 'M') + "\"}}",
         "polje Input.Mark - Neispravna vrijednost: oznaka nosača - najviše 60 znakova (upisano "
         "61)"},
        {"crack width", head + "\"Input\":{\"Wk\":0.25}}",
         "polje Input.Wk - Granična širina pukotine mora biti 0,2, 0,3 ili 0,4 mm."},
        {"infinite", head + "\"Input\":{\"H\":1e999}}", "nije ispravan JSON (broj izvan opsega)."},
        {"project as number", head + "\"Project\":{\"Client\":3}}",
         "polje Project.Client mora biti tekst."},
    };
    for (const Case& c : cases) {
        const fs::path file = dir / "bad.brenvik";
        std::ofstream(file, std::ios::binary) << c.Text;
        try {
            ReadBeamFile(file.string());
            ADD_FAILURE() << c.Name << " was read";
        } catch (const EBeamFileError& e) {
            EXPECT_EQ(std::string(e.what()), "Datoteka " + file.string() + ": " + c.Message)
                << c.Name;
        }
    }
}

TEST_F(BeamFile, UnknownFieldsIgnoredMissingOnesDefault) {
    const TBeamFile b = ParseBeamFile("{\"format\":\"brenvik-beam\",\"version\":1,\"Extra\":[1],"
                                      "\"Input\":{\"Ln\":6000,\"Colour\":\"red\"}}",
                                      "x.brenvik");
    EXPECT_EQ(b.Input.Ln, 6000);
    EXPECT_EQ(b.Input.H, TBVUlaz{}.H);
    EXPECT_EQ(b.Input.Mark, "BV-1");
    EXPECT_TRUE(b.Project.Empty());
}

TEST_F(BeamFile, LargeAndMissingFilesAreRefusedUnread) {
    const fs::path big = dir / "big.brenvik";
    std::ofstream(big, std::ios::binary) << std::string(BeamFileMaxBytes + 1, ' ');
    EXPECT_THROW(
        {
            try {
                ReadBeamFile(big.string());
            } catch (const EBeamFileError& e) {
                EXPECT_EQ(std::string(e.what()),
                          "Datoteka " + big.string() + " veća je od 64 MB i nije učitana.");
                throw;
            }
        },
        EBeamFileError);
    EXPECT_THROW(ReadBeamFile((dir / "none.brenvik").string()), EBeamFileError);
}

// Runs Work on a thread with a stack of Bytes, as small as a Windows main thread has.
void OnSmallStack(std::size_t Bytes, const std::function<void()>& Work) {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    ASSERT_EQ(pthread_attr_setstacksize(&attr, Bytes), 0);
    pthread_t thread;
    auto call = [](void* W) -> void* {
        (*static_cast<const std::function<void()>*>(W))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, call, const_cast<std::function<void()>*>(&Work)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

std::string ReadError(std::string_view Text) {
    try {
        ParseBeamFile(Text, "x.brenvik");
    } catch (const EBeamFileError& e) {
        return e.what();
    }
    return {};
}

// A value nested 100 000 deep before a few more keys once overflowed the stack while the keys
// were being ordered; now it is refused before it is parsed, even on a 1 MB stack.
TEST_F(BeamFile, DeepNestingIsRefusedOnASmallStack) {
    const std::string head = "{\"format\":\"brenvik-beam\",\"version\":1,\"Input\":{\"Mark\":";
    const std::string deep = head + std::string(100000, '[') + std::string(100000, ']') +
                             ",\"a\":1,\"b\":1,\"c\":1,\"d\":1}}";
    std::string error;
    OnSmallStack(1024 * 1024, [&] { error = ReadError(deep); });
    // The first bracket past the limit: the file and Input are two levels.
    EXPECT_EQ(error, "Datoteka x.brenvik: nije ispravan JSON (greška kod znaka " +
                         std::to_string(head.size() + BeamFileMaxDepth - 1) + ").");

    // Up to the limit an unknown field is read past; brackets inside strings do not count.
    const auto nested = [&](int Levels, const std::string& Inner) {
        return "{\"format\":\"brenvik-beam\",\"version\":1,\"X\":" +
               std::string(static_cast<std::size_t>(Levels - 1), '[') + Inner +
               std::string(static_cast<std::size_t>(Levels - 1), ']') + "}";
    };
    EXPECT_EQ(ReadError(nested(BeamFileMaxDepth, "\"[[[{{{\\\"[[\"")), "");
    EXPECT_NE(ReadError(nested(BeamFileMaxDepth + 1, "1")), "");
}

TEST_F(BeamFile, RepeatedKeysAreRefused) {
    struct Case {
        std::string Text;
        const char* Message; // after "Datoteka x.brenvik: "; empty when the file is read
    };
    const std::string head = "{\"format\":\"brenvik-beam\",\"version\":1,";
    const Case cases[] = {
        {head + "\"Input\":{\"Ln\":5000,\"Ln\":6000}}", "polje Input.Ln ponavlja se."},
        {head + "\"version\":1}", "polje version ponavlja se."},
        {head + "\"Project\":{\"Client\":\"A\",\"Client\":\"B\"}}",
         "polje Project.Client ponavlja se."},
        {head + "\"Input\":{},\"Input\":{}}", "polje Input ponavlja se."},
        {head + "\"X\":[{\"a\":1},{\"a\":2,\"b\":{\"c\":1,\"c\":1}}]}", "polje X.b.c ponavlja se."},
        // The same key in different objects is no repetition.
        {head + "\"Input\":{\"Ln\":5000},\"Project\":{\"Ln\":\"x\"},\"X\":[{\"a\":1},{\"a\":2}]}",
         ""},
    };
    for (const Case& c : cases) {
        const std::string error = ReadError(c.Text);
        EXPECT_EQ(error, *c.Message ? std::string("Datoteka x.brenvik: ") + c.Message : "")
            << c.Text;
    }
}

// A file of the largest size with 120 000 keys once took 42 s to open; how fast it is now is
// the benchmark's to tell, here it is read.
TEST_F(BeamFile, FileOfManyKeysIsRead) {
    std::string text = "{\"format\":\"brenvik-beam\",\"version\":1,\"Input\":{\"Ln\":6000";
    // Keys of three characters, none of them a field's, as the largest such file has.
    const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (std::size_t k = 0; k < 120000; ++k) {
        const std::size_t n = letters.size();
        text += std::string(",\"") + letters[k / (n * n)] + letters[k / n % n] + letters[k % n] +
                "\":1";
    }
    text += "}}";
    ASSERT_LE(text.size(), BeamFileMaxBytes);
    EXPECT_EQ(ParseBeamFile(text, "x.brenvik").Input.Ln, 6000);
}

// A project of several beams: its data, its defaults and its beams in order come back as they
// were written; a version-1 file is a project of its one beam and is written again as
// version 2 with the same design.
TEST_F(BeamFile, ProjectOfBeamsRoundTrip) {
    TProjectFile p;
    p.Project = {"Toranj", "Grad", "A. Horvat", "2", "4. 1. 2027."};
    p.Defaults.Gk = 70;
    p.Defaults.Mark = "N";
    for (int k = 0; k < 3; ++k) {
        TBVUlaz in;
        in.Mark = "BV-" + std::to_string(k + 1);
        in.Ln = 4000 + 1000 * k;
        in.MainDiaUser = k == 1 ? std::optional<int>(16) : std::nullopt;
        p.Beams.push_back(in);
    }
    p.Beams[2].Forces.push_back(TForce{3000, 200, 100, 300, std::nullopt});
    const fs::path file = dir / "toranj.brenvik";
    SaveProjectFile(file.string(), p);
    const TProjectFile back = ReadProjectFile(file.string());
    EXPECT_EQ(back.Project, p.Project);
    EXPECT_EQ(back.Defaults.Gk, 70);
    EXPECT_EQ(back.Defaults.Mark, "N");
    ASSERT_EQ(back.Beams.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(InputToJson(back.Beams[k]), InputToJson(p.Beams[k])) << k;
    }
    // A file of several beams is no single beam.
    try {
        ReadBeamFile(file.string());
        ADD_FAILURE() << "read as one beam";
    } catch (const EBeamFileError& e) {
        EXPECT_EQ(std::string(e.what()), "Datoteka " + file.string() +
                                             " je projekt od 3 nosača; ovdje se otvara jedan "
                                             "nosač.");
    }

    const std::string v1 = "{\"format\":\"brenvik-beam\",\"version\":1,\"Input\":{\"Mark\":"
                           "\"Z-1\",\"Ln\":6500,\"Gk\":55},\"Project\":{\"Project\":\"Stari\"}}";
    const TProjectFile old = ParseProjectFile(v1, "stari.brenvik");
    ASSERT_EQ(old.Beams.size(), 1u);
    EXPECT_EQ(old.Beams[0].Mark, "Z-1");
    EXPECT_EQ(old.Project.Project, "Stari");
    const std::string again = ProjectFileText(old);
    EXPECT_NE(again.find("\"version\": 2,"), std::string::npos);
    const TProjectFile reread = ParseProjectFile(again, "stari.brenvik");
    TBrenvik before;
    TBrenvik after;
    before.Input = old.Beams[0];
    after.Input = reread.Beams[0];
    ASSERT_TRUE(before.Calculate());
    ASSERT_TRUE(after.Calculate());
    EXPECT_EQ(after.Detailing.SteelMass, before.Detailing.SteelMass);
    EXPECT_EQ(after.Layout.MainDia, before.Layout.MainDia);
    EXPECT_EQ(after.Actions.MEd, before.Actions.MEd);
}

TEST_F(BeamFile, ProjectsThatCannotBeRead) {
    const std::string head = "{\"format\":\"brenvik-beam\",\"version\":2,";
    const std::string beam = "{\"Input\":{\"Mark\":\"A\"}}";
    const struct {
        std::string Text;
        const char* Message; // after "Datoteka x.brenvik: "
    } cases[] = {
        {head + "\"Beams\":[]}", "polje Beams mora biti popis nosača, barem jednog."},
        {head + "\"Beams\":{}}", "polje Beams mora biti popis nosača, barem jednog."},
        {head + "\"Project\":{}}", "polje Beams mora biti popis nosača, barem jednog."},
        {head + "\"Beams\":[" + beam + ",7]}", "nosač 2: mora biti objekt s poljem Input."},
        {head + "\"Beams\":[" + beam + ",{\"Input\":{\"Mark\":\"B\",\"Ln\":\"x\"}}]}",
         "nosač 2: polje Input.Ln mora biti broj."},
        {head + "\"Beams\":[" + beam + ",{\"Input\":{\"Mark\":\"B\"}}," + beam + "]}",
         "oznaka nosača A ponavlja se (nosači 1 i 3)."},
        {head + "\"Defaults\":{\"H\":-1},\"Beams\":[" + beam + "]}",
         "zadane vrijednosti projekta: polje Input.H - Visina nosača mora biti između 0,5 i 50 "
         "m."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadError(c.Text), std::string("Datoteka x.brenvik: ") + c.Message) << c.Text;
    }
    TProjectFile twice;
    twice.Beams = {TBVUlaz{}, TBVUlaz{}};
    EXPECT_THROW(ProjectFileText(twice), std::invalid_argument);
    EXPECT_THROW(ProjectFileText(TProjectFile{}), std::invalid_argument);
}

TEST(ProjectData, OnTheReportAndThePlan) {
    TBrenvik b;
    b.Project = {"Most ~ Sava", "Grad | Zagreb", "A. Horvat", "B", "16. 12. 2026."};
    ASSERT_TRUE(b.Calculate());
    TReport r;
    WriteReport(b, r);
    const TRepItem& t = r.GetItem(1);
    ASSERT_EQ(t.Kind, TRepKind::Table);
    EXPECT_EQ(t.Rows,
              (std::vector<std::string>{"Projekt|Investitor|Projektant|Revizija|Datum projekta",
                                        "Most ~~ Sava|Grad ~| Zagreb|A. Horvat|B|16. 12. "
                                        "2026."}));
    EXPECT_EQ(r.RenderText()[5],
              "  Most ~ Sava  Grad | Zagreb  A. Horvat   B         16. 12. 2026.");

    TDrawing plan;
    DrawReinforcementPlan(b, plan);
    const TExtents e = plan.GetExtents();
    std::vector<std::string> block;
    double minY = 1e300;
    for (int i = 0; i < plan.Count(); ++i) {
        const TPrim& p = plan.GetPrim(i);
        if (p.Kind == pkText && p.Layer == lyOkvir) {
            block.push_back(p.Text);
            minY = std::min(minY, p.Pts[0].Y);
        }
    }
    EXPECT_EQ(block, (std::vector<std::string>{
                         "Projekt", "Most ~~ Sava", "Investitor", "Grad ~| Zagreb", "Projektant",
                         "A. Horvat", "Revizija", "B", "Datum", "16. 12. 2026.", "Nosač", "BV-1"}));
    // At the lower right: its last row sits at the bottom of the drawing, inside its frame.
    EXPECT_LT(minY - e.MinY - plan.Paper(PlanFrameMarginMm), plan.Paper(6));

    TBrenvik none;
    ASSERT_TRUE(none.Calculate());
    TDrawing plain;
    DrawReinforcementPlan(none, plain);
    // Without project data the block stands all the same, with the mark alone for a value.
    EXPECT_EQ(plain.Count() + 5, plan.Count());
}

} // namespace
