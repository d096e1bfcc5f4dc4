/*
 * Checks, saves, opens and deletes articles, the rows of `anbar`, together with the invoice lines,
 * day-book rows and opening stock that hang on them. A save has two stages: checkForm turns the
 * typed form into a CheckedItem, asking its questions before a transaction is open, and the writes
 * then go in under one BooksTransaction. For a change, openGoodsChange has to come first, since
 * the GoodsChange it fills holds the values the save compares and locks against. Refusals of the
 * form travel as a thrown Refusal and come back as the field to focus. A completed save is
 * announced through ChangeNotifier after its commit.
 */
#include "goods/goods_item.h"

#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

#include "books/books_writer.h"
#include "books/column_values.h"
#include "books/fiscal_year.h"
#include "books/invoice_writers.h"
#include "books/keys.h"
#include "books/opening_balances.h"
#include "books/postings.h"
#include "books/schema/schema.h"
#include "books/session.h"
#include "books/stored_words.h"
#include "foundation/db/changed_by_others.h"
#include "foundation/db/database.h"
#include "foundation/db/sql_builders.h"
#include "foundation/failures.h"
#include "foundation/grid_utils.h"
#include "foundation/messages.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_files.h"
#include "foundation/text/digits.h"
#include "foundation/text/input_clean.h"
#include "foundation/text/values.h"
#include "goods/goods_common.h"
#include "goods/goods_texts.h"

