// The floor for the dock's pointer sweep: the least a Qt Widgets program can
// draw for what the sweep shows. A frameless, translucent window of the
// dock's size with a translucent panel and a row of 48-pixel tiles, each
// with its reflection below it; a tile the pointer enters turns from -45
// degrees back upright in 0.1 s. Frames come from one clock, one each 16 ms
// while any tile turns, as the dock paces its repaints, and each redraws only
// the squares the turning tiles sweep. Pictures are made once at start;
// nothing else runs.
//
// With "direct" as a fourth argument the turning frames skip Qt's backing
// store: each changed square is drawn into a small image of its own and sent
// to the window with a plain X PutImage, with no clear of the backing store
// and no round trip to the server before drawing. That is the least any
// program drawing these frames with Qt's painter pays on X.
// Usage: animated_floor WIDTH HEIGHT TILES [direct]
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <qguiapplication_platform.h>

#include <vector>

#include <xcb/xcb.h>

namespace
{

constexpr int kTile = 48;
constexpr int kGap = 4;
constexpr int kFirst = 24;
constexpr int kSwingMs = 100;

class Row : public QWidget
{
public:
    Row(int tiles, QSize size, bool direct)
        : QWidget(nullptr, Qt::FramelessWindowHint), started_(tiles, -1), direct_(direct)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setMouseTracking(true);
        setWindowTitle(QStringLiteral("PondwillowAnimatedFloor"));
        resize(size);
        // One picture per tile kind: an icon and its fading reflection.
        for (int k = 0; k < 5; ++k) {
            QImage picture(kTile, kTile * 3 / 2, QImage::Format_ARGB32_Premultiplied);
            picture.fill(Qt::transparent);
            QPainter p(&picture);
            p.setRenderHint(QPainter::Antialiasing);
            p.setBrush(QColor::fromHsv(k * 70, 160, 220));
            p.setPen(Qt::NoPen);
            p.drawRoundedRect(QRectF(4, 4, kTile - 8, kTile - 8), 6, 6);
            p.setOpacity(0.3);
            p.drawRoundedRect(QRectF(4, kTile + 2, kTile - 8, kTile / 2 - 4), 6, 6);
            pictures_.push_back(QPixmap::fromImage(picture));
        }
        clock_.start();
        frame_.setTimerType(Qt::PreciseTimer);
        frame_.setInterval(16);
        connect(&frame_, &QTimer::timeout, this, &Row::tick);
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QPainter p(this);
        drawArea(p, e->rect());
    }

    void drawArea(QPainter& p, const QRect& area)
    {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // In bands of fewer than 96 rows: a taller fill is handed to the raster
        // engine's thread pool, which costs more than the fill.
        const QRect back = area.intersected(panel());
        for (int y = back.top(); y <= back.bottom(); y += 64)
            p.fillRect(QRect(back.left(), y, back.width(), std::min(64, back.bottom() + 1 - y)),
                       QColor(255, 255, 255, 90));
        for (int i = first(area.left()); i < int(started_.size()); ++i) {
            const QRect square = sweptSquare(i);
            if (square.left() > area.right())
                break;
            if (!square.intersects(area))
                continue;
            p.save();
            p.translate(tileRect(i).center());
            p.rotate(angle(i));
            p.drawPixmap(-kTile / 2, -kTile / 2, pictures_[std::size_t(i % 5)]);
            p.restore();
        }
    }

    // Draws AREA and sends it to the window, or asks Qt to repaint it.
    void redraw(const QRect& area)
    {
        if (!direct_) {
            update(area);
            return;
        }
        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* c = x11 ? x11->connection() : nullptr;
        if (!c) {
            update(area);
            return;
        }
        const auto window = xcb_window_t(winId());
        if (!gc_) {
            gc_ = xcb_generate_id(c);
            xcb_create_gc(c, gc_, window, 0, nullptr);
        }
        const QRect r = area.intersected(rect());
        if (frameImage_.size() != r.size())
            frameImage_ = QImage(r.size(), QImage::Format_ARGB32_Premultiplied);
        frameImage_.fill(Qt::transparent);
        {
            QPainter p(&frameImage_);
            p.translate(-r.topLeft());
            drawArea(p, r);
        }
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, gc_, uint16_t(r.width()),
                      uint16_t(r.height()), int16_t(r.x()), int16_t(r.y()), 0, 32,
                      uint32_t(frameImage_.sizeInBytes()), frameImage_.constBits());
        xcb_flush(c);
    }

    void mouseMoveEvent(QMouseEvent* e) override
    {
        const int x = int(e->position().x()) - kFirst;
        const int i = x >= 0 && x % (kTile + kGap) < kTile ? x / (kTile + kGap) : -1;
        if (i == hovered_)
            return;
        hovered_ = i;
        if (i < 0 || i >= int(started_.size()))
            return;
        // The swing's first frame comes with the clock's next tick: every
        // change is drawn at a tick, at most one frame each 16 ms.
        started_[std::size_t(i)] = clock_.elapsed();
        if (!frame_.isActive())
            frame_.start();
    }

private:
    QRect panel() const { return QRect(0, height() - 96, width(), 96); }
    QRect tileRect(int i) const
    {
        return QRect(kFirst + i * (kTile + kGap), height() - 96 + 12, kTile, kTile);
    }
    // The square a tile and its reflection turn in.
    QRect sweptSquare(int i) const
    {
        const QPoint c = tileRect(i).center();
        const int r = kTile + 2;
        return QRect(c.x() - r, c.y() - r, 2 * r, 2 * r);
    }
    static int first(int left) { return std::max(0, (left - kFirst - 2 * kTile) / (kTile + kGap)); }
    double angle(int i) const
    {
        const qint64 start = started_[std::size_t(i)];
        if (start < 0)
            return 0;
        const qint64 t = clock_.elapsed() - start;
        return t >= kSwingMs ? 0 : -45.0 * double(kSwingMs - t) / kSwingMs;
    }
    void tick()
    {
        bool running = false;
        QRegion changed;
        for (int i = 0; i < int(started_.size()); ++i) {
            qint64& start = started_[std::size_t(i)];
            if (start < 0)
                continue;
            // A swing that has run its time ends before its square is drawn,
            // so that its last frame shows the tile upright.
            if (clock_.elapsed() - start >= kSwingMs)
                start = -1;
            else
                running = true;
            changed += sweptSquare(i);
        }
        for (const QRect& r : changed)
            redraw(r);
        if (!running)
            frame_.stop();
    }

    std::vector<qint64> started_;
    std::vector<QPixmap> pictures_;
    QElapsedTimer clock_;
    QTimer frame_;
    int hovered_ = -1;
    bool direct_ = false;
    xcb_gcontext_t gc_ = 0;
    QImage frameImage_;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    const int width = args.size() > 3 ? args.at(1).toInt() : 5268;
    const int height = args.size() > 3 ? args.at(2).toInt() : 126;
    const int tiles = args.size() > 3 ? args.at(3).toInt() : 100;
    const bool direct = args.size() > 4 && args.at(4) == QLatin1String("direct");
    Row row(std::max(tiles, 0), QSize(std::max(width, 1), std::max(height, 96)), direct);
    row.show();
    return QApplication::exec();
}
