/*
 * Loads and saves the owner's details as one record. Both ways go by position: the reader's
 * indexes follow its SELECT list and the writer's values follow kOwnerColumns, so a column moved
 * in one alone puts a field in another's place. Both take the first row by `aKey`, so the row
 * changed is the row that was read.
 */
#include "books/owner_info.h"

#include <QSqlQuery>

#include "books/fiscal_year.h"
#include "books/schema/schema.h"
#include "foundation/db/database.h"

namespace {

// Serves the column sizes only; the statements below spell the table's name out themselves.
const QString kTable = QStringLiteral("yourInfo");

// A text cut to the size of its column.
QString fitted(const QString& column, const QString& text) { return cutToColumn(kTable, column, text); }

// A stored choice; NULL is no choice.
int choice(const QVariant& v) { return v.isNull() ? -1 : v.toInt(); }
qint64 key(const QVariant& v) { return v.isNull() ? -1 : v.toLongLong(); }
// An unset key goes from -1 to NULL and back to -1. A key of 0 becomes NULL too and so comes back
// as -1. Choices are written as they are, -1 included.
QVariant storedKey(qint64 k) { return k > 0 ? QVariant(k) : QVariant(); }

}  // namespace

std::optional<OwnerInfoRecord> loadOwnerInfo(Database& db) {
  QSqlQuery q = db.query(QStringLiteral(
      "SELECT companyName, oldEconomicNo, newEconomicNo, nationalCode, taxPayerType, postalCode, telNo, "
      "registrationNo, address, ShahrCode, EdareKolCode, UserName, Band, SabteNam, moadyName, Tabeiat, mobileNO "
      "FROM yourInfo ORDER BY aKey"));
  if (!q.next()) return std::nullopt;
  OwnerInfoRecord r;
  r.companyName = q.value(0).toString();
  r.oldEconomicNo = q.value(1).toString();
  r.newEconomicNo = q.value(2).toString();
  r.nationalCode = q.value(3).toString();
  // Trimmed so that a stored value with spaces around it still equals "1", "2" or "3".
  r.taxPayerType = q.value(4).toString().trimmed();
  r.postalCode = q.value(5).toString();
  r.telNo = q.value(6).toString();
  r.registrationNo = q.value(7).toString();
  r.address = q.value(8).toString();
  r.cityCode = key(q.value(9));
  r.officeCode = key(q.value(10));
  r.userName = q.value(11).toString();
  r.band = choice(q.value(12));
  r.sabteNam = choice(q.value(13));
  r.moadyName = q.value(14).toString();
  r.tabeiat = choice(q.value(15));
  r.mobileNo = q.value(16).toString();
  return r;
}

namespace {

// The columns the owner window writes, in the order of its values.
const QString kOwnerColumns = QStringLiteral(
    "companyName,oldEconomicNo,newEconomicNo,nationalCode,taxPayerType,postalCode,telNo,registrationNo,address,"
    "ShahrCode,EdareKolCode,UserName,Band,SabteNam,moadyName,Tabeiat,mobileNO");

}  // namespace

void writeOwnerInfo(Database& db, const OwnerInfoRecord& r) {
  // Must match kOwnerColumns entry for entry. It is built before the transaction opens, so the
  // cutting is done before the table is locked.
  const QVariantList values{fitted(QStringLiteral("companyName"), r.companyName),
                            fitted(QStringLiteral("oldEconomicNo"), r.oldEconomicNo),
                            fitted(QStringLiteral("newEconomicNo"), r.newEconomicNo),
                            fitted(QStringLiteral("nationalCode"), r.nationalCode),
                            fitted(QStringLiteral("taxPayerType"), r.taxPayerType),
                            fitted(QStringLiteral("postalCode"), r.postalCode),
                            fitted(QStringLiteral("telNo"), r.telNo),
                            fitted(QStringLiteral("registrationNo"), r.registrationNo),
                            fitted(QStringLiteral("address"), r.address),
                            storedKey(r.cityCode),
                            storedKey(r.officeCode),
                            fitted(QStringLiteral("UserName"), r.userName),
                            r.band,
                            r.sabteNam,
                            fitted(QStringLiteral("moadyName"), r.moadyName),
                            r.tabeiat,
                            fitted(QStringLiteral("mobileNO"), r.mobileNo)};
  BooksTransaction tx(db);
  // Two computers saving into an empty table make one row between them.
  if (db.isPostgres()) db.execRaw(QStringLiteral("LOCK TABLE yourInfo IN SHARE ROW EXCLUSIVE MODE"));
  // Locking the row is not enough for an empty table, which has no row to lock; there the table
  // lock above makes the second computer wait, and it then finds the first one's row and updates
  // it.
  const QVariant row = db.scalar(QStringLiteral("SELECT aKey FROM yourInfo ORDER BY aKey") + db.dialect().forUpdate());
  if (row.isValid() && !row.isNull()) {
    QList<Assignment> sets;
    // The split does not trim, so the list must have no spaces after its commas, or they would
    // become part of the column names.
    const QStringList names = kOwnerColumns.split(QLatin1Char(','));
    for (qsizetype i = 0; i < names.size(); ++i) sets << setTo(names.at(i), values.at(i));
    tx.writer().update(QStringLiteral("yourInfo"), sets, {eq(QStringLiteral("aKey"), row)}, NoRow::ChangedByOthers);
  } else {
    // `aKey` is not among the columns, so its value is left to the database.
    tx.writer().insert(QStringLiteral("yourInfo"), kOwnerColumns, values);
  }
  tx.commit();
}
