/*
 * Chooses a font family for Persian text from a fixed order of preference, once per process.
 */
#include "foundation/text/persian_font.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QFont>

namespace {

struct Candidate {
  const char* family;
  const char* file;  // where Debian's package puts it
};

// Naskh reads best in printed documents; Sans is the plainer alternative.
const Candidate kCandidates[] = {
    {"Noto Naskh Arabic", "/usr/share/fonts/truetype/noto/NotoNaskhArabic-Regular.ttf"},
    {"Noto Sans Arabic", "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf"},
    {"Nazli", "/usr/share/fonts/truetype/farsiweb/nazli.ttf"},
};

QString findFamily() {
  const QStringList known = QFontDatabase::families();
  // All installed families are tried before any file, so an installed later candidate wins over an
  // earlier one that would need loading.
  for (const Candidate& c : kCandidates)
    if (known.contains(QLatin1String(c.family), Qt::CaseInsensitive)) return QLatin1String(c.family);
  for (const Candidate& c : kCandidates) {
    if (!QFile::exists(QLatin1String(c.file))) continue;
    const int id = QFontDatabase::addApplicationFont(QLatin1String(c.file));
    // Qt returns a negative id when the file cannot be loaded; the next candidate then gets its
    // turn.
    if (id < 0) continue;
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (!families.isEmpty()) return families.first();
  }
  return QGuiApplication::font().family();
}

}  // namespace

QString persianFontFamily() {
  // The search runs at the first call, which therefore has to come after the QGuiApplication is
  // created.
  static const QString family = findFamily();
  return family;
}
