/*
 * Reads the goods in anbar with their VAT types, changes the type of one or many of them, and
 * serves them to a grid. Both setters check the right and the type, write through writeVatType and
 * then announce the change to anbar; they report refusals by throwing. changeListedVatTypes puts
 * the messages and questions around the bulk setter and turns its failures into false.
 * VatGoodsModel holds a copy of the rows, so a change shows after the next load. The
 * pseudo-article words::articleVat() is kept out of both reading and writing.
 */
#include "reports/vat_goods_types.h"

#include <QSqlQuery>

#include "books/books_writer.h"
#include "books/fiscal_year.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "books/stored_words.h"
#include "foundation/change_notifier.h"
#include "foundation/db/database.h"
#include "foundation/db/query_routines.h"
#include "foundation/db/row_reader.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/text/digits.h"
#include "foundation/text/values.h"
#include "reports/vat_texts.h"

// Field names in the same order as the cases of data(). aRow and VATTypeStr are not read from the
// table: the model works them out from the position and the type. Too few names would still
// compile and leave null pointers at the end.
const char* const kVatGoodsFields[kVatGoodsColumnCount] = {
    "aRow",   "cod",  "kala",     "VATTypeStr", "tedad", "ghymat", "vahed1", "vahed2", "joz",      "kharab",
    "saghf",  "gooroh", "ghymatf", "anbarnum",  "barcode", "p2",   "p3",     "p4",     "userCode", "VATType"};

namespace {

// The changes of a type need the right of the VAT actions.
void requireVatGoodsRight() {
  // Runs before a transaction is opened, so a refused user changes nothing.
  if (!Session::instance().actionAllowed(QStringLiteral("actVATMonitor")))
    throw AppError(sessiontext::changeDeleteRefused());
}

// Types 0, 1 and 2 pass; -1 or 3 throws the message to choose a type.
void requireVatType(int type) {
  if (type < 0 || type > 2) throw AppError(vattext::chooseType());
}

}  // namespace

// A stored type outside 0 to 2 gives an empty text, so its cell stays blank instead of failing.
QString vatTypeText(int type) {
  switch (type) {
    case 0: return vattext::typeExempt();
    case 1: return vattext::typeIncluded();
    case 2: return vattext::typeAdded();
  }
  return QString();
}

QString vatTypeBoxText(int type) {
  switch (type) {
    case 0: return vattext::boxExempt();
    case 1: return vattext::boxIncluded();
    case 2: return vattext::boxAdded();
  }
  return QString();
}

// Unlike the two functions above, an index outside 0 to 2 gets a text of its own.
QString vatTypeExplanation(int index) {
  switch (index) {
    case 0: return vattext::explainExempt();
    case 1: return vattext::explainIncluded();
    case 2: return vattext::explainAdded();
  }
  return vattext::explainNone();
}

// Each condition adds its placeholder and its value together, because the values are bound by
// position. With typeIndex 2, group A and no warehouse, the query ends in kala <> ? AND VATType =
// ? AND gooroh = ?, with the pseudo-article's name, 1 and A. An article whose kala is NULL is left
// out too, since a comparison with NULL is not true.
std::vector<VatGoodsRow> loadVatGoods(Database& db, const VatGoodsFilter& filter) {
  QString sql = QStringLiteral(
      "SELECT cod, kala, tedad, ghymat, vahed1, vahed2, joz, kharab, saghf, gooroh, ghymatf, anbarnum, barcode, p2, "
      "p3, p4, userCode, VATType FROM anbar WHERE kala <> ?");
  QVariantList values{words::articleVat()};
  // Index 0 means no filter by type, so indexes 1 to 3 stand for types 0 to 2.
  if (filter.typeIndex > 0) {
    sql += QStringLiteral(" AND VATType = ?");
    values << filter.typeIndex - 1;
  }
  if (!filter.group.isEmpty()) {
    sql += QStringLiteral(" AND gooroh = ?");
    values << filter.group;
  }
  if (!filter.warehouse.isEmpty()) {
    sql += QStringLiteral(" AND anbarnum = ?");
    values << filter.warehouse;
  }
  sql += QStringLiteral(" ORDER BY cod");
  std::vector<VatGoodsRow> rows;
  QSqlQuery q = db.query(sql, values);
  using R = VatGoodsRow;
  while (q.next()) {
    VatGoodsRow r;
    // The members must follow the order of the SELECT list; adding or moving a column means
    // changing both.
    readRow(q, r, &R::cod, &R::kala, &R::tedad, &R::ghymat, &R::vahed1, &R::vahed2, &R::joz, &R::kharab, &R::saghf,
            &R::gooroh, &R::ghymatf, &R::anbarnum, &R::barcode, &R::p2, &R::p3, &R::p4, &R::userCode, &R::vatType);
    rows.push_back(std::move(r));
  }
  return rows;
}

