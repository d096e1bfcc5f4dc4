#pragma once
// The restaurant's kitchen: goods sent from the warehouse to the kitchen and
// returned from it (`RTrans`), and goods wasted (`RZaye`). Each row keeps its
// quantity in first units, signed (positive to the kitchen or wasted,
// negative returned), and the price of one first unit; the article's stock
// (`anbar.tedad`) moves with it unless its group keeps no stock. A change is
// the old row deleted (its stock given back) and a new row written, in one
// transaction; a delete needs the change-and-delete right, is logged in
// `WDeletedRecords` and gives the stock back.

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <optional>

#include "books/postings.h"

class Database;

enum class KitchenBook { Transfers, Waste };

// The table, its view and the name the deleted-rows log keeps.
QString kitchenTable(KitchenBook book);
QString kitchenView(KitchenBook book);
QString kitchenLogName(KitchenBook book);
// The tables a kitchen write changes, as the change notifier tells them.
QStringList kitchenTables(KitchenBook book);

// One row of the list (the view `RVTRans` or `RVZaye`).
struct KitchenRow {
  qint64 tid = 0;
  QString tarikh;
  QString saat;
  qint64 kid = 0;
  QString kala;
  double t1 = 0;  // quantity without sign, first units
  double joz = 0;
  double t2 = 0;  // quantity in second units
  QString gooroh;
  QString anbarnum;
  QString nov;  // direction text (transfers only)
  double ghymat = 0;
  double gkol = 0;
  QString sharh;
  bool isReturn() const;
};

// The rows of the list, between two dates (both included) or all without a
// range, ordered by date and key.
QList<KitchenRow> loadKitchenRows(Database& db, KitchenBook book, const QString& from = QString(),
                                  const QString& to = QString());

// Whether the row was made automatically (time "__:__:__").
bool isAutomaticKitchenRow(const KitchenRow& row);

// The net value of transfers: the value of rows sent minus that of rows returned.
double netTransferValue(const QList<KitchenRow>& rows);

// The article as the entry panel needs it.
struct KitchenArticle {
  qint64 cod = 0;
  QString kala;
  QString vahed1;
  QString vahed2;
  double joz = 1;
  double ghymat = 0;
  QString gooroh;
  QString anbarnum;
};
std::optional<KitchenArticle> loadKitchenArticle(Database& db, qint64 cod);

// What the entry panel holds when "تاييد" is pressed.
struct KitchenEntry {
  KitchenBook book = KitchenBook::Transfers;
  qint64 kid = 0;
  QString tarikh;
  double quantity = 0;  // as typed, in the chosen unit
  int direction = 1;  // 1 to the kitchen (or wasted), -1 back from it
  bool secondUnit = false;
  double price = 0;  // as typed, of one chosen unit
  QString sharh;
  // The row a change replaces.
  std::optional<qint64> replaces;
};

// A return needs a transfer of the article in the list as loaded; otherwise
// the refusal is shown and false given.
bool mayReturnFromKitchen(const QList<KitchenRow>& loaded, const KitchenArticle& article);

// Saves a new row or a change. Asks first about an article of a group
// without stock (No saves nothing). A change of an automatic transfer row,
// a change without the change-and-delete right or of a row deleted
// meanwhile is refused with its message. An error rolls back and is shown.
// Gives whether the row was saved.
bool saveKitchenEntry(const PostingContext& ctx, const KitchenEntry& entry);

// Deletes the row (after the caller's question): the rights check, the log,
// the stock given back, in one transaction. Refusals and errors are shown.
bool deleteKitchenRow(const PostingContext& ctx, KitchenBook book, const KitchenRow& row);

// The columns of the lists.
enum KitchenColumn {
  kKcRow = 0,
  kKcDate,
  kKcTime,
  kKcCode,
  kKcName,
  kKcUnits,
  kKcRatio,
  kKcCartons,
  kKcGroup,
  kKcWarehouse,
  kKcDirection,  // transfers only
  kKcUnitPrice,
  kKcTotal,
  kKitchenColumnCount
};

class KitchenModel : public QAbstractTableModel {
 public:
  explicit KitchenModel(KitchenBook book, QObject* parent = nullptr);
  void setRows(QList<KitchenRow> rows);
  const QList<KitchenRow>& rows() const { return rows_; }
  const KitchenRow& row(int i) const { return rows_.at(i); }
  KitchenBook book() const { return book_; }
  // The text of a cell as the grid shows it.
  QString cellText(int row, int column) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  KitchenBook book_;
  QList<KitchenRow> rows_;
};

// The search of the list: whether the row's cell of `column` begins with
// the text (`partial`) or is the text, for a text column; equals the number
// typed for a number column. The waste list shows no direction column.
bool kitchenRowMatches(const KitchenModel& model, int row, int column, const QString& text, bool partial);
