// The application as a whole: its name and its language.
#include "app/uAppSetup.h"

#include <QApplication>
#include <QDBusConnection>
#include <QIconEngine>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>
#include <QThreadPool>
#include <QTranslator>

#include <fontconfig/fontconfig.h>

namespace brenvik {

// Fontconfig keeps one configuration for the process, made once and safely from any thread:
// Qt's font database finds it ready.
TFontConfigLoad::TFontConfigLoad() : TStartAhead([] { FcInit(); }) {}

// The connection is the process's one session bus connection, made once and safely from any
// thread; whoever asks first waits for it.
TSessionBusConnect::TSessionBusConnect() : TStartAhead([] { QDBusConnection::sessionBus(); }) {}

TFirstFramePool::TFirstFramePool() {
    QThreadPool* pool = QThreadPool::globalInstance();
    // A pool of one thread already (another window's first frame) is left as it is: only its
    // holder gives it back.
    if (pool->maxThreadCount() <= 1) {
        return;
    }
    threads_ = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    // Its one thread starts while the window is built, not in the first frame.
    pool->start([] {});
}

void TFirstFramePool::Release() {
    if (threads_ > 0) {
        QThreadPool::globalInstance()->setMaxThreadCount(threads_);
        threads_ = 0;
    }
}

namespace {

// A style's icon read from it when first drawn or measured. A menu bar and a tool bar each make
// an overflow arrow with themselves, shown only in a window too narrow for them; reading its
// images loads Qt's image readers, which the window's start would wait for.
class TStyleIconOnUse : public QIconEngine {
  public:
    TStyleIconOnUse(const QStyle* Style, QStyle::StandardPixmap Which)
        : style_(Style), which_(Which) {}

    void paint(QPainter* Painter, const QRect& Rect, QIcon::Mode Mode,
               QIcon::State State) override {
        Icon().paint(Painter, Rect, Qt::AlignCenter, Mode, State);
    }
    QPixmap pixmap(const QSize& Size, QIcon::Mode Mode, QIcon::State State) override {
        return Icon().pixmap(Size, Mode, State);
    }
    QPixmap scaledPixmap(const QSize& Size, QIcon::Mode Mode, QIcon::State State,
                         qreal Scale) override {
        return Icon().pixmap(Size, Scale, Mode, State);
    }
    QSize actualSize(const QSize& Size, QIcon::Mode Mode, QIcon::State State) override {
        return Icon().actualSize(Size, Mode, State);
    }
    QList<QSize> availableSizes(QIcon::Mode Mode, QIcon::State State) override {
        return Icon().availableSizes(Mode, State);
    }
    bool isNull() override { return Icon().isNull(); }
    QString key() const override { return QStringLiteral("brenvik-style-icon"); }
    QIconEngine* clone() const override { return new TStyleIconOnUse(*this); }

  private:
    QPointer<const QStyle> style_;
    QStyle::StandardPixmap which_;
    QIcon icon_;
    bool read_ = false;

    const QIcon& Icon() {
        if (!read_) {
            read_ = true;
            if (style_ != nullptr) {
                icon_ = style_->standardIcon(which_);
            }
        }
        return icon_;
    }
};

// The desktop's style, with the overflow arrows read when first used and the tool bar flat.
class TWindowStyle : public QProxyStyle {
  public:
    QIcon standardIcon(StandardPixmap Which, const QStyleOption* Option,
                       const QWidget* Widget) const override {
        if (Which == SP_ToolBarHorizontalExtensionButton ||
            Which == SP_ToolBarVerticalExtensionButton) {
            return QIcon(new TStyleIconOnUse(baseStyle(), Which));
        }
        return QProxyStyle::standardIcon(Which, Option, Widget);
    }
    void drawControl(ControlElement Element, const QStyleOption* Option, QPainter* Painter,
                     const QWidget* Widget) const override {
        // A main window's tool bar flat on the window, with a line below it: the style's bevel
        // is drawn a line at a time, which the first frame would wait for.
        if (Element == CE_ToolBar && Option != nullptr && Painter != nullptr) {
            const QRect r = Option->rect;
            Painter->save();
            Painter->setPen(Option->palette.color(QPalette::Window).darker(120));
            Painter->drawLine(r.bottomLeft(), r.bottomRight());
            Painter->restore();
            return;
        }
        QProxyStyle::drawControl(Element, Option, Painter, Widget);
    }
};

} // namespace

bool SetupApplication(QApplication& App) {
    QApplication::setStyle(new TWindowStyle);
    QApplication::setApplicationName(QStringLiteral("Brenvik"));
    // No display name: the window system would append it to every window title, which already
    // starts with the program's name.
    const QLocale croatian(QLocale::Croatian, QLocale::Croatia);
    QLocale::setDefault(croatian);
    // Qt's own texts (dialog buttons, the edit menu) are all in qtbase: the catalogue "qt" would
    // load every module's file as well, which the start would wait for.
    auto* translator = new QTranslator(&App);
    if (!translator->load(croatian, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QApplication::installTranslator(translator);
    return true;
}

} // namespace brenvik
