/*
 * Turns the callers' row structs into inserts for the day book, the person ledgers, the persons
 * and the expenses, and adds to persons' running balances. Each writer pairs a comma-separated
 * column list with a value list in the same order and hands both to the checked insert. The
 * day-book writers share one column list and one value builder, so those two change together. The
 * date and time behind a PostingContext come from two clock functions shared by the whole program,
 * not held by each context. The rest reads single aggregates and shows a failed statement in two
 * boxes.
 */
#include "books/postings.h"


#include "books/books_writer.h"
#include "books/cash_box.h"
#include "books/column_values.h"
#include "books/keys.h"
#include "books/schema/schema.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/db/sql_builders.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/text/dates.h"
#include "foundation/text/input_clean.h"

namespace {

// The text of the first of two boxes: it tells the user to confirm in order to see the details,
// which showQueryError then shows in the second.
QString processErrorText() {
  return QStringLiteral("خطایی در روند برنامه پیش آمد") + QLatin1Char('\r') +
         QStringLiteral("برای مشاهده جزییات ، دكمه  تایید را بزنید");
}

// The values stand in the order of kCashColumns. The moment comes as a QVariant so that a
// posting's and a note's both fit.
QVariantList cashValues(const QVariant& at, const CashRow& r) {
  return {at, r.amal, r.sharh, r.amount, r.nov, r.karkard, r.user, r.other};
}

// Matched with cashValues by position alone: the amount is fourth in both and so lands in
// Bestankar_bdehkar. A column added or moved here needs the same change there.
const QString kCashColumns =
    QStringLiteral("tarikh,amal,sharh,Bestankar_bdehkar,nov,karkard,code_karbar,B_darsad_other");

}  // namespace

// ---------------------------------------------------------------- context

namespace {

// The program's own date routines, which honour the working date.
PostingContext::TextClock g_today = [] { return todayShamsi(); };
PostingContext::TextClock g_timeOfDay = [] { return nowTime(); };

}  // namespace

// An empty function leaves that half of the clock as it was, so one can be fixed without the other
// and neither becomes uncallable. The change holds for every context until resetClock.
void PostingContext::setClock(TextClock today, TextClock timeOfDay) {
  if (today) g_today = std::move(today);
  if (timeOfDay) g_timeOfDay = std::move(timeOfDay);
}

void PostingContext::resetClock() {
  g_today = [] { return todayShamsi(); };
  g_timeOfDay = [] { return nowTime(); };
}

QString PostingContext::clockToday() { return g_today(); }
QString PostingContext::clockTime() { return g_timeOfDay(); }

// The context's own working date wins over the shared clock.
QString PostingContext::today() const { return workingDate.isEmpty() ? clockToday() : workingDate; }

// With workingDate "1403/01/15" and a clock time of "10:20:30" this gives "1403/01/15-10:20:30",
// the form PostingMoment splits at its fixed positions. A working date replaces only the date; the
// time is still the clock's.
QString PostingContext::nowDateTime() const { return today() + QLatin1Char('-') + clockTime(); }

// ---------------------------------------------------------------- runners

void showQueryError(const std::exception& error, QueryRunner runner) {
  const QString caption = runner == QueryRunner::Exec ? QStringLiteral("خطا") : QStringLiteral("Select");
  // A refusal has had its one warning by now, so neither error box follows.
  if (warnRefusal(caption, error)) return;
  // Null for an error that is no DbError, which leaves the statement text empty.
  const auto* d = dynamic_cast<const DbError*>(&error);
  // A statement the server cancelled for another computer: "try again" alone, no statement.
  const QString sql = d && !isCancelledForOthers(*d) ? d->sql() : QString();
  fail(caption, processErrorText());
  QString detail;
  switch (runner) {
    case QueryRunner::Exec:
      // Only this runner adds the SQL statement, on a line of its own, and only when there is one.
      detail = failureText(QString(), error) + (sql.isEmpty() ? QString() : QLatin1Char('\r') + sql);
      break;
    case QueryRunner::Select:
      detail = failureText(QStringLiteral("Q.Select->"), error);
      break;
    case QueryRunner::ClientSelect:
      detail = failureText(QStringLiteral("Client Select->"), error);
      break;
  }
  showDlg(0, QStringLiteral("Error"), detail, MB_OK, 10, QStringLiteral("Tahoma"), 0, false, 0);
}


// ---------------------------------------------------------------- aggregates

double selectAggregate(Database& db, const QString& table, const QString& column, const QString& function,
                       const QString& filterColumn, const QVariant& filterValue, const QString& secondTable) {
  // The function's name goes into the SQL as text and cannot be bound, so only these four pass;
  // lower-casing first lets "MAX" through.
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
    // Two sums of 5 and 8 give 5, not 13: the parts are compared, never added. A count over no
    // rows is 0 rather than null, so it takes part in the comparison.
    sql = QStringLiteral("SELECT %1(v) FROM (%2 UNION ALL %3) parts").arg(outer, part(table), part(secondTable));
    // The condition stands in both parts, so its one value is bound twice.
    if (!filterColumn.isEmpty()) values << filterValue << filterValue;
  }
  const QVariant v = db.scalar(sql, values);
  // A caller cannot tell "no rows" from a true result of 0.
  return v.isNull() ? 0.0 : v.toDouble();
}

// ---------------------------------------------------------------- day book

void insertNoteRow(Database& db, const NoteMoment& at, const QString& book, const QString& operation,
                   const QString& description, const QString& user, const QString& other) {
  CashRow row;
  row.amal = operation;
  row.sharh = description;
  row.amount = 0;
  row.nov = book;
  row.karkard = words::noDirection();
  row.user = user;
  row.other = other;
  insertCheckedRow(db, QStringLiteral("sandoogh"), kCashColumns, cashValues(momentValue(at), row));
}

