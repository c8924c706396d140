// Text typed into a field as a user types it: the old text selected and deleted, then the new
// one key by key, so that the field's checks and undo steps see each change.
#pragma once

#include <QLineEdit>
#include <QString>
#include <QTest>

namespace brenvik::testing {

inline void Type(QLineEdit* Edit, const QString& Text) {
    Edit->selectAll();
    QTest::keyClick(Edit, Qt::Key_Backspace);
    QTest::keyClicks(Edit, Text);
}

} // namespace brenvik::testing
