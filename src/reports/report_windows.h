#pragma once
// Windows the reports open that other subsystems own, reached through the
// window registry.

#include "foundation/window_registry.h"

// The photo studio's performance report, not modal.
inline const WindowKey<void()> kStudioReportWindow{"photo.studioReport"};

// The tax identity windows of the parties, reached by the tax exports when a
// check stops them: the list of sellers that must have a national code, and
// the parties' window searched on one party's name.
inline const WindowKey<void()> kTaxMandatoryPartiesWindow{"reports.taxMandatoryParties"};
inline const WindowKey<void(const QString& search)> kTaxPartiesWindow{"reports.taxParties"};
