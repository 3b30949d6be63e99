#include "platform/FramePresenter.h"

namespace pw::platform
{

// Windows repaints through the backing store only.
std::unique_ptr<FramePresenter> nativeFramePresenterFor(QWidget&)
{
    return nullptr;
}

} // namespace pw::platform
