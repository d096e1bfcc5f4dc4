/*
 * Splits a document's payment into lettered lines and offers them as a three-column Qt table
 * model, together with the helpers that word and add up the lines. The lines and the part lists
 * sit in one values object; a numbered line points at its part by position, so adding or removing
 * a part has to touch both sides. Changes made through the model go through a few private steps
 * that send the matching Qt signals, so attached views follow. Amounts are kept as text and turned
 * into numbers only for sums and comparisons.
 */
#include "invoicing/settlement.h"

#include <algorithm>
#include <cmath>

#include "books/stored_words.h"
#include "foundation/text/values.h"
#include "invoicing/settlement_texts.h"

namespace {

// An amount text of a line; a text that is no number counts 0 (a line's
// amount came from an amount box or a formatted value).
double amountOf(const QString& text) {
  // Only the conversion error is caught, so one unreadable amount drops out of a sum instead of
  // stopping it.
  try {
    return toFloat(text);
  } catch (const ConversionError&) {
    return 0;
  }
}

// When the addition gives no result, the first amount stays as it was.
QString plus(const QString& a, const QString& b) { return addAmounts(a, b, QLatin1Char('+')).value_or(a); }

// The letters whose lines point at a part. Both the caption and the renumbering after a removal
// rely on this set.
bool numbered(QChar letter) {
  return letter == QLatin1Char('c') || letter == QLatin1Char('j') || letter == QLatin1Char('v') ||
         letter == QLatin1Char('b');
}

// Splits a signed percent into its digits and its sign, since the voucher texts express the sign
// in words: "-10" gives "10" with `negative` set, "10" gives "10" with it cleared.
QString percentText(const QString& signedPercent, bool* negative) {
  QString p = signedPercent.trimmed();
  *negative = p.startsWith(QLatin1Char('-'));
  if (*negative) p.remove(0, 1);
  return p;
}

}  // namespace

QString directionWord(SettlementDirection d) {
  return d == SettlementDirection::Received ? words::received() : words::paid();
}
QString oppositeDirectionWord(SettlementDirection d) {
  return d == SettlementDirection::Received ? words::paid() : words::received();
}
QString sideWord(SettlementDirection d) {
  return d == SettlementDirection::Received ? settletext::debtor() : settletext::creditor();
}

QString SettlementLine::caption() const {
  if (letter == QLatin1Char('s')) return QStringLiteral("s") + name;
  if (numbered(letter)) return QString(letter) + QString::number(number);
  return QString(letter);
}

double SettlementValues::sum(QChar letter) const {
  double s = 0;
  for (const SettlementLine& l : lines)
    if (l.letter == letter) s += amountOf(l.amount);
  return s;
}

double SettlementValues::sumAll() const {
  double s = 0;
  for (const SettlementLine& l : lines) s += amountOf(l.amount);
  return s;
}

int SettlementValues::find(QChar letter) const {
  for (int i = 0; i < lines.size(); ++i)
    if (lines.at(i).letter == letter) return i;
  return -1;
}

// The side word is compared exactly with the description, so a k line worded for the other
// direction is not found here, although find('k') would give it.
int SettlementValues::findSide(const QString& side) const {
  for (int i = 0; i < lines.size(); ++i)
    if (lines.at(i).letter == QLatin1Char('k') && lines.at(i).description == side) return i;
  return -1;
}

int SettlementValues::findOther(const QString& name) const {
  for (int i = 0; i < lines.size(); ++i)
    if (lines.at(i).letter == QLatin1Char('s') && lines.at(i).name == name) return i;
  return -1;
}

QString chequeLineText(const formcheckh& c) {
  return settletext::chequeLead() + c.bank + c.shoomarehch + QLatin1Char('-') + c.tarikhcheck;
}

QString spentChequeLineText(const formcheckh& c) {
  return settletext::spentChequeLead() + c.bank + QLatin1Char('-') + c.tarikhcheck + QLatin1Char('-') + c.shoomarehch;
}

QString transferLineText(SettlementDirection d, const formcheckh& t) {
  const QString lead =
      d == SettlementDirection::Received ? settletext::transferReceivedLead() : settletext::transferPaidLead();
  return lead + t.bank + QLatin1Char('-') + t.shoomarehch + QLatin1Char('-') + t.tarikhcheck;
}

// Face 100 with final amount 90 and percent "10" gives "-10"; a final amount of 110, or one equal
// to the face, keeps "10".
QString signedVoucherPercent(const QString& percent, double face, double finalAmount) {
  return finalAmount < face ? QStringLiteral("-") + percent : percent;
}

QString voucherLineText(const bons& v, const QString& currencyWord) {
  bool negative = false;
  const QString p = percentText(v.darsad, &negative);
  return settletext::voucherLead() + v.mablagh + currencyWord + settletext::voucherWord() +
         (negative ? settletext::voucherMinus() : settletext::voucherPlus()) + p + settletext::percentWord();
}

