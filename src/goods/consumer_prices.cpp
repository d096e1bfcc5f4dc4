/*
 * Reads, stores and lists the consumer prices of goods. The grid's model holds a snapshot of the
 * joined rows, so a price stored through the functions here shows in it only after another load.
 * Storing goes through the books writer and then announces the changed table. The search turns the
 * typed text into one of the filter's modes and relies on the column kinds having the model's
 * column order.
 */
#include "goods/consumer_prices.h"

#include <QBrush>
#include <QColor>
#include <QSqlQuery>

#include "books/books_writer.h"
#include "foundation/change_notifier.h"
#include "foundation/db/database.h"
#include "foundation/db/query_routines.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/text/digits.h"
#include "foundation/text/values.h"
#include "goods/price_texts.h"

std::vector<ConsumerPriceRow> loadConsumerPrices(Database& db) {
  std::vector<ConsumerPriceRow> rows;
  // The left join keeps goods that have no price row; their price column comes back NULL.
  QSqlQuery q = db.query(
      QStringLiteral("SELECT a.cod, a.kala, a.gooroh, a.anbarnum, cp.ConsumerPrice FROM anbar a "
                     "LEFT JOIN NConsumerPrice cp ON cp.kalakey = a.cod ORDER BY a.kala, a.gooroh"));
  while (q.next()) {
    ConsumerPriceRow r{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                       std::nullopt};
    // NULL stays an empty optional, which keeps "no price" apart from a price of 0.
    if (!q.value(4).isNull()) r.price = q.value(4).toDouble();
    rows.push_back(std::move(r));
  }
  return rows;
}

std::optional<double> consumerPriceOf(Database& db, qint64 cod) {
  const QVariant v = db.scalar(QStringLiteral("SELECT ConsumerPrice FROM NConsumerPrice WHERE kalakey = ?"), {cod});
  if (!v.isValid() || v.isNull()) return std::nullopt;
  return v.toDouble();
}

void setConsumerPrice(Database& db, qint64 cod, double price) {
  writeBooks(db, [&](TableWriter& w) {
    // Kalakey decides between adding and changing, so storing a second price for an article
    // replaces the first.
    w.upsert(QStringLiteral("NConsumerPrice"), QStringLiteral("Kalakey,ConsumerPrice"), {cod, price},
             QStringLiteral("Kalakey"), QStringLiteral("ConsumerPrice"));
  });
  // Announced after the write has returned; a write that throws skips this, and listeners hear of
  // no change.
  ChangeNotifier::announce({{QStringLiteral("NConsumerPrice")}, false});
}

bool askConsumerPrice(Database& db, qint64 cod, std::optional<double> current) {
  InputBoxRequest r;
  r.caption = pricetext::consumerCaption();
  r.prompt = pricetext::pricePrompt();
  r.maxDigits = 11;
  r.decimalsAllowed = true;
  r.format = snum_sprator;
  // An article without a price opens an empty box, while a price of 0 is offered as a formatted 0.
  r.defaultText = current ? formatAmount(*current) : QString();
  const QString answer = inputBox(r);
  // A blank answer stops here, so this box can change a price but not take it away.
  if (answer.trimmed().isEmpty()) return false;
  try {
    // The text is converted before anything is written: one that is no number throws
    // ConversionError and leaves the stored price as it was.
    setConsumerPrice(db, cod, toFloat(answer));
    return true;
  } catch (const ConversionError&) {
    fail(pricetext::consumerCaption(), digitConversionErrorText());
  } catch (const std::exception& e) {
    failWith(pricetext::consumerCaption(), QString(), e);
  }
  return false;
}

// ---------------------------------------------------------------- model

ConsumerPriceModel::ConsumerPriceModel(QObject* parent) : QAbstractTableModel(parent) {}

void ConsumerPriceModel::load(Database& db) {
  // The reset makes attached views and proxies drop their indexes; row numbers taken before a load
  // may mean other articles after it.
  beginResetModel();
  rows_ = loadConsumerPrices(db);
  endResetModel();
}

// The result is a row of this model; behind a sorting or filtering proxy it must be mapped before
// it is used in the view.
int ConsumerPriceModel::rowOfCode(qint64 cod) const {
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].cod == cod) return static_cast<int>(i);
  return -1;
}

int ConsumerPriceModel::rowCount(const QModelIndex& parent) const {
  // The table is flat: a valid parent is a cell, and cells have no children.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ConsumerPriceModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kConsumerPriceColumnCount;
}

QVariant ConsumerPriceModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const ConsumerPriceRow& r = rows_[static_cast<size_t>(index.row())];
  if (role == Qt::BackgroundRole && index.column() == kCpPrice) return QBrush(QColor(187, 217, 187));
  if (role == Qt::TextAlignmentRole && (index.column() == kCpPrice || index.column() == kCpCod))
    return QVariant::fromValue(Qt::AlignVCenter | Qt::AlignLeft);
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  switch (index.column()) {
    case kCpCod: return r.cod;
    case kCpKala: return r.kala;
    case kCpGroup: return r.gooroh;
    case kCpWarehouse: return r.anbarnum;
    case kCpPrice:
      // The edit role carries the bare number and the display role its formatted text; a missing
      // price is a null value in the first and an empty text in the second.
      if (!r.price) return role == Qt::EditRole ? QVariant() : QVariant(QString());
      return role == Qt::EditRole ? QVariant(*r.price) : QVariant(formatAmount(*r.price));
  }
  return {};
}

QVariant ConsumerPriceModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  switch (section) {
    case kCpCod: return pricetext::codeColumn();
    case kCpKala: return pricetext::nameColumn();
    case kCpGroup: return pricetext::groupColumn();
    case kCpWarehouse: return pricetext::warehouseColumn();
    case kCpPrice: return pricetext::priceColumn();
  }
  return {};
}

void setConsumerPriceColumnKinds(GridSearchFilter& filter) {
  using K = GridSearchFilter::ColumnKind;
  // One kind for each column, in the order of ConsumerPriceColumn; a column added or moved there
  // needs the same change here.
  filter.setColumnKinds({K::Number, K::Text, K::Text, K::Text, K::Number});
}

QString applyConsumerPriceSearch(GridSearchFilter& filter, const QString& text) {
  // Digits are made Latin before the choice, so a code typed in Persian digits counts as a code.
  // "12" shows the article whose code equals 12, not 112; a text with a letter in it searches the
  // names.
  const QString latin = latinDigits(text);
  if (latin.isEmpty())
    filter.clearGridFilter();
  else if (isDigits(latin))
    filter.filterGridEquals(latin, kCpCod);
  else
    filter.filterGridWords(latin, kCpKala);
  return latin;
}
