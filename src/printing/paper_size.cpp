/*
 * Turns sizes between the tenths of a millimetre that are stored and the whole millimetres that
 * are shown or typed, and holds the ready-made sizes.
 */
#include "printing/paper_size.h"

#include <climits>
#include <cmath>

#include "foundation/text/digits.h"

const QList<PaperPreset>& paperPresets() {
  static const QList<PaperPreset> presets = {{QStringLiteral("A4 P"), 210, 297},
                                             {QStringLiteral("A4 L"), 297, 210},
                                             {QStringLiteral("A5 L"), 210, 148},
                                             {QStringLiteral("A5 P"), 148, 210}};
  return presets;
}

int paperMillimetres(int tenths) {
  const double mm = tenths / 10.0;
  const double down = std::floor(mm);
  const double rest = mm - down;
  if (rest > 0.5) return int(down) + 1;
  if (rest < 0.5) return int(down);
  // An exact half goes to the even neighbour: 2105 tenths (210.5) gives 210, while 2115 (211.5)
  // gives 212.
  return std::fmod(down, 2.0) == 0 ? int(down) : int(down) + 1;
}

std::optional<PaperSize> paperSizeFromMillimetres(const QString& width, const QString& length) {
  auto millimetres = [](const QString& text) -> std::optional<int> {
    bool ok = false;
    // Empty text, letters and numbers too long for 64 bits all clear `ok`; the wide type lets the
    // upper bound be tested before narrowing to int.
    const qlonglong mm = asciiDigits(text.trimmed()).toLongLong(&ok);
    // Above 28, and held in tenths by the settings.
    if (!ok || mm <= 28 || mm > INT_MAX / 10) return std::nullopt;
    return int(mm);
  };
  const std::optional<int> w = millimetres(width);
  const std::optional<int> l = millimetres(length);
  if (!w || !l) return std::nullopt;
  return PaperSize{*w * 10, *l * 10};
}
