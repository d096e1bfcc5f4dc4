/*
 * Decides from an invoice's stored tax state whether a save or delete may go ahead, and queues
 * invoices for the tax terminal. The checks take the state as a plain number and touch no
 * database; a caller can get it from the header row through readInvoiceTaxState. Refusals are
 * raised as AppError with a fixed Persian text. Queueing is separate: it looks only at TaxTable
 * and neither reads nor changes the header's state.
 */
#include "books/tax_state.h"

#include <QUuid>

#include "books/books_writer.h"
#include "foundation/db/database.h"
#include "foundation/db/db_texts.h"
#include "foundation/db/sql_builders.h"
#include "foundation/messages.h"

namespace {

QString cancelFirstText() {
  return QStringLiteral("این فاکتور به سامانه مودیان ارسال شده است، ابتدا بایستی آنرا باطل نمایید.");
}
QString inProcessingText() {
  return QStringLiteral(
      "فاکتور مذکور در حال پردازش در سامانه مودیان می باشد. \r\nابتدا بایستی وضعیت آنرا استعلام بگیرید.\r\nامکان ثبت "
      "تغییرات وجود ندارد");
}
QString cancelledText() { return QStringLiteral("این فاکتور در سامانه مودیان ابطال شده است، بایستی آنرا حذف نمایید."); }
QString returnRegisteredText() {
  return QStringLiteral(
      "برای این فاکتور در سامانه مودیان فاکتور برگشت از فروش ثبت کرده اید،\r\nلطفا فاکتور برگشتی را ویرایش نمایید.");
}
QString onlyQuantitiesText() {
  return QStringLiteral(
      "این فاکتور به سامانه مودیان ارسال شده است. فقط امکان تغییر دادن تعداد اقلام موجود درفاکتور وجود دارد");
}
QString guidFailedText() { return QStringLiteral("خطا در ایجاد شناسه یکتا"); }

}  // namespace

int checkInvoiceTaxState(int documentMode, int taxState, bool deleting) {
  if (documentMode == DocNew) return TaxNotSent;
  if (deleting) {
    // A cancelled invoice (8) may be deleted although the switch below refuses to save it; a sent
    // one (4) is the reverse, refused here and saved again as 4.
    if (taxState == 0 || taxState == 1 || taxState == 8) return TaxCancelled;
    throw AppError(cancelFirstText());
  }
  switch (taxState) {
    case 1:
      return TaxNotSent;
    case 3:
    case 4:
    case 6:
      return TaxSentChanged;
    case 2:
    case 5:
    case 9:
      throw AppError(inProcessingText());
    case 8:
      throw AppError(cancelledText());
    case 7:
      throw AppError(returnRegisteredText());
    default:
      // A stored 0 or a state outside 1 to 9 is read as not sent, as the
      // invoice windows read a missing state.
      return TaxNotSent;
  }
}

bool checkInvoiceSentToTax(int taxState, bool warn, bool raise) {
  if (taxState == TaxNotSent) return true;
  if (warn) ::warn(QString(), onlyQuantitiesText());
  if (raise) throw AppError(onlyQuantitiesText());
  return false;
}

int readInvoiceTaxState(Database& db, const QString& table, qint64 fakcode) {
  const QString t = table.toLower();
  // The name is joined into the SQL text and cannot be bound, so only these two names get through,
  // in either letter case.
  if (t != QLatin1String("faktor01") && t != QLatin1String("bfaktor01"))
    throw AppError(QStringLiteral("not an invoice header table: ") + table);
  QSqlQuery q = db.query(QStringLiteral("SELECT taxStatus FROM ") + t + QStringLiteral(" WHERE fakcode=?"), {fakcode});
  if (!q.next()) throw DbError(dbtext::rowChangedOrDeleted(), DbError::Kind::RowChanged);
  return q.value(0).isNull() ? TaxNotSent : q.value(0).toInt();
}

bool ensureTaxTableRow(Database& db, qint64 invoiceIden, const PostingMoment& invoiceDateTime) {
  // Only statuses 0 and 2 count as pending. An invoice whose rows all have other statuses gets a
  // further row with a new uuid, while a second call right after an insert finds the 0 row and
  // returns false.
  const QVariant pending = db.scalar(
      QStringLiteral("SELECT count(*) FROM TaxTable WHERE invoiceIden=? AND uploadStatus IN (0,2)"), {invoiceIden});
  if (pending.toInt() > 0) return false;
  const QUuid id = QUuid::createUuid();
  if (id.isNull()) throw AppError(guidFailedText());
  TableWriter::of(db).insert(QStringLiteral("TaxTable"), QStringLiteral("invoiceIden,invDateTime,uploadStatus,uuqid"),
                             {invoiceIden, invoiceDateTime.text(), 0, id.toString(QUuid::WithoutBraces)});
  return true;
}
