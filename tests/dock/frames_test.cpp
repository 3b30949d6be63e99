// Frames sent past the backing store: the dock draws what changed into a
// frame of its own and sends only that. A display that had shown the dock as
// Qt first painted it, and then only the frames sent, must show what Qt
// would paint of the whole window once the tiles are at rest: no part left
// stale (a mirror where a tile was, a brightened mirror after the pointer
// left), at every edge, with large tiles and with shadows. And a frame holds
// what the tiles drew, not the far larger squares the scene reports for a
// turned tile with an effect.
#include "dock/FrameClock.h"
#include "platform/FramePresenter.h"
#include "support/DockFixture.h"
#include "ui_Unit1.h"

#include <QAbstractAnimation>
#include <QGraphicsEffect>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QPainter>

namespace
{

// A display: the window as Qt first painted it, then every frame sent to it.
// At each frame it compares itself with what Qt paints of the whole window.
class CheckingDisplay : public pw::platform::FramePresenter
{
public:
    explicit CheckingDisplay(QWidget& window) : window_(window) {}

    bool present(const QImage& frame, QPoint at, const QRegion& region) override
    {
        if (shown_.isNull())
            shown_ = qtPaint();
        {
            QPainter p(&shown_);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            for (const QRect& r : region)
                p.drawImage(r.topLeft(), frame, r.translated(-at));
        }
        ++frames;
        if (view && !asTheViewRenders(frame, at, region))
            ++framesUnlikeTheView;
        if (recording)
            regions.push_back(region);
        // Mid-swing, Qt's own repaints of a part of the window differ from
        // a paint of the whole by rounding where turned pictures are cut;
        // what counts is what stays once the tiles are at rest.
        stalePixels = staleNow();
        return true;
    }

    // The pixels the display shows now that Qt would paint otherwise.
    int staleNow() const
    {
        const QImage expected = qtPaint();
        int stale = 0;
        for (int y = 0; y < expected.height(); ++y) {
            for (int x = 0; x < expected.width(); ++x) {
                if (shown_.pixel(x, y) != expected.pixel(x, y))
                    ++stale;
            }
        }
        return stale;
    }

    // Whether each frame is compared with what the view renders of its
    // part at the time it is sent, and the frames that differed.
    QGraphicsView* view = nullptr;
    int framesUnlikeTheView = 0;

    int frames = 0;
    // The region of each frame sent while recording.
    bool recording = false;
    std::vector<QRegion> regions;
    // The pixels the display shows that Qt would paint otherwise, as the
    // last frame left them.
    int stalePixels = 0;

private:
    // The frame's pixels in its region are those the view renders there.
    bool asTheViewRenders(const QImage& frame, QPoint at, const QRegion& region) const
    {
        const QRect bounds = region.boundingRect();
        QImage rendered(bounds.size(), QImage::Format_ARGB32_Premultiplied);
        rendered.fill(Qt::transparent);
        {
            QPainter p(&rendered);
            p.translate(-bounds.topLeft());
            p.setRenderHints(view->renderHints());
            view->render(&p, QRectF(bounds), bounds, Qt::IgnoreAspectRatio);
        }
        for (const QRect& r : region) {
            for (int y = r.top(); y <= r.bottom(); ++y) {
                for (int x = r.left(); x <= r.right(); ++x) {
                    if (frame.pixel(QPoint(x, y) - at) !=
                        rendered.pixel(QPoint(x, y) - bounds.topLeft()))
                        return false;
                }
            }
        }
        return true;
    }

    QImage qtPaint() const
    {
        return window_.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }

    QWidget& window_;
    QImage shown_;
};

class Frames : public DockFixture
{
protected:
    void SetUp() override
    {
        DockFixture::SetUp();
        pw::platform::setFramePresenterForTesting([this](QWidget& window) {
            auto display = std::make_unique<CheckingDisplay>(window);
            this->display = display.get();
            return display;
        });
    }
    void TearDown() override
    {
        DockFixture::TearDown();
        pw::platform::setFramePresenterForTesting({});
    }

    QWidget* viewport() { return dock->form().view->viewport(); }

    void moveTo(QPoint p)
    {
        QMouseEvent e(QEvent::MouseMove, QPointF(p), viewport()->mapToGlobal(QPointF(p)),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport(), &e);
    }
    QPoint centreOf(int i)
    {
        return dock->form().view->mapFromScene(dock->LaunchBtn[i]->sceneBoundingRect().center());
    }
    // Lets a few frames go by.
    static void frames(int ms = 60) { QTest::qWait(ms); }
    // A dock of three tiles at 300,300, shown, its first frames gone by;
    // null if it was not shown or was given no display.
    TForm1* showThreeTiles()
    {
        writeGroupOfFiles(3);
        writeIni("[Form]\nLeft=300\nTop=300\n");
        TForm1& f = create();
        if (!QTest::qWaitForWindowExposed(&f) || !display)
            return nullptr;
        frames();
        return &f;
    }