// A day-book row is named in a refusal by its description, which names its
// document.
void insertCashRow(Database& db, const PostingMoment& at, const CashRow& row) {
  insertCheckedRow(db, QStringLiteral("sandoogh"), kCashColumns, cashValues(momentValue(at), row), row.sharh);
}

// The key is left out of the columns, as in insertCashRow, and read back from `keylid` after the
// insert.
qint64 insertCashRowGetId(Database& db, const PostingMoment& at, const CashRow& row) {
  return insertCheckedRowReturningKey(db, QStringLiteral("sandoogh"), kCashColumns, cashValues(momentValue(at), row),
                                      QStringLiteral("keylid"), row.sharh);
}

void insertCashRowWithKey(Database& db, const QString& table, qint64 keylid, double moojodi, const PostingMoment& at,
                          const CashRow& row) {
  // moojodi goes before the shared day-book values and keylid after them, just as the column list
  // below is put together.
  QVariantList values{moojodi};
  values << cashValues(momentValue(at), row) << keylid;
  insertCheckedRow(db, table, QStringLiteral("moojodi,") + kCashColumns + QStringLiteral(",keylid"), values);
  // Only `sandoogh` needs this step after a row is written under a given key. The dialect names
  // the statement to run; an empty text means there is none.
  if (table.compare(QLatin1String("sandoogh"), Qt::CaseInsensitive) == 0) {
    const QString after = db.dialect().afterExplicitKey(QStringLiteral("sandoogh"), QStringLiteral("keylid"));
    if (!after.isEmpty()) db.execRaw(after);
  }
}

// ---------------------------------------------------------------- ledgers

void insertLedgerRow(Database& db, const QString& table, const PostingMoment& at, const LedgerRow& row) {
  // The description, made of what was typed and the words each entry adds,
  // is cut to its column alike on both engines.
  insertCheckedRow(db, table, QStringLiteral("fchcode,kind,esmcode,tarikh,sharh,mondehf,PID,PK,st"),
                   {row.fchcode, row.kind, row.esmcode, momentValue(at),
                    cutToColumn(table, QStringLiteral("sharh"), row.sharh), row.amount, row.pid, row.pk,
                    row.st.isEmpty() ? at.date() : row.st},
                   row.esmcode);
}

void updateBalance(Database& db, const QString& table, const QString& name, double signedAmount,
                   const PostingMoment& at) {
  // The cash box before the person, in every writer alike (a sale, a receipt
  // and a construction deal of one person would otherwise take the two in
  // opposite orders and deadlock on a server).
  holdCashBox(db);
  // The change is passed as a difference, so the caller need not read the balance first: 500 with
  // -200 becomes 300. The stamp is set in the same call, so balance and moment move together.
  addToRow(db, table, {{QStringLiteral("mondeh"), signedAmount}}, {eq(QStringLiteral("esm"), name)},
           {.alsoSet = {setTo(QStringLiteral("tarikh"), momentValue(at))},
            .subject = name,
            .noRow = NoRow::ChangedByOthers});
}

// ---------------------------------------------------------------- persons

QString personNameTooLongText(int size) {
  return QStringLiteral("نام شخص نمی تواند بیشتر از %1 حرف باشد").arg(size);
}

namespace {

// The name is the person's key in every document: it is refused when too
// long, never cut. The other texts are cut to their columns, alike on both
// engines.
PersonRow fittedPersonRow(const QString& table, const PersonRow& p) {
  if (!fitsColumn(table, QStringLiteral("esm"), p.esm))
    throw AppError(personNameTooLongText(textColumnSize(table, QStringLiteral("esm"))));
  auto fit = [&](const char* column, const QString& text) { return cutToColumn(table, QLatin1String(column), text); };
  // Starts from a copy, so the name, the credit ceiling and a moment that is no text pass through
  // unchanged.
  PersonRow f = p;
  f.phone = fit("phone", p.phone);
  f.address = fit("address", p.address);
  f.gooroh = fit("gooroh", p.gooroh);
  f.tozihat = fit("tozihat", p.tozihat);
  f.ezamen = fit("ezamen", p.ezamen);
  f.tozihatzamen = fit("tozihatzamen", p.tozihatzamen);
  // Only a date given as text is cut; any other value keeps its type.
  if (p.tarikh.typeId() == QMetaType::QString) f.tarikh = fit("tarikh", p.tarikh.toString());
  return f;
}

}  // namespace

// The fitting comes first, so a name that is too long is refused before a code is asked for. The
// code is stored as a number but returned as text.
QString insertPerson(Database& db, const QString& table, const PersonRow& person) {
  const PersonRow p = fittedPersonRow(table, person);
  const QString code = shNameCode(db, p.esm);
  insertCheckedRow(db, table,
                   QStringLiteral("code,esm,mondeh,phone,address,gooroh,tozihat,ezamen,tozihatzamen,saghf,tarikh"),
                   {code.toLongLong(), p.esm, 0.0, p.phone, p.address, p.gooroh, p.tozihat, p.ezamen, p.tozihatzamen,
                    p.saghf, p.tarikh},
                   p.esm);
  return code;
}

// ---------------------------------------------------------------- expenses

void insertExpenseRow(Database& db, const QString& table, const PostingMoment& at, const ExpenseRow& r) {
  // Only the description is cut to its column; kind and pardar go to the insert as given.
  insertCheckedRow(db, table, QStringLiteral("code,kind,fakcode,naghd,mablagh,tarikh,sharh,gn,pardar"),
                   {r.code, r.kind, r.fakcode, r.naghd, r.mablagh, momentValue(at),
                    cutToColumn(table, QStringLiteral("sharh"), r.sharh), r.gn, r.pardar},
                   r.kind);
}
