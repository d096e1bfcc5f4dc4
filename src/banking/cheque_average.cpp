#include "banking/cheque_average.h"

#include <cmath>

#include "banking/cheque_texts.h"
#include "foundation/db/database.h"
#include "foundation/text/dates.h"
#include "foundation/text/values.h"

QString averageDueDate(const arrformchh& cheques) {
  // Every due date is checked before anything is counted from it.
  for (const formcheckh& c : cheques) {
    try {
      shamsiDaysBetween(c.tarikhcheck, c.tarikhcheck);
    } catch (const ConversionError&) {
      throw AppError(badDateText() + QLatin1Char('\r') + c.tarikhcheck);
    }
  }
  QString earliest;
  for (const formcheckh& c : cheques)
    if (earliest.isEmpty() || c.tarikhcheck < earliest) earliest = c.tarikhcheck;
  double weighted = 0;
  double total = 0;
  for (const formcheckh& c : cheques) {
    double amount = 0;
    try {
      amount = toFloat(c.mablagh);
    } catch (const ConversionError&) {
      throw AppError(chqtext::amountNotANumber() + c.mablagh);
    }
    weighted += amount * shamsiDaysBetween(earliest, c.tarikhcheck);
    total += amount;
  }
  if (total == 0) throw AppError(chqtext::zeroAmountsSum());
  // Ties go to the even day (the default rounding mode of the processor).
  const double days = std::nearbyint(weighted / total);
  return shamsiPlusDays(earliest, static_cast<int>(days));
}
