#include "banking/fund_transfers.h"

#include <QSqlQuery>

#include "foundation/db/database.h"
#include "books/keys.h"
#include "foundation/db/sql_builders.h"
#include "books/stored_words.h"

namespace {

QString cashSharhPrefix() { return QStringLiteral("به صورت نقدی-سند "); }
QString transferWord() { return QStringLiteral(" انتقالی "); }
QString fromWord() { return QStringLiteral("از"); }
QString toWord() { return QStringLiteral("به"); }

QString transferArchivedOnPersonText() {
  return QStringLiteral(
      "حواله مورد نظر یا در لیست اشخاص بایگانی شده\r\nیا مربوط به تسویه فاكتور یا هزینه می باشد\r\nبرای تغییر دادن آن "
      "از طریق فاكتورها یا هزینه ها اقدام كنید\r\nتغییرات ثبت نشد");
}
QString transferArchivedText() { return QStringLiteral("حواله مورد نظر،در لیست حواله ها بایگانی شده\r\nتغییرات ثبت نشد"); }
QString transferPaidSharh() { return QStringLiteral("پرداخت حواله "); }
QString rowDiscountTotalSharh() { return QStringLiteral("مجموع تخفیف های ردیفی"); }
QString rowDiscountExpenseSharh() { return QStringLiteral("تخفیف ردیفی فاكتور "); }
QString invoiceSharh() { return QStringLiteral("فاكتور "); }
QString codeWord() { return QStringLiteral("-كد"); }
QString rowDiscountErrorText() { return QStringLiteral("خطا در ثبت تخفیف ردیفی\r\n"); }

}  // namespace

void addCashBalance(Database& db, double signedAmount) {
  db.execOne(QStringLiteral("UPDATE asandooghs SET sanmj=sanmj+? WHERE akey=1"), {signedAmount});
}

double readCashBalance(Database& db) {
  return db.scalar(QStringLiteral("SELECT sanmj FROM asandooghs WHERE akey=1")).toDouble();
}

void insertBankBalanceChange(Database& db, qint64 sandooghId, qint64 originId, qint64 otherId, int direction,
                             const QString& docNum) {
  db.exec(QStringLiteral("INSERT INTO BankBalanceChg (sandooghId,originId,otherId,ince_dec,docNum) VALUES (?,?,?,?,?)"),
          {sandooghId, originId, otherId, direction, docNum.left(250)});
}

void postFundTransfer(const PostingContext& ctx, const FundTransfer& t) {
  if (t.direction != BankIn && t.direction != BankOut)
    throw AppError(QStringLiteral("invalid transfer direction ") + QString::number(t.direction));
  const bool in = t.direction == BankIn;
  const int bankSign = in ? 1 : -1;
  const int otherSign = -bankSign;
  const QString bankKarkard = in ? words::received() : words::paid();
  const QString otherKarkard = in ? words::paid() : words::received();
  const QString bankPrep = in ? fromWord() : toWord();
  const QString otherPrep = in ? toWord() : fromWord();
  Database& db = ctx.db;

  Transaction tx(db);
  if (t.otherIsCashBox)
    addCashBalance(db, otherSign * t.amount);
  else
    updateWhere(db, QStringLiteral("bank"), {addTo(QStringLiteral("moojodi"), otherSign * t.amount)},
                {eq(QStringLiteral("code"), t.otherId)}, true);
  updateWhere(db, QStringLiteral("bank"), {addTo(QStringLiteral("moojodi"), bankSign * t.amount)},
              {eq(QStringLiteral("code"), t.bankCode)}, true);
  auto storedName = [&](qint64 code) {
    return db.scalar(QStringLiteral("SELECT Esmbank FROM bank WHERE code=?"), {code}).toString();
  };
  const QString bankName = storedName(t.bankCode);
  const QString otherName = t.otherIsCashBox ? words::bookCash() : storedName(t.otherId);

  CashRow bankRow;
  bankRow.tarikh = t.dateTime;
  bankRow.amal = t.amal;
  bankRow.sharh = cashSharhPrefix() + t.docNum + QLatin1Char('-') + bankName + transferWord() + bankPrep +
                  QLatin1Char(' ') + otherName;
  bankRow.amount = bankSign * t.amount;
  bankRow.nov = words::bookBank();
  bankRow.karkard = bankKarkard;
  bankRow.user = ctx.user;
  bankRow.other = bankName;
  insertBankBalanceChange(db, insertCashRowGetId(db, bankRow), t.bankCode, t.otherId, t.direction, t.docNum);

  CashRow otherRow;
  otherRow.tarikh = t.dateTime;
  otherRow.amal = t.amal;
  otherRow.amount = otherSign * t.amount;
  otherRow.karkard = otherKarkard;
  otherRow.user = ctx.user;
  if (t.otherIsCashBox) {
    otherRow.sharh = cashSharhPrefix() + t.docNum + transferWord() + otherPrep + QLatin1Char(' ') + bankName;
    otherRow.nov = words::bookCash();
  } else {
    otherRow.sharh = cashSharhPrefix() + t.docNum + QLatin1Char('-') + otherName + transferWord() + otherPrep +
                     QLatin1Char(' ') + bankName;
    otherRow.nov = words::bookBank();
    otherRow.other = otherName;
  }
  insertBankBalanceChange(db, insertCashRowGetId(db, otherRow), t.bankCode, t.otherId, t.direction, t.docNum);
  tx.commit();
}