namespace {

// A text of `anbar` cut to its column, between whole characters: longer
// texts are cut alike on both engines rather than refused by one and kept by
// the other.
QString fitted(const char* column, const QString& text) {
  return cutToLength(text, textColumnSize(QStringLiteral("anbar"), QLatin1String(column)));
}

QString caption() { return gtext::itemDialogCaption(); }

// Thrown after the message has been shown, to end the checks with the field to focus. It is not a
// std::exception, so code calling checkForm needs a handler of its own for it.
struct Refusal {
  GoodsField focus;
};

// The checked values of a form, ready to write.
struct CheckedItem {
  GoodsItem item;
  // The opening stock, equal to item.tedad. A new article stores it as its stock; a change uses it
  // for the difference to the earlier count, because the row's stock may have moved since.
  double initialStock = 0;
};

double numberOr(const QString& text, GoodsField field) {
  const auto value = goods::readNumber(text, caption());
  if (!value) throw Refusal{field};
  return *value;
}

// A refusal shown in a box of its kind (inform, warn or fail); the dialog
// then focuses the field.
[[noreturn]] void refuse(void (*box)(const QString&, const QString&, const MsgOptions&), const QString& text,
                         GoodsField focus) {
  box(caption(), text, {});
  throw Refusal{focus};
}

bool mayEnterInitialStock(Database& db) {
  return Session::instance().isAdministrator() && FiscalYearGuard::isFirstYearActive(db);
}

// The checks both paths share, in the order the dialog runs them. Raises
// Refusal after the message.
CheckedItem checkForm(const PostingContext& ctx, const GoodsItemForm& form, bool isNew, const GoodsChange* change) {
  // Texts are cleaned and cut first, so that the checks and the later search for duplicates see
  // what will be stored.
  GoodsItem g;
  g.kala = fitted("kala", cleanItemText(form.name));
  g.anbarnum = fitted("anbarnum", cleanWarehouseText(form.warehouse));
  g.gooroh = fitted("gooroh", form.group.trimmed());
  // Reserved rows keep their name and group (the personnel service also its
  // warehouse), whatever reached the form.
  if (change && isReservedGoodsRow(change->code, change->oldName)) {
    g.kala = change->oldName;
    g.gooroh = change->oldGroup;
    if (change->oldName == words::articlePersonnelService()) g.anbarnum = change->oldWarehouse;
  }

  if (g.kala.contains(QLatin1Char('[')) || g.kala.contains(QLatin1Char(']')))
    refuse(inform, gtext::wrongName(), GoodsField::Name);
  // A change of the VAT row stops here too, since its old name was put back above.
  if (g.kala == words::articleVat()) refuse(inform, gtext::vatArticleHint(), GoodsField::Name);
  g.vatPercent = numberOr(form.vatPercent, GoodsField::VatPercent);
  if (g.vatPercent < 0 || g.vatPercent > 100)
    refuse(fail, gtext::vatPercentWrong(), GoodsField::VatPercent);
  g.sstid = form.sstid.trimmed();
  if (!g.sstid.isEmpty() && columnLength(g.sstid) != 13) refuse(fail, gtext::sstidWrong(), GoodsField::Sstid);
  // For a new article `change` is null; testing isNew first keeps it from being read. Among
  // changes, the row with code 1 may carry this name.
  if (g.kala == words::articlePersonnelService() && (isNew || change->code != 1))
    refuse(warn, gtext::cannotCreatePersonnel(), GoodsField::Name);
  if (g.kala.contains(gtext::warehouseTag())) refuse(warn, gtext::warehouseTagInName(), GoodsField::Name);
  if (g.gooroh.isEmpty()) refuse(fail, gtext::noGroup(), GoodsField::Group);
  if (g.kala.isEmpty()) refuse(warn, gtext::noName(), GoodsField::Name);

  // Defaults, then the prices.
  if (g.anbarnum.isEmpty()) g.anbarnum = QStringLiteral("0");
  g.saghf = numberOr(form.reorder, GoodsField::Reorder);
  g.joz = numberOr(form.ratio, GoodsField::Ratio);
  // An empty ratio box reads as 0, which would divide by zero in the reports; one to one is stored
  // instead.
  if (g.joz == 0) g.joz = 1;
  g.vahed1 = fitted("vahed1", form.unit1.trimmed());
  if (g.vahed1.isEmpty()) g.vahed1 = QStringLiteral("عدد");
  g.vahed2 = fitted("vahed2", form.unit2.trimmed());
  g.ghymat = numberOr(form.buyPrice, GoodsField::BuyPrice);
  g.ghymatf = numberOr(form.salePrice, GoodsField::SalePrice);
  g.p2 = numberOr(form.p2, GoodsField::Prices);
  g.p3 = numberOr(form.p3, GoodsField::Prices);
  g.p4 = numberOr(form.p4, GoodsField::Prices);
  g.barcode = fitted("barcode", form.barcode.trimmed());
  g.userCode = fitted("userCode", form.userCode.trimmed());
  g.vatType = form.vatType;
  g.vatIncluded = form.vatIncluded ? 1 : 0;
  // Reaches the table with a new article only: the update of a changed one leaves kharab out.
  g.kharab = 0;

  const bool nonStock = isNonStockGroup(g.gooroh);
  // A group without stock may have no buy price, so the zero question spares it; the negative one
  // below does not.
  if (!nonStock && g.ghymat == 0 &&
      !confirm(caption(), gtext::zeroBuyQuestion(), DefaultAnswer::No))
    throw Refusal{GoodsField::BuyPrice};
  if (g.ghymat < 0 && !confirm(caption(), gtext::negativeBuyQuestion()))
    throw Refusal{GoodsField::BuyPrice};
  if (g.ghymatf < 0 && !confirm(caption(), gtext::negativeSaleQuestion()))
    throw Refusal{GoodsField::SalePrice};

  CheckedItem checked;
  // Only the administrator sets an initial stock, and only in the first
  // fiscal year; anyone else keeps what the row had.
  const double before = change ? toFloat(change->oldInitCount) : 0;
  // openGoodsChange switches the field off when the count was carried into the active year, and
  // that count must then stay.
  const bool mayEnter = mayEnterInitialStock(ctx.db) && (!change || change->initialStockEnabled);
  // Without that right the form's text is not even read: the earlier count comes back,
  // writeGoodsItemChange sees no difference and leaves the stock alone. A new article gets 0.
  checked.initialStock = mayEnter ? numberOr(form.initialStock, GoodsField::InitialStock) : before;
  if (mayEnter) {
    if (nonStock && checked.initialStock != 0)
      refuse(fail, gtext::nonStockInitialStock(), GoodsField::InitialStock);
    if (checked.initialStock < 0) refuse(fail, gtext::negativeInitialStock(), GoodsField::InitialStock);
    // initialStockOf takes the buy price as the price of the opening line, so a quantity without
    // one would have no value.
    if (checked.initialStock > 0 && g.ghymat <= 0)
      refuse(fail, gtext::initialStockNeedsPrice(), GoodsField::BuyPrice);
  }
  g.tedad = checked.initialStock;
  checked.item = g;
  return checked;
}

QString existsText(const QString& name, const QString& warehouse) {
  return gtext::itemExistsHead() + name + gtext::inWarehouse() + warehouse + gtext::exists() + QLatin1Char('\r') +
         gtext::cannotCreateAgain();
}

// For messages and day-book rows. Unlike articleInWarehouse it puts no blank between tag and
// warehouse.
QString itemTag(const QString& name, const QString& warehouse) { return name + gtext::warehouseTag() + warehouse; }

// The columns of a row the item dialog shows and changes: what it opens on,
// and what its save finds again unchanged before it writes.
const QString kGoodsItemSelect = QStringLiteral(
    "SELECT kala, anbarnum, gooroh, saghf, vahed1, vahed2, joz, ghymat, ghymatf, barcode, p2, p3, p4, userCode, "
    "VATType, VATPercent, VATIncluded, sstid FROM anbar WHERE cod = ?");

QString changedItemText(const QString& name, const QString& warehouse) {
  return dbtext::rowChangedOrDeleted() + QLatin1Char('\r') + itemTag(name, warehouse);
}

}  // namespace