QString storedChequeLineText(const formcheckh& c) {
  return settletext::chequeLead() + c.bank + c.tarikhcheck + QLatin1Char('-') + c.shoomarehch;
}

// There is no direction to ask here: an empty bank selects the paid wording, which ends with the
// `sharh` text, and a filled bank selects the received wording, which names the bank.
QString storedTransferLineText(const formcheckh& t) {
  if (t.bank.isEmpty())
    return settletext::transferPaidLead() + t.shoomarehch + QLatin1Char('-') + t.tarikhcheck + QLatin1Char('-') +
           t.sharh;
  return settletext::transferReceivedLead() + t.bank + QLatin1Char('-') + t.shoomarehch + QLatin1Char('-') +
         t.tarikhcheck;
}

QString storedSpentChequeLineText(const formcheckh& c) {
  return settletext::storedSpentChequeLead() + c.bank + c.tarikhcheck + QLatin1Char('-') + c.shoomarehch;
}

QString storedVoucherLineText(const bons& v, const QString& currencyWord) {
  bool negative = false;
  const QString p = percentText(v.darsad, &negative);
  return settletext::voucherLead() + formatAmountText(v.mablagh) + currencyWord + settletext::voucherWord() +
         (negative ? settletext::voucherMinus() : settletext::voucherPlus()) + QLatin1Char(' ') + p +
         settletext::percentWord();
}

// ---------------------------------------------------------------- the model

Settlement::Settlement(SettlementDirection direction, QObject* parent)
    : QAbstractTableModel(parent), direction_(direction), howCaption_(settletext::howColumn()) {}

// Lines and parts are replaced together inside one model reset, so views drop their old indexes
// and never see lines of one settlement with parts of another.
void Settlement::setValues(const SettlementValues& values) {
  beginResetModel();
  values_ = values;
  endResetModel();
}

void Settlement::clear() { setValues({}); }

// Qt needs the insert announced with the row's future position before the list grows, so the row
// is taken from the count first.
int Settlement::append(SettlementLine line) {
  const int row = count();
  beginInsertRows(QModelIndex(), row, row);
  values_.lines.append(std::move(line));
  endInsertRows();
  return row;
}

int Settlement::appendLine(const SettlementLine& line) { return append(line); }

// Covers all three columns, because a change can touch the caption (a new number) as well as the
// amount or the description.
void Settlement::changed(int row) { emit dataChanged(index(row, 0), index(row, 2)); }

// Takes away the line alone and needs a valid row. For a numbered line the caller must remove the
// part and renumber the later lines, as removeLines does.
void Settlement::removeLine(int row) {
  beginRemoveRows(QModelIndex(), row, row);
  values_.lines.removeAt(row);
  endRemoveRows();
}

// Zero is recognised by its text: " 0 " counts after trimming, while any other spelling is stored
// as an amount. With "0" and no line, nothing changes and -1 comes back.
int Settlement::putAmount(int row, const QString& amount, const SettlementLine& added) {
  if (amount.trimmed() == QLatin1String("0")) {
    if (row >= 0) removeLine(row);
    return -1;
  }
  if (row >= 0) {
    values_.lines[row].amount = amount;
    changed(row);
    return row;
  }
  return append(added);
}

int Settlement::setAmountLine(QChar letter, const QString& amount) {
  QString text;
  if (letter == QLatin1Char('n')) text = settletext::cash();
  else if (letter == QLatin1Char('g')) text = settletext::nonCash();
  else if (letter == QLatin1Char('t')) text = settletext::discount();
  return putAmount(values_.find(letter), amount, SettlementLine{letter, amount, text});
}

int Settlement::setSideLine(const QString& amount) {
  const QString side = sideWord(direction_);
  return putAmount(values_.findSide(side), amount, SettlementLine{QLatin1Char('k'), amount, side});
}

// Starts from the sum of the k lines, whichever side word they carry, unlike setSideLine, which
// looks for the word of this direction.
void Settlement::addToSideLine(double amount) {
  const double k = sum(QLatin1Char('k'));
  if (k == 0) {
    append(SettlementLine{QLatin1Char('k'), formatAmount(amount), sideWord(direction_)});
    return;
  }
  const int row = values_.find(QLatin1Char('k'));
  // Rounding comes before the test for zero, so that a tiny floating-point rest does not keep the
  // line: 0.3 less a computed 0.1 + 0.2 leaves about -5.6e-17, which rounds to 0 and removes it.
  const double now = roundTo(k + amount, 3);
  if (now == 0) {
    removeLine(row);
    return;
  }
  values_.lines[row].amount = formatAmount(now);
  changed(row);
}

int Settlement::addCheque(const formcheckh& cheque, const QString& description) {
  // The part goes in first, so the list's new size is the line's number: the third cheque sits at
  // index 2 and its line reads "c3".
  values_.parts.cheques.append(cheque);
  return append(SettlementLine{QLatin1Char('c'), cheque.mablagh, description,
                               static_cast<int>(values_.parts.cheques.size())});
}

