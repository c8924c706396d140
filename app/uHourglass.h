// The hourglass cursor while a command runs.
#pragma once

#include <QApplication>

namespace brenvik {

// Shows the wait cursor; the default one comes back however the command ends.
class THourglass {
  public:
    THourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~THourglass() { QApplication::restoreOverrideCursor(); }
    THourglass(const THourglass&) = delete;
    THourglass& operator=(const THourglass&) = delete;
};

} // namespace brenvik
