#pragma once
// The program's help window opened on a topic (a page such as "hlp_getPay"),
// for windows of every subsystem; the main window provides it.

#include <QString>

#include "foundation/window_registry.h"

inline const WindowKey<void(const QString& topic)> kHelpTopicWindow{"shell.helpTopic"};
