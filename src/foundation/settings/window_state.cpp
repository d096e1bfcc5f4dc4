/*
 * Keeps window places in formspos.ini, one section per window. storeFormPos() pairs with
 * restoreFormPos(), which starts from the window's current rectangle; storeChildWindowState()
 * pairs with restoreChildWindowState(), which gives the full size and maximized state or nothing.
 * An AppError from saving is swallowed, so the caller goes on without knowing.
 */
#include "foundation/settings/window_state.h"

#include "foundation/db/database.h"
#include "foundation/settings/data_folder.h"
#include "foundation/settings/ini_file.h"

namespace {
bool keepsHeight(const QString& section) { return section.compare(QLatin1String("form2"), Qt::CaseInsensitive) == 0; }
}  // namespace

QString formsPosPath() { return dataPath(QStringLiteral("formspos.ini")); }

void storeFormPos(const QString& section, const QRect& geometry) {
  IniFile ini(formsPosPath());
  ini.writeInt(section, QStringLiteral("top"), geometry.top());
  ini.writeInt(section, QStringLiteral("left"), geometry.left());
  ini.writeInt(section, QStringLiteral("w"), geometry.width());
  // Other sections get no height here, so restoreFormPos() leaves theirs at the current one.
  if (keepsHeight(section)) ini.writeInt(section, QStringLiteral("h"), geometry.height());
  try {
    ini.save();
  } catch (const AppError&) {
    // A window that cannot keep its place opens at the default one next time.
  }
}

void storeChildWindowState(const QString& section, const ChildWindowState& state) {
  IniFile ini(formsPosPath());
  ini.writeInt(section, QStringLiteral("top"), state.geometry.top());
  ini.writeInt(section, QStringLiteral("left"), state.geometry.left());
  ini.writeInt(section, QStringLiteral("w"), state.geometry.width());
  ini.writeInt(section, QStringLiteral("h"), state.geometry.height());
  ini.writeBool(section, QStringLiteral("max"), state.maximized);
  try {
    ini.save();
  } catch (const AppError&) {
    // The window opens at its default place next time.
  }
}

std::optional<ChildWindowState> restoreChildWindowState(const QString& section) {
  const IniFile ini(formsPosPath());
  const int w = ini.readInt(section, QStringLiteral("w"), 0);
  const int h = ini.readInt(section, QStringLiteral("h"), 0);
  // A missing key reads 0, so an unknown section gives nothing, as does one that only
  // storeFormPos() wrote without a height. The position is not tested, since 0 or a negative left
  // can be a real place.
  if (w <= 0 || h <= 0) return std::nullopt;
  ChildWindowState s;
  s.geometry = QRect(ini.readInt(section, QStringLiteral("left"), 0), ini.readInt(section, QStringLiteral("top"), 0), w, h);
  s.maximized = ini.readBool(section, QStringLiteral("max"), false);
  return s;
}

bool hasFormPos(const QString& section) {
  // Width is the mark because both store functions write it, while a stored top or left may
  // rightly be 0.
  return IniFile(formsPosPath()).readInt(section, QStringLiteral("w"), 0) > 0;
}

QRect restoreFormPos(const QString& section, const QRect& current, bool withPosition) {
  const IniFile ini(formsPosPath());
  QRect r = current;
  r.setWidth(ini.readInt(section, QStringLiteral("w"), current.width()));
  if (keepsHeight(section)) r.setHeight(ini.readInt(section, QStringLiteral("h"), current.height()));
  // moveTo() keeps the size set above. With a current 800x600 and stored w 900, left 10, top 20, a
  // section other than form2 gives 900x600 at (10, 20).
  if (withPosition)
    r.moveTo(ini.readInt(section, QStringLiteral("left"), 0), ini.readInt(section, QStringLiteral("top"), 0));
  return r;
}
