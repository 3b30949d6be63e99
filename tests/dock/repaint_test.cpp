// Repaints of the dock come at most once a frame: the changes asked for
// within a frame of the last repaint are drawn together at the frame's end,
// and a dock at rest is not drawn at all.
#include "support/DockFixture.h"
#include "ui_Unit1.h"

#include <QGraphicsView>
#include <QPaintEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace
{

class Repaint : public DockFixture
{
protected:
    // Counts the paints of the dock's drawing area.
    struct PaintCounter : QObject {
        int paints = 0;
        QRegion painted;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint) {
                ++paints;
                painted += static_cast<QPaintEvent*>(e)->region();
            }
            return false;
        }
    };
};

TEST_F(Repaint, ChangesWithinAFrameAreDrawnOnceAtItsEnd)
{
    writeFile("f.txt", "x");
    writeFile("PondwillowPath0.txt", (path("f.txt") + ",,one\r\n").toUtf8());
    TForm1& f = create();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QWidget* area = f.form().view->viewport();
    PaintCounter counter;
    area->installEventFilter(&counter);
    QTest::qWait(50);
    counter.paints = 0;

    // A change long after the last repaint is drawn at once...
    area->update();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(counter.paints, 1);
    // ...and the changes that follow it within the frame wait for its end,
    // however many there are, and are drawn together.
    for (int i = 0; i < 5; ++i) {
        f.LaunchBtn[0]->setRotation(i * 10.0);
        area->update(QRect(0, 0, 10 + i, 10));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
    }
    EXPECT_EQ(counter.paints, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints == 2; }, 1000));
    // At rest, nothing more is drawn.
    QTest::qWait(100);
    EXPECT_EQ(counter.paints, 2);
}

// Where Qt repaints the dock (no frames sent past its backing store: the
// offscreen platform here, Wayland, a denser monitor), what a swing leaves
// is repainted as well. A display that starts from the dock at rest and
// takes, at each repaint, the repainted region as the scene then stands
// shows, once the tile rests again, what a paint of the whole window draws:
// nothing of a turned picture is left where the tile no longer is.
TEST_F(Repaint, AfterASwingTheRepaintsLeaveNothingStale)
{
    struct Display : QObject {
        QGraphicsView* view = nullptr;
        QImage shown;
        int paints = 0;
        QImage paintNow() const
        {
            QImage image(view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter p(&image);
            p.setRenderHints(view->renderHints());
            view->render(&p, QRectF(image.rect()), view->viewport()->rect(), Qt::IgnoreAspectRatio);
            return image;
        }
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint) {
                ++paints;
                const QImage now = paintNow();
                QPainter p(&shown);
                p.setCompositionMode(QPainter::CompositionMode_Source);
                for (const QRect& r : static_cast<QPaintEvent*>(e)->region())
                    p.drawImage(r.topLeft(), now, r);
            }
            return false;
        }
    };
    writeFile("f.txt", "x");
    writeFile("PondwillowPath0.txt",
              (path("f.txt") + ",,one\r\n" + path("f.txt") + ",,two\r\n").toUtf8());
    for (const char* edge : {"mbottom", "mleft", "mtop"}) {
        SCOPED_TRACE(edge);
        writeIni(QStringLiteral("[Refrect]\nMode=%1\n[Form]\nMode=%2\n")
                     .arg(QLatin1String(edge))
                     .arg(edge == QLatin1String("mleft") ? 1 : 0));
        TForm1& f = create();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        QTest::qWait(50);
        TImage* tile = f.LaunchBtn[1];
        auto* swing = qobject_cast<QVariantAnimation*>(tile->child(1));
        ASSERT_TRUE(swing);
        ASSERT_NE(swing->keyValueAt(0).toReal(), tile->rotation());
        Display display;
        display.view = f.form().view;
        display.shown = display.paintNow();
        display.view->viewport()->installEventFilter(&display);
        swing->start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return swing->state() == QAbstractAnimation::Stopped; }));
        QTest::qWait(60);
        display.view->viewport()->removeEventFilter(&display);
        EXPECT_GT(display.paints, 3) << "the swing was not drawn frame by frame";
        const QImage whole = display.paintNow();
        int stale = 0;
        for (int y = 0; y < whole.height(); ++y) {
            for (int x = 0; x < whole.width(); ++x)
                stale += display.shown.pixel(x, y) != whole.pixel(x, y);
        }
        EXPECT_EQ(stale, 0);
        dock.reset();
    }
}

} // namespace
