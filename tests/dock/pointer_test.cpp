// The pointer over the row: the dock finds the tile under it by the row's
// arithmetic instead of the scene's hover delivery, and must find the tile
// the scene would, wherever the pointer is and however the tiles are turned.
#include "support/DockFixture.h"
#include "ui_Unit1.h"

#include <QGraphicsView>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QWheelEvent>

namespace
{

class PointerOverTheRow : public DockFixture
{
protected:
    QGraphicsView& view() { return *dock->form().view; }

    // The tile the scene's own hit test finds at a pixel of the viewport:
    // the topmost tile of the row among the items there.
    TImage* sceneTileAt(QPoint p)
    {
        for (QGraphicsItem* item : view().items(p)) {
            if (auto* tile = dynamic_cast<TImage*>(item); tile && dock->LaunchBtn.contains(tile))
                return tile;
        }
        return nullptr;
    }

    // Every pixel of the viewport (every `step`-th across the row) where the
    // dock and the scene disagree.
    int disagreements(int step = 1)
    {
        const QRect r = view().viewport()->rect();
        int wrong = 0;
        for (int y = r.top(); y <= r.bottom(); y += dock->isVertical ? 1 : step) {
            for (int x = r.left(); x <= r.right(); x += dock->isVertical ? step : 1) {
                if (dock->tileAt({x, y}) != sceneTileAt({x, y})) {
                    if (++wrong <= 3)
                        ADD_FAILURE() << "at " << x << "," << y;
                }
            }
        }
        return wrong;
    }

    void move(QPoint p, Qt::MouseButtons buttons = Qt::NoButton)
    {
        QWidget* vp = view().viewport();
        QMouseEvent e(QEvent::MouseMove, QPointF(p), vp->mapToGlobal(QPointF(p)), Qt::NoButton,
                      buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(vp, &e);
    }

    QPoint centreOf(int i)
    {
        return view().mapFromScene(dock->LaunchBtn[i]->sceneBoundingRect().center());
    }

    static QAbstractAnimation* swingOf(TImage* tile)
    {
        return qobject_cast<QAbstractAnimation*>(tile->child(1));
    }
    static qreal mirrorOpacity(TImage* tile)
    {
        return qobject_cast<TReflectionEffect*>(tile->child(0))->Opacity();
    }
};

TEST_F(PointerOverTheRow, FindsTheTileTheSceneWouldAtEveryPixel)
{
    struct Case {
        const char* edge;
        bool vertical;
        int gap;
        int size;
    };
    const Case cases[] = {
        {"mbottom", false, 4, 48}, {"mtop", false, 4, 48},     {"mleft", true, 4, 48},
        {"mright", true, 4, 48},   {"mbottom", false, 0, 100}, {"mleft", true, 13, 33},
    };
    writeGroupOfFiles(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.edge) + " gap " + std::to_string(c.gap) + " size " +
                     std::to_string(c.size));
        writeIni(QStringLiteral("[Form]\nMode=%1\nLeft=300\nTop=300\n[Refrect]\nMode=%2\n"
                                "[Icon]\nGapH=%3\nSize=%4\n")
                     .arg(c.vertical ? 1 : 0)
                     .arg(QLatin1String(c.edge))
                     .arg(c.gap)
                     .arg(c.size));
        TForm1& f = create();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        ASSERT_EQ(f.bw, c.size);
        EXPECT_EQ(disagreements(), 0) << "at rest";
        // Mid-swing: tiles turned by the swing's angles, neighbours turned
        // across each other.
        const qreal rest = f.LaunchBtn[0]->rotation();
        f.LaunchBtn[1]->setRotation(rest - 45);
        f.LaunchBtn[2]->setRotation(rest - 30);
        f.LaunchBtn[3]->setRotation(rest - 7.5);
        EXPECT_EQ(disagreements(), 0) << "mid-swing";
        // Mid-jump: a tile lifted off its place across the row.
        f.LaunchBtn[4]->moveBy(c.vertical ? 11.5 : 0, c.vertical ? 0 : -11.5);
        EXPECT_EQ(disagreements(), 0) << "mid-jump";
        dock.reset();
    }
}

