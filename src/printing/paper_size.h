#pragma once
// The paper of a print chosen just before it (the paper dialog): the sizes in
// tenths of a millimetre as the print settings hold them, the whole
// millimetres the dialog shows, its four presets and its check.

#include <QList>
#include <QString>
#include <optional>

struct PaperSize {
  int width = 2100;  // tenths of a millimetre
  int length = 2970;
  bool operator==(const PaperSize&) const = default;
};

struct PaperPreset {
  QString caption;
  int widthMm = 0;
  int lengthMm = 0;
};
// "A4 P" 210 x 297, "A4 L" 297 x 210, "A5 L" 210 x 148, "A5 P" 148 x 210.
const QList<PaperPreset>& paperPresets();

// The whole millimetres of a size in tenths, halves to the even number.
int paperMillimetres(int tenths);

// The size of two typed numbers of millimetres (Persian digits allowed): both
// must be above 28 and small enough to be held in tenths; none otherwise.
std::optional<PaperSize> paperSizeFromMillimetres(const QString& width, const QString& length);
