#pragma once
// The commission percents of the calculation kinds (`M_Marketer_Percent`):
// the rows each kind shows, the "ثبت" of a kind's percent, a goods group's
// percent, the deletes, and the fallback switch `CUseMarketerDefVal`.
//
// A kind keys its percent by neither (2: the default), the marketer (3), the
// goods (4) or both (5); an empty key is stored as NULL, and the unique index
// counts NULL as one value, so a key holds one row on both engines and every
// write is one insert-or-update. Each command needs the right "b8", asks
// before it writes, and announces the table after its commit.

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <optional>

class Database;

// The grid of kind `calcKind`: its rows with the person's and the goods'
// names, in the kind's order.
struct MarketerPercentRow {
  qint64 key = 0;  // aKey
  std::optional<qint64> articleId;
  std::optional<qint64> marketerId;
  double percent = 0;
  QString personName;
  QString goodsName;
  // The row's own columns as read (its key, goods, marketer and percent):
  // what a change of its percent compares with.
  QVariantList asRead;
};
QList<MarketerPercentRow> marketerPercentRows(Database& db, int calcKind);

// What kind 3, 4 or 5 needs chosen besides the percent.
bool kindKeysMarketer(int calcKind);
bool kindKeysGoods(int calcKind);

// The percent of a kind's key: a marketer (-1 none) and goods (-1 none).
struct PercentKey {
  int calcKind = 2;
  qint64 marketerId = -1;
  qint64 articleId = -1;
};

// A percent of 0 or less, or of 90 or more, is asked about.
bool percentLooksWrong(double percent);

// "ثبت" of a kind: a missing marketer or goods gives the system's error; a
// doubtful percent asks (No writes nothing); then the key's row gets the
// percent, made when missing. Gives whether it wrote. `caption` titles the
// messages. Raises AppError without the right "b8".
bool setMarketerPercent(Database& db, const PercentKey& key, double percent, const QString& caption);

// The write of "ثبت" without its checks and questions, inside the caller's
// transaction: the row of the key (-1: empty) gets the percent, made when
// missing, in one insert-or-update.
void storeMarketerPercent(Database& db, qint64 articleId, qint64 marketerId, double percent);

// A percent typed into the grid over `row`: asked about when doubtful, then
// written (writeMarketerPercentChange); `row` then holds the percent and the
// row as stored. Raises ChangedByOthers when the row is gone or another
// computer changed it since it was read.
bool changeMarketerPercent(Database& db, MarketerPercentRow& row, double percent, const QString& caption);
// The write of that change inside the caller's transaction: the stored row
// held and compared with `row.asRead` (ChangedByOthers when gone or
// changed), then its percent. Gives the row as now stored.
QVariantList writeMarketerPercentChange(Database& db, const MarketerPercentRow& row, double percent);

// The group dialogs' OK: every goods row of the goods group `group` (its
// name) gets the percent, for all marketers (`marketerId` -1) or one. A
// missing group or, in the marketer's dialog (`forOneMarketer`), marketer
// gives the system's error; a doubtful percent asks. Gives the number of rows
// written, or nullopt when nothing was.
std::optional<int> setGroupPercent(Database& db, const QString& group, bool forOneMarketer, qint64 marketerId,
                                   double percent, const QString& caption);

// "حذف رديف انتخاب شده": asks, then deletes the row. Gives whether it did.
bool deleteMarketerPercent(Database& db, qint64 key, const QString& caption);
// "حذف تمامي رديف ها": asks twice and, when the shown grid has rows, deletes
// the rows of every kind. Gives whether it did.
bool deleteAllMarketerPercents(Database& db, int shownRows, const QString& caption);

// `CUseMarketerDefVal`: kinds 3 and 5 fall back to the default percent.
bool useMarketerDefaultPercent(Database& db);
void setUseMarketerDefaultPercent(Database& db, bool on);

// The lookups: persons (the marketers' group of `PCMarketerGroups` when one
// is set, else all; `allPersons` gives all whatever is set), goods, and the
// goods groups, each as code and name in name order.
struct CodeNameRow {
  qint64 code = 0;
  QString name;
};
QList<CodeNameRow> marketerLookup(Database& db, bool allPersons = false);
QList<CodeNameRow> goodsLookup(Database& db);
QList<CodeNameRow> goodsGroupLookup(Database& db);

// The table the percents live in, for the change notifier.
QString marketerPercentTable();
