// Sends frames to a translucent window of its own with the presenter the dock
// uses on X11, and reads the window's pixels back from the server after each:
// every rectangle of a frame's region shows that frame's pixels, from its
// place in the frame (rows are cut out of a frame wider than what is sent),
// and what lies outside the region keeps what the frames before left there.
// Prints what differs and ends with status 1; 0 when every frame
// showed as drawn.
// Usage: frame_presenter   (on an X server with a compositing manager, so
// that the window keeps pixels of its own to read back)
#include "platform/FramePresenter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QWidget>
#include <QWindow>

#include <qguiapplication_platform.h>

#include <cstdio>
#include <cstdlib>

#include <xcb/xcb.h>

namespace
{

constexpr QSize kWindow(320, 200);

// The window's pixels as the server holds them.
QImage windowPixels(xcb_connection_t* c, xcb_window_t window)
{
    xcb_get_image_reply_t* reply = xcb_get_image_reply(
        c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, uint16_t(kWindow.width()),
                      uint16_t(kWindow.height()), ~0u),
        nullptr);
    if (!reply)
        return {};
    const QImage pixels(xcb_get_image_data(reply), kWindow.width(), kWindow.height(),
                        kWindow.width() * 4, QImage::Format_ARGB32_Premultiplied);
    QImage copy = pixels.copy();
    std::free(reply);
    return copy;
}

// A frame's picture: each pixel tells the frame and where it lies, so that
// a rectangle put from the wrong place shows.
QImage drawFrame(QSize size, int frame)
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgba(frame * 40 % 256, x % 256, y % 256, 255);
    }
    return picture;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) {
        std::fprintf(stderr, "frame_presenter: no X11 connection\n");
        return 1;
    }
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setAttribute(Qt::WA_TranslucentBackground);
    window.resize(kWindow);
    window.show();
    QElapsedTimer waited;
    waited.start();
    while (!window.windowHandle()->isExposed() && waited.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    // Qt's first paint, then the frames alone.
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    std::unique_ptr<pw::platform::FramePresenter> presenter =
        pw::platform::framePresenterFor(window);
    if (!presenter) {
        std::fprintf(stderr, "frame_presenter: no presenter for a translucent window\n");
        return 1;
    }
    const auto xWindow = xcb_window_t(window.winId());
    QImage shown = windowPixels(c, xWindow);
    if (shown.isNull()) {
        std::fprintf(stderr, "frame_presenter: the window's pixels cannot be read\n");
        return 1;
    }
    int faults = 0;
    // Frames of growing and shrinking size at moving places, each sending two
    // rectangles of its picture.
    const QSize sizes[] = {{60, 40}, {60, 40}, {140, 90}, {100, 120}, {80, 50}, {200, 150}};
    for (int frame = 0; frame < int(std::size(sizes)); ++frame) {
        const QSize size = sizes[frame];
        const QImage picture = drawFrame(size, frame + 1);
        const QPoint at(10 + frame * 17, 5 + frame * 7);
        const QRegion region = QRegion(QRect(at, QSize(size.width() / 2, size.height() / 3))) +
                               QRect(at + QPoint(size.width() / 2 + 3, size.height() / 2),
                                     QSize(size.width() / 2 - 3, size.height() / 2));
        if (!presenter->present(picture, at, region)) {
            std::fprintf(stderr, "frame %d: not sent\n", frame);
            return 1;
        }
        {
            QPainter p(&shown);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            for (const QRect& r : region)
                p.drawImage(r.topLeft(), picture, r.translated(-at));
        }
        const QImage now = windowPixels(c, xWindow);
        int differ = 0;
        for (int y = 0; y < kWindow.height(); ++y) {
            for (int x = 0; x < kWindow.width(); ++x)
                differ += now.pixel(x, y) != shown.pixel(x, y);
        }
        if (differ) {
            std::fprintf(stderr, "frame %d (%dx%d at %d,%d): %d pixels differ\n", frame,
                         size.width(), size.height(), at.x(), at.y(), differ);
            ++faults;
        }
        // What the server holds now is what the next frame is checked against.
        shown = now;
    }
    std::printf("frame_presenter: %s\n", faults ? "frames differ" : "every frame showed as drawn");
    return faults ? 1 : 0;
}