// Digits are made Latin, so that one name typed with either kind of digits is found as the same
// article.
QString cleanItemText(const QString& text) { return latinDigits(text).trimmed(); }

// Hyphens become underscores ("a-b" is kept as "a_b"), so a warehouse name cannot contain the
// warehouse tag, which begins with one.
QString cleanWarehouseText(const QString& text) {
  return cleanItemText(text).replace(QLatin1Char('-'), QLatin1Char('_')).trimmed();
}

// With format 1 a barcode starting with 20, 25, 27 or 29 is cut to its first 7 characters:
// "2712345067890" gives "2712345". Other barcodes, and those under another format, come back
// whole.
QString scaleBarcode(const QString& barcode, int format) {
  if (format != 1) return barcode;
  static const QSet<QString> kScalePrefixes = {QStringLiteral("20"), QStringLiteral("25"), QStringLiteral("27"),
                                               QStringLiteral("29")};
  if (kScalePrefixes.contains(barcode.left(2))) return barcode.left(7);
  return barcode;
}

// The VAT row is known by its name at any code, the personnel service by name and code 1 together.
bool isReservedGoodsRow(qint64 code, const QString& name) {
  return name == words::articleVat() || (code == 1 && name == words::articlePersonnelService());
}

// A number to show before saving. The article's real code comes from the database at the insert
// and can differ if another user adds one first.
qint64 nextShownGoodsCode(Database& db) {
  return static_cast<qint64>(selectAggregate(db, QStringLiteral("anbar"), QStringLiteral("cod"), QStringLiteral("max"))) + 1;
}

// The remembered group wins if it still exists and keeps stock. Otherwise goodsFirstGroup is
// offered if it is the sole stock group besides the general one. In other cases the result is
// empty, and checkForm makes the user choose.
QString offeredGoodsGroup(const QStringList& groups) {
  const QString last = IniFile::read(programIniPath(), QStringLiteral("frmnewkala"), QStringLiteral("lastGroup"), QString());
  if (!last.isEmpty() && groups.contains(last) && !isNonStockGroup(last)) return last;
  QStringList withStock;
  for (const QString& g : groups)
    if (!isNonStockGroup(g) && g != words::groupAll()) withStock << g;
  return withStock == QStringList{words::goodsFirstGroup()} ? withStock.first() : QString();
}

