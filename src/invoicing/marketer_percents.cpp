/*
 * Keeps the rows of M_Marketer_Percent, where the pattern of empty goods and marketer keys decides
 * which calculation kind a row serves. A command that changes percents checks the right, then its
 * input, then asks, and opens its BooksTransaction last, so no transaction waits on an open
 * message. After the commit it announces the table. storeMarketerPercent and
 * writeMarketerPercentChange carry the bare writes for callers holding their own transaction. In
 * arguments -1 means no key and turns into NULL on the way to the table.
 */
#include "invoicing/marketer_percents.h"

#include <QSqlQuery>

#include "books/books_writer.h"
#include "books/fiscal_year.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "books/stored_words.h"
#include "foundation/change_notifier.h"
#include "foundation/db/changed_by_others.h"
#include "foundation/db/database.h"
#include "foundation/messages.h"
#include "foundation/settings/settings_pref_mng.h"
#include "foundation/text/values.h"
#include "invoicing/marketer.h"
#include "invoicing/marketer_texts.h"

namespace {

const QString kDefaultPercentKey = QStringLiteral("CUseMarketerDefVal");

// A percent row's own columns, as the grid reads them and a change compares
// them; the grid's select adds the names after them.
const QString kMarketerPercentColumns = QStringLiteral("a.aKey, a.articleId, a.marketerId, a.percent");
// Shares its column list with the grid's select so the values line up by position with `asRead`. A
// column added to the list also shifts the name columns 4 and 5 in marketerPercentRows and needs
// its own entry in `asRead` there.
const QString kMarketerPercentRowSelect =
    QStringLiteral("SELECT ") + kMarketerPercentColumns + QStringLiteral(" FROM M_Marketer_Percent a WHERE a.aKey = ?");

// The percents window and its commands need the right "b8".
void requirePercentsRight() {
  // Thrown, not returned, so a command ends before its first question, and a false result keeps
  // meaning that input was missing or the user declined.
  if (!Session::instance().hasRight(QStringLiteral("b8"))) throw AppError(sessiontext::settingsRefused());
}

QVariant keyValue(qint64 code) { return code == -1 ? QVariant(QMetaType::fromType<qlonglong>()) : QVariant(code); }

void announcePercents() { ChangeNotifier::announce({{marketerPercentTable()}, false}); }

// NULL has to stay apart from 0: toLongLong() turns NULL into 0, which would pass for a real code.
std::optional<qint64> optionalCode(const QVariant& v) {
  if (v.isNull()) return std::nullopt;
  return v.toLongLong();
}

QList<CodeNameRow> readCodeNames(QSqlQuery& q) {
  QList<CodeNameRow> out;
  while (q.next()) out << CodeNameRow{q.value(0).toLongLong(), q.value(1).toString()};
  return out;
}

}  // namespace

// The unique index on the keys with NULL counted as one value is the
// conflict the insert meets.
void storeMarketerPercent(Database& db, qint64 articleId, qint64 marketerId, double percent) {
  writeBooks(db, [&](TableWriter& w) {
    // The conflict expressions fold NULL to -1 because SQL does not count two NULL keys as equal.
    // Storing 5 and then 7 for (-1, -1) thus leaves one default row with 7, not two rows.
    w.upsert(QStringLiteral("M_Marketer_Percent"), QStringLiteral("articleId,marketerId,percent"),
             {keyValue(articleId), keyValue(marketerId), percent},
             QStringLiteral("COALESCE(articleId,-1), COALESCE(marketerId,-1)"), QStringLiteral("percent"));
  });
}

QString marketerPercentTable() { return QStringLiteral("M_Marketer_Percent"); }

// Both tests answer false for kind 2 and for numbers outside 2 to 5, so they cannot tell the
// default percent from an invalid kind; setMarketerPercent checks the range before relying on
// them.
bool kindKeysMarketer(int calcKind) { return calcKind == 3 || calcKind == 5; }
bool kindKeysGoods(int calcKind) { return calcKind == 4 || calcKind == 5; }

