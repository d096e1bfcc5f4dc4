#pragma once
// Windows the reports open that other subsystems own, reached through the
// window registry.

#include "foundation/window_registry.h"

// The owner information dialog ("مشخصات شما"), modal; whether it saved.
inline const WindowKey<bool()> kOwnerInfoDialog{"persons.ownerInfo"};
// The photo studio's performance report, not modal.
inline const WindowKey<void()> kStudioReportWindow{"photo.studioReport"};