void rememberGoodsGroup(const QString& group) {
  if (group.isEmpty() || isNonStockGroup(group)) return;
  try {
    IniFile::write(programIniPath(), QStringLiteral("frmnewkala"), QStringLiteral("lastGroup"), group);
  } catch (const AppError&) {
    // Only an offer: the next dialog opens without a group.
  }
}

QStringList goodsGroupNames(Database& db) {
  QStringList names;
  QSqlQuery q = db.query(QStringLiteral("SELECT DISTINCT esm FROM gooroh WHERE kind = ? ORDER BY esm"),
                         {words::groupGoods()});
  while (q.next()) names << q.value(0).toString();
  return names;
}

namespace {
// The opening-stock line of an article as its dialog gives it.
GoodInitialStock initialStockOf(const GoodsItem& g, qint64 code, double quantity) {
  // The line is priced at the buy price and described as new; for a change writeGoodsItemChange
  // adds the old line's table and row id.
  GoodInitialStock s;
  s.kala = g.kala;
  s.kalacode = code;
  s.vahed = g.vahed1;
  s.quantity = quantity;
  s.price = g.ghymat;
  s.anbarnum = g.anbarnum;
  s.gooroh = g.gooroh;
  s.changedGood = false;
  s.vatPercent = g.vatPercent;
  s.vatIncluded = g.vatIncluded != 0;
  return s;
}
}  // namespace

// Invoice tables are listed as well, because a save can rename the article on its lines and post
// an opening stock.
Change goodsItemChange() {
  return {goodsTables() + QStringList{QStringLiteral("faktor01"), QStringLiteral("faktorl"), QStringLiteral("sandoogh")},
          true};
}

// Creates an article with its day-book row and, if any, its opening stock. The questions are
// answered before the transaction starts, so no written rows wait while a box is open.
GoodsSaveResult saveNewGoodsItem(const PostingContext& ctx, const GoodsItemForm& form) {
  Database& db = ctx.db;
  CheckedItem c;
  try {
    c = checkForm(ctx, form, true, nullptr);
    const GoodsItem& g = c.item;
    // The same article in this warehouse is refused; in another one the user decides.
    QSqlQuery q = selectWhere(db, QStringLiteral("anbar"), {eq(QStringLiteral("kala"), g.kala)}, QStringLiteral("cod"));
    QStringList warehouses;
    while (q.next()) warehouses << q.value(q.record().indexOf(QStringLiteral("anbarnum"))).toString();
    q.finish();
    for (const QString& w : warehouses) {
      if (w == g.anbarnum) refuse(fail, existsText(g.kala, g.anbarnum), GoodsField::Name);
      const QString ask = gtext::itemExistsAskHead() + g.kala + gtext::inWarehouse() + w + gtext::exists() +
                          QLatin1Char('\r') + gtext::goOn();
      if (!confirm(caption(), ask)) throw Refusal{GoodsField::Name};
    }
    // Empty barcodes are not compared, otherwise any two articles without one would count as
    // duplicates.
    if (!g.barcode.isEmpty() &&
        db.scalar(QStringLiteral("SELECT count(*) FROM anbar WHERE barcode = ?"), {g.barcode}).toInt() > 0 &&
        !confirm(caption(), gtext::duplicateBarcode()))
      throw Refusal{GoodsField::None};
  } catch (const Refusal& r) {
    return {false, r.focus, 0};
  } catch (const std::exception& e) {
    // The checks read the database too: a lost connection is told, nothing saved.
    goods::showSaveError(e, gtext::saveFailed());
    return {false, GoodsField::None, 0};
  }

  const GoodsItem& g = c.item;
  qint64 code = 0;
  try {
    // Without the commit the article, its day-book row and its opening stock are undone together.
    BooksTransaction t(db);
    code = insertGoodsItem(db, g).toLongLong();
    goods::writeJournal(ctx, t.noteMoment(ctx), words::opAdd(),
                        gtext::defineJournal() + itemTag(g.kala, g.anbarnum) + gtext::codeTag() + QString::number(code));
    // An opening stock posts on the moment of the save: never into a closed year.
    if (c.initialStock > 0) setGoodInitialStock(ctx, t.check(ctx.nowDateTime()), initialStockOf(g, code, c.initialStock));
    t.commit();
  } catch (const std::exception& e) {
    // A refusal under the item's caption, a program error under the error caption.
    if (!warnRefusal(caption(), e)) goods::showSaveError(e, gtext::saveFailed());
    return {false, GoodsField::None, 0};
  }
  // After the commit, so that lists reading the tables again find the new row.
  ChangeNotifier::announce(goodsItemChange());
  inform(caption(), gtext::itemDefined());
  return {true, GoodsField::None, code};
}

