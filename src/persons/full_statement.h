#pragma once
// The full statement of a person ("ريز حساب"): the ledger rows with one
// running balance through every line, each invoice opened into its goods
// lines and its settlement (cheques and transfers, vouchers, parts put on
// other persons' accounts, cash and non-cash, discounts), each construction
// deal into its deal lines and settlement. Read in one pass: the ledger rows,
// then each document table once, when the first document it holds comes up
// (by the documents' keys when they are few, else through the person's own
// ledger rows); never a query per document.

#include <QAbstractTableModel>
#include <QString>
#include <functional>
#include <memory>

#include "foundation/row_store.h"
#include "persons/statement.h"
#include "persons/statement_filter.h"

class Database;

// The list's ten columns.
enum FullStatementColumn : int {
  kFullNone = 0,
  kFullBalance,  // the running balance after the line
  kFullCredit,
  kFullDebit,
  kFullPrice,
  kFullQuantity,
  kFullDescription,
  kFullSt,  // the date of the ledger row the line belongs to (hidden)
  kFullDate,
  kFullNumber,
  kFullColumns,
};
// The widths the view's columns take.
QList<int> fullStatementColumnWidths();

struct FullStatementLine {
  double balance = 0;  // after the line
  double amount = 0;  // in the credit column when `credit`, else in the debit column
  double price = 0;  // with `hasPrice` only
  QString quantity;  // empty: none
  QString description;
  QString st;
  QString date;
  int number = 0;
  bool credit = false;
  bool hasPrice = false;
  bool header = false;  // the "ـــ ریز حساب ـــ" row

  double creditAmount() const { return credit ? amount : 0; }
  double debitAmount() const { return credit ? 0 : amount; }
};

// An invoice line's amount, VAT + quantity x price - row discount, and its
// note: " تخ " + the discount as a percent of quantity x price (2 decimals) +
// "%" when there is a discount, then " مالیات " + the VAT when there is VAT.
// A discount on a line whose quantity x price is 0 has no percent: its note
// shows the discount's amount instead.
struct InvoiceLineAmount {
  double amount = 0;
  QString note;
};
InvoiceLineAmount discountNote(double quantity, double price, double rowDiscount, double vat);

// The progress of a fill: `total` ledger rows, `done` of them listed (0 once
// they are counted, before the first); false stops the fill after that row,
// keeping the lines listed.
using FullStatementStep = std::function<bool(int done, int total)>;

class FullStatementModel : public QAbstractTableModel {
 public:
  explicit FullStatementModel(QObject* parent = nullptr);
  ~FullStatementModel() override;

  void clear();
  // Fills the view of the book's person for the statement filter's choices:
  // the archive summary row first (unless archived rows are listed or the
  // filter leaves the summary out), the header row, then every ledger row
  // the filter lists, opened into its document where it has one. Gives false
  // when the step stopped it. A failing select raises its error; the lines
  // listed before it stay, with their totals.
  bool fill(Database& db, const StatementBook& book, const StatementFilterChoices& choices,
            const QString& currencyWord, const FullStatementStep& step = {});

  // Line i, made on demand.
  FullStatementLine line(int i) const;
  QString description(int i) const;
  double debitAmount(int i) const;
  double creditAmount(int i) const;
  double balance() const { return balance_; }
  double debitTotal() const { return debit_; }
  // Shown positive.
  double creditTotal() const { return -credit_; }

  QString cellText(int row, int column) const;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  // Rows are dragged onto the window's buttons (listRowsMimeData).
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;

  // How a line keeps its quantity.
  enum class Quantity : quint8 { None, Number, Text };
  // A line as the list keeps it: its numbers, and its texts in the store's
  // texts.
  struct StoredLine {
    double balance;
    double amount;
    double price;
    double quantity;  // with Quantity::Number
    TextStore::Ref quantityText;  // with Quantity::Text
    TextStore::Ref description;
    TextStore::Ref st;
    TextStore::Ref date;
    int number;
    bool credit;
    bool hasPrice;
    bool header;
    Quantity quantityForm;
  };
  struct Lines {
    RowStore<StoredLine> rows;
    TextStore texts;
  };

 private:
  const StoredLine& stored(int i) const { return lines_->rows[static_cast<std::size_t>(i)]; }

  std::unique_ptr<Lines> lines_;
  double balance_ = 0;
  double debit_ = 0;
  double credit_ = 0;  // negative
};
