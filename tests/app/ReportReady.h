// The window builds its report after its first frame, or, never shown, at the next turn of the
// event loop: a test that reads the report waits for it as a user would.
#pragma once

#include "app/uMain.h"

#include <QTest>

namespace brenvik::testing {

// True once the report of the last design is shown (within five seconds).
inline bool WaitForReport(const TMainForm& Form) {
    return QTest::qWaitFor([&] { return !Form.ReportPending(); }, 5000);
}

} // namespace brenvik::testing
