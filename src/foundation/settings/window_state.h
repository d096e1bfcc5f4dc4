#pragma once
// Where windows were, kept in an ini file of the data folder so that they come
// back at their places after a restart. (Panel states go to panelStatesPath()
// of foundation/settings_files.h.)

#include <QRect>
#include <QString>
#include <optional>

// formspos.ini: one section per window, keys top, left, w (and h for the
// invoice window "form2", the only one whose height is kept).
QString formsPosPath();

// A child window of the main window: its place, its size and whether it was
// maximised (keys top, left, w, h, max of its section).
struct ChildWindowState {
  QRect geometry;  // the normal (not maximised) place and size
  bool maximized = false;
};
void storeChildWindowState(const QString& section, const ChildWindowState& state);
// Nothing when the section holds no size.
std::optional<ChildWindowState> restoreChildWindowState(const QString& section);

// Whether a place is kept for the window.
bool hasFormPos(const QString& section);
// Writes the window's place; errors are ignored.
void storeFormPos(const QString& section, const QRect& geometry);
// The stored width (and height for "form2") over `current`; with
// `withPosition` also the stored top and left, 0 when missing.
QRect restoreFormPos(const QString& section, const QRect& current, bool withPosition);
