#pragma once
// The settlement of a document: the lines that split its payment and the
// parts (cheques, spent cheques, transfers, vouchers) the lines point at.
// Invoices and expenses settle with the same lines; the save of each reads
// only a line's letter, its number or name, and its amount.
//
// Lines by letter: n cash, g non-cash, t discount, k left on the document's
// person, c<i> cheque, j<i> received cheque spent, v<i> transfer or card,
// b<i> voucher, s<name> another person's account. c, j, v and b carry the
// number i of their part, counted from 1 in list order; removing a part
// numbers the later lines of its letter one lower. Amount texts stay as they
// were typed; every reader parses them.

#include <QAbstractTableModel>
#include <QChar>
#include <QList>
#include <QString>

#include "banking/settlement_types.h"

// Money received from the document's person or paid to them.
enum class SettlementDirection { Received, Paid };

// "دریافتی" or "پرداختی".
QString directionWord(SettlementDirection direction);
// The other direction's word.
QString oppositeDirectionWord(SettlementDirection direction);
// The side of the amount left on the person's account: "بدهكار" when money is
// received, "بستانكار" when it is paid.
QString sideWord(SettlementDirection direction);

struct SettlementLine {
  SettlementLine() = default;
  SettlementLine(QChar l, const QString& a, const QString& d, int n = 0, const QString& s = QString())
      : letter(l), amount(a), description(d), number(n), name(s) {}

  QChar letter;
  QString amount;  // as typed or formatted; read with toFloat
  QString description;
  int number = 0;  // c, j, v, b: the part's number, from 1
  QString name;  // s: the other person

  // "n", "c3", "sAli".
  QString caption() const;
  bool operator==(const SettlementLine&) const = default;
};

// What a settlement hands to a save: its lines and their parts, as values.
struct SettlementValues {
  QList<SettlementLine> lines;
  SettlementParts parts;

  // The sum of the amounts of the lines of one letter, or of every line.
  double sum(QChar letter) const;
  double sumAll() const;
  // The first line of a letter; -1 for none.
  int find(QChar letter) const;
  // The k line, found by its side word (the line entry's rule).
  int findSide(const QString& side) const;
  // The s line of a person; -1 for none.
  int findOther(const QString& name) const;

  bool operator==(const SettlementValues&) const = default;
};

// Descriptions of lines entered in the settlement.
QString chequeLineText(const formcheckh& cheque);
QString spentChequeLineText(const formcheckh& cheque);
QString transferLineText(SettlementDirection direction, const formcheckh& transfer);
// The signed percent of a voucher: "-" + P when the final amount is below the
// face amount, else P.
QString signedVoucherPercent(const QString& percent, double face, double finalAmount);
QString voucherLineText(const bons& voucher, const QString& currencyWord);

// Descriptions of lines read back from a stored document.
QString storedChequeLineText(const formcheckh& cheque);
QString storedTransferLineText(const formcheckh& transfer);
QString storedSpentChequeLineText(const formcheckh& cheque);
QString storedVoucherLineText(const bons& voucher, const QString& currencyWord);

// The settlement as the window shows it (columns: caption, amount,
// description) and as the line entry changes it. Every change keeps the
// lines and the parts in step.
class Settlement : public QAbstractTableModel {
 public:
  explicit Settlement(SettlementDirection direction, QObject* parent = nullptr);

  SettlementDirection direction() const { return direction_; }
  const SettlementValues& values() const { return values_; }
  const QList<SettlementLine>& lines() const { return values_.lines; }
  const SettlementParts& parts() const { return values_.parts; }
  int count() const { return static_cast<int>(values_.lines.size()); }
  const SettlementLine& line(int row) const { return values_.lines.at(row); }
  void setValues(const SettlementValues& values);
  void clear();

  double sum(QChar letter) const { return values_.sum(letter); }
  // The document's amount less every line.
  double remainder(double total) const { return total - values_.sumAll(); }

  // n, g and t: "0" removes the first line of the letter; any other amount
  // replaces its amount, or adds the line. Gives the line's row, -1 when
  // removed or absent.
  int setAmountLine(QChar letter, const QString& amount);
  // The k line, found by its side word, the same way.
  int setSideLine(const QString& amount);
  // The remainder put on the person's account: added to the k line, which
  // goes when the sum becomes 0, or a new k line.
  void addToSideLine(double amount);

  // A new part and its line; gives the line's row.
  int addCheque(const formcheckh& cheque, const QString& description);
  int addTransfer(const formcheckh& transfer, const QString& description);
  // A received cheque spent on the document: -1 when it is there already (by
  // its code).
  int addSpentCheque(const formcheckh& cheque, const QString& description);
  // A voucher of face F, unsigned percent P and final amount L. A voucher of
  // the same signed percent takes both amounts into its own part and line;
  // otherwise a new part and line.
  int addVoucher(const QString& face, const QString& percent, const QString& finalAmount,
                 const QString& currencyWord);
  // Another person's account: replaces the amount of that person's line, or
  // adds the line "به حساب " + name.
  int setOtherAccount(const QString& name, const QString& amount);
  // Appends a line as it stands (a line read back with its part).
  int appendLine(const SettlementLine& line);

  // Removes the given lines; c, j, v and b lines take their parts with them
  // and the later lines of their letter are numbered one lower.
  void removeLines(QList<int> rows);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  void setHowCaption(const QString& caption);

 private:
  int append(SettlementLine line);
  // "0" removes the line at `row`; another amount replaces its amount, or
  // appends `added` when there is none (-1).
  int putAmount(int row, const QString& amount, const SettlementLine& added);
  void changed(int row);
  void removeLine(int row);

  SettlementDirection direction_;
  SettlementValues values_;
  QString howCaption_;
};
