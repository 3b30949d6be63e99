#include "platform/LayerShell.h"

#include <QCursor>

namespace pw::platform
{

// No layer surfaces on this system or in this build: the window manager
// places the dock and its menus.
bool compositorOffersLayerShell()
{
    return false;
}

void placeLayerSurface(QWidget&, QRect, QRect) {}

void makeLayerPopup(QWidget&) {}

QPoint dragPointer(const QWidget&)
{
    return QCursor::pos();
}

} // namespace pw::platform
