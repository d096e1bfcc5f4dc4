#include "books/postings.h"

#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSqlRecord>

#include "foundation/db/database.h"
#include "books/stored_words.h"
#include "foundation/text/dates.h"
#include "books/keys.h"
#include "foundation/messages.h"

namespace {

QString processErrorText() {
  return QStringLiteral("خطایی در روند برنامه پیش آمد") + QLatin1Char('\r') +
         QStringLiteral("برای مشاهده جزییات ، دكمه  تایید را بزنید");
}

// The first 10 characters of a date-time: its date.
QString datePart(const QString& dateTime) { return dateTime.left(10); }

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

QString placeholders(int n) {
  QStringList p;
  for (int i = 0; i < n; ++i) p << QStringLiteral("?");
  return p.join(QLatin1Char(','));
}

QVariantList cashValues(const CashRow& r) {
  return {r.tarikh, r.amal, r.sharh, r.amount, r.nov, r.karkard, r.user, r.other};
}

const QString kCashColumns =
    QStringLiteral("tarikh,amal,sharh,Bestankar_bdehkar,nov,karkard,code_karbar,B_darsad_other");

const QString kChequeColumns = QStringLiteral(
    "fakcode,faknum,esmcode,kind,shoomarehch,bank,tarikh,sharh,shhesab,mablaghch,tarikhvoorod,bankhesab,status,"
    "ashkhas_table,f_ashkhas_table,kfakcode");

QVariantList chequeValues(const ChequeRow& r) {
  return {r.fakcode, r.faknum, r.esmcode, r.kind, r.shoomarehch, r.bank, r.tarikh, r.sharh, r.shhesab, r.mablaghch,
          r.tarikhvoorod, r.bankhesab, r.status, r.ashkhasTable, r.fAshkhasTable, r.kfakcode};
}

}  // namespace

// ---------------------------------------------------------------- context

QString PostingContext::today() const { return workingDate.isEmpty() ? todayShamsi() : workingDate; }

QString PostingContext::nowDateTime() const { return today() + QLatin1Char('-') + nowTime(); }

// ---------------------------------------------------------------- runners

int execMainQuery(Database& db, const QString& sql, const QVariantList& values) { return db.exec(sql, values); }

QSqlQuery openMainQuery(Database& db, const QString& sql, const QVariantList& values) {
  return db.query(sql, values);
}

QSqlQuery openClQuery(Database& db, const QString& sql, const QVariantList& values) { return db.query(sql, values); }

void showQueryError(const std::exception& error, QueryRunner runner) {
  const QString text = userErrorText(error);
  const auto* d = dynamic_cast<const DbError*>(&error);
  const QString sql = d ? d->sql() : QString();
  showMsgBox(QLatin1Char('e'), runner == QueryRunner::Exec ? QStringLiteral("خطا") : QStringLiteral("Select"),
             processErrorText(), 10, MB_OK);
  QString detail;
  switch (runner) {
    case QueryRunner::Exec:
      detail = text + (sql.isEmpty() ? QString() : QLatin1Char('\r') + sql);
      break;
    case QueryRunner::Select:
      detail = QStringLiteral("Q.Select->") + text;
      break;
    case QueryRunner::ClientSelect:
      detail = QStringLiteral("Client Select->") + text;
      break;
  }
  showDlg(0, QStringLiteral("Error"), detail, MB_OK, 10, QStringLiteral("Tahoma"), 0, false, 0);
}

const QString& checkedIdentifier(const QString& name) {
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  if (!plain.match(name).hasMatch()) throw AppError(QStringLiteral("invalid SQL name: ") + name);
  return name;
}

int signFactor(QChar sign) {
  if (sign == QLatin1Char('+')) return 1;
  if (sign == QLatin1Char('-')) return -1;
  return 0;
}

// ---------------------------------------------------------------- aggregates