QList<MarketerPercentRow> marketerPercentRows(Database& db, int calcKind) {
  QString where;
  // The four filters do not overlap: a goods percent for one marketer appears under kind 5 and not
  // under 4. Kind 1 has no percent rows and leaves with an empty list before any query.
  switch (calcKind) {
    case 2:
      where = QStringLiteral("WHERE a.articleId IS NULL AND a.marketerId IS NULL ORDER BY c.kala, a.aKey");
      break;
    case 3:
      where = QStringLiteral("WHERE a.articleId IS NULL AND a.marketerId IS NOT NULL ORDER BY b.esm, a.aKey");
      break;
    case 4:
      where = QStringLiteral("WHERE a.articleId IS NOT NULL AND a.marketerId IS NULL ORDER BY c.kala, a.aKey");
      break;
    case 5:
      where = QStringLiteral("WHERE a.articleId IS NOT NULL AND a.marketerId IS NOT NULL ORDER BY b.esm, c.kala, a.aKey");
      break;
    default:
      return {};
  }
  // Left joins, since kinds 2 to 4 have at least one NULL key and an inner join would drop their
  // rows. A key without a match gives an empty name.
  QSqlQuery q = db.query(QStringLiteral("SELECT ") + kMarketerPercentColumns +
                         QStringLiteral(", b.esm, c.kala "
                                        "FROM M_Marketer_Percent a LEFT JOIN mashkhas b ON a.marketerId = b.code "
                                        "LEFT JOIN anbar c ON a.articleId = c.cod ") +
                         where);
  QList<MarketerPercentRow> rows;
  while (q.next())
    rows << MarketerPercentRow{q.value(0).toLongLong(),
                               optionalCode(q.value(1)),
                               optionalCode(q.value(2)),
                               q.value(3).toDouble(),
                               q.value(4).toString(),
                               q.value(5).toString(),
                               {q.value(0), q.value(1), q.value(2), q.value(3)}};
  return rows;
}

// The bounds themselves count as doubtful: 0 and 90 ask, 0.5 and 89.5 do not. This is a warning,
// not a limit, as the user may confirm such a percent.
bool percentLooksWrong(double percent) { return percent <= 0 || percent >= 90; }

bool setMarketerPercent(Database& db, const PercentKey& key, double percent, const QString& caption) {
  requirePercentsRight();
  if (key.calcKind < 2 || key.calcKind > 5) {
    inform(caption, mktext::chooseKind());
    return false;
  }
  // Kind 5 asks for the goods first, as its panel shows them.
  if (kindKeysGoods(key.calcKind) && key.articleId == -1) {
    fail(caption, mktext::chooseGoods());
    return false;
  }
  if (kindKeysMarketer(key.calcKind) && key.marketerId == -1) {
    fail(caption, mktext::chooseMarketer());
    return false;
  }
  if (percentLooksWrong(percent) && !ask(caption, mktext::percentDoubtful(), DefaultAnswer::No)) return false;
  {
    BooksTransaction tx(db);
    // A key the kind does not use is forced to -1. With kind 3, a goods code of 12 left in `key`
    // would otherwise be stored as a kind 5 row.
    storeMarketerPercent(db, kindKeysGoods(key.calcKind) ? key.articleId : -1,
                  kindKeysMarketer(key.calcKind) ? key.marketerId : -1, percent);
    tx.commit();
  }
  announcePercents();
  return true;
}

QVariantList writeMarketerPercentChange(Database& db, const MarketerPercentRow& row, double percent) {
  // The comparison has to come before the update; afterwards the row would differ from `asRead`
  // through our own write.
  lockRowAsRead(db, kMarketerPercentRowSelect, {row.key}, row.asRead);
  TableWriter::of(db).update(QStringLiteral("M_Marketer_Percent"), {setTo(QStringLiteral("percent"), percent)},
                             {eq(QStringLiteral("aKey"), row.key)}, NoRow::ChangedByOthers);
  // Read back instead of built from `percent`, so the next change compares with the values as the
  // database returns them.
  QSqlQuery q = db.query(kMarketerPercentRowSelect, {row.key});
  if (!q.next()) throw ChangedByOthers(dbtext::rowChangedOrDeleted());
  return rowValues(q);
}

bool changeMarketerPercent(Database& db, MarketerPercentRow& row, double percent, const QString& caption) {
  requirePercentsRight();
  if (percentLooksWrong(percent) && !ask(caption, mktext::percentDoubtful(), DefaultAnswer::No)) return false;
  QVariantList stored;
  {
    BooksTransaction tx(db);
    stored = writeMarketerPercentChange(db, row, percent);
    tx.commit();
  }
  // `row` changes only after the commit; an exception before it leaves the grid's row with its old
  // percent and its old `asRead`.
  row.percent = percent;
  row.asRead = stored;
  announcePercents();
  return true;
}

