#pragma once
// The detailed layouts of an archived person's account ("ريز حساب"): every
// invoice row of the account opened into its goods lines and its settlement.
// Modes 1 and 2 keep the running balance on the ledger rows and show each
// invoice's lines and settlement as information rows beneath it; mode 3 lets
// every line and settlement item carry the running balance and drops the
// invoice's own ledger row. The parts of an invoice are read from the live
// table and its archive twin together (UNION ALL: two equal lines stay two).

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <functional>

#include "foundation/db/query_routines.h"

class Database;

// One built layout: its column captions and widths, its rows (cell 0 the
// row's caption, then its sub-items), and the three totals.
struct DetailStatement {
  int mode = 1;
  QStringList captions;
  QList<int> widths;
  QList<QStringList> rows;
  double balance = 0;
  double debit = 0;
  double credit = 0;  // shown positive
};

// The column captions and widths of a mode (1, 2 or 3).
QStringList detailCaptions(int mode);
QList<int> detailWidths(int mode);

// Builds mode 1, 2 or 3 over the person's archived ledger rows that
// `ledgerSelect` lists (the ledger columns, on "b" + `ledgerTable`). `step`
// runs after each ledger row with the count done and the count of rows;
// false stops after that row, the rows built so far staying.
DetailStatement buildDetailStatement(Database& db, int mode, const QString& ledgerTable, const QString& person,
                                     const SqlFilter& ledgerSelect, const QString& currencyWord,
                                     const std::function<bool(int done, int total)>& step = {});

// The list of a built layout.
class DetailStatementModel : public QAbstractTableModel {
 public:
  explicit DetailStatementModel(QObject* parent = nullptr);
  void setStatement(DetailStatement statement);
  const DetailStatement& statement() const { return statement_; }
  QString cell(int row, int column) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  DetailStatement statement_;
};
