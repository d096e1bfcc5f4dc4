/*
 * Checks mobile numbers, takes the VAT out of prices that include it and turns keys pressed in a
 * date edit into dates. The three tasks share no state and leave it to the caller to apply the
 * result. Only checkMobileNumbers speaks to the user, and only when firstBadMobileNumber brings
 * back a number.
 */
#include "photo/photo_routines.h"

#include "foundation/messages.h"
#include "foundation/text/dates.h"
#include "foundation/text/digits.h"
#include "foundation/text/values.h"
#include "photo/photo_texts.h"

QString firstBadMobileNumber(const QString& text) {
  for (const QString& run : splitDigitRuns(text)) {
    QString number = asciiDigits(run);
    if (!number.startsWith(QLatin1Char('0'))) number.prepend(QLatin1Char('0'));
    // Gives back the run as it was typed, without the added zero: "912345" is tested as "0912345",
    // 7 digits instead of 11, and "912345" is returned.
    if (number.startsWith(QLatin1String("09")) && number.size() != 11) return run;
  }
  return QString();
}

bool checkMobileNumbers(const QString& text) {
  if (firstBadMobileNumber(text).isEmpty()) return true;
  showDlg(1, QString(), phototext::badMobileNumber());
  return false;
}

IncludedVatSplit splitIncludedVat(int vatIncluded, int kindIndex, double firstPrice, double secondPrice, double count,
                                  double percent, double typedVat) {
  IncludedVatSplit s;
  if (vatIncluded != 1) {
    s.firstNet = firstPrice;
    s.secondNet = secondPrice;
    s.vat = typedVat;
    return s;
  }
  const double factor = 1 + percent / 100;
  s.firstNet = roundTo(firstPrice / factor, 0);
  s.secondNet = roundTo(secondPrice / factor, 0);
  // Taking the VAT as the price less its rounded net keeps net and VAT adding up to the typed
  // price: 1000 at 9 percent gives net 917 and VAT 83, so a count of 3 gives 249.
  s.vat = (kindIndex == 1 || kindIndex == 2) ? count * (firstPrice - s.firstNet) : count * (secondPrice - s.secondNet);
  return s;
}

PhotoDateKey photoDateKey(const QString& text, int key, Qt::KeyboardModifiers modifiers, const QString& today) {
  PhotoDateKey r;
  if (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) return r;
  const auto dayMove = [&](int days) {
    if (text == emptyDateMask()) return today;
    try {
      if (!isWellFormedShamsiDate(text)) return emptyDateMask();
      return days > 0 ? shamsiPlusDays(text, days) : shamsiMinusDays(text, -days);
    } catch (const std::exception&) {
      return emptyDateMask();
    }
  };
  switch (key) {
    case Qt::Key_Space: r.text = text; break;
    case Qt::Key_Up: r.text = dayMove(1); break;
    case Qt::Key_Down: r.text = dayMove(-1); break;
    case Qt::Key_Q: r.text = today; break;
    // From here down to F no exception is caught, unlike in dayMove, so `today` must be a real
    // date.
    case Qt::Key_W: r.text = shamsiPlusDays(today, 1); break;
    case Qt::Key_E: r.text = shamsiPlusDays(today, 2); break;
    case Qt::Key_A: r.text = shamsiPlusDays(today, 3); break;
    case Qt::Key_S: r.text = shamsiPlusDays(today, 4); break;
    case Qt::Key_D: r.text = shamsiPlusDays(today, 5); break;
    case Qt::Key_F: r.text = shamsiPlusDays(today, 6); break;
    default: return r;
  }
  r.handled = true;
  return r;
}