TEST_F(PointerOverTheRow, FindsTheTileTheSceneWouldOnAScrolledLongRow)
{
    writeGroupOfFiles(300);
    TForm1& f = create();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QWidget* vp = view().viewport();
    const QPointF at(vp->width() / 2.0, vp->height() / 2.0);
    for (int notches = 0; notches < 40; ++notches) {
        QWheelEvent e(at, vp->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(vp, &e);
    }
    ASSERT_EQ(f.LaunchBtn.madeAt(1), nullptr) << "the row did not scroll";
    EXPECT_EQ(disagreements(3), 0);
    // Scrolled back a little: the tiles that come into view again are made
    // anew, after their neighbours, so each lies on top of the next one in
    // the row. Turned across each other, the pointer finds the one on top.
    // The first tile made (the keyboard's tile, the row's first, stays made).
    const auto firstMade = [&f] {
        for (qsizetype i = 1; i < f.LaunchBtn.size(); ++i) {
            if (f.LaunchBtn.madeAt(i))
                return i;
        }
        return qsizetype(-1);
    };
    const qsizetype before = firstMade();
    for (int notches = 0; notches < 3; ++notches) {
        QWheelEvent e(at, vp->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(vp, &e);
    }
    const qsizetype first = firstMade();
    ASSERT_GT(first, 0);
    ASSERT_LT(first, before);
    for (qsizetype i = first; i < first + 6; ++i)
        f.LaunchBtn[i]->setRotation(i % 2 ? -30 : -45);
    EXPECT_EQ(disagreements(), 0) << "turned across each other";
}

TEST_F(PointerOverTheRow, AMoveOntoATileSwingsItAndBrightensItsMirrorOnlyWhileOn)
{
    writeGroupOfFiles(3);
    TForm1& f = create();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    TImage* a = f.LaunchBtn[0];
    TImage* b = f.LaunchBtn[1];
    const qreal dim = mirrorOpacity(a);
    ASSERT_LT(dim, 1);

    move(centreOf(0));
    EXPECT_EQ(f.pointerTile(), a);
    EXPECT_EQ(f.mouseobj, a);
    EXPECT_EQ(swingOf(a)->state(), QAbstractAnimation::Running);
    EXPECT_EQ(mirrorOpacity(a), 1);
    // Moving on within the tile starts nothing again.
    swingOf(a)->stop();
    move(centreOf(0) + QPoint(3, 3));
    EXPECT_EQ(swingOf(a)->state(), QAbstractAnimation::Stopped);

    // Onto the next tile: the first is left, the second entered.
    move(centreOf(1));
    EXPECT_EQ(f.pointerTile(), b);
    EXPECT_EQ(mirrorOpacity(a), dim);
    EXPECT_EQ(mirrorOpacity(b), 1);
    EXPECT_EQ(swingOf(b)->state(), QAbstractAnimation::Running);
    EXPECT_EQ(swingOf(a)->state(), QAbstractAnimation::Stopped);

    // Onto the panel between tiles (with the swing over), then back, then
    // out of the window.
    swingOf(b)->setCurrentTime(swingOf(b)->duration());
    const QPoint between = (centreOf(1) + centreOf(2)) / 2;
    ASSERT_EQ(f.tileAt(between), nullptr);
    move(between);
    EXPECT_EQ(f.pointerTile(), nullptr);
    EXPECT_EQ(mirrorOpacity(b), dim);
    move(centreOf(1));
    EXPECT_EQ(mirrorOpacity(b), 1);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(view().viewport(), &leave);
    EXPECT_EQ(f.pointerTile(), nullptr);
    EXPECT_EQ(mirrorOpacity(b), dim);
}

TEST_F(PointerOverTheRow, ADragFromATileEntersTheTileItIsReleasedOn)
{
    writeGroupOfFiles(3);
    TForm1& f = create();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QWidget* vp = view().viewport();
    move(centreOf(0));
    QTest::mousePress(vp, Qt::LeftButton, {}, centreOf(0));
    // While the button is held the tile that took the press has the mouse:
    // the pointer stays on it.
    move(centreOf(2), Qt::LeftButton);
    EXPECT_EQ(f.pointerTile(), f.LaunchBtn[0]);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, centreOf(2));
    QCoreApplication::processEvents();
    EXPECT_EQ(f.pointerTile(), f.LaunchBtn[2]);
    EXPECT_EQ(swingOf(f.LaunchBtn[2])->state(), QAbstractAnimation::Running);
    EXPECT_TRUE(launchesAfter(1, 300).isEmpty()) << "a press and release on two tiles is no click";
}

} // namespace
