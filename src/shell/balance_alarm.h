#pragma once
// The alarm for a cash box or bank balance at or below zero (`tmrsanbank`):
// what one check finds, read from the main database as the settings say.
//
// The comparison of each warning comes from a fixed list: "<" is below zero,
// anything else (the stored "<=", or a value of no meaning) is at or below
// zero. The stored text never reaches the SQL.

#include <QList>
#include <QString>

class Database;
struct StartupSettings;

// The first check after the settings are read, and each one after it.
constexpr int kBalanceAlarmFirstMs = 30 * 1000;
constexpr int kBalanceAlarmLaterMs = 1500 * 1000;

enum class BalanceComparison { Below, AtOrBelow };
// "<" Below; every other text AtOrBelow.
BalanceComparison balanceComparison(const QString& stored);

struct AlarmBank {
  qint64 code = 0;
  QString name;
  QString accountNumber;
  double balance = 0;
};

struct BalanceAlarmFindings {
  QList<AlarmBank> banks;  // the bank warning's rows, by name
  bool cashShown = false;
  bool cashZero = false;  // the cash panel's "zero" text in place of "negative"
  double cash = 0;
  bool any() const { return !banks.isEmpty() || cashShown; }
};

// Whether the settings run the alarm at all: the cash or the bank warning on.
bool balanceAlarmWanted(const StartupSettings& s);

// One check: the banks at or below zero (or below, by the comparison) when
// the bank warning is on; the cash box when the cash warning is on, shown when
// below zero, or at zero with the comparison "<=".
BalanceAlarmFindings checkBalances(Database& db, const StartupSettings& s);