int Settlement::addTransfer(const formcheckh& transfer, const QString& description) {
  values_.parts.transfers.append(transfer);
  return append(SettlementLine{QLatin1Char('v'), transfer.mablagh, description,
                               static_cast<int>(values_.parts.transfers.size())});
}

int Settlement::addSpentCheque(const formcheckh& cheque, const QString& description) {
  // Duplicates are recognised by `shoomarehhesab` alone, and the check runs before anything is
  // stored, so a refused cheque leaves both lists unchanged.
  for (const formcheckh& c : values_.parts.spentCheques)
    if (c.shoomarehhesab == cheque.shoomarehhesab) return -1;
  values_.parts.spentCheques.append(cheque);
  return append(SettlementLine{QLatin1Char('j'), cheque.mablagh, description,
                               static_cast<int>(values_.parts.spentCheques.size())});
}

// Vouchers are grouped by signed percent text. Face 100 with final 90 and then face 200 with final
// 180, both at "10", share the percent "-10": one part with face 300 and one line with amount 270.
int Settlement::addVoucher(const QString& face, const QString& percent, const QString& finalAmount,
                           const QString& currencyWord) {
  const QString signedPercent = signedVoucherPercent(percent, amountOf(face), amountOf(finalAmount));
  arrbons& vouchers = values_.parts.vouchers;
  for (int i = 0; i < vouchers.size(); ++i) {
    if (vouchers.at(i).darsad != signedPercent) continue;
    bons& v = vouchers[i];
    v.mablagh = plus(v.mablagh, face);
    v.chmablagh = plus(v.chmablagh, finalAmount);
    for (int row = 0; row < count(); ++row) {
      SettlementLine& l = values_.lines[row];
      // A line's number counts from 1 and the list index from 0, so the part at index 0 belongs to
      // the line "b1".
      if (l.letter != QLatin1Char('b') || l.number != i + 1) continue;
      l.amount = v.chmablagh;
      // The description contains the face amount, so it is built again from the enlarged part.
      l.description = voucherLineText(v, currencyWord);
      changed(row);
      return row;
    }
  }
  const bons v{face, signedPercent, finalAmount};
  vouchers.append(v);
  return append(SettlementLine{QLatin1Char('b'), finalAmount, voucherLineText(v, currencyWord),
                               static_cast<int>(vouchers.size())});
}

// A person has one line, found by exact name. A "0" is stored here like any other amount; it does
// not remove the line as it does in putAmount.
int Settlement::setOtherAccount(const QString& name, const QString& amount) {
  const int row = values_.findOther(name);
  if (row >= 0) {
    values_.lines[row].amount = amount;
    changed(row);
    return row;
  }
  return append(SettlementLine{QLatin1Char('s'), amount, settletext::onAccountLead() + name, 0, name});
}

void Settlement::removeLines(QList<int> rows) {
  // Sorting brings repeated rows together so that unique can drop them; a row given twice would
  // otherwise remove a second, unchosen line.
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  // From the last, so that the rows still to remove keep their places.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    const int row = *it;
    if (row < 0 || row >= count()) continue;
    // A copy, because the letter and number are still needed after the line has left the list.
    const SettlementLine l = line(row);
    const int part = l.number - 1;
    if (l.letter == QLatin1Char('b')) removeBonItem(values_.parts.vouchers, part);
    else if (l.letter == QLatin1Char('c')) removeChequeFormItem(values_.parts.cheques, part);
    else if (l.letter == QLatin1Char('j')) removeChequeFormItem(values_.parts.spentCheques, part);
    else if (l.letter == QLatin1Char('v')) removeChequeFormItem(values_.parts.transfers, part);
    removeLine(row);
    if (!numbered(l.letter)) continue;
    // The part list has closed its gap, so higher numbers of the same letter move down to match.
    // With c1, c2 and c3, removing the first two rows takes c2 first and turns c3 into c2, then
    // takes c1 and turns that line into c1.
    for (int i = 0; i < count(); ++i) {
      SettlementLine& later = values_.lines[i];
      if (later.letter == l.letter && later.number > l.number) {
        --later.number;
        changed(i);
      }
    }
  }
}

// The table is flat: a valid parent is a cell, and cells have no children.
int Settlement::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }
int Settlement::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant Settlement::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= count()) return {};
  const SettlementLine& l = line(index.row());
  if (role == Qt::DisplayRole) {
    switch (index.column()) {
      case 0: return l.caption();
      case 1: return l.amount;
      case 2: return l.description;
    }
  }
  if (role == Qt::TextAlignmentRole && index.column() == 1)
    return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
  return {};
}

QVariant Settlement::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case 0: return QString();
    case 1: return settletext::amountColumn();
    case 2: return howCaption_;
  }
  return {};
}

void Settlement::setHowCaption(const QString& caption) {
  howCaption_ = caption;
  emit headerDataChanged(Qt::Horizontal, 2, 2);
}
