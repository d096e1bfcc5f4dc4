#pragma once
// The installment book: the installments of sales and purchases (`tghest`)
// as the filter chooses them, with the person of each, the sums of received
// and paid installments and the remainder; the settled state of chosen rows;
// the quick settle's reading and marking of one row; the invoice details of a
// row; the count of open installments due by a day.

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <optional>

#include "books/postings.h"
#include "foundation/row_store.h"
#include "foundation/window_registry.h"

class Database;

// The sort fields of the filter, in the order its box lists them.
enum class InstallmentSort : int { DueDate = 0, Person, Kind, State, Amount };

struct InstallmentBookFilter {
  bool dueRange = false;
  QString dueFrom;
  QString dueTo;
  // The person box ticked and a person chosen: only his installments.
  bool personOn = false;
  qint64 personCode = 0;
  // Both state boxes or neither list every installment; one alone its own.
  bool settled = true;
  bool open = true;
  // The kinds, alike: received (from the person) and paid (to the person).
  bool received = true;
  bool paid = true;
  InstallmentSort sort = InstallmentSort::DueDate;
  bool descending = false;

  bool operator==(const InstallmentBookFilter&) const = default;
};

// The filter of the unpaid action: open installments due by `today`.
InstallmentBookFilter unpaidInstallmentsFilter(const QString& today);

// The select of the book's rows with its bound values: the installment's
// columns and the person's name, the conditions of the filter, the order of
// its sort field (from a fixed list of columns, then the key).
struct InstallmentBookSelect {
  QString sql;
  QVariantList values;
};
InstallmentBookSelect installmentBookSelect(const InstallmentBookFilter& filter);

// One installment of the book, as a row's public values.
struct InstallmentBookRow {
  qint64 id = 0;
  qint64 fakid = 0;
  qint64 shid = 0;
  QString dueDate;
  QString personName;
  double amount = 0;
  QString kind;  // "دریافت قسط" or "پرداخت قسط"
  bool settled = false;
  bool received() const;
};

// The book's columns, right to left as shown.
enum InstallmentBookColumn : int {
  kInstRow = 0,
  kInstDue,
  kInstPersonCode,
  kInstPersonName,
  kInstAmount,
  kInstKind,
  kInstState,
  kInstColumns,
};

class InstallmentBookModel : public QAbstractTableModel {
 public:
  explicit InstallmentBookModel(QObject* parent = nullptr);

  // Reads the rows the filter chooses; the sums come from the same pass: the
  // received sum only while received installments are chosen, the paid sum
  // alike.
  void fill(Database& db, const InstallmentBookFilter& filter);
  void clear();

  InstallmentBookRow row(int i) const;
  qint64 id(int i) const { return rows_[static_cast<size_t>(i)].id; }
  double amount(int i) const { return rows_[static_cast<size_t>(i)].amount; }
  double receivedSum() const { return receivedSum_; }
  double paidSum() const { return paidSum_; }
  double remainder() const { return receivedSum_ - paidSum_; }
  // The sum of the given rows' amounts.
  double sumOf(const QList<int>& rows) const;
  // The cell's text as the list shows it (also for print and Excel).
  QString cellText(int row, int column) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  struct Stored {
    qint64 id;
    qint64 fakid;
    qint64 shid;
    double amount;
    TextStore::Ref due;
    TextStore::Ref name;
    TextStore::Ref kind;
    bool settled;
    bool received;
  };
  RowStore<Stored> rows_;
  TextStore texts_;
  double receivedSum_ = 0;
  double paidSum_ = 0;
};

// Sets the settled state of the installments, in one transaction; an
// installment another computer deleted meanwhile raises ChangedByOthers and
// none changes.
void setInstallmentsSettled(Database& db, const QList<qint64>& ids, bool settled);

// The installment as stored now; nothing when it is gone.
std::optional<InstallmentBookRow> readInstallment(Database& db, qint64 id);
// Marks the installment settled only while it is still open: exactly one row
// must change, else ChangedByOthers, "این ردیف قبلا تسویه شده" when another
// computer settled it, the row's "changed or deleted" text when it is gone.
void markInstallmentSettled(Database& db, qint64 id);
// The quick settle's payment and the installment's mark are one transaction:
// the context the payment's dialog posts with makes the guarded mark first in
// the payment's own transaction (PostingContext::alongside). Of two computers
// settling one installment at once, the mark lets one through; the other's
// payment rolls back whole and its dialog tells it the row was settled
// meanwhile. A kill between the steps leaves neither.
PostingContext installmentSettlingContext(const PostingContext& ctx, qint64 id);

// The count of open installments due by `today`.
qint64 openInstallmentsDue(Database& db, const QString& today);

// The details of a row's invoice: its number and date (from its first
// stored row), the person's phone, guarantor, address and description.
struct InstallmentDetails {
  QString caption;
  QString text;
};
InstallmentDetails installmentDetails(Database& db, const InstallmentBookRow& row);

// The interest calculator's remembered rate and months (program ini file,
// section "other").
struct CalculatorMemory {
  double rate = 2.5;
  double months = 0;
};
CalculatorMemory readCalculatorMemory();
void writeCalculatorMemory(const CalculatorMemory& memory);

// The settlement's two interest choices, `ghestinew.ini` [ghest]: spread and
// add (false and true when missing). Raises on a file that cannot be read or
// written.
struct InterestChoices {
  bool spread = false;
  bool addRow = true;
};
InterestChoices readInterestChoices();
void writeInterestChoices(const InterestChoices& choices);
// The settlement's remembered rate, months and period ([secghestnew]) and the
// print flag ([other] prnGhest), written into the program's ini file and the
// start-up settings.
void rememberInstallmentInputs(double rate, double months, double period);
void rememberInstallmentPrint(bool print);
// The book's automatic check ([other] timer_ghest), into the ini file and the
// start-up settings (whose timer condition follows).
void rememberAutoInstallmentCheck(bool on);

// The main window's check of open installments switched on or off (the
// book's automatic check), provided by the main window.
inline const WindowKey<void(bool on)> kInstallmentTimerSwitch{"invoicing.installmentTimer"};
