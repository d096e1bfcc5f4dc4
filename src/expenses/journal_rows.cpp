/*
 * Keeps in one place the column order of a journal read and the words that tie the day book's tabs
 * and filter boxes to stored book names. A query is built with the column list and each of its
 * rows is then read by position.
 */
#include "expenses/journal_rows.h"

#include <QVariant>

#include "books/stored_words.h"
#include "expenses/day_book_texts.h"

QString journalColumns() {
  return QStringLiteral("keylid,moojodi,tarikh,amal,sharh,Bestankar_bdehkar,nov,karkard,code_karbar,B_darsad_other");
}

// The indexes follow journalColumns(); a column inserted there shifts every later value here.
JournalRow readJournalRow(const QSqlQuery& q) {
  JournalRow r;
  r.keylid = q.value(0).toLongLong();
  r.moojodi = q.value(1).toDouble();
  r.tarikh = q.value(2).toString();
  r.amal = q.value(3).toString();
  r.sharh = q.value(4).toString();
  r.amount = q.value(5).toDouble();
  r.nov = q.value(6).toString();
  r.karkard = q.value(7).toString();
  r.user = q.value(8).toString();
  r.other = q.value(9).toString();
  return r;
}

QString ledgerTabCaption(int tab) {
  switch (tab) {
    case 0: return words::bookCash();
    case 1: return words::bookNonCash();
    case 2: return words::bookVoucher();
    case 3: return words::bookBank();
    case 4: return words::bookCheque();
    case 5: return words::bookPersons();
    case 6: return daybooktext::assetsTab();
    case 7: return words::bookInvoice();
    case 8: return words::bookExpense();
    default: return QString();
  }
}

// An index outside 0 to 8 gives an empty book, as the caption does.
QString ledgerTabBook(int tab) { return tab == 6 ? words::bookCapital() : ledgerTabCaption(tab); }

// The day book filter pairs its check boxes with this list by index, so the order must stay as it
// is and the length must equal kFilterBookCount.
const QStringList& filterBooks() {
  static const QStringList books = {words::bookCash(),    words::bookMisc(),     words::bookReceipt(),
                                    words::bookProject(), words::bookNonCash(),  words::bookVoucher(),
                                    words::bookBank(),    words::bookCheque(),   words::bookPersons(),
                                    words::bookCapital(), words::bookGoods(),    words::bookInvoice(),
                                    words::bookExpense(), words::bookGroup()};
  return books;
}