void deleteTransfer(const PostingContext& ctx, qint64 code, const QString& ledgerTable, const QString& personBook,
                    const QString& amal) {
  Database& db = ctx.db;
  QSqlQuery q = db.query(QStringLiteral("SELECT bank,mablaghch,esmcode,tarikh,shoomarehch FROM checkk WHERE code=?"),
                         {code});
  const bool found = q.next();
  const QString bank = found ? q.value(0).toString() : QString();
  const double amount = found ? q.value(1).toDouble() : 0;
  const QString person = found ? q.value(2).toString() : QString();
  const QString due = found ? q.value(3).toString() : QString();
  const QString number = found ? q.value(4).toString() : QString();
  q.finish();

  const QList<Condition> ledgerRow{eq(QStringLiteral("fchcode"), code), eq(QStringLiteral("kind"), QStringLiteral("l"))};
  {
    QSqlQuery l = selectWhere(db, ledgerTable, ledgerRow);
    if (!l.next()) throw AppError(transferArchivedOnPersonText());
  }
  if (!found) throw AppError(transferArchivedText());

  logDeletedRecord(db, QStringLiteral("checkk"), QString::number(code));
  updateWhere(db, QStringLiteral("bank"), {addTo(QStringLiteral("moojodi"), amount)},
              {eq(QStringLiteral("esmbank"), bank)}, true);
  const QString now = ctx.nowDateTime();
  updateBalance(db, QLatin1Char('m') + ledgerTable, person, -amount, now);
  deleteWhere(db, ledgerTable, ledgerRow, true);

  const QString sharh = transferPaidSharh() + bank + QLatin1Char(' ') + due + QLatin1Char('-') + number +
                        QLatin1Char('-') + person;
  insertCashRow(db, {now, amal, sharh, amount, words::bookBank(), words::received(), ctx.user, bank});
  insertCashRow(db, {now, amal, sharh, -amount, personBook, words::noDirection(), ctx.user, QString()});
  deleteWhere(db, QStringLiteral("checkk"), {eq(QStringLiteral("code"), code)}, true);
}

void insertInstallment(Database& db, qint64 fakid, qint64 shid, const QString& dueDate, double amount,
                       const QString& settledText, const QString& kind) {
  const int state = settledText.toLower() == QLatin1String("false") ? 0 : 1;
  db.exec(QStringLiteral("INSERT INTO tghest (fakid,shid,tarikh,mablagh,state,nov) VALUES (?,?,?,?,?,?)"),
          {fakid, shid, dueDate, amount, state, kind});
}

