/*
 * Finds the bank accounts and the cash box whose balance calls for a warning. checkBalances runs
 * each half only if its setting is on, and balanceComparison turns the stored operator into one of
 * two fixed cases.
 */
#include "shell/balance_alarm.h"

#include <QSqlQuery>

#include "books/cash_box.h"
#include "books/startup_settings.h"
#include "foundation/db/database.h"

BalanceComparison balanceComparison(const QString& stored) {
  // Surrounding spaces do not matter: " < " is also Below.
  return stored.trimmed() == QLatin1String("<") ? BalanceComparison::Below : BalanceComparison::AtOrBelow;
}

bool balanceAlarmWanted(const StartupSettings& s) { return s.cashWarningOn || s.bankWarningOn; }

BalanceAlarmFindings checkBalances(Database& db, const StartupSettings& s) {
  BalanceAlarmFindings found;
  if (s.bankWarningOn) {
    const QString condition = balanceComparison(s.bankWarningOperator) == BalanceComparison::Below
                                  ? QStringLiteral("moojodi < 0")
                                  : QStringLiteral("moojodi <= 0");
    // A bank whose moojodi is NULL is not listed, because SQL does not count a comparison with
    // NULL as true.
    QSqlQuery q = db.query(QStringLiteral("SELECT code, Esmbank, shhesab, moojodi FROM bank WHERE ") + condition +
                           QStringLiteral(" ORDER BY Esmbank"));
    while (q.next())
      found.banks << AlarmBank{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(),
                               q.value(3).toDouble()};
  }
  if (s.cashWarningOn) {
    // The balance is filled in even when no warning follows: 500 gives cash 500 with cashShown
    // false. A balance of 0 is shown with "<=" but not with "<".
    found.cash = readCashBalance(db);
    if (found.cash < 0) {
      found.cashShown = true;
    } else if (found.cash == 0 && balanceComparison(s.cashWarningOperator) == BalanceComparison::AtOrBelow) {
      found.cashShown = true;
      found.cashZero = true;
    }
  }
  return found;
}
