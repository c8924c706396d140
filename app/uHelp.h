// The user manual inside the program: the Croatian manual shipped in the program's resources,
// shown in a help viewer beside the window.
#pragma once

#include <QDialog>

class QTextBrowser;

namespace brenvik {

// Where the manual lives among the program's resources.
inline constexpr const char* ManualUrl = "qrc:/doc/prirucnik.html";

class THelpViewer : public QDialog {
    Q_OBJECT

  public:
    explicit THelpViewer(QWidget* Parent = nullptr);
    QTextBrowser* Browser = nullptr;
};

} // namespace brenvik
