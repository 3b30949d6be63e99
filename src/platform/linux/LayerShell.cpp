/*
 * Forwards the platform's layer-shell calls to the Wayland module. The module is loaded with
 * dlopen on first need, from beside the executable or from PW_MODULE_DIR under its folder, and is
 * refused if its version differs. Without the module each call does nothing, and dragPointer falls
 * back to Qt's cursor position. Placement, popups and the pointer go to the module only while
 * usesLayerShell() holds.
 */
#include "platform/LayerShell.h"

#include "platform/GuiPlatform.h"
#include "platform/linux/WaylandModule.h"

#include <QCursor>

#include <cstdio>
#include <dlfcn.h>
#include <filesystem>
#include <system_error>

namespace pw::platform
{

namespace
{

// The Wayland module, loaded the first time it is asked for: only in a
// Wayland session, where the start asks the compositor about the layer
// shell. Null when it is not there or not this build's.
const WaylandModule* waylandModule()
{
    // Runs once, on the first call; its result, null included, is kept, so a failed load is
    // neither retried nor reported twice.
    static const WaylandModule* const module = []() -> const WaylandModule* {
        std::error_code error;
        const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
        if (error)
            return nullptr;
        const std::filesystem::path dir = exe.parent_path();
        // The first file that exists is the only one tried: a failed load beside the executable
        // does not fall back to the installed one.
        for (const std::filesystem::path& file :
             {dir / kWaylandModuleFile, dir / PW_MODULE_DIR / kWaylandModuleFile}) {
            if (!std::filesystem::exists(file, error))
                continue;
            void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!handle) {
                std::fprintf(stderr, "Pondwillow: %s\n", dlerror());
                return nullptr;
            }
            using Entry = const WaylandModule* (*)();
            const auto entry = reinterpret_cast<Entry>(dlsym(handle, "pw_wayland_module"));
            const WaylandModule* m = entry ? entry() : nullptr;
            // A module without the entry symbol, or of another kWaylandModuleVersion, is unloaded
            // and refused.
            if (!m || m->version != kWaylandModuleVersion) {
                std::fprintf(stderr, "Pondwillow: %s is not this version's Wayland module\n",
                             file.c_str());
                dlclose(handle);
                return nullptr;
            }
            return m;
        }
        std::fprintf(stderr, "Pondwillow: %s not found beside the program; no layer surfaces\n",
                     kWaylandModuleFile);
        return nullptr;
    }();
    return module;
}

} // namespace

bool compositorOffersLayerShell()
{
    const WaylandModule* module = waylandModule();
    return module && module->offersLayerShell();
}

void placeLayerSurface(QWidget& window, QRect rect, QRect screen)
{
    if (usesLayerShell())
        if (const WaylandModule* module = waylandModule())
            module->placeLayerSurface(window, rect, screen);
}

void makeLayerPopup(QWidget& popup)
{
    if (usesLayerShell())
        if (const WaylandModule* module = waylandModule())
            module->makeLayerPopup(popup);
}

QPoint dragPointer(const QWidget& window)
{
    if (usesLayerShell())
        if (const WaylandModule* module = waylandModule())
            return module->pointerOnDesktop(window);
    return QCursor::pos();
}

} // namespace pw::platform
