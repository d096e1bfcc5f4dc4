#pragma once
// The details of the project hub ("جزييات"): the hub's current list opened
// into lines with a running balance.
//
// The persons view (the project's rows of the person ledger) opens every
// construction deal and invoice row into the deal's items (land, materials
// lines, the expense, units, goods lines) followed by every payment that
// settled it (cheques and transfers, vouchers, parts put on other persons'
// accounts, cash, discount, non-cash); any other ledger row gives one line.
// The deal view (the project's deals) opens every deal into its items and its
// discount, every materials transfer into one line: what leaves the project
// is paid, what comes in is received, and the balance is the profit.
//
// Read in one pass: the hub's rows, then each part table once, when the
// first row that needs it comes up (by the keys of the rows shown when they
// are few, else through the project's own rows), never a query per row.

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "construction/project_hub.h"
#include "foundation/row_store.h"

class Database;

enum DrilldownColumn : int {
  kDrillNone = 0,  // the check box
  kDrillBalance,  // the running balance after the line
  kDrillCredit,  // the persons view's credit, the deal view's payments
  kDrillDebit,  // the persons view's debit, the deal view's receipts
  kDrillPrice,
  kDrillQuantity,
  kDrillDescription,
  kDrillDate,
  kDrillEntry,
  kDrillNumber,
  kDrillColumns,
};

enum class DrilldownMode { Persons, Deals };

// A line as the cells show it, made on demand.
struct DrilldownLine {
  double balance = 0;
  double credit = 0;  // column 2
  double debit = 0;  // column 3
  QString price;  // shown as it stands ("ـ" for none)
  QString quantity;
  QString description;
  QString date;
  QString entry;
  int number = 0;
  bool heading = false;
};

// The progress of a fill: `total` rows of the hub, `done` of them opened (0
// before the first); false stops the fill after that row, keeping the lines.
using DrilldownStep = std::function<bool(int done, int total)>;

class ProjectDrilldownModel : public QAbstractTableModel {
 public:
  explicit ProjectDrilldownModel(QObject* parent = nullptr);
  ~ProjectDrilldownModel() override;

  void clear();
  // The persons view of the project as the hub's filter lists it; with more
  // than one warehouse the goods lines name their warehouse. Gives false when
  // the step stopped it. A failing select raises its error; the lines built
  // before it stay, with their totals.
  bool fillPersons(Database& db, qint64 projectId, const LedgerListFilter& filter, const QString& currencyWord,
                   const DrilldownStep& step = {});
  // The deal view of the project as the hub's filter lists it.
  bool fillDeals(Database& db, qint64 projectId, const DealListFilter& filter, const DrilldownStep& step = {});

  DrilldownMode mode() const { return mode_; }
  // Line i, made on demand.
  DrilldownLine line(int i) const;
  double creditOf(int i) const { return stored(i).credit; }
  double debitOf(int i) const { return stored(i).debit; }
  double balance() const { return balance_; }
  // The persons view's debit total, the deal view's receipts.
  double debitTotal() const { return debit_; }
  // The persons view's credit total, the deal view's payments.
  double creditTotal() const { return credit_; }

  QString cellText(int row, int column) const;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  // How a line shows its quantity: none ("ـ"), the number and its unit after
  // a blank, or the unit in brackets after the number (goods lines).
  enum class QuantityForm : quint8 { None, Spaced, Bracketed };
  // A line as the list keeps it: its numbers, and its texts in the store's
  // texts; amounts are formatted only when shown.
  struct StoredLine {
    double balance;
    double credit;
    double debit;
    double price;  // with `hasPrice`
    double quantity;
    TextStore::Ref unit;
    TextStore::Ref description;
    TextStore::Ref date;
    TextStore::Ref entry;
    int number;
    bool heading;
    bool hasPrice;
    QuantityForm quantityForm;
  };
  struct Lines {
    RowStore<StoredLine> rows;
    TextStore texts;
  };

 private:
  const StoredLine& stored(int i) const { return lines_->rows[static_cast<std::size_t>(i)]; }
  QString quantityText(const StoredLine& l) const;
  template <typename Fill>
  bool fillWith(DrilldownMode mode, Fill fill);

  DrilldownMode mode_ = DrilldownMode::Persons;
  std::unique_ptr<Lines> lines_;
  double balance_ = 0;
  double debit_ = 0;
  double credit_ = 0;
};

// The captions of the ten columns in a mode.
QStringList drilldownColumnCaptions(DrilldownMode mode);

// The totals message ("مجموع"): the sums of the credit and debit columns over
// the selected lines, over every line when fewer than two are selected.
QString drilldownSumText(const ProjectDrilldownModel& model, const QList<int>& selectedRows);

// The print's footer from the three totals as the boxes show them.
QString drilldownPrintFooter(const QString& debit, const QString& credit, const QString& balance);
