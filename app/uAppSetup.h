// The application as a whole: its name and its language.
#pragma once

#include <thread>
#include <utility>

class QApplication;

namespace brenvik {

// One step of the start done on a thread of its own while the program goes on; ended (Join, or
// its end) where its result is needed. Without a thread to spare, nothing is done ahead and the
// step happens where it is first needed.
class TStartAhead {
  public:
    TStartAhead(const TStartAhead&) = delete;
    TStartAhead& operator=(const TStartAhead&) = delete;
    void Join() {
        if (thread_.joinable()) {
            thread_.join();
        }
    }

  protected:
    template <class F> explicit TStartAhead(F&& Step) {
        try {
            thread_ = std::thread(std::forward<F>(Step));
        } catch (...) {
            // No thread: the start is as without one.
        }
    }
    ~TStartAhead() { Join(); }

  private:
    std::thread thread_;
};

// Reads the system's font configuration while the application connects to its display: the
// first text the window shows would otherwise wait for it. Made before the QApplication and
// ended before the first widget.
class TFontConfigLoad : public TStartAhead {
  public:
    TFontConfigLoad();
};

// Connects to the desktop's session bus while the window is built: the menu bar asks the bus
// for a global menu and the accessibility bridge for its bus, and the first of them would
// otherwise wait in the window's constructor for the connection (where there is no bus, for the
// attempt to start one). Made after the QApplication, ended before it.
class TSessionBusConnect : public TStartAhead {
  public:
    TSessionBusConnect();
};

// Holds Qt's paint thread pool to one thread, started at once, until the window's first frame
// is up (Release). The first frame's one large fill (a scroll bar's groove) is cut into parts
// for the pool, and a pool free to grow would start a thread for each part while the frame
// waits; later frames, a drawing's among them, have the whole pool again.
class TFirstFramePool {
  public:
    TFirstFramePool();
    TFirstFramePool(const TFirstFramePool&) = delete;
    TFirstFramePool& operator=(const TFirstFramePool&) = delete;
    ~TFirstFramePool() { Release(); }
    // Gives the pool back its own limit; once.
    void Release();

  private:
    int threads_ = 0; // the pool's own limit while it is held, else 0
};

// Names the application, gives it the desktop's style (whose overflow arrows of the menu and
// tool bars are read when first used) and loads Qt's Croatian translations (the system's Qt
// translations package), so that standard dialogs, context menus and buttons speak Croatian. The
// translator belongs to App. False when the translations are not installed; the program then runs
// with Qt's own English texts.
bool SetupApplication(QApplication& App);

} // namespace brenvik
