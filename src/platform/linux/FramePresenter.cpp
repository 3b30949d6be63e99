#include "platform/FramePresenter.h"

#include <QGuiApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QSysInfo>
#include <QWidget>

#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace pw::platform
{

namespace
{

Q_LOGGING_CATEGORY(lcFrames, "pondwillow.frames", QtInfoMsg)

// Whether the server can map memory the program hands it (MIT-SHM 1.2, a file
// descriptor passed over a local socket). Asked once, at the first frame.
bool sharesMemory(xcb_connection_t* c)
{
    // Qt's switch for its own use of shared memory holds for the frames too.
    if (qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        return false;
    // Descriptors pass over a local socket only; trying over TCP would
    // close the connection.
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getsockname(xcb_get_file_descriptor(c), reinterpret_cast<sockaddr*>(&address), &length) !=
            0 ||
        address.ss_family != AF_UNIX)
        return false;
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
    if (!shm || !shm->present)
        return false;
    xcb_shm_query_version_reply_t* version =
        xcb_shm_query_version_reply(c, xcb_shm_query_version(c), nullptr);
    const bool fds = version && (version->major_version > 1 ||
                                 (version->major_version == 1 && version->minor_version >= 2));
    std::free(version);
    return fds;
}

// Puts the window's changed pixels on Qt's own connection, in order with its
// own requests. Where the server maps the program's memory, a frame is drawn
// into memory it shares and the request only says where: nothing is copied
// through the connection. Frames then take turns among a few pictures, and a
// picture is drawn again only once the server has dealt with its last put,
// so never while the server may still be reading it. What the server has
// dealt with, the connection knows from what it has read since (during a
// sweep, the pointer's moves); only where it has read nothing newer does the
// presenter ask the server, with a round trip. Elsewhere the pixels go with
// plain PutImage requests, copied, so nothing is shared at all.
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
        X11FramePresenter::release();
        if (gc_)
            xcb_free_gc(connection_, gc_);
    }

    QImage& picture(QSize size) override
    {
        if (!shared_) {
            shared_ = sharesMemory(connection_);
            qCDebug(lcFrames) << (*shared_ ? "frames are put from memory shared with the display"
                                           : "frames are copied to the display");
        }
        if (!*shared_)
            return FramePresenter::picture(size);
        Shared& next = pictures_[next_];
        next_ = (next_ + 1) % pictures_.size();
        if (next.put) {
            waitFor(*next.put);
            next.put.reset();
        }
        if (next.image.width() < size.width() || next.image.height() < size.height()) {
            unmap(next);
            if (!map(next, size.expandedTo(next.image.size()))) {
                qCDebug(lcFrames) << "the display takes no shared memory: frames are copied";
                *shared_ = false;
                return FramePresenter::picture(size);
            }
        }
        return next.image;
    }

    void release() override
    {
        for (Shared& shared : pictures_)
            unmap(shared);
        FramePresenter::release();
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
        Shared* shared = sharedFor(frame);
        for (const QRect& r : region) {
            // The rectangle in the frame's pixels.
            const QRect rect = r.translated(-at) & frame.rect();
            if (rect.isEmpty())
                continue;
            if (shared) {
                shared->put = xcb_shm_put_image(
                    connection_, gcWindow_, gc_, uint16_t(frame.width()), uint16_t(frame.height()),
                    uint16_t(rect.left()), uint16_t(rect.top()), uint16_t(rect.width()),
                    uint16_t(rect.height()), int16_t(rect.left() + at.x()),
                    int16_t(rect.top() + at.y()), 32, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, shared->segment,
                    0);
                continue;
            }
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
    // A picture in memory the server maps too.
    struct Shared {
        QImage image;
        uchar* data = nullptr;
        std::size_t bytes = 0;
        xcb_shm_seg_t segment = 0;
        // The picture's last put, until the server is known to have read it.
        std::optional<xcb_void_cookie_t> put;
    };

    // Returns once the server has dealt with `request`: at once when the
    // connection has read an answer or event of a later request.
    void waitFor(xcb_void_cookie_t request)
    {
        void* reply = nullptr;
        xcb_generic_error_t* error = nullptr;
        if (xcb_poll_for_reply(connection_, request.sequence, &reply, &error)) {
            std::free(reply);
            std::free(error);
            return;
        }
        std::free(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

    Shared* sharedFor(const QImage& frame)
    {
        for (Shared& shared : pictures_) {
            if (shared.data && frame.constBits() == shared.image.constBits())
                return &shared;
        }
        return nullptr;
    }

    bool map(Shared& shared, QSize size)
    {
        const std::size_t bytes = std::size_t(size.width()) * std::size_t(size.height()) * 4;
        const int fd = memfd_create("pondwillow-frame", MFD_CLOEXEC);
        if (fd < 0)
            return false;
        void* data = ftruncate(fd, off_t(bytes)) == 0
                         ? mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                         : MAP_FAILED;
        if (data == MAP_FAILED) {
            close(fd);
            return false;
        }
        shared.segment = xcb_generate_id(connection_);
        // The connection sends the descriptor and closes it. The first
        // picture is checked, which costs one round trip: a server that
        // refuses it is not asked again.
        if (!attached_) {
            const xcb_void_cookie_t cookie =
                xcb_shm_attach_fd_checked(connection_, shared.segment, fd, 1);
            xcb_generic_error_t* error = xcb_request_check(connection_, cookie);
            std::free(error);
            if (error) {
                munmap(data, bytes);
                return false;
            }
            attached_ = true;
        } else {
            xcb_shm_attach_fd(connection_, shared.segment, fd, 1);
        }
        shared.data = static_cast<uchar*>(data);
        shared.bytes = bytes;
        shared.image = QImage(shared.data, size.width(), size.height(), size.width() * 4,
                              QImage::Format_ARGB32_Premultiplied);
        return true;
    }

    void unmap(Shared& shared)
    {
        if (!shared.data)
            return;
        // The server keeps its own mapping until it has read the last put;
        // the detach comes after it.
        shared.put.reset();
        xcb_shm_detach(connection_, shared.segment);
        shared.image = QImage();
        munmap(shared.data, shared.bytes);
        shared.data = nullptr;
        shared.bytes = 0;
    }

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
    // Whether frames go through shared memory: known at the first frame.
    std::optional<bool> shared_;
    bool attached_ = false;
    // Three: at a frame each 16 ms, a picture is drawn again 48 ms after
    // its last put, by when the pointer has moved again.
    std::array<Shared, 3> pictures_;
    std::size_t next_ = 0;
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
