// The application as a whole: its name and its language.
#pragma once

#include <thread>

class QApplication;

namespace brenvik {

// Reads the system's font configuration on a thread of its own while the application connects
// to its display: the first text the window shows would otherwise wait for it. Made before the
// QApplication and ended (Join, or its end) before the first widget.
class TFontConfigLoad {
  public:
    TFontConfigLoad();
    ~TFontConfigLoad() { Join(); }
    TFontConfigLoad(const TFontConfigLoad&) = delete;
    TFontConfigLoad& operator=(const TFontConfigLoad&) = delete;
    void Join() {
        if (thread_.joinable()) {
            thread_.join();
        }
    }

  private:
    std::thread thread_;
};

// Connects to the desktop's session bus on a thread of its own while the window is built: the
// menu bar asks the bus for a global menu and the accessibility bridge for its bus, and the
// first of them would otherwise wait in the window's constructor for the connection (where
// there is no bus, for the attempt to start one). Made after the QApplication, ended before it.
class TSessionBusConnect {
  public:
    TSessionBusConnect();
    ~TSessionBusConnect() {
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    TSessionBusConnect(const TSessionBusConnect&) = delete;
    TSessionBusConnect& operator=(const TSessionBusConnect&) = delete;

  private:
    std::thread thread_;
};

// Names the application, gives it the desktop's style (whose overflow arrows of the menu and
// tool bars are read when first used) and loads Qt's Croatian translations (the system's Qt
// translations package), so that standard dialogs, context menus and buttons speak Croatian. The
// translator belongs to App. False when the translations are not installed; the program then runs
// with Qt's own English texts.
bool SetupApplication(QApplication& App);

} // namespace brenvik
