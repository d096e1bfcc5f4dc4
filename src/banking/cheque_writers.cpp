#include "banking/cheque_writers.h"

#include <QHash>
#include <QMutex>
#include <QSqlRecord>

#include "banking/banking_texts.h"
#include "banking/cheque_texts.h"
#include "books/books_writer.h"
#include "books/column_values.h"
#include "books/schema/schema.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"

namespace {

// Column names of a table in order, read once per connection: some tables
// (`bon`) are written by position and their names are the schema's own.
QStringList tableColumns(Database& db, const QString& table) {
  static QMutex mutex;
  static QHash<QString, QStringList> cache;
  const QString key = db.connectionName() + QLatin1Char('/') + table.toLower();
  {
    QMutexLocker lock(&mutex);
    auto it = cache.constFind(key);
    if (it != cache.constEnd()) return *it;
  }
  QSqlQuery q = db.query(QStringLiteral("SELECT * FROM ") + checkedIdentifier(table) + QStringLiteral(" WHERE 1=0"));
  const QSqlRecord rec = q.record();
  QStringList names;
  for (int i = 0; i < rec.count(); ++i) names << rec.fieldName(i);
  QMutexLocker lock(&mutex);
  cache.insert(key, names);
  return names;
}

const QString kChequeColumns = QStringLiteral(
    "fakcode,faknum,esmcode,kind,shoomarehch,bank,tarikh,sharh,shhesab,mablaghch,tarikhvoorod,bankhesab,status,"
    "ashkhas_table,f_ashkhas_table,kfakcode");

QVariantList chequeValues(const PostingMoment& entry, const ChequeRow& r) {
  return {r.fakcode, r.faknum, r.esmcode, r.kind, r.shoomarehch, r.bank, r.tarikh, r.sharh, r.shhesab, r.mablaghch,
          momentValue(entry), r.bankhesab, r.status, r.ashkhasTable, r.fAshkhasTable, r.kfakcode};
}

// A new cheque or transfer: its description is cut to its column; its
// number, bank and account number identify it and are refused when longer
// than theirs, never cut.
ChequeRow fittedCheque(const ChequeRow& r) {
  const QString table = QStringLiteral("checkk");
  auto refuseLong = [&](const char* column, const QString& text, QString (*message)(int)) {
    if (!fitsColumn(table, QLatin1String(column), text))
      throw AppError(message(textColumnSize(table, QLatin1String(column))));
  };
  refuseLong("shoomarehch", r.shoomarehch, chqtext::numberTooLong);
  refuseLong("bank", r.bank, banktext::bankNameTooLong);
  refuseLong("shhesab", r.shhesab, banktext::accountNumberTooLong);
  ChequeRow f = r;
  f.sharh = cutToColumn(table, QStringLiteral("sharh"), r.sharh);
  return f;
}

}  // namespace

void insertBank(Database& db, const QString& table, const QString& bankName, const QString& accountNumber,
                double balance, const QString& lastChequeNumber) {
  insertCheckedRow(db, table, QStringLiteral("esmbank,shhesab,moojodi,shoomarehch"),
                   {bankName, accountNumber, balance, lastChequeNumber}, bankName);
}

QString insertVoucher(Database& db, const QString& table, const PostingMoment& entry, const VoucherRow& r) {
  // The voucher table is written by position: its first column is the key
  // the database fills, the next eight take the values in order.
  const QStringList cols = tableColumns(db, table);
  if (cols.size() < 9) throw AppError(QStringLiteral("unexpected layout of ") + table);
  return QString::number(insertCheckedRowReturningKey(
      db, table, cols.mid(1, 8).join(QLatin1Char(',')),
      {r.fakcode, r.hcode, r.person, r.direction, r.amount, r.percent, r.finalAmount, momentValue(entry)},
      cols.first()));
}

QString insertChequeRecord(Database& db, const PostingMoment& entry, const ChequeRow& row) {
  const ChequeRow fitted = fittedCheque(row);
  return QString::number(insertCheckedRowReturningKey(db, QStringLiteral("checkk"), kChequeColumns,
                                                      chequeValues(entry, fitted), QStringLiteral("code"),
                                                      fitted.shoomarehch));
}

void insertChequeRowWithCode(Database& db, const QString& table, qint64 code, const PostingMoment& entry,
                             const ChequeRow& row) {
  QVariantList values{code};
  values << chequeValues(entry, row);
  insertCheckedRow(db, table, QStringLiteral("code,") + kChequeColumns, values, row.shoomarehch);
  if (table.compare(QLatin1String("checkk"), Qt::CaseInsensitive) == 0) {
    const QString after = db.dialect().afterExplicitKey(QStringLiteral("checkk"), QStringLiteral("code"));
    if (!after.isEmpty()) db.execRaw(after);
  }
}

void moveChequeToArchive(Database& db, qint64 code, const PostingMoment& entryDate, const ChequeRow& stored) {
  insertChequeRowWithCode(db, QStringLiteral("bcheckk"), code, entryDate, stored);
  // Its postings stay where they are: the row lives on in the archive.
  TableWriter::of(db).removeOne(QStringLiteral("checkk"),
                                {eq(QStringLiteral("code"), code), eq(QStringLiteral("status"), stored.status)});
}

int deleteCheques(Database& db, const QString& table, const QList<Condition>& conditions, bool mustExist) {
  QVariantList values;
  const QString where = whereClause(db, conditions, values);
  // A cheque that has moved on (deposited, passed, spent, voided) keeps its
  // postings elsewhere: deleting it here would leave them orphaned.
  QSqlQuery q = db.query(QStringLiteral("SELECT code,status,bank,tarikh FROM ") + checkedIdentifier(table) + where +
                             QStringLiteral(" ORDER BY code"),
                         values);
  struct Row {
    qint64 code;
    QString status;
  };
  QList<Row> rows;
  while (q.next()) {
    const QString status = q.value(1).toString();
    if (status != words::chequeTransfer() && status != words::chequeNotPassed())
      throw AppError(QStringLiteral("چک زیر قبلا ") + status + QStringLiteral(" شده است") + QLatin1Char('\r') +
                     q.value(2).toString() + q.value(3).toString());
    rows.append({q.value(0).toLongLong(), status});
  }
  q.finish();
  for (const Row& r : rows)
    TableWriter::of(db).removeOne(table, {eq(QStringLiteral("code"), r.code), eq(QStringLiteral("status"), r.status)});
  const int deleted = static_cast<int>(rows.size());
  if (mustExist && deleted == 0) throw AppError(deletedFirstText());
  return deleted;
}