bool saveRowDiscount(Database& db, qint64 goodsCode, double percent, const QString& res1, const QString& res2,
                     double amount, double res4, double res5, QString* errorText) {
  try {
    Transaction sp(db);
    QSqlQuery q = db.query(QStringLiteral("SELECT rpercent,res3float FROM NRowDiscount WHERE Kalacode=?"), {goodsCode});
    const bool exists = q.next();
    const double oldPercent = exists ? q.value(0).toDouble() : 0;
    const double oldAmount = exists ? q.value(1).toDouble() : 0;
    q.finish();
    if (percent == oldPercent && amount == oldAmount) return true;
    if (exists)
      db.exec(QStringLiteral("UPDATE NRowDiscount SET rpercent=?, res3float=? WHERE Kalacode=?"),
              {percent, amount, goodsCode});
    else
      db.exec(QStringLiteral("INSERT INTO NRowDiscount (Kalacode,rpercent,res1str,res2str,res3float,res4float,res5float) "
                             "VALUES (?,?,?,?,?,?,?)"),
              {goodsCode, percent, res1, res2, amount, res4, res5});
    sp.commit();
    return true;
  } catch (const DbError& e) {
    if (errorText) *errorText = rowDiscountErrorText() + e.text();
    return false;
  }
}

QString rowDiscountMonthKey(const QString& date) { return date.left(8) + QStringLiteral("01-00:00:00"); }

void postRowDiscounts(const PostingContext& ctx, const RowDiscountPosting& p) {
  const bool purchaseSide = p.invoiceKind == words::invoicePurchase() || p.invoiceKind == words::invoicePurchaseReturn();
  if (purchaseSide && !ctx.buyRowDiscountAsIncome) return;
  Database& db = ctx.db;
  // The month of the invoice's own date: a reversal finds the row its posting
  // changed, whenever it runs.
  const QString month = rowDiscountMonthKey(p.invoiceDate.isEmpty() ? p.dateTime : p.invoiceDate);
  const double delta = p.factor * p.total;
  const QVariant code = db.scalar(
      QStringLiteral("SELECT code FROM hazineh WHERE tarikh=? AND kind=? AND pardar=? ORDER BY code DESC"),
      {month, words::expenseRowDiscount(), p.pardar});
  if (code.isValid() && !code.isNull()) {
    execExactlyOne(db, QStringLiteral("UPDATE hazineh SET mablagh=mablagh+? WHERE code=?"), {delta, code},
                   QStringLiteral("UPDATE"));
  } else {
    insertExpenseRow(db, QStringLiteral("hazineh"),
                     {nextHazinehID(db).toLongLong(), words::expenseRowDiscount(), 0, 0, delta, month,
                      rowDiscountTotalSharh(), 0, p.pardar});
  }
  insertCashRow(db, {p.dateTime, p.amal, rowDiscountExpenseSharh() + p.invoiceKind + p.invoiceNumber,
                     p.expenseSign * p.total, words::bookExpense(), words::noDirection(), ctx.user, QString()});
  insertCashRow(db, {p.dateTime, p.amal,
                     invoiceSharh() + p.invoiceKind + p.invoiceNumber + QLatin1Char('-') + p.person + codeWord() +
                         p.personCode,
                     p.invoiceSign * p.total, words::bookInvoice(), p.pardar, ctx.user, QString()});
}

void insertConvertorDoc(Database& db, qint64 docId, const QString& kind) {
  db.exec(QStringLiteral("INSERT INTO ConvertorDocs (DocID,Kind) VALUES (?,?)"), {docId, kind});
}

double vatAmount(bool vatIncluded, double percent, double amount) {
  if (percent == 0 || vatIncluded) return 0;
  return amount * percent / 100;
}

void insertUMsListRow(Database& db, const UMsListRow& r) {
  db.exec(QStringLiteral("INSERT INTO umslist (fcode,pid,faknun,kind,mname,s_ize,price,vahed,tarikh,tarikhv) "
                         "VALUES (?,?,?,?,?,?,?,?,?,?)"),
          {r.fcode, r.pid, r.faknun, r.kind, r.mname, r.size, r.price, r.vahed, r.tarikh, r.tarikhv});
}
