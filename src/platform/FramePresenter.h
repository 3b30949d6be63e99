#pragma once

#include <QImage>
#include <QRegion>

#include <functional>
#include <memory>

class QWidget;

namespace pw::platform
{

// Sends a window's repainted pixels straight to the display, past the GUI
// framework's backing store. Before each repaint the backing store clears
// what is to be drawn and, when the display may still be reading the last
// frame from shared memory, waits for it with a round trip; a window that
// draws only the changed parts into pictures of its own, and draws one again
// only once the display has long read it, needs neither. Used for the frames
// of a sweep along the row; everything else (exposes, resizes) still goes
// through the backing store, which draws the same pixels.
class FramePresenter
{
public:
    virtual ~FramePresenter() = default;
    // The picture to draw the next frame into, at least `size`, its pixels
    // undefined. It stays the presenter's: taken by reference, and drawn
    // before the next call. Frames reuse it until release().
    virtual QImage& picture(QSize size);
    // Sends `region` (in the window's pixels) to the window from `frame`,
    // whose corner lies at `at` in the window. False when nothing was sent:
    // the caller repaints the region the usual way.
    virtual bool present(const QImage& frame, QPoint at, const QRegion& region) = 0;
    // Lets go of the frame's picture: between sweeps nothing is kept.
    virtual void release();

private:
    QImage picture_;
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
