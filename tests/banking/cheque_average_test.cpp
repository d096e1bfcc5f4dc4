// The amount-weighted average due date of cheques, one table of cases: the
// earliest date plus the weighted days, ties to the even day, the real
// calendar's Esfand, the zero sum refused, and dates that are no dates
// refused before any day is stepped.

#include <gtest/gtest.h>

#include "banking/cheque_average.h"
#include "banking/cheque_texts.h"
#include "foundation/db/database.h"
#include "foundation/text/dates.h"

namespace {

formcheckh cheque(const QString& due, const QString& amount) {
  formcheckh c;
  c.tarikhcheck = due;
  c.mablagh = amount;
  c.bank = QStringLiteral("ملت");
  return c;
}

struct AverageCase {
  const char* name;
  arrformchh cheques;
  QString average;  // empty: refused with `error`
  QString error;
};

TEST(ChequeAverage, WeightedDaysFromTheEarliestDate) {
  const AverageCase cases[] = {
      {"equal amounts ten days apart", {cheque("1403/05/10", "5,000"), cheque("1403/05/20", "5,000")}, "1403/05/15", {}},
      {"the later one listed first", {cheque("1403/05/20", "5,000"), cheque("1403/05/10", "5,000")}, "1403/05/15", {}},
      {"1,000 on day 0 and 3,000 on day 4", {cheque("1403/03/01", "1,000"), cheque("1403/03/05", "3,000")}, "1403/03/04", {}},
      // 2.5 days: ties go to the even day.
      {"2.5 days give 2", {cheque("1403/01/01", "1"), cheque("1403/01/06", "1")}, "1403/01/03", {}},
      {"3.5 days give 4", {cheque("1403/01/01", "1"), cheque("1403/01/08", "1")}, "1403/01/05", {}},
      {"one cheque", {cheque("1403/07/30", "12,500")}, "1403/07/30", {}},
      {"Esfand of a leap year", {cheque("1403/12/25", "100"), cheque("1404/01/05", "100")}, "1403/12/30", {}},
      // 1404 has a 29-day Esfand: nine days, 4.5 goes to the even 4.
      {"Esfand of a common year", {cheque("1404/12/25", "100"), cheque("1405/01/05", "100")}, "1404/12/29", {}},
      {"three months over the year end", {cheque("1402/11/01", "2,000"), cheque("1403/02/01", "2,000")}, "1402/12/16", {}},
      {"amounts that sum to 0", {cheque("1403/01/01", "500"), cheque("1403/02/01", "-500")}, {}, chqtext::zeroAmountsSum()},
      {"no cheque", {}, {}, chqtext::zeroAmountsSum()},
      {"an impossible day", {cheque("1403/01/01", "1"), cheque("1403/07/31", "1")}, {}, badDateText()},
      {"no due date", {cheque("", "1"), cheque("1403/01/01", "1")}, {}, badDateText()},
      {"a month 13", {cheque("1403/13/01", "1"), cheque("1403/01/01", "1")}, {}, badDateText()},
  };
  for (const AverageCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.average.isEmpty()) {
      EXPECT_EQ(averageDueDate(c.cheques).toStdString(), c.average.toStdString());
      continue;
    }
    try {
      averageDueDate(c.cheques);
      ADD_FAILURE() << "not refused";
    } catch (const AppError& e) {
      EXPECT_TRUE(e.text().startsWith(c.error)) << e.text().toStdString();
    }
  }
}

}  // namespace
