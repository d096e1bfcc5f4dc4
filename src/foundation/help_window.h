#pragma once
// The program's help window opened on a topic (a page such as "hlp_getPay"),
// for windows of every subsystem; the main window provides both keys.

#include <QString>

#include "foundation/window_registry.h"

// The help the user asks for (a window's help button): at a size to read,
// beside the window, in front.
inline const WindowKey<void(const QString& topic)> kHelpTopicWindow{"shell.helpTopic"};
// The help a window opens by itself (a new sale, a statement, while the help
// shows by itself): beside the window, which keeps the keyboard, clear of its
// commands and columns, smaller where room is short.
inline const WindowKey<void(const QString& topic)> kAutoHelpTopicWindow{"shell.autoHelpTopic"};
