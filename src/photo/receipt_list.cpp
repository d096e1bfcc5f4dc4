/*
 * Turns the search choices into a bound SELECT over AFish, loads the result into a table model,
 * and supplies the list's totals, print texts and one saved preference. The choices pass through
 * buildReceiptListQuery to fill, which keeps the rows in the order read, puts their strings in a
 * shared text store and adds each row to the totals. Between the view and the rows stands order_,
 * a list of places in rows_: sorting rearranges that list and leaves the rows alone. So a row
 * number given to the model is a shown position, and it may mean another receipt after a sort or a
 * new fill.
 */
#include "photo/receipt_list.h"

#include <QColor>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>

#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/db/query_routines.h"
#include "foundation/list_routines.h"
#include "foundation/settings/ini_file.h"
#include "foundation/text/dates.h"
#include "foundation/text/values.h"
#include "photo/photo_texts.h"
#include "photo/receipt_list_texts.h"
#include "photo/receipt_prefs.h"

namespace {

// The orders of the search's order box.
const char* const kReceiptListOrders[] = {"tarikhv, saatv", "tanjam, sanjam", "tarikht, saatt"};

// fill reads these columns by position, FID at 0 up to archive_no at 21. A column added, removed
// or moved here needs the same change to the numbers there.
const QString kReceiptListColumns = QStringLiteral(
    "FID,FNum,tarikhv,saatv,shakhs,KHF,tarikht,saatt,ghymatkol,pish,naghd,gn,c_heck,takhfif,makan,pic,tozihat,"
    "perother,tanjam,sanjam,tel_mob,archive_no");

void appendReceiptDates(SqlFilter& f, const QString& column, const ReceiptDateRange& range) {
  // A range that is off adds no condition, so receipts of every date pass it. One that is on has
  // both its ends handed to the filter as values, outside the SQL text.
  if (range.on) f.appendWhereBetween(column, range.from, range.to);
}

bool isReceiptAmountColumn(int column) { return column == kRlAmount || column == kRlRemainder; }

bool isReceiptDateColumn(int column) {
  return column == kRlDate || column == kRlTime || column == kRlActionDate || column == kRlActionTime ||
         column == kRlDeliveryDate || column == kRlDeliveryTime;
}

// An empty date or time ("____/__/__", "  :  ") is all neutral characters,
// which a right-to-left line would show back to front: it is held between
// two left-to-right marks.
QString shownReceiptDate(const QString& text) {
  // One digit anywhere is enough to return the text as it is, so a half-filled date such as
  // "1402/__/__" gets no marks.
  for (const QChar c : text)
    if (c.isDigit()) return text;
  // A text with no characters stays empty, not a pair of invisible marks.
  return text.isEmpty() ? text : QChar(0x200E) + text + QChar(0x200E);
}

}  // namespace

ReceiptSearchChoices receiptSearchPreset(const QString& today) {
  ReceiptSearchChoices c;
  // The sort stays at its default 0, which is the entry date, the same column this range limits.
  c.entry = {true, shamsiMinusDays(today, 93), shamsiPlusDays(today, 62)};
  return c;
}

ReceiptSearchChoices upcomingWorksPreset(const QString& today) {
  ReceiptSearchChoices c;
  c.sort = 1;
  c.action = {true, today, shamsiPlusDays(today, 31)};
  return c;
}

QString receiptSearchRefusal(const ReceiptSearchChoices& c) {
  // An empty string means the search may run. Callers test for that, so the refusal text itself
  // must not be empty.
  return c.anyKind() ? QString() : receiptlisttext::noKind();
}

