// The IFC model of a project's beams: one spatial structure, the beams in a row along x, each
// with the ids, bars, types and sets of its own file, and a list of one beam giving that file.
#include "calc/uBVCalc.h"
#include "export/uIfc.h"
#include "pipeline/uBeamModel.h"
#include "pipeline/uDesignRun.h"

#include "tests/common/StepFile.h"
#include "tests/common/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace brenvik;
using brenvik::testing::StepEntities;
using brenvik::testing::StepFind;
using brenvik::testing::StepGuidOf;
using brenvik::testing::StepRefs;

namespace {

const TIfcTime FixedTime{2026, 3, 5, 14, 7, 9};

const TProjectInfo Bridge{"Most ~ Sava 'A'", "Grad Zagreb", "Ana Horvat-Šarić", "B", "2026-03-05"};

TBeamModel Designed(const std::string& Mark, const std::function<void(TBVUlaz&)>& Change,
                    const TProjectInfo& Project = Bridge) {
    TBVUlaz in;
    in.Mark = Mark;
    Change(in);
    const TDesignRun run = DesignBeam(in, Project, 0);
    EXPECT_TRUE(run.Ok) << Mark;
    return BuildBeamModel(run.Beam, FixedTime);
}

const auto Default = [](TBVUlaz&) {};
const auto ShortAndThin = [](TBVUlaz& in) {
    in.Ln = 1800;
    in.H = 1500;
    in.B = 200;
};
// Long, anchored with loops on narrow supports, and failing its checks.
const auto LongAndFailing = [](TBVUlaz& in) {
    in.Ln = 9000;
    in.H = 4500;
    in.T = 150;
    in.B = 100;
    in.Cnom = 20;
    in.Gk = 1500;
    in.Qk = 1000;
};

std::vector<const TBeamModel*> Pointers(const std::vector<TBeamModel>& Models) {
    std::vector<const TBeamModel*> out;
    for (const TBeamModel& m : Models) {
        out.push_back(&m);
    }
    return out;
}

// The GlobalId at the head of a rooted entity's body, before its owner history (#5 in every
// file).
const std::regex RootedRe("^[A-Z0-9]+\\('([^']*)',#5,");

std::string IdOfBody(const std::string& Body) {
    std::smatch m;
    return std::regex_search(Body, m, RootedRe) ? m[1].str() : "";
}

// One file read back: its entities, and its rooted entities by GlobalId.
struct TReadFile {
    explicit TReadFile(const std::string& Text) : E(StepEntities(Text)) {
        for (const auto& [n, body] : E) {
            if (const std::string id = IdOfBody(body); !id.empty()) {
                Rooted.push_back(n);
                ById.emplace(id, n);
            }
        }
    }
    std::map<int, std::string> E;
    std::vector<int> Rooted;
    std::map<std::string, int> ById;

    // What an entity is, whatever the numbers: its body with each reference replaced by the
    // GlobalId of a rooted entity, or by what a non-rooted one is in turn. Placements are left
    // out: they are where a beam of a project differs from its own file, and are compared
    // apart. A relation so reads as the ids of what it relates.
    const std::string& What(int N) {
        if (const auto it = what_.find(N); it != what_.end()) {
            return it->second;
        }
        const std::string& body = E.at(N);
        std::string out;
        static const std::regex ref("#(\\d+)");
        auto last = body.cbegin();
        for (auto it = std::sregex_iterator(body.begin(), body.end(), ref);
             it != std::sregex_iterator(); ++it) {
            out.append(last, body.cbegin() + it->position());
            const int to = std::stoi((*it)[1]);
            const std::string& target = E.at(to);
            if (const std::string id = IdOfBody(target); !id.empty()) {
                out += "'" + id + "'";
            } else if (target.rfind("IFCLOCALPLACEMENT(", 0) == 0) {
                out += "placement";
            } else {
                out += What(to);
            }
            last = body.cbegin() + it->position() + it->length();
        }
        out.append(last, body.cend());
        return what_.emplace(N, std::move(out)).first->second;
    }

    // The placement of a product and what it is placed in, and its axes.
    int PlacementOf(int Product) const { return StepRefs(E.at(Product))[1]; }
    int RelativeTo(int Placement) const { return StepRefs(E.at(Placement))[0]; }
    int AxesOf(int Placement) const { return StepRefs(E.at(Placement))[1]; }

