#pragma once

#include <QRegion>

#include <functional>
#include <memory>

class QImage;
class QWidget;

namespace pw::platform
{

// Sends a window's repainted pixels straight to the display, past the GUI
// framework's backing store. Before each repaint the backing store clears
// what is to be drawn and, when the display may still be reading the last
// frame from shared memory, waits for it with a round trip; a window that
// keeps its own frame and sends only the changed parts, copied, needs
// neither. Used for the frames of a sweep along the row; everything else
// (exposes, resizes) still goes through the backing store, which draws the
// same pixels.
class FramePresenter
{
public:
    virtual ~FramePresenter() = default;
    // Sends `region` (in the window's pixels) to the window from `frame`,
    // whose corner lies at `at` in the window. False when nothing was sent:
    // the caller repaints the region the usual way.
    virtual bool present(const QImage& frame, QPoint at, const QRegion& region) = 0;
};

// A presenter for `window`, a shown top-level window, or null where frames
// go through the backing store only: any display but X11, or a window
// whose pixels are not 32-bit premultiplied ARGB in the host's byte order.
std::unique_ptr<FramePresenter> framePresenterFor(QWidget& window);

// Tests hand every window a presenter of their own; an empty function
// restores the real one.
using FramePresenterMaker = std::function<std::unique_ptr<FramePresenter>(QWidget&)>;
void setFramePresenterForTesting(FramePresenterMaker maker);

} // namespace pw::platform
