// A window started as the program starts it, reporting on standard output when its first frame
// is on screen ("frame") and, for Brenvik's window, when the report is shown ("report"): the
// window benchmark times these against the same process start of an empty Qt window.
#include "app/uAppSetup.h"
#include "app/uMain.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

namespace {

// Says "frame" once the window's first exposure (which paints it) has been handled, and, when
// asked, "report" once a frame with the report is on screen; then ends the program.
class TFrameWatch : public QObject {
  public:
    TFrameWatch(QWidget& Window, brenvik::TMainForm* Form) : window_(Window), form_(Form) {}

    void Watch() {
        window_.windowHandle()->installEventFilter(this);
        window_.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (!framed_ && Watched == window_.windowHandle() && Event->type() == QEvent::Expose &&
            window_.windowHandle()->isExposed()) {
            framed_ = true;
            After([this] {
                Say("frame");
                if (form_ == nullptr) {
                    QApplication::quit();
                }
            });
        } else if (framed_ && form_ != nullptr && Event->type() == QEvent::UpdateRequest &&
                   (Watched == &window_ || Watched == window_.windowHandle()) &&
                   !form_->ReportPending()) {
            // The repaint this request makes shows the report built since the first frame.
            After([] {
                Say("report");
                QApplication::quit();
            });
            form_ = nullptr;
        }
        return false;
    }

  private:
    QWidget& window_;
    brenvik::TMainForm* form_;
    bool framed_ = false;

    template <typename F> void After(F Step) {
        QMetaObject::invokeMethod(this, Step, Qt::QueuedConnection);
    }
    static void Say(const char* What) {
        std::printf("%s\n", What);
        std::fflush(stdout);
    }
};

} // namespace

int main(int argc, char** argv) {
    const bool empty = argc == 2 && std::strcmp(argv[1], "empty") == 0;
    if (!empty && !(argc == 2 && std::strcmp(argv[1], "brenvik") == 0)) {
        std::fprintf(stderr, "usage: brenvik_probe_window_start empty|brenvik\n");
        return 2;
    }
    int qtArgc = 1;
    // Brenvik's window starts as the program does: its fonts' configuration read meanwhile ...
    std::optional<brenvik::TFontConfigLoad> fonts;
    if (!empty) {
        fonts.emplace();
    }
    QApplication app(qtArgc, argv);
    // ... and the session bus connected meanwhile.
    std::optional<brenvik::TSessionBusConnect> bus;
    if (!empty) {
        bus.emplace();
    }
    if (fonts) {
        fonts->Join();
    }
    std::unique_ptr<QWidget> window;
    brenvik::TMainForm* form = nullptr;
    if (empty) {
        window = std::make_unique<QWidget>();
        window->resize(1200, 800);
    } else {
        brenvik::SetupApplication(app);
        auto main = std::make_unique<brenvik::TMainForm>();
        form = main.get();
        window = std::move(main);
    }
    TFrameWatch watch(*window, form);
    window->show();
    watch.Watch();
    return QApplication::exec();
}