  private:
    std::map<int, std::string> what_;
};

class IfcProjectOfThree : public ::testing::TestWithParam<TIfcSchema> {
  protected:
    void SetUp() override {
        models = {Designed("G-1", Default), Designed("G-2", ShortAndThin),
                  Designed("G-3", LongAndFailing)};
        ASSERT_TRUE(models[0].Design.Ok);
        ASSERT_FALSE(models[2].Design.Ok);
        file = BuildProjectIfc(Pointers(models), "projekt.ifc", FixedTime, GetParam());
        for (const TBeamModel& m : models) {
            own.push_back(BuildIfc(m, "projekt.ifc", FixedTime, GetParam()));
        }
    }
    std::vector<TBeamModel> models;
    std::string file;
    std::vector<std::string> own; // each beam's own file
};

INSTANTIATE_TEST_SUITE_P(Schemas, IfcProjectOfThree,
                         ::testing::Values(TIfcSchema::Ifc2x3, TIfcSchema::Ifc4),
                         [](const auto& Info) {
                             return Info.param == TIfcSchema::Ifc4 ? "Ifc4" : "Ifc2x3";
                         });

// Every id is valid and the file's own; together they are those of the beams' own files, whose
// project, site, building, storey and their aggregations are one.
TEST_P(IfcProjectOfThree, IdsAreTheBeamsOwnAndUnique) {
    const TReadFile project(file);
    std::set<std::string> expected;
    for (const std::string& f : own) {
        for (const auto& [id, n] : TReadFile(f).ById) {
            expected.insert(id);
        }
    }
    std::set<std::string> ids;
    for (const int n : project.Rooted) {
        const std::string id = IdOfBody(project.E.at(n));
        ASSERT_TRUE(std::regex_match(id, std::regex("[0-3][0-9A-Za-z_$]{21}"))) << id;
        EXPECT_TRUE(ids.insert(id).second) << "#" << n << " repeats " << id;
    }
    EXPECT_EQ(ids, expected);
    const std::pair<const char*, std::size_t> kinds[] = {{"IFCPROJECT(", 1},
                                                         {"IFCSITE(", 1},
                                                         {"IFCBUILDING(", 1},
                                                         {"IFCBUILDINGSTOREY(", 1},
                                                         {"IFCBEAM(", models.size()}};
    for (const auto& [kind, count] : kinds) {
        EXPECT_EQ(StepFind(project.E, kind).size(), count) << kind;
    }
    // The beams in list order, each under the id of its own file.
    const std::vector<std::string> beams = StepFind(project.E, "IFCBEAM(");
    for (std::size_t k = 0; k < std::min(beams.size(), models.size()); ++k) {
        EXPECT_EQ(IdOfBody(beams[k]), StepGuidOf(own[k], "IFCBEAM")) << models[k].Project.Mark;
    }
}

// Each beam's entities are those of its own file, its bars, types, sets, relations and status
// alike.
TEST_P(IfcProjectOfThree, EachBeamAsInItsOwnFile) {
    TReadFile project(file);
    for (std::size_t k = 0; k < models.size(); ++k) {
        TReadFile alone(own[k]);
        for (const int n : alone.Rooted) {
            const std::string id = IdOfBody(alone.E.at(n));
            ASSERT_TRUE(project.ById.contains(id))
                << models[k].Project.Mark << " " << alone.E.at(n);
            EXPECT_EQ(project.What(project.ById.at(id)), alone.What(n)) << models[k].Project.Mark;
        }
    }
}

// Beam k starts 1000 mm past the end of beam k - 1, on the storey's placement; its bars are
// placed in their own beam as in its own file.
TEST_P(IfcProjectOfThree, BeamsInARowAlongXWithTheirBars) {
    const TReadFile project(file);
    const int storey = project.ById.at(StepGuidOf(file, "IFCBUILDINGSTOREY"));
    double x = 0;
    for (std::size_t k = 0; k < models.size(); ++k) {
        const TReadFile alone(own[k]);
        const int beam = project.ById.at(StepGuidOf(own[k], "IFCBEAM"));
        const int placement = project.PlacementOf(beam);
        EXPECT_EQ(project.RelativeTo(placement), project.PlacementOf(storey));
        const std::string& axes = project.E.at(project.AxesOf(placement));
        const std::vector<int> refs = StepRefs(axes);
        ASSERT_EQ(refs.size(), 3u) << axes;
        char corner[64];
        std::snprintf(corner, sizeof corner, "IFCCARTESIANPOINT((%.2f,0.00,0.00))", x);
        EXPECT_EQ(project.E.at(refs[0]), corner) << models[k].Project.Mark;
        EXPECT_EQ(project.E.at(refs[1]), "IFCDIRECTION((0.,0.,1.))");
        EXPECT_EQ(project.E.at(refs[2]), "IFCDIRECTION((1.,0.,0.))");
        std::size_t bars = 0;
        for (const int n : alone.Rooted) {
            if (alone.E.at(n).rfind("IFCREINFORCINGBAR(", 0) != 0) {
                continue;
            }
            const int bar = project.ById.at(IdOfBody(alone.E.at(n)));
            const int at = project.PlacementOf(bar);
            ASSERT_EQ(project.RelativeTo(at), placement) << project.E.at(bar);
            EXPECT_EQ(project.E.at(project.AxesOf(at)),
                      alone.E.at(alone.AxesOf(alone.PlacementOf(n))));
            ++bars;
        }
        EXPECT_EQ(bars, models[k].Bars.size());
        x += models[k].Body.Length + 1000;
    }
}

// The file is written piece by piece as it is built.
TEST_P(IfcProjectOfThree, StreamedAsBuilt) {
    std::string streamed;
    std::size_t pieces = 0;
    StreamProjectIfc(Pointers(models), "projekt.ifc", FixedTime, GetParam(),
                     [&](std::string_view Piece) {
                         streamed += Piece;
                         ++pieces;
                     });
    EXPECT_GT(pieces, 1u);
    EXPECT_TRUE(streamed == file);
}

// A project of one beam is that beam's own file, byte for byte: the default beam's as it was
// checked once by eye, built or streamed.
TEST(IfcProjectOfOne, IsTheBeamsOwnFile) {
    TBrenvik beam;
    ASSERT_TRUE(beam.Calculate());
    const TBeamModel model = BuildBeamModel(beam, FixedTime);
    const TBeamModel* const one[] = {&model};
    const std::string golden = brenvik::testing::ReadAll(std::filesystem::path(BRENVIK_SOURCE_DIR) /
                                                         "tests" / "data" / "default_beam.ifc");
    ASSERT_FALSE(golden.empty());
    EXPECT_TRUE(BuildProjectIfc(one, "BV-1.ifc", FixedTime) == golden);
    std::string streamed;
    StreamProjectIfc(one, "BV-1.ifc", FixedTime, TIfcSchema::Ifc2x3,
                     [&](std::string_view Piece) { streamed += Piece; });
    EXPECT_TRUE(streamed == golden);
}

// No file of no beam, nor one whose ids would clash. Beams of other projects have ids of
// their own, and are written under the first beam's project.
TEST(IfcProjectLists, ThatMakeNoFileAreRefused) {
    const TBeamModel a = Designed("G-1", Default);
    const TBeamModel b = Designed("G-2", ShortAndThin);
    const TBeamModel again = Designed("G-1", ShortAndThin);
    struct Case {
        const char* Name;
        std::vector<const TBeamModel*> Models;
    };
    const Case refused[] = {
        {"empty", {}},
        {"missing", {&a, nullptr}},
        {"the same twice", {&a, &b, &a}},
        {"a mark twice", {&a, &b, &again}},
    };
    for (const Case& c : refused) {
        EXPECT_THROW(BuildProjectIfc(c.Models, "a.ifc", FixedTime), std::invalid_argument)
            << c.Name;
        EXPECT_THROW(StreamProjectIfc(c.Models, "a.ifc", FixedTime, TIfcSchema::Ifc4,
                                      [](std::string_view) {}),
                     std::invalid_argument)
            << c.Name;
    }
    const TBeamModel elsewhere = Designed("G-1", ShortAndThin, {"Tunel", "", "", "", ""});
    const TBeamModel* const two[] = {&a, &elsewhere};
    const std::string file = BuildProjectIfc(two, "a.ifc", FixedTime);
    const TReadFile read(file);
    EXPECT_EQ(read.ById.size(), read.Rooted.size());
    EXPECT_EQ(StepFind(read.E, "IFCPROJECT(").size(), 1u);
    EXPECT_EQ(StepGuidOf(file, "IFCPROJECT"),
              StepGuidOf(BuildIfc(a, "a.ifc", FixedTime), "IFCPROJECT"));
    EXPECT_NE(
        file.find("IFCPROJECT('" + StepGuidOf(file, "IFCPROJECT") + "',#5,'Most ~ Sava ''A''',"),
        std::string::npos);
}

} // namespace
