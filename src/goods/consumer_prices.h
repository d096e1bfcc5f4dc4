#pragma once
// Consumer prices: one price per goods row in `NConsumerPrice`, kept beside
// the goods and read by the invoice window. The list holds every goods row
// with its price (none when it has no row) and is searched in memory.

#include <QAbstractTableModel>
#include <QString>
#include <optional>
#include <vector>

class Database;
class GridSearchFilter;

struct ConsumerPriceRow {
  qint64 cod = 0;
  QString kala;
  QString gooroh;
  QString anbarnum;
  std::optional<double> price;
};

// Every goods row with its consumer price, by name and group.
std::vector<ConsumerPriceRow> loadConsumerPrices(Database& db);

// The article's price, or nothing when it has none.
std::optional<double> consumerPriceOf(Database& db, qint64 cod);
// Sets the article's price: its row is added the first time and changed after.
void setConsumerPrice(Database& db, qint64 cod, double price);

// Asks the new price of an article (the shared input box, pre-filled with the
// current price) and stores it. Gives true when a price was stored; an empty
// answer changes nothing; a failure is shown with its text.
bool askConsumerPrice(Database& db, qint64 cod, std::optional<double> current);

// The grid's columns.
enum ConsumerPriceColumn { kCpCod = 0, kCpKala, kCpGroup, kCpWarehouse, kCpPrice, kConsumerPriceColumnCount };

class ConsumerPriceModel : public QAbstractTableModel {
 public:
  explicit ConsumerPriceModel(QObject* parent = nullptr);
  void load(Database& db);
  const ConsumerPriceRow& row(int i) const { return rows_[static_cast<size_t>(i)]; }
  // The row of an article, -1 when it is not listed.
  int rowOfCode(qint64 cod) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  std::vector<ConsumerPriceRow> rows_;
};

// The search box of the list: a text of digits (Persian ones count) shows
// the article of that code, any other text the articles whose name contains
// it; empty shows all. Gives the text as the box should show it (Latin digits).
QString applyConsumerPriceSearch(GridSearchFilter& filter, const QString& text);
// The column kinds the filter needs for the model above.
void setConsumerPriceColumnKinds(GridSearchFilter& filter);
