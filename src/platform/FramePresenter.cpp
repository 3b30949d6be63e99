/*
 * Picks a window's frame presenter: while a test has set a maker, that maker builds every
 * presenter; otherwise the operating system's own is made.
 */
#include "platform/FramePresenter.h"

namespace pw::platform
{

// Defined once per operating system.
std::unique_ptr<FramePresenter> nativeFramePresenterFor(QWidget& window);

namespace
{
FramePresenterMaker& testMaker()
{
    // A function-local static, built on first use and empty until a test sets it.
    static FramePresenterMaker maker;
    return maker;
}
} // namespace

std::unique_ptr<FramePresenter> framePresenterFor(QWidget& window)
{
    return testMaker() ? testMaker()(window) : nativeFramePresenterFor(window);
}

void setFramePresenterForTesting(FramePresenterMaker maker)
{
    testMaker() = std::move(maker);
}

} // namespace pw::platform