    CheckingDisplay* display = nullptr;
};

TEST_F(Frames, AfterASweepTheDisplayShowsWhatQtWouldPaint)
{
    struct Case {
        const char* edge;
        bool vertical;
        const char* extra;
    };
    const Case cases[] = {
        {"mbottom", false, ""},
        {"mtop", false, ""},
        {"mleft", true, ""},
        {"mright", true, ""},
        {"mbottom", false, "[Icon]\nSize=100\n"},
        {"mtop", false, "[Icon]\nRefrection=0\n"},
    };
    writeGroupOfFiles(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.edge) + " " + c.extra);
        writeIni(QStringLiteral("[Form]\nMode=%1\nLeft=300\nTop=300\n[Refrect]\nMode=%2\n%3")
                     .arg(c.vertical ? 1 : 0)
                     .arg(QLatin1String(c.edge))
                     .arg(QLatin1String(c.extra)));
        TForm1& f = create();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        ASSERT_TRUE(display) << "no presenter was asked for";
        frames();
        // Onto each tile in turn, mid-swing onto the next, back, and out.
        for (int i : {0, 1, 2, 1}) {
            moveTo(centreOf(i));
            frames(30);
        }
        frames();
        const QPoint between = (centreOf(0) + centreOf(1)) / 2;
        moveTo(between);
        frames();
        moveTo(centreOf(2));
        frames(40);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(viewport(), &leave);
        frames(200);
        EXPECT_GT(display->frames, 5);
        EXPECT_EQ(display->stalePixels, 0);
        dock.reset();
        display = nullptr;
    }
}

TEST_F(Frames, EachFrameHasThePixelsTheViewRendersOfItsPart)
{
    // The dock draws its frames from the panel and the tiles itself. Every
    // frame of a sweep, tiles mid-swing included, must have the pixels the
    // view would render there: at each edge, with large tiles, with each
    // kind of panel fill, on an opaque window, and where a shadow leaves the
    // drawing to the view.
    const QString picture = path("back.png");
    {
        QImage back(64, 16, QImage::Format_ARGB32);
        for (int y = 0; y < back.height(); ++y)
            for (int x = 0; x < back.width(); ++x)
                back.setPixel(x, y, qRgba(x * 4, y * 16, 128, 200));
        ASSERT_TRUE(back.save(picture));
    }
    struct Case {
        const char* name;
        QString ini;
        bool opaque = false;
    };
    const Case cases[] = {
        {"bottom", "[Refrect]\nMode=mbottom\n"},
        {"top, large tiles", "[Refrect]\nMode=mtop\n[Icon]\nSize=100\n"},
        {"left", "[Form]\nMode=1\n[Refrect]\nMode=mleft\n"},
        {"right, gradient", "[Form]\nMode=1\n[Refrect]\nMode=mright\n"
                            "[Back]\nGradient=1\nColor0=-16776961\nColor1=-65536\nOpa=0.8\n"},
        {"picture", "[Back]\nImage=1\nImageFile=" + picture + "\n"},
        {"opaque window", "", true},
        {"shadows", "[Icon]\nRefrection=0\n"},
    };
    writeGroupOfFiles(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeIni("[Form]\nLeft=300\nTop=300\n" + c.ini);
        TForm1& f = create();
        if (c.opaque)
            f.SetTransparency(false);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        ASSERT_TRUE(display) << "no presenter was asked for";
        frames();
        display->view = f.form().view;
        const int before = display->frames;
        for (int i : {0, 1, 2, 1, 0}) {
            moveTo(centreOf(i));
            frames(30);
        }
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(viewport(), &leave);
        frames(200);
        EXPECT_GT(display->frames - before, 5);
        EXPECT_EQ(display->framesUnlikeTheView, 0);
        dock.reset();
        display = nullptr;
    }
}

TEST_F(Frames, ASwingsFramesHoldOnlyWhatTheTurningTileDraws)
{
    // The pointer from the first tile onto the middle one: the first one's
    // mirror dims, the middle one turns and its mirror brightens, nothing
    // else changes. Every frame lies within the first tile's square and the
    // squares the middle tile and its mirror cover at the angles of the
    // swing.
    TForm1* shown = showThreeTiles();
    ASSERT_TRUE(shown);
    TForm1& f = *shown;
    // A swing of the first tile before: what the scene has yet to report
    // of the dock's making joins the first frame.
    moveTo(centreOf(0));
    frames(300);
    display->recording = true;
    moveTo(centreOf(1));
    frames(300);
    display->recording = false;
    ASSERT_FALSE(display->regions.empty());

    TImage* tile = f.LaunchBtn[1];
    const qreal rest = tile->rotation();
    const auto* swing = qobject_cast<const QVariantAnimation*>(tile->child(1));
    ASSERT_TRUE(swing);
    const qreal from = swing->startValue().toReal();
    const qreal to = swing->endValue().toReal();
    ASSERT_NE(from, to);
    QRegion covered;
    const QRectF drawn = tile->graphicsEffect()->boundingRectFor(tile->boundingRect());
    for (qreal a = std::min(from, to); a <= std::max(from, to); a += 0.25) {
        tile->setRotation(a);
        // The antialiased edge and the rounding to whole pixels.
        covered += f.form()
                       .view->mapFromScene(tile->sceneTransform().mapRect(drawn))
                       .boundingRect()
                       .adjusted(-3, -3, 3, 3);
    }
    tile->setRotation(rest);
    const TImage* first = f.LaunchBtn[0];
    covered += f.form()
                   .view
                   ->mapFromScene(first->sceneTransform().mapRect(
                       first->graphicsEffect()->boundingRectFor(first->boundingRect())))
                   .boundingRect()
                   .adjusted(-3, -3, 3, 3);
    for (const QRegion& region : display->regions) {
        const QRect outside = region.subtracted(covered).boundingRect();
        EXPECT_TRUE(outside.isEmpty())
            << "a frame reaches " << outside.x() << "," << outside.y() << " " << outside.width()
            << "x" << outside.height() << " beyond the swing";
    }
}