double selectAggregate(Database& db, const QString& table, const QString& column, const QString& function,
                       const QString& filterColumn, const QVariant& filterValue, const QString& secondTable) {
  const QString fn = function.toLower();
  if (fn != QLatin1String("max") && fn != QLatin1String("min") && fn != QLatin1String("sum") &&
      fn != QLatin1String("count"))
    throw AppError(QStringLiteral("invalid aggregate: ") + function);
  const QString where = filterColumn.isEmpty() ? QString() : QStringLiteral(" WHERE ") + checkedIdentifier(filterColumn) + QStringLiteral("=?");
  auto part = [&](const QString& t) {
    return QStringLiteral("SELECT %1(%2) AS v FROM %3%4").arg(fn, checkedIdentifier(column), checkedIdentifier(t), where);
  };
  QVariantList values;
  QString sql;
  if (secondTable.isEmpty()) {
    sql = part(table);
    if (!filterColumn.isEmpty()) values << filterValue;
  } else {
    // Both tables in one select; the outer aggregate skips a table without rows.
    const QString outer = fn == QLatin1String("max") ? QStringLiteral("max") : QStringLiteral("min");
    sql = QStringLiteral("SELECT %1(v) FROM (%2 UNION ALL %3) parts").arg(outer, part(table), part(secondTable));
    if (!filterColumn.isEmpty()) values << filterValue << filterValue;
  }
  const QVariant v = db.scalar(sql, values);
  return v.isNull() ? 0.0 : v.toDouble();
}

// ---------------------------------------------------------------- day book

void insertNoteRow(Database& db, const QString& book, const QString& tarikh, const QString& operation,
                   const QString& description, const QString& user) {
  CashRow row;
  row.tarikh = tarikh;
  row.amal = operation;
  row.sharh = description;
  row.amount = 0;
  row.nov = book;
  row.karkard = words::noDirection();
  row.user = user;
  insertCashRow(db, row);
}

void insertCashRow(Database& db, const CashRow& row) {
  db.exec(QStringLiteral("INSERT INTO sandoogh (") + kCashColumns + QStringLiteral(") VALUES (?,?,?,?,?,?,?,?)"),
          cashValues(row));
}

qint64 insertCashRowGetId(Database& db, const CashRow& row) {
  return db.insertReturningKey(
      QStringLiteral("INSERT INTO sandoogh (") + kCashColumns + QStringLiteral(") VALUES (?,?,?,?,?,?,?,?)"),
      cashValues(row), QStringLiteral("keylid"));
}

void insertCashRowWithKey(Database& db, const QString& table, qint64 keylid, double moojodi, const CashRow& row) {
  QVariantList values{moojodi};
  values << cashValues(row) << keylid;
  db.exec(QStringLiteral("INSERT INTO ") + checkedIdentifier(table) + QStringLiteral(" (moojodi,") + kCashColumns +
              QStringLiteral(",keylid) VALUES (?,?,?,?,?,?,?,?,?,?)"),
          values);
  if (table.compare(QLatin1String("sandoogh"), Qt::CaseInsensitive) == 0) {
    const QString after = db.dialect().afterExplicitKey(QStringLiteral("sandoogh"), QStringLiteral("keylid"));
    if (!after.isEmpty()) db.execRaw(after);
  }
}

// ---------------------------------------------------------------- ledgers

void insertLedgerRow(Database& db, const QString& table, const LedgerRow& row) {
  db.exec(QStringLiteral("INSERT INTO ") + checkedIdentifier(table) +
              QStringLiteral(" (fchcode,kind,esmcode,tarikh,sharh,mondehf,PID,PK,st) VALUES (?,?,?,?,?,?,?,?,?)"),
          {row.fchcode, row.kind, row.esmcode, row.tarikh, row.sharh, row.amount, row.pid, row.pk,
           row.st.isEmpty() ? datePart(row.tarikh) : row.st});
}

void updateBalance(Database& db, const QString& table, const QString& name, double signedAmount,
                   const QString& tarikh) {
  db.execOne(QStringLiteral("UPDATE ") + checkedIdentifier(table) +
                 QStringLiteral(" SET mondeh=mondeh+?, tarikh=? WHERE esm=?"),
             {signedAmount, tarikh, name});
}

// ---------------------------------------------------------------- persons, banks, groups

