#pragma once
// The goods search set: every `anbar` row, ordered by name, read once and
// filtered in memory as the user types in the search picker. The database is
// not queried again until the set is reopened (after goods change).

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <vector>

#include "goods/article_row.h"

class Database;

// The picker's columns, in order.
enum GoodsSearchColumn {
  kSrchCod = 0,
  kSrchKala,
  kSrchSale,
  kSrchStock,
  kSrchJoz,
  kSrchGroup,
  kSrchWarehouse,
  kSrchBarcode,
  kSrchP2,
  kSrchP3,
  kSrchP4,
  kSrchUserCode,
  kGoodsSearchColumnCount,
};

class GoodsSearchSet : public QAbstractTableModel {
 public:
  explicit GoodsSearchSet(QObject* parent = nullptr);

  // The set the whole program shares (the goods search of the data module).
  static GoodsSearchSet& shared();

  // Reads every row; the search text is kept and applied again.
  void open(Database& db);
  // Opened, on a connection that still stands: a database closed since is
  // no longer read (another opened later may stand at its address).
  bool isOpen() const;
  // Open on `db` itself, told by its connection's name, never by its address.
  bool isOpenOn(const Database& db) const;
  // Reads the rows again from the database it was opened on; closes the set
  // when that database is gone; nothing when closed.
  void reopen();
  void close();

  // Filters the rows: every word of the text in the name, or the whole text
  // in a text column (group, warehouse, barcode, manual code), or, for a text
  // of fewer than 10 digits, a number column equal to it. Persian digits
  // count as Latin; letter case does not count. Empty shows every row.
  void setSearchText(const QString& text);
  const QString& searchText() const { return text_; }

  int visibleCount() const { return static_cast<int>(visible_.size()); }
  const ArticleRow& visibleRow(int i) const { return rows_[visible_[static_cast<size_t>(i)]]; }
  int totalCount() const { return static_cast<int>(rows_.size()); }
  // The stock cell's colour: 0 none, 1 a row that keeps no stock, 2 stock 0 or less.
  int stockColour(int i) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

 private:
  struct Folded {
    QString name;  // case-folded name
    QString others;  // case-folded text columns, joined by a separator no typed text holds
    double numbers[7];  // cod, ghymatf, tedad, joz, p2, p3, p4
  };
  void load();
  void applyFilter(bool narrow);
  bool matches(size_t row, const QStringList& words, const QString& whole, bool numeric, double number) const;
  void applySort();

  Database* db_ = nullptr;
  QString connection_;  // the connection's name of db_
  std::vector<ArticleRow> rows_;
  std::vector<Folded> folded_;
  std::vector<size_t> visible_;
  QString text_;
  QString foldedText_;
  int sortColumn_ = -1;
  Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

QStringList goodsSearchCaptions();
