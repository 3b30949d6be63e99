#pragma once

#include <QAbstractAnimation>
#include <QBasicTimer>

// One clock for the program's animations and the dock's frames. Qt advances
// its animations from a timer of its own, every 16 ms while any runs; a dock
// that drew its frames on a timer of its own woke twice a frame during a
// sweep, once to turn the tiles and once, a few milliseconds later, to draw
// them. This clock advances every animation and then reports the tick, so
// the frame is drawn in the same wake-up. Like Qt's, it runs only while an
// animation runs.
class FrameClock : public QAnimationDriver
{
    Q_OBJECT
public:
    static constexpr int kFrameMs = 16;

    // The clock of the main thread's animations, made and installed at the
    // first call; it lives as long as the application object.
    static FrameClock* instance();

    void advance() override;

signals:
    // Every running animation has taken this tick's step.
    void ticked();

protected:
    void start() override;
    void stop() override;
    void timerEvent(QTimerEvent* e) override;

private:
    explicit FrameClock(QObject* parent) : QAnimationDriver(parent) {}
    QBasicTimer timer_;
};