// Changes the article that `change` describes. The duplicate search runs before the transaction;
// writeGoodsItemChange then holds the row and checks that nobody altered it since.
GoodsSaveResult saveChangedGoodsItem(const PostingContext& ctx, const GoodsItemForm& form, const GoodsChange& change) {
  Database& db = ctx.db;
  CheckedItem c;
  try {
    c = checkForm(ctx, form, false, &change);
    if (!Session::instance().mayChangeDelete()) {
      try {
        // Called for its error, whose text becomes the message. The Refusal thrown in this handler
        // goes on to the outer one below.
        Session::instance().requireChangeDelete();
      } catch (const AppError& e) {
        refuse(inform, e.text(), GoodsField::None);
      }
    }
    const GoodsItem& g = c.item;
    // Letter case is ignored: a name changed from "a" to "A" is not a move and needs no search.
    // The condition on cod leaves the row itself out.
    const bool moved = g.anbarnum.compare(change.oldWarehouse, Qt::CaseInsensitive) != 0 ||
                       g.kala.compare(change.oldName, Qt::CaseInsensitive) != 0;
    if (moved && db.scalar(QStringLiteral("SELECT count(*) FROM anbar WHERE kala = ? AND anbarnum = ? AND cod <> ?"),
                           {g.kala, g.anbarnum, change.code})
                         .toInt() > 0)
      refuse(fail, existsText(g.kala, g.anbarnum), GoodsField::Name);
  } catch (const Refusal& r) {
    return {false, r.focus, 0};
  } catch (const std::exception& e) {
    goods::showSaveError(e, gtext::saveFailed());
    return {false, GoodsField::None, 0};
  }

  try {
    BooksTransaction t(db);
    writeGoodsItemChange(ctx, t, c.item, c.initialStock, change);
    t.commit();
  } catch (const std::exception& e) {
    // A refusal under the item's caption, a program error under the error caption.
    if (!warnRefusal(caption(), e)) goods::showSaveError(e, gtext::saveFailed());
    return {false, GoodsField::None, 0};
  }
  ChangeNotifier::announce(goodsItemChange());
  return {true, GoodsField::None, change.code};
}