QStringList vatGoodsGroups(Database& db) {
  QStringList names;
  QSqlQuery q = db.query(QStringLiteral("SELECT DISTINCT esm FROM gooroh WHERE kind = ? ORDER BY esm"),
                         {words::groupGoods()});
  while (q.next()) names << q.value(0).toString();
  return names;
}

QStringList vatGoodsWarehouses(Database& db) {
  QStringList names;
  // NULL is left out because the warehouse filter compares with =, which cannot match it.
  QSqlQuery q = db.query(QStringLiteral("SELECT DISTINCT anbarnum FROM anbar WHERE anbarnum IS NOT NULL ORDER BY anbarnum"));
  while (q.next()) names << q.value(0).toString();
  return names;
}

namespace {

// The article's type, never the pseudo-article of the tax's own rows; no row
// is one another user deleted or renamed to it.
void writeVatType(TableWriter& w, qint64 cod, int type) {
  w.update(QStringLiteral("anbar"), {setTo(QStringLiteral("VATType"), type)},
           RowFilter{QStringLiteral("cod = ? AND kala <> ?"), {cod, words::articleVat()}}, NoRow::ChangedByOthers);
}

}  // namespace

void setGoodsVatType(Database& db, qint64 cod, int type) {
  requireVatGoodsRight();
  requireVatType(type);
  // The announcement comes after the write has returned, so a write that throws announces nothing.
  writeBooks(db, [&](TableWriter& w) { writeVatType(w, cod, type); });
  ChangeNotifier::announce({{QStringLiteral("anbar")}, false});
}

// Writes the whole list in one transaction: an article that fails throws before the commit is
// reached. The result counts writes, not distinct articles, so the codes 5, 5, 7 give 3. An empty
// list gives 0 and no announcement.
int setGoodsVatTypes(Database& db, const QList<qint64>& cods, int type) {
  requireVatGoodsRight();
  requireVatType(type);
  int changed = 0;
  {
    // The inner block ends the transaction before the announcement, so listeners that read anbar
    // do not run inside it.
    BooksTransaction tx(db);
    for (qint64 cod : cods) {
      writeVatType(tx.writer(), cod, type);
      ++changed;
    }
    tx.commit();
  }
  if (changed > 0) ChangeNotifier::announce({{QStringLiteral("anbar")}, false});
  return changed;
}