ReceiptListQuery buildReceiptListQuery(const ReceiptSearchChoices& c) {
  SqlFilter f(QStringLiteral("SELECT ") + kReceiptListColumns + QStringLiteral(" FROM AFish"));
  appendReceiptDates(f, QStringLiteral("tarikhv"), c.entry);
  appendReceiptDates(f, QStringLiteral("tanjam"), c.action);
  appendReceiptDates(f, QStringLiteral("tarikht"), c.delivery);
  if (c.familyOn)
    f.appendWhereEquals(QStringLiteral("perother"),
                        c.family == 1 ? words::receiptGeneral() : words::receiptPersonnel());
  // With all four kinds ticked no KHF condition is written, so a receipt whose kind is none of the
  // four words is listed too. Unticking a single kind drops such receipts as well, because the IN
  // list names just the ticked words.
  if (!c.everyKind()) {
    // No kind at all selects nothing (the dialog refuses it before).
    QStringList marks;
    QVariantList kinds;
    const std::pair<bool, QString> wanted[] = {{c.buy, photowords::photoPurchase()},
                                               {c.sell, photowords::photoSale()},
                                               {c.sellReturn, photowords::photoSaleReturn()},
                                               {c.buyReturn, photowords::photoPurchaseReturn()}};
    for (const auto& [on, word] : wanted)
      if (on) {
        // The marks and the values grow together, which keeps one value for each placeholder.
        // Purchases and sales ticked alone give "KHF IN (?,?)" with the purchase word first and
        // the sale word second.
        marks << QStringLiteral("?");
        kinds << word;
      }
    if (marks.isEmpty())
      f.appendWhere(QStringLiteral("1=0"));
    else
      f.appendWhere(QStringLiteral("KHF IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'), kinds);
  }
  // A column list after ORDER BY cannot be a bound value, so it comes from the fixed array and no
  // text of the search enters the SQL here.
  f.appendText(QStringLiteral(" ORDER BY ") + pickFixed(kReceiptListOrders, c.sort) + QStringLiteral(", FID"));
  return {f.sql(), f.values()};
}

// Returns are subtracted from the same pair of totals their originals add to. A sale of 100 with
// 40 left and a sales return of 30 with 10 left give sales of 70 and a sales remainder of 30. A
// total goes below zero when the returns outweigh the rest.
void ReceiptListTotals::add(QStringView kind, double amount, double remainder) {
  if (kind == photowords::photoPurchase()) {
    purchases += amount;
    purchasesRemainder += remainder;
  } else if (kind == photowords::photoPurchaseReturn()) {
    purchases -= amount;
    purchasesRemainder -= remainder;
  } else if (kind == photowords::photoSale()) {
    sales += amount;
    salesRemainder += remainder;
  } else if (kind == photowords::photoSaleReturn()) {
    sales -= amount;
    salesRemainder -= remainder;
  }
}

QString receiptListPrintFooter(const ReceiptListTotals& t) {
  using namespace receiptlisttext;
  const QString line = QStringLiteral("\r\n");
  return footerSell() + formatAmount(t.sales) + line + footerSellRemainder() + formatAmount(t.salesRemainder) + line +
         footerBuy() + formatAmount(t.purchases) + line + footerBuyRemainder() + formatAmount(t.purchasesRemainder);
}

QString receiptListPrintTitle(bool upcomingWorks) {
  return upcomingWorks ? receiptlisttext::upcomingPrintTitle() : receiptlisttext::listPrintTitle();
}

ReceiptListModel::ReceiptListModel(QObject* parent) : QAbstractTableModel(parent) {}

void ReceiptListModel::clear() {
  beginResetModel();
  // The rows hold references into the text store, so rows, texts and order are emptied together. A
  // row kept after its texts were cleared would point at strings that are gone.
  rows_.clear();
  texts_.clear();
  order_.clear();
  totals_ = {};
  endResetModel();
}

void ReceiptListModel::fill(Database& db, const ReceiptListQuery& query) {
  clear();
  // The select runs between two complete resets: clear has finished its own and the next has not
  // begun. An error leaving this call therefore does not leave views waiting for an endResetModel.
  QSqlQuery q = db.query(query.sql, query.values);
  beginResetModel();
  while (q.next()) {
    StoredRow r;
    // A NULL in a number column reads as 0, as QVariant converts it, so an unfilled amount takes
    // nothing off the remainder.
    r.fid = q.value(0).toLongLong();
    r.fnum = texts_.add(q.value(1));
    r.tarikhv = texts_.add(q.value(2));
    r.saatv = texts_.add(q.value(3));
    r.shakhs = texts_.add(q.value(4));
    r.khf = texts_.add(q.value(5));
    r.tarikht = texts_.add(q.value(6));
    r.saatt = texts_.add(q.value(7));
    r.ghymatkol = q.value(8).toDouble();
    r.pish = q.value(9).toDouble();
    r.naghd = q.value(10).toDouble();
    r.gn = q.value(11).toDouble();
    r.cheque = q.value(12).toDouble();
    r.takhfif = q.value(13).toDouble();
    r.makan = texts_.add(q.value(14));
    r.pic = texts_.add(q.value(15));
    r.tozihat = texts_.add(q.value(16));
    r.perother = texts_.add(q.value(17));
    r.tanjam = texts_.add(q.value(18));
    r.sanjam = texts_.add(q.value(19));
    r.telMob = texts_.add(q.value(20));
    r.archiveNo = texts_.add(q.value(21));
    // The remainder is ghymatkol less naghd, gn, takhfif and cheque; pish is read but is not part
    // of the sum. With 1000 less 300, 200, 50 and 150, 300 is left. The same sum is written out
    // again in remainder and in sortBy, and the three must stay alike or the totals, the cells and
    // the order will disagree.
    totals_.add(texts_.view(r.khf), r.ghymatkol, r.ghymatkol - r.naghd - r.gn - r.takhfif - r.cheque);
    // The size is taken before the row is pushed, so it is the place the row is about to get. The
    // list thus starts in the order of the select.
    order_.push_back(static_cast<quint32>(rows_.size()));
    rows_.push_back(r);
  }
  endResetModel();
}

PhotoReceiptHeader ReceiptListModel::row(int i) const {
  const StoredRow& s = stored(i);
  PhotoReceiptHeader h;
  h.fid = s.fid;
  h.fnum = texts_.text(s.fnum);
  h.tarikhv = texts_.text(s.tarikhv);
  h.saatv = texts_.text(s.saatv);
  h.shakhs = texts_.text(s.shakhs);
  h.khf = texts_.text(s.khf);
  h.tarikht = texts_.text(s.tarikht);
  h.saatt = texts_.text(s.saatt);
  h.ghymatkol = s.ghymatkol;
  h.pish = s.pish;
  h.naghd = s.naghd;
  h.gn = s.gn;
  h.cheque = s.cheque;
  h.takhfif = s.takhfif;
  h.makan = texts_.text(s.makan);
  h.pic = texts_.text(s.pic);
  h.tozihat = texts_.text(s.tozihat);
  h.perother = texts_.text(s.perother);
  h.tanjam = texts_.text(s.tanjam);
  h.sanjam = texts_.text(s.sanjam);
  h.telMob = texts_.text(s.telMob);
  h.archiveNo = texts_.text(s.archiveNo);
  return h;
}

double ReceiptListModel::remainder(int i) const {
  const StoredRow& r = stored(i);
  return r.ghymatkol - r.naghd - r.gn - r.takhfif - r.cheque;
}

int ReceiptListModel::rowOfFid(qint64 fid) const {
  // Walks the shown order, so the result is a position that row, fid and the view can use
  // directly. The cost grows with the length of the list.
  for (int i = 0; i < rowCount(); ++i)
    if (stored(i).fid == fid) return i;
  return -1;
}

QStringView ReceiptListModel::textOf(const StoredRow& r, int column) const {
  switch (column) {
    case kRlDate: return texts_.view(r.tarikhv);
    case kRlTime: return texts_.view(r.saatv);
    case kRlKind: return texts_.view(r.khf);
    case kRlFamily: return texts_.view(r.perother);
    case kRlNumber: return texts_.view(r.fnum);
    case kRlPerson: return texts_.view(r.shakhs);
    case kRlPhone: return texts_.view(r.telMob);
    case kRlActionDate: return texts_.view(r.tanjam);
    case kRlActionTime: return texts_.view(r.sanjam);
    case kRlDeliveryDate: return texts_.view(r.tarikht);
    case kRlDeliveryTime: return texts_.view(r.saatt);
    case kRlArchive: return texts_.view(r.archiveNo);
    case kRlDescription: return texts_.view(r.tozihat);
    // The row number and the two amounts have no stored text and end here with an empty view.
    // cellText and data deal with those columns before they call this.
    default: return QStringView();
  }
}

void ReceiptListModel::sortBy(int column) {
  // The enum's last entry is the count of the columns, so this turns away the row number column
  // and anything outside the table before a reset begins.
  if (column <= kRlRow || column >= kReceiptListColumnCount) return;
  beginResetModel();
  // Takes a place in rows_, not a shown position, because the sort moves the places themselves.
  // Going through stored() would read order_ while it is being rearranged.
  auto amountOf = [&](quint32 place) {
    const StoredRow& r = rows_[place];
    return column == kRlAmount ? r.ghymatkol : r.ghymatkol - r.naghd - r.gn - r.takhfif - r.cheque;
  };
  if (isReceiptAmountColumn(column))
    std::stable_sort(order_.begin(), order_.end(), [&](quint32 a, quint32 b) { return amountOf(a) < amountOf(b); });
  else
    std::stable_sort(order_.begin(), order_.end(), [&](quint32 a, quint32 b) {
      // Texts are compared character by character, the receipt number included, so "10" comes
      // before "9".
      return textOf(rows_[a], column).compare(textOf(rows_[b], column)) < 0;
    });
  endResetModel();
}

// Qt's own entry point for sorting. The direction asked for is not used, so a descending request
// also sorts ascending.
void ReceiptListModel::sort(int column, Qt::SortOrder) { sortBy(column); }

QString ReceiptListModel::cellText(int i, int column) const {
  // The number is counted from the shown position and is not stored, which is why it runs from 1
  // again after each sort.
  if (column == kRlRow) return QString::number(i + 1);
  if (column == kRlAmount) return formatAmount(stored(i).ghymatkol);
  if (column == kRlRemainder) return formatAmount(remainder(i));
  return textOf(stored(i), column).toString();
}

int ReceiptListModel::rowCount(const QModelIndex& parent) const {
  // A table's cells have no children, so a valid parent has no rows.
  return parent.isValid() ? 0 : static_cast<int>(order_.size());
}

int ReceiptListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kReceiptListColumnCount;
}

QVariant ReceiptListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return QVariant();
  // Answered before the column is looked at, so any cell of a row gives the receipt's key. Unlike
  // the row number, the key still means the same receipt after a sort.
  if (role == kListRowKeyRole) return fid(index.row());
  const int column = index.column();
  if (role == Qt::DisplayRole) {
    const QString text = cellText(index.row(), column);
    if (isReceiptDateColumn(column)) return shownReceiptDate(text);
    return isReceiptAmountColumn(column) || column == kRlRow ? ltrNumberText(text) : QVariant(text);
  }
  // What the search box matches: the texts, and the amounts as numbers.
  if (role == Qt::EditRole) {
    if (column == kRlAmount) return stored(index.row()).ghymatkol;
    if (column == kRlRemainder) return remainder(index.row());
    if (column == kRlRow) return index.row() + 1;
    return textOf(stored(index.row()), column).toString();
  }
  if (role == Qt::TextAlignmentRole && isReceiptAmountColumn(column)) return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
  // A receipt with something left to pay is marked; the action date is tinted.
  if (role == Qt::BackgroundRole) {
    // Amounts are doubles, and subtraction can leave a trace where nothing is owed: 0.3 less 0.1
    // less 0.2 is not exactly 0. Anything under 0.0005 counts as settled. The absolute value marks
    // an overpaid receipt as well.
    if (column == kRlRemainder && std::abs(remainder(index.row())) >= 0.0005) return QColor(Qt::red);
    if (column == kRlActionDate) return QColor(0xFF, 0xFF, 0xC0);
  }
  return QVariant();
}