// Runs inside the caller's transaction and neither commits nor announces; both are left to the
// caller. The row is locked and compared first, so that a refusal comes before anything is
// written.
void writeGoodsItemChange(const PostingContext& ctx, BooksTransaction& tx, const GoodsItem& g, double initialStock,
                          const GoodsChange& change) {
  Database& db = ctx.db;
  const QString codeText = QString::number(change.code);
  // The row as the dialog read it, held: another user's change or delete
  // since is refused rather than overwritten.
  lockRowAsRead(db, kGoodsItemSelect, {change.code}, change.asRead,
                changedItemText(change.oldName, change.oldWarehouse));
  // Stock is not among the columns: tedad is adjusted by a difference further down.
  updateCheckedWhere(db, QStringLiteral("anbar"),
                     {setTo(QStringLiteral("kala"), g.kala), setTo(QStringLiteral("anbarnum"), g.anbarnum),
                      setTo(QStringLiteral("gooroh"), g.gooroh), setTo(QStringLiteral("saghf"), g.saghf),
                      setTo(QStringLiteral("vahed1"), g.vahed1), setTo(QStringLiteral("vahed2"), g.vahed2),
                      setTo(QStringLiteral("joz"), g.joz), setTo(QStringLiteral("ghymat"), g.ghymat),
                      setTo(QStringLiteral("ghymatf"), g.ghymatf), setTo(QStringLiteral("barcode"), g.barcode),
                      setTo(QStringLiteral("p2"), g.p2), setTo(QStringLiteral("p3"), g.p3),
                      setTo(QStringLiteral("p4"), g.p4), setTo(QStringLiteral("userCode"), g.userCode),
                      setTo(QStringLiteral("VATType"), g.vatType), setTo(QStringLiteral("VATPercent"), g.vatPercent),
                      setTo(QStringLiteral("VATIncluded"), g.vatIncluded), setTo(QStringLiteral("sstid"), g.sstid)},
                     {eq(QStringLiteral("cod"), change.code)}, true, g.kala);
  // Invoice lines carry copies of name, warehouse and group, found by the article's code in both
  // tables. An article may have no lines, hence NoRow::Quiet.
  for (const char* table : {"faktorl", "bfaktorl"})
    tx.writer().update(QString::fromLatin1(table),
                       {setTo(QStringLiteral("kala"), g.kala), setTo(QStringLiteral("anbarnum"), g.anbarnum),
                        setTo(QStringLiteral("gooroh"), g.gooroh)},
                       {eq(QStringLiteral("kalacode"), change.code)}, NoRow::Quiet, g.kala);
  goods::writeJournal(ctx, tx.noteMoment(ctx), words::opChange(),
                      gtext::changeJournal() + itemTag(change.oldName, change.oldWarehouse) + gtext::toWord() +
                          itemTag(g.kala, g.anbarnum) + gtext::codeTag() + codeText);
  const double oldCount = toFloat(change.oldInitCount);
  if (initialStock != oldCount) {
    // The log row guards against a second user changing the same initial
    // stock at once: the second log of the same line is refused.
    logDeletedRecord(db, change.oldTable, change.oldRowId, codeText);
    // The difference is added rather than the new count set, because the stock may have moved
    // since the opening: with 10 before, 12 now and 7 left, 2 is added and 9 remain.
    addToRow(db, QStringLiteral("anbar"), {{QStringLiteral("tedad"), initialStock - oldCount}},
             {eq(QStringLiteral("cod"), change.code)}, {.subject = g.kala, .noRow = NoRow::ChangedOrDeleted});
    // Built from the new values, so it carries the new name, warehouse and price, plus where the
    // old line stood; row id "-3" means there was none.
    GoodInitialStock s = initialStockOf(g, change.code, initialStock);
    s.changedGood = true;
    s.oldTable = change.oldTable;
    s.oldRowId = change.oldRowId;
    setGoodInitialStock(ctx, tx.check(ctx.nowDateTime()), s);
  }
}

