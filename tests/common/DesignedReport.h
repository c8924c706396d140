// A beam designed with a change to the default input, with its report; and finding report items.
#pragma once

#include "calc/uBVCalc.h"
#include "report/uBVReport.h"
#include "report/uReport.h"
#include "report/uWarnings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace brenvik::testing {

struct Designed {
    TBrenvik Beam;
    TReport Report;
};

// Designs a beam with the given change to the default input and writes its report.
inline Designed Design(const std::function<void(TBVUlaz&)>& Change = {}) {
    Designed d;
    if (Change) {
        Change(d.Beam.Input);
    }
    EXPECT_TRUE(d.Beam.Calculate()) << d.Beam.ErrorText;
    WriteReport(d.Beam, d.Report);
    return d;
}

// Whether the design warns in these words.
inline bool HasWarning(const TBrenvik& Beam, const std::string& Text) {
    const std::vector<std::string> texts = WarningTexts(Beam);
    return std::find(texts.begin(), texts.end(), Text) != texts.end();
}

// Index of the first item of the kind whose text starts with Prefix; -1 if none.
inline int Find(const TReport& R, TRepKind Kind, const std::string& Prefix, int From = 0) {
    for (int i = From; i < R.Count(); ++i) {
        if (R.GetItem(i).Kind == Kind && R.GetItem(i).Text.starts_with(Prefix)) {
            return i;
        }
    }
    return -1;
}

} // namespace brenvik::testing