QVariant ReceiptListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QVariant();
  using namespace receiptlisttext;
  switch (section) {
    case kRlRow: return colRow();
    case kRlDate: return colDate();
    case kRlTime: return colTime();
    case kRlKind: return colKind();
    case kRlFamily: return colFamily();
    case kRlNumber: return colNumber();
    case kRlPerson: return colPerson();
    case kRlPhone: return colPhone();
    case kRlAmount: return colAmount();
    case kRlRemainder: return colRemainder();
    case kRlActionDate: return colActionDate();
    // The three time columns share one heading and are told apart by the date column to the left
    // of each.
    case kRlActionTime: return colTime();
    case kRlDeliveryDate: return colDeliveryDate();
    case kRlDeliveryTime: return colTime();
    case kRlArchive: return colArchive();
    case kRlDescription: return colDescription();
    default: return QVariant();
  }
}

void fillReceiptList(Database& db, ReceiptListModel& model, const ReceiptSearchChoices& c) {
  // The choices are not checked here. With no kind ticked the select's "1=0" gives an empty list
  // and zero totals.
  model.fill(db, buildReceiptListQuery(c));
}

bool receiptListAutoShowPicture() {
  // The section and key must match those in saveReceiptListAutoShowPicture, or a saved choice
  // would not be read back.
  return IniFile(photoPrefsPath()).readBool(QStringLiteral("general"), QStringLiteral("repautoshow"), true);
}

void saveReceiptListAutoShowPicture(bool on) {
  IniFile ini(photoPrefsPath());
  ini.writeBool(QStringLiteral("general"), QStringLiteral("repautoshow"), on);
  ini.save();
}