// Reads an article for the dialog, with the state its save will compare against; nothing is
// returned when the code has no row. It can also write, when it clears an old log entry below.
std::optional<GoodsChangeOpening> openGoodsChange(Database& db, qint64 code) {
  QSqlQuery q = db.query(kGoodsItemSelect, {code});
  if (!q.next()) return std::nullopt;
  GoodsChangeOpening o;
  // Kept raw for lockRowAsRead, which gets the same SELECT at the save. The indexes below follow
  // that SELECT's column order.
  o.change.asRead = rowValues(q);
  GoodsItemForm& f = o.form;
  auto num = [&](int i) { return goods::numberText(q.value(i).toDouble()); };
  f.name = q.value(0).toString();
  f.warehouse = q.value(1).toString();
  f.group = q.value(2).toString();
  f.reorder = num(3);
  f.unit1 = q.value(4).toString();
  f.unit2 = q.value(5).toString();
  f.ratio = num(6);
  // Prices go through formatAmount, the other numbers through numberText; checkForm reads both
  // back with readNumber.
  f.buyPrice = formatAmount(q.value(7).toDouble());
  f.salePrice = formatAmount(q.value(8).toDouble());
  f.barcode = q.value(9).toString();
  f.p2 = formatAmount(q.value(10).toDouble());
  f.p3 = formatAmount(q.value(11).toDouble());
  f.p4 = formatAmount(q.value(12).toDouble());
  f.userCode = q.value(13).toString();
  // -1 stands for a row without a VAT type, apart from a stored 0.
  f.vatType = q.value(14).isNull() ? -1 : q.value(14).toInt();
  f.vatPercent = num(15);
  f.vatIncluded = q.value(16).toInt() == 1;
  f.sstid = q.value(17).toString();
  q.finish();

  GoodsChange& c = o.change;
  c.code = code;
  c.oldName = f.name;
  c.oldWarehouse = f.warehouse;
  c.oldGroup = f.group;
  bool found = false;
  // The opening line is an invoice line under the opening-stock person. faktorl is searched first,
  // and the first hit ends the search.
  for (const char* table : {"faktorl", "bfaktorl"}) {
    QSqlQuery line = db.query(QStringLiteral("SELECT tedad, mrowid FROM ") + QString::fromLatin1(table) +
                                  QStringLiteral(" WHERE kalacode = ? AND esm = ?"),
                              {code, words::personOpeningStock()});
    if (line.next()) {
      c.oldTable = QString::fromLatin1(table);
      c.oldInitCount = goods::numberText(line.value(0).toDouble());
      c.oldRowId = line.value(1).toString();
      found = true;
      break;
    }
  }
  if (!found) {
    c.oldRowId = QStringLiteral("-3");
    c.oldTable = QStringLiteral("faktorl");
    // A save that starts without an opening line logs the id "-3" for this article, and a second
    // log of one line is refused. An older entry is therefore removed here, or the next initial
    // stock could not be saved.
    writeBooks(db, [&](TableWriter&) {
      forgetDeletedRecord(db, QStringLiteral("faktorl"), QStringLiteral("-3"), QString::number(code));
    });
    const QVariant carried = db.scalar(
        QStringLiteral("SELECT theCount FROM NYInvenVal WHERE kalaId = ? AND yearId = "
                       "(SELECT aKey FROM NYYearInfo WHERE isActive = 1)"),
        {code});
    if (carried.isValid()) {
      c.oldInitCount = goods::numberText(carried.toDouble());
      // A count carried into the active year is shown but locked; checkForm then keeps it whatever
      // the form says.
      c.initialStockEnabled = false;
    } else {
      c.oldInitCount = QStringLiteral("0");
    }
  }
  f.initialStock = c.oldInitCount;
  return o;
}