std::optional<int> setGroupPercent(Database& db, const QString& group, bool forOneMarketer, qint64 marketerId,
                                   double percent, const QString& caption) {
  requirePercentsRight();
  if (forOneMarketer && marketerId == -1) {
    fail(caption, mktext::chooseMarketerName());
    return std::nullopt;
  }
  if (group.isEmpty()) {
    fail(caption, mktext::chooseGoodsGroup());
    return std::nullopt;
  }
  if (percentLooksWrong(percent) &&
      !ask(caption, mktext::groupPercentDoubtful(shortestDecimal(percent)), DefaultAnswer::No))
    return std::nullopt;
  int written = 0;
  {
    BooksTransaction tx(db);
    // The codes are gathered first so that the select is finished before the writes start. One
    // commit covers the whole group.
    QList<qint64> goods;
    {
      QSqlQuery q = db.query(QStringLiteral("SELECT cod FROM anbar WHERE gooroh = ? ORDER BY cod"), {group});
      while (q.next()) goods << q.value(0).toLongLong();
    }
    for (qint64 code : goods) storeMarketerPercent(db, code, forOneMarketer ? marketerId : -1, percent);
    // Counts the goods of the group, including those that already had this percent. A group
    // without goods gives 0, which is distinct from the nullopt of a refused or declined command.
    written = goods.size();
    tx.commit();
  }
  announcePercents();
  return written;
}

bool deleteMarketerPercent(Database& db, qint64 key, const QString& caption) {
  requirePercentsRight();
  if (!ask(caption, mktext::deleteRowQuestion())) return false;
  {
    BooksTransaction tx(db);
    tx.writer().remove(QStringLiteral("M_Marketer_Percent"), {eq(QStringLiteral("aKey"), key)});
    tx.commit();
  }
  announcePercents();
  return true;
}

bool deleteAllMarketerPercents(Database& db, int shownRows, const QString& caption) {
  requirePercentsRight();
  if (!ask(caption, mktext::deleteAllQuestion(), DefaultAnswer::No)) return false;
  if (!ask(caption, mktext::deleteAllAgain(), DefaultAnswer::No)) return false;
  if (shownRows <= 0) return false;
  {
    BooksTransaction tx(db);
    // The filter matches by the row's key alone, so it reaches beyond the kind on screen;
    // `shownRows` merely decides whether the delete runs.
    tx.writer().remove(QStringLiteral("M_Marketer_Percent"), RowFilter{QStringLiteral("aKey IS NOT NULL")});
    tx.commit();
  }
  announcePercents();
  return true;
}

bool useMarketerDefaultPercent(Database& db) { return PrefMngStore(db).readBoolean(kDefaultPercentKey, false); }

void setUseMarketerDefaultPercent(Database& db, bool on) {
  requirePercentsRight();
  PrefMngStore(db).writeBoolean(kDefaultPercentKey, on);
}

QList<CodeNameRow> marketerLookup(Database& db, bool allPersons) {
  // An empty group name selects the unfiltered query, so `allPersons` and an unset group take the
  // same path.
  const QString group = allPersons ? QString() : marketerGroup(db);
  QSqlQuery q = group.isEmpty()
                    ? db.query(QStringLiteral("SELECT code, esm FROM mashkhas ORDER BY esm, code"))
                    : db.query(QStringLiteral("SELECT code, esm FROM mashkhas WHERE gooroh = ? ORDER BY esm, code"),
                               {group});
  return readCodeNames(q);
}

QList<CodeNameRow> goodsLookup(Database& db) {
  QSqlQuery q = db.query(QStringLiteral("SELECT cod, kala FROM anbar ORDER BY kala, cod"));
  return readCodeNames(q);
}

QList<CodeNameRow> goodsGroupLookup(Database& db) {
  QSqlQuery q =
      db.query(QStringLiteral("SELECT code, esm FROM gooroh WHERE kind = ? ORDER BY esm, code"), {words::groupGoods()});
  return readCodeNames(q);
}