TEST_F(Frames, WhatIsNotATileChangingMidSwingIsDrawnToo)
{
    // The keyboard's ring put round a tile beside a turning one, the panel
    // given another colour: reports of the scene that are no tile's, even
    // where they fall among a swing's, reach the display.
    writeGroupOfFiles(3);
    writeIni("[Form]\nLeft=300\nTop=300\n");
    TForm1& f = create();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    ASSERT_TRUE(display);
    frames();
    moveTo(centreOf(1));
    frames(30);
    f.setKeyFocus(2);
    frames(30);
    moveTo(centreOf(2));
    frames(20);
    f.Rectangle1->setSolid(QColor(40, 120, 60));
    frames(30);
    f.setKeyFocus(0);
    frames(300);
    EXPECT_EQ(display->stalePixels, 0);
}

TEST_F(Frames, EachTickOfTheAnimationClockEndsWithItsFrameDrawn)
{
    // The tiles turn and their frame is drawn in the same wake-up: by the
    // end of every tick that turned the tile, the display has a new frame.
    TForm1* shown = showThreeTiles();
    ASSERT_TRUE(shown);
    TForm1& f = *shown;
    const TImage* tile = f.LaunchBtn[1];
    qreal angle = tile->rotation();
    int turned = 0;
    int drawnAtOnce = 0;
    int framesBefore = display->frames;
    // Reports after the dock's own handler of the tick.
    const QMetaObject::Connection watch =
        QObject::connect(FrameClock::instance(), &FrameClock::ticked, [&] {
            if (tile->rotation() != angle) {
                ++turned;
                if (display->frames > framesBefore)
                    ++drawnAtOnce;
            }
            angle = tile->rotation();
            framesBefore = display->frames;
        });
    moveTo(centreOf(1));
    frames(300);
    QObject::disconnect(watch);
    EXPECT_GE(turned, 3);
    EXPECT_EQ(drawnAtOnce, turned);
}

TEST_F(Frames, WhatWasHeldForATickThatNeverCameIsDrawn)
{
    // Changes wait for the animation clock's next tick while it runs. The
    // panel recoloured mid-swing, and the swing then ended at once: the
    // clock stops with no tick to come, and the display still shows both.
    TForm1* shown = showThreeTiles();
    ASSERT_TRUE(shown);
    TForm1& f = *shown;
    moveTo(centreOf(1));
    frames(40);
    auto* swing = qobject_cast<QVariantAnimation*>(f.LaunchBtn[1]->child(1));
    ASSERT_TRUE(swing);
    ASSERT_EQ(swing->state(), QAbstractAnimation::Running);
    f.Rectangle1->setSolid(QColor(40, 120, 60));
    swing->setCurrentTime(swing->duration());
    frames(300);
    EXPECT_FALSE(FrameClock::instance()->isRunning());
    EXPECT_EQ(display->staleNow(), 0);
}

TEST_F(Frames, APartOfTheWindowDrawnIntoAFrameOfItsOwnHasTheWindowsPixels)
{
    // A frame holds only what changed: the view draws with an offset, which
    // every item must keep (the panel's plain middle is filled in pixels).
    writeGroupOfFiles(3);
    writeIni("[Back]\nSize=150\n");
    TForm1& f = create();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    const QImage whole =
        viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRect panel =
        f.form().view->mapFromScene(f.Rectangle1->sceneBoundingRect()).boundingRect();
    const QRect parts[] = {
        QRect(panel.center() - QPoint(20, 20), QSize(40, 40)), // the plain middle
        QRect(panel.topLeft(), QSize(30, 30)),                 // a rounded corner
        QRect(centreOf(1) - QPoint(40, 40), QSize(80, 80)),    // a tile and around it
        viewport()->rect(),
    };
    for (const QRect& part : parts) {
        SCOPED_TRACE(QString("%1,%2 %3x%4")
                         .arg(part.x())
                         .arg(part.y())
                         .arg(part.width())
                         .arg(part.height())
                         .toStdString());
        QImage frame(part.size(), QImage::Format_ARGB32_Premultiplied);
        frame.fill(Qt::transparent);
        viewport()->render(&frame, QPoint(), QRegion(part), {});
        EXPECT_EQ(frame, whole.copy(part));
    }
}

} // namespace