// Returns true just when the types were written; an empty list, a refusal, a No or a failure gives
// false. The type and the right are checked here, although the setter checks them again, so that
// the user is not led through the questions to a change that would be refused.
bool changeListedVatTypes(Database& db, const QList<qint64>& cods, int type) {
  if (cods.isEmpty()) return false;
  if (type < 0 || type > 2) {
    inform(vattext::goodsCaption(), vattext::chooseType());
    return false;
  }
  try {
    requireVatGoodsRight();
  } catch (const AppError& e) {
    inform(vattext::goodsCaption(), e.text());
    return false;
  }
  inform(vattext::goodsCaption(), vattext::bulkWarning());
  const QString typeText = vatTypeBoxText(type);
  // Both questions must be answered with yes, and No is the default, so a stray Enter does not
  // change the whole list.
  if (!ask(vattext::goodsCaption(), vattext::bulkFirstQuestion(typeText), DefaultAnswer::No)) return false;
  if (!ask(vattext::goodsCaption(), vattext::bulkSecondQuestion(typeText), DefaultAnswer::No, {.fontSize = 12}))
    return false;
  try {
    setGoodsVatTypes(db, cods, type);
  } catch (const std::exception& e) {
    failWith(vattext::goodsCaption(), QString(), e);
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- model

VatGoodsModel::VatGoodsModel(QObject* parent) : QAbstractTableModel(parent) {}

void VatGoodsModel::load(Database& db, const VatGoodsFilter& filter) {
  // Reads before the reset begins: if the query throws, the old rows stay and the views are not
  // left in an unfinished reset.
  std::vector<VatGoodsRow> rows = loadVatGoods(db, filter);
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

// Gives the row in this model, or -1 if the code is not loaded. A view that sorts or filters the
// model has to map the row first.
int VatGoodsModel::rowOfCode(qint64 cod) const {
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].cod == cod) return static_cast<int>(i);
  return -1;
}

int VatGoodsModel::rowCount(const QModelIndex& parent) const {
  // The table is flat: a valid parent is a cell, and cells have no children.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int VatGoodsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kVatGoodsColumnCount; }

QVariant VatGoodsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const VatGoodsRow& r = rows_[static_cast<size_t>(index.row())];
  // Decides the alignment alone; a new numeric column must be added here as well as in the switch
  // below.
  const bool number = index.column() == kVgRow || index.column() == kVgCod || index.column() == kVgTedad ||
                      index.column() == kVgGhymat || index.column() == kVgJoz || index.column() == kVgKharab ||
                      index.column() == kVgSaghf || index.column() == kVgGhymatf || index.column() == kVgP2 ||
                      index.column() == kVgP3 || index.column() == kVgP4 || index.column() == kVgType;
  if (role == Qt::TextAlignmentRole && number) return QVariant::fromValue(Qt::AlignVCenter | Qt::AlignLeft);
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  const bool edit = role == Qt::EditRole;
  // The edit role gives the plain number, the display role the formatted text, so code that needs
  // the value need not parse the text back.
  const auto amount = [edit](double v) { return edit ? QVariant(v) : QVariant(formatAmount(v)); };
  switch (index.column()) {
    // Counted from the position in the model, so the numbers start at 1 after each load.
    case kVgRow: return index.row() + 1;
    case kVgCod: return r.cod;
    case kVgKala: return r.kala;
    case kVgTypeText: return vatTypeText(r.vatType);
    case kVgTedad: return amount(r.tedad);
    case kVgGhymat: return amount(r.ghymat);
    case kVgVahed1: return r.vahed1;
    case kVgVahed2: return r.vahed2;
    case kVgJoz: return amount(r.joz);
    case kVgKharab: return amount(r.kharab);
    case kVgSaghf: return amount(r.saghf);
    case kVgGooroh: return r.gooroh;
    case kVgGhymatf: return amount(r.ghymatf);
    case kVgAnbarnum: return r.anbarnum;
    case kVgBarcode: return r.barcode;
    case kVgP2: return amount(r.p2);
    case kVgP3: return amount(r.p3);
    case kVgP4: return amount(r.p4);
    case kVgUserCode: return r.userCode;
    case kVgType: return r.vatType;
  }
  return {};
}

QVariant VatGoodsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Row headers and the other roles keep Qt's defaults.
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
    return QAbstractTableModel::headerData(section, orientation, role);
  switch (section) {
    case kVgRow: return vattext::colRow();
    case kVgCod: return vattext::colCode();
    case kVgKala: return vattext::colName();
    case kVgTypeText: return vattext::colType();
    case kVgTedad: return vattext::colStock();
    case kVgGhymat: return vattext::colBuyPrice();
    case kVgVahed1: return vattext::colUnit1();
    case kVgVahed2: return vattext::colUnit2();
    case kVgJoz: return vattext::colJoz();
    case kVgKharab: return vattext::colDamaged();
    case kVgSaghf: return vattext::colReorder();
    case kVgGooroh: return vattext::colGroup();
    case kVgGhymatf: return vattext::colSalePrice();
    case kVgAnbarnum: return vattext::colWarehouse();
    case kVgBarcode: return vattext::colBarcode();
    case kVgP2: return vattext::colP2();
    case kVgP3: return vattext::colP3();
    case kVgP4: return vattext::colP4();
    case kVgUserCode: return vattext::colUserCode();
    case kVgType: return vattext::colTypeCode();
  }
  return {};
}

void setVatGoodsColumnKinds(GridSearchFilter& filter) {
  using K = GridSearchFilter::ColumnKind;
  QList<K> kinds;
  // The list is filled to full length first, since the assignments below need existing entries.
  // The row number is not a field, hence its kind Computed.
  for (int i = 0; i < kVatGoodsColumnCount; ++i) kinds << K::Text;
  kinds[kVgRow] = K::Computed;
  kinds[kVgCod] = K::Number;
  filter.setColumnKinds(kinds);
}

// Digits look for the exact code, so 12 finds article 12 and not 120; other text is searched as
// words in the name, and blank text clears the filter. Returns the text with Latin digits, which
// is what was searched for.
QString applyVatGoodsSearch(GridSearchFilter& filter, const QString& text) {
  const QString latin = latinDigits(text);
  if (latin.trimmed().isEmpty())
    filter.clearGridFilter();
  else if (isDigits(latin))
    filter.filterGridEquals(latin, kVgCod);
  else
    filter.filterGridWords(latin, kVgKala);
  return latin;
}