QString insertPerson(Database& db, const QString& table, const PersonRow& p) {
  const QString code = shNameCode(db, p.esm);
  db.exec(QStringLiteral("INSERT INTO ") + checkedIdentifier(table) +
              QStringLiteral(" (code,esm,mondeh,phone,address,gooroh,tozihat,ezamen,tozihatzamen,saghf,tarikh) "
                             "VALUES (?,?,0,?,?,?,?,?,?,?,?)"),
          {code.toLongLong(), p.esm, p.phone, p.address, p.gooroh, p.tozihat, p.ezamen, p.tozihatzamen, p.saghf,
           p.tarikh});
  return code;
}

void insertBank(Database& db, const QString& table, const QString& bankName, const QString& accountNumber,
                double balance, const QString& lastChequeNumber) {
  db.exec(QStringLiteral("INSERT INTO ") + checkedIdentifier(table) +
              QStringLiteral(" (esmbank,shhesab,moojodi,shoomarehch) VALUES (?,?,?,?)"),
          {bankName, accountNumber, balance, lastChequeNumber});
}

void insertOtherBank(Database& db, const QString& person, const QString& bank, const QString& chequeNumber,
                     const QString& accountNumber) {
  db.exec(QStringLiteral("INSERT INTO obank (esm,bank,shoomarehch,shhesab) VALUES (?,?,?,?)"),
          {person, bank, chequeNumber, accountNumber});
}

void insertGroup(Database& db, const QString& table, const QString& kind, const QString& name) {
  db.exec(QStringLiteral("INSERT INTO ") + checkedIdentifier(table) + QStringLiteral(" (kind,esm) VALUES (?,?)"),
          {kind, name});
}

// ---------------------------------------------------------------- expenses, vouchers, cheques

void insertExpenseRow(Database& db, const QString& table, const ExpenseRow& r) {
  db.exec(QStringLiteral("INSERT INTO ") + checkedIdentifier(table) +
              QStringLiteral(" (code,kind,fakcode,naghd,mablagh,tarikh,sharh,gn,pardar) VALUES (?,?,?,?,?,?,?,?,?)"),
          {r.code, r.kind, r.fakcode, r.naghd, r.mablagh, r.tarikh, r.sharh, r.gn, r.pardar});
}

QString insertVoucher(Database& db, const QString& table, const VoucherRow& r) {
  // The voucher table is written by position: its first column is the key
  // the database fills, the next eight take the values in order.
  const QStringList cols = tableColumns(db, table);
  if (cols.size() < 9) throw AppError(QStringLiteral("unexpected layout of ") + table);
  const QString sql = QStringLiteral("INSERT INTO ") + checkedIdentifier(table) + QStringLiteral(" (") +
                      cols.mid(1, 8).join(QLatin1Char(',')) + QStringLiteral(") VALUES (") + placeholders(8) +
                      QLatin1Char(')');
  return QString::number(db.insertReturningKey(
      sql, {r.fakcode, r.hcode, r.person, r.direction, r.amount, r.percent, r.finalAmount, r.tarikhvoorod},
      cols.first()));
}

QString insertChequeRecord(Database& db, const ChequeRow& row) {
  return QString::number(db.insertReturningKey(QStringLiteral("INSERT INTO checkk (") + kChequeColumns +
                                                   QStringLiteral(") VALUES (") + placeholders(16) + QLatin1Char(')'),
                                               chequeValues(row), QStringLiteral("code")));
}

void insertChequeRowWithCode(Database& db, const QString& table, qint64 code, const ChequeRow& row) {
  QVariantList values{code};
  values << chequeValues(row);
  db.exec(QStringLiteral("INSERT INTO ") + checkedIdentifier(table) + QStringLiteral(" (code,") + kChequeColumns +
              QStringLiteral(") VALUES (") + placeholders(17) + QLatin1Char(')'),
          values);
  if (table.compare(QLatin1String("checkk"), Qt::CaseInsensitive) == 0) {
    const QString after = db.dialect().afterExplicitKey(QStringLiteral("checkk"), QStringLiteral("code"));
    if (!after.isEmpty()) db.execRaw(after);
  }
}
