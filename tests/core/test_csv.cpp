// The CSV reader and writer: RFC 4180 records, quoted fields, broken input named by its line.
#include "export/uCsv.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace brenvik;

namespace {

using Records = std::vector<std::vector<std::string>>;

TEST(Csv, RecordsAndFields) {
    struct Row {
        const char* Text;
        Records Want;
    };
    // Both line ends are accepted, and the last record may lack one. Blank lines give no record,
    // but a line of just "" gives one empty field and a lone comma gives two. Blanks around a
    // field belong to it.
    const Row rows[] = {
        {"mark,ln\r\nA,5\r\n", {{"mark", "ln"}, {"A", "5"}}},
        {"mark,ln\nA,5", {{"mark", "ln"}, {"A", "5"}}},
        {"a,\"5,5\",\"say \"\"hi\"\"\"\n", {{"a", "5,5", "say \"hi\""}}},
        {"\"two\nlines\",x\n", {{"two\nlines", "x"}}},
        {"a,,c\n,\n", {{"a", "", "c"}, {"", ""}}},
        {"a\n\n\nb\n", {{"a"}, {"b"}}},
        {"\"\"\n", {{""}}},
        {"", {}},
        {" a , b \n", {{" a ", " b "}}},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(ParseCsv(r.Text), r.Want) << r.Text;
    }
}

TEST(Csv, BrokenQuotesNameTheLine) {
    struct Row {
        const char* Text;
        const char* Message;
    };
    // The bad quote stands on a different line in each case, so a fixed line number in the message
    // would fail.
    const Row rows[] = {
        {"a,b\n\"open\n", "Redak 2: navodnici nisu zatvoreni."},
        {"a,\"x\"y\n", "Redak 1: tekst iza zatvorenih navodnika."},
        {"a\nb\nc\"d\n", "Redak 3: navodnik usred polja (polje s navodnicima počinje njima)."},
    };
    for (const Row& r : rows) {
        try {
            ParseCsv(r.Text);
            // Reached only if ParseCsv accepts the broken text; without it a missing exception
            // would pass unnoticed.
            ADD_FAILURE() << r.Text;
        } catch (const ECsvError& e) {
            EXPECT_STREQ(e.what(), r.Message);
        }
    }
}

TEST(Csv, WrittenFieldsReadBack) {
    const std::vector<std::string> fields{"plain",      "5,5",  "with \"quote\"",
                                          "two\nlines", " pad", ""};
    const std::string record = CsvRecord(fields);
    // A leading blank is enough to have a field quoted. The empty last field is written bare,
    // which leaves the comma before the line end, and reading back must still yield six fields.
    EXPECT_EQ(record, "plain,\"5,5\",\"with \"\"quote\"\"\",\"two\nlines\",\" pad\",\r\n");
    EXPECT_EQ(ParseCsv(record), Records{fields});
}

} // namespace

namespace {

// A cell of user text that a spreadsheet would run as a formula keeps an apostrophe before it.
TEST(Csv, SpreadsheetTextNeverStartsAFormula) {
    // Only the first character decides: "A=1" and " =1" stay as they are, while a leading tab or
    // carriage return gets the apostrophe too.
    const std::pair<std::string, std::string> cases[] = {
        {"=1+1", "'=1+1"}, {"+A", "'+A"},   {"-B", "'-B"},    {"@C", "'@C"},
        {"\tD", "'\tD"},   {"\rE", "'\rE"}, {"A=1", "A=1"},   {"", ""},
        {" =1", " =1"},    {"'=1", "'=1"},  {"BV-1", "BV-1"}, {"Ž=", "Ž="},
    };
    for (const auto& [text, want] : cases) {
        EXPECT_EQ(SpreadsheetText(text), want) << text;
    }
}

} // namespace
