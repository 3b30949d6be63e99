#include "platform/FramePresenter.h"

#include <QGuiApplication>
#include <QImage>
#include <QSysInfo>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace pw::platform
{

namespace
{

// Puts the window's changed pixels with plain PutImage requests: copied
// through the connection, so nothing is shared that the next frame must wait
// for. The requests go out on Qt's own connection, in order with its own.
class X11FramePresenter final : public FramePresenter
{
public:
    X11FramePresenter(QWidget& window, xcb_connection_t* connection)
        : window_(window), connection_(connection)
    {
        const uint64_t maxBytes = uint64_t(xcb_get_maximum_request_length(connection)) * 4;
        maxData_ =
            std::size_t(maxBytes - std::min<uint64_t>(maxBytes, sizeof(xcb_put_image_request_t)));
    }

    ~X11FramePresenter() override
    {
        if (gc_)
            xcb_free_gc(connection_, gc_);
    }

    bool present(const QImage& frame, QPoint at, const QRegion& region) override
    {
        if (!window_.testAttribute(Qt::WA_WState_Created) || frame.depth() != 32)
            return false;
        // The native window is made anew when the dock changes its stacking.
        const auto window = xcb_window_t(window_.winId());
        if (gc_ && gcWindow_ != window) {
            xcb_free_gc(connection_, gc_);
            gc_ = 0;
        }
        if (!gc_) {
            gc_ = xcb_generate_id(connection_);
            const uint32_t noExposures = 0;
            xcb_create_gc(connection_, gc_, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
            gcWindow_ = window;
        }
        for (const QRect& r : region) {
            // The rectangle in the frame's pixels.
            const QRect rect = r.translated(-at) & frame.rect();
            if (rect.isEmpty())
                continue;
            const std::size_t stride = std::size_t(rect.width()) * 4;
            const int rowsPerPut = int(std::max<std::size_t>(1, maxData_ / stride));
            for (int y = rect.top(); y <= rect.bottom(); y += rowsPerPut) {
                const int rows = std::min(rowsPerPut, rect.bottom() + 1 - y);
                put(frame, QRect(rect.left(), y, rect.width(), rows), at);
            }
        }
        xcb_flush(connection_);
        return true;
    }

private:
    // Puts `rect` of the frame at its place in the window.
    void put(const QImage& frame, const QRect& rect, QPoint at)
    {
        const std::size_t stride = std::size_t(rect.width()) * 4;
        const uchar* data = frame.constScanLine(rect.top()) + std::size_t(rect.left()) * 4;
        // Whole rows of the frame are sent as they lie; a part of each row is
        // gathered first.
        if (std::size_t(frame.bytesPerLine()) != stride) {
            buffer_.resize(qsizetype(stride) * rect.height());
            for (int row = 0; row < rect.height(); ++row)
                std::memcpy(buffer_.data() + qsizetype(stride) * row,
                            frame.constScanLine(rect.top() + row) + std::size_t(rect.left()) * 4,
                            stride);
            data = reinterpret_cast<const uchar*>(buffer_.constData());
        }
        xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, gcWindow_, gc_,
                      uint16_t(rect.width()), uint16_t(rect.height()),
                      int16_t(rect.left() + at.x()), int16_t(rect.top() + at.y()), 0, 32,
                      uint32_t(stride * std::size_t(rect.height())), data);
    }

    QWidget& window_;
    xcb_connection_t* connection_;
    std::size_t maxData_ = 0;
    xcb_gcontext_t gc_ = 0;
    xcb_window_t gcWindow_ = 0;
    QByteArray buffer_;
};

// Whether the server takes 32-bit pixels of depth 32 in the host's byte order.
bool takesHostArgb(xcb_connection_t* c)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    const bool hostLittle = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
    if ((setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) != hostLittle)
        return false;
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it)) {
        if (it.data->depth == 32)
            return it.data->bits_per_pixel == 32 && it.data->scanline_pad == 32;
    }
    return false;
}

} // namespace

std::unique_ptr<FramePresenter> nativeFramePresenterFor(QWidget& window)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || !window.testAttribute(Qt::WA_WState_Created) || !takesHostArgb(c))
        return nullptr;
    // The window's depth: 32 for the translucent visual Qt gives a
    // translucent window when the server has one. Asked once, as the dock is
    // first shown.
    const xcb_get_geometry_cookie_t cookie = xcb_get_geometry(c, xcb_drawable_t(window.winId()));
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, cookie, nullptr);
    const bool argb = geometry && geometry->depth == 32;
    std::free(geometry);
    if (!argb)
        return nullptr;
    return std::make_unique<X11FramePresenter>(window, c);
}

} // namespace pw::platform
