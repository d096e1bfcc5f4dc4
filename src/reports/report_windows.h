#pragma once
// Windows the reports open that other subsystems own, reached through the
// window registry.

#include "foundation/window_registry.h"

// The photo studio's performance report, not modal.
inline const WindowKey<void()> kStudioReportWindow{"photo.studioReport"};
