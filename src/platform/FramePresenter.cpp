#include "platform/FramePresenter.h"

namespace pw::platform
{

// Defined once per operating system.
std::unique_ptr<FramePresenter> nativeFramePresenterFor(QWidget& window);

namespace
{
FramePresenterMaker& testMaker()
{
    static FramePresenterMaker maker;
    return maker;
}
} // namespace

QImage& FramePresenter::picture(QSize size)
{
    if (picture_.width() < size.width() || picture_.height() < size.height())
        picture_ = QImage(size.expandedTo(picture_.size()), QImage::Format_ARGB32_Premultiplied);
    return picture_;
}

void FramePresenter::release()
{
    picture_ = QImage();
}

std::unique_ptr<FramePresenter> framePresenterFor(QWidget& window)
{
    return testMaker() ? testMaker()(window) : nativeFramePresenterFor(window);
}

void setFramePresenterForTesting(FramePresenterMaker maker)
{
    testMaker() = std::move(maker);
}

} // namespace pw::platform