// Deletes the chosen rows one by one, each in its own transaction, so a refused row does not undo
// those already deleted. `step` gets the number of rows handled so far and stops the run by
// returning false.
GoodsDeleteResult deleteGoodsItems(const PostingContext& ctx, const QList<GoodsRef>& rows,
                                   const std::function<bool(int)>& step) {
  GoodsDeleteResult result;
  const QString del = gtext::deleteCaption();
  if (!Session::instance().mayChangeDelete()) {
    try {
      Session::instance().requireChangeDelete();
    } catch (const AppError& e) {
      inform(del, e.text());
    }
    return result;
  }
  if (rows.isEmpty()) {
    inform(del, gtext::noRowSelected());
    return result;
  }
  if (!confirm(del, gtext::deleteQuestion(), DefaultAnswer::No)) return result;
  result.asked = true;

  Database& db = ctx.db;
  int done = 0;
  for (const GoodsRef& ref : rows) {
    // Why this row is refused, decided inside its transaction and shown after it.
    QString refusal;
    QString refusalCaption = del;
    try {
      BooksTransaction t(db);
      // The row as the list showed it, held: one another user deleted,
      // renamed or moved to another warehouse since is refused.
      lockRowAsRead(db, QStringLiteral("SELECT coalesce(kala, ''), coalesce(anbarnum, '') FROM anbar WHERE cod = ?"),
                    {ref.code}, {ref.name, ref.warehouse}, changedItemText(ref.name, ref.warehouse));
      const QString& name = ref.name;
      const QString& warehouse = ref.warehouse;
      // A line in either table blocks the delete, since lines refer to the article by this code.
      const bool used =
          db.query(QStringLiteral("SELECT fakcode FROM faktorl WHERE kalacode = ? UNION SELECT fakcode FROM bfaktorl "
                                  "WHERE kalacode = ?"),
                   {ref.code, ref.code})
              .next();
      if (ref.code == 1 && name == words::articlePersonnelService()) {
        refusal = gtext::cannotDeletePersonnel();
      } else if (name == words::articleVat()) {
        refusal = gtext::cannotDeleteVat();
      } else if (used) {
        refusal = gtext::usedByInvoices() + itemTag(name, warehouse);
        refusalCaption = gtext::deleteButton();
      } else {
        logDeletedRecord(db, QStringLiteral("anbar"), QString::number(ref.code));
        t.writer().remove(QStringLiteral("anbar"), {eq(QStringLiteral("cod"), ref.code)}, true);
        goods::writeJournal(ctx, t.noteMoment(ctx), words::opDelete(),
                            gtext::deleteJournal() + itemTag(name, warehouse) + gtext::codeTag() +
                                QString::number(ref.code));
        t.commit();
        ++result.deleted;
      }
    } catch (const std::exception& e) {
      // This refusal is counted with the others below. Other errors are shown and counted right
      // here, with `refusal` left empty so that they are not counted twice.
      if (isChangedByOthers(e)) {
        refusal = changedByOthersText(e);
      } else {
        ++result.refused;
        goods::showSaveError(e, gtext::programError());
      }
    }
    if (!refusal.isEmpty()) {
      ++result.refused;
      warn(refusalCaption, refusal);
    }
    // Refused rows count as handled too, so the progress reaches the number of rows.
    ++done;
    if (step && !step(done)) {
      result.cancelled = true;
      break;
    }
  }
  // A cancelled run reports the counts even without a refusal, since rows may be left over.
  if (result.refused == 0 && !result.cancelled)
    inform(del, gtext::deleteDone());
  else
    inform(del, gtext::deleteCounts(result.deleted, result.refused));
  return result;
}

// Inserts the row and gives its new code as text, within the caller's transaction. The dialog and
// the workbook import both come through here. Column names and values are matched by position, so
// a new column goes to the same place in both lists.
QString insertGoodsItem(Database& db, const GoodsItem& g) {
  return QString::number(insertCheckedRowReturningKey(
      db, QStringLiteral("anbar"),
      QStringLiteral("kala,tedad,ghymat,vahed1,vahed2,joz,kharab,saghf,gooroh,ghymatf,anbarnum,barcode,p2,p3,p4,"
                     "userCode,VATType,VATPercent,VATIncluded,sstid"),
      {g.kala, g.tedad, g.ghymat, g.vahed1, g.vahed2, g.joz, g.kharab, g.saghf, g.gooroh, g.ghymatf, g.anbarnum,
       g.barcode, g.p2, g.p3, g.p4, g.userCode, g.vatType, g.vatPercent, g.vatIncluded, g.sstid},
      QStringLiteral("cod"), g.kala));
}
