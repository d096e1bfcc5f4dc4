/*
 * Turns the article boxes of an invoice window into rows of InvoiceRows, and changes or removes
 * rows already there. Adding and changing share one path: checkRowFigures asks the questions about
 * price and stock, then rowFigures asks for description and discount and works out net, VAT and
 * amount. Nothing in the rows is touched until both have passed, so a cancelled question leaves
 * the invoice as it was. Prices and quantities reach the checks per first unit, while a row stores
 * them per chosen unit, with the ratio linking the two. For a change, prepareRowChange fills the
 * boxes before changeInvoiceRow reads them.
 */
#include "invoicing/row_entry.h"

#include <QSqlQuery>
#include <cmath>

#include "books/books_writer.h"
#include "books/column_values.h"
#include "books/tax_state.h"
#include "books/vat_rates.h"
#include "foundation/change_notifier.h"
#include "foundation/db/database.h"
#include "foundation/failures.h"
#include "foundation/grid_utils.h"
#include "foundation/messages.h"
#include "foundation/text/input_clean.h"
#include "foundation/text/values.h"
#include "goods/goods_common.h"
#include "invoicing/invoice_list_texts.h"
#include "invoicing/invoice_rows.h"
#include "invoicing/invoice_texts.h"
#include "invoicing/row_discounts.h"

namespace {

// A refusal names only the box to return to. Callers recognise it by `added`, which is left at its
// default, so that default has to stay false.
RowEntryResult stopRow(EntryFocus focus) {
  RowEntryResult r;
  r.focus = focus;
  return r;
}

// A number from the input box; nothing after Cancel or for what is no number.
std::optional<double> askNumber(const QString& caption, const QString& prompt, const QString& defaultText,
                                bool decimals) {
  InputBoxRequest r;
  r.caption = caption;
  r.prompt = prompt;
  r.maxDigits = 15;
  r.decimalsAllowed = decimals;
  r.format = snum;
  r.defaultText = defaultText;
  const QString answer = inputBox(r);
  if (answer.isEmpty()) return std::nullopt;
  try {
    return toFloat(answer);
  } catch (const ConversionError&) {
    return std::nullopt;
  }
}

// Sales always update the remembered discount, purchases only by option, and other kinds leave it
// alone.
bool remembersDiscount(InvoiceKind kind, const InvoiceOptions& options) {
  return kind == InvoiceKind::Sale || (kind == InvoiceKind::Purchase && options.rememberBuyRowDiscount);
}

// A failed write is reported but does not stop the row; the discount still applies to it.
void rememberDiscount(Database& db, const QString& caption, qint64 code, double percent, double amount) {
  QString error;
  if (!saveRowDiscount(db, code, percent, QString(), QString(), amount, 0, 0, &error)) fail(caption, error);
}

}  // namespace

// Takes the discount off `gross` and returns it. A gross of 200,000 at 10 percent returns 20,000
// and leaves 180,000 in `gross`. When the question is cancelled or the percent refused, nothing is
// returned and `gross` is unchanged, because the subtraction comes after every early return.
std::optional<double> rowDiscount(Database& db, InvoiceKind kind, const InvoiceOptions& options, qint64 code,
                                  double& gross) {
  const QString caption = kindInfo(kind).word;
  const int mode = options.rowDiscountMode;
  double discount = 0;
  // In the other modes nothing is asked and the discount starts at 0, but the rounding at the end
  // still runs.
  if (mode == 1 || mode == 3 || mode == 4 || mode == 5) {
    const bool percentMode = isPercentDiscountMode(mode);
    QSqlQuery q = db.query(QStringLiteral("SELECT rpercent,res3float FROM NRowDiscount WHERE Kalacode=?"), {code});
    // Column 0 is the percent and column 1 the amount; a good without a stored row counts as 0.
    const double remembered = q.next() ? q.value(percentMode ? 0 : 1).toDouble() : 0;
    q.finish();
    double value = remembered;
    // Modes 1 and 4 ask each time with the remembered value as default. Modes 3 and 5 use it
    // silently and ask only when it is 0.
    if (mode == 1 || mode == 4 || remembered == 0) {
      const auto typed =
          percentMode ? askNumber(caption, itext::discountPercentPrompt(), shortestDecimal(remembered), true)
                      : askNumber(caption, itext::discountAmountPrompt(), formatAmount(remembered), options.decimals());
      if (!typed) return std::nullopt;
      value = *typed;
    }
    if (percentMode) {
      if (value < 0 || value > 100) {
        warn(caption, itext::wrongPercent());
        return std::nullopt;
      }
      discount = roundTo(gross * value / 100, 3);
      // Percent and amount are stored as alternatives: writing one sets the other to 0.
      if (remembersDiscount(kind, options)) rememberDiscount(db, caption, code, value, 0);
    } else {
      discount = value;
      if (remembersDiscount(kind, options)) rememberDiscount(db, caption, code, 0, value);
    }
  }
  gross -= discount;
  if (!options.decimals()) {
    // The net amount is whole; the discount takes the fraction cut off.
    const double whole = roundTo(gross, 0);
    // Gross before discount stays equal to net plus discount. For 333 at 10 percent, the discount
    // of 33.3 leaves 299.7; the net becomes 300 and the discount 33. A net rounded up thus lowers
    // the discount.
    discount += gross - whole;
    gross = whole;
  }
  return discount;
}

QString rowDescription(InvoiceKind kind, const InvoiceOptions& options, const QString& current) {
  // With the option off nothing is asked, and a changed row keeps the description it had.
  if (!options.rowDescriptions) return current;
  InputBoxRequest r;
  r.caption = kindInfo(kind).word;
  r.prompt = itext::rowDescriptionPrompt();
  r.maxDigits = 250;
  r.format = stext;
  r.acceptEmpty = true;
  r.defaultText = current;
  const QString answer = inputBox(r);
  // A single quotation mark as the whole answer clears the description.
  if (answer == QLatin1String("\"")) return QString();
  return cutToLength(answer, 250);
}

namespace {

// The questions a row's quantity and price must pass, as the entry of a new
// row asks them: below the buy price, far from the listed price, nothing
// counted, beyond the stock or the ceiling, an amount of 0 or less. `others`
// is what the invoice's other rows already take of the article beyond the
// stored invoice, in first units.
RowEntryResult checkRowFigures(InvoiceKind kind, const InvoiceOptions& options, const ArticleEntry& a,
                               const ArticleBoxes& boxes, double others) {
  const QString caption = kindInfo(kind).word;
  const double priceBox = cellAmount(boxes.price);
  const double ratioBox = cellAmount(boxes.ratio);
  // The price for one first unit, the measure that the buy price and listed price are compared in.
  // A box price of 12,000 for a carton of 12 gives 1,000. A ratio of 0 is not divided by.
  const double perFirst = options.firstUnitPricing || ratioBox == 0 ? priceBox : priceBox / ratioBox;
  if (goodsGoOut(kind) && perFirst < a.buyPrice && !confirm(caption, itext::belowBuyPrice(), DefaultAnswer::No))
    return stopRow(EntryFocus::Price);

  // The tolerance is an amount, not a percent: with a listed price of 1,000 and a tolerance of 50,
  // a price of 1,050 passes and 1,051 asks. A listed price of 0 skips the question.
  const int tolerance = goodsGoOut(kind) ? options.sellPriceTolerance : options.buyPriceTolerance;
  if (a.listedPrice != 0 && std::fabs(a.listedPrice - perFirst) > tolerance &&
      !confirm(caption, itext::priceDiffHead() + caption + itext::priceDiffTail() + QLatin1Char('\r') + itext::goOnShort(),
               DefaultAnswer::No))
    return stopRow(EntryFocus::Price);

  const double firstUnits = cellAmount(boxes.quantity) * ratioBox;
  if (firstUnits <= 0 && !confirm(caption, itext::quantityNotPositive())) return stopRow(EntryFocus::Quantity);

  if (goodsGoOut(kind) && !isNonStockGroup(a.group)) {
    const double leaving = others + firstUnits;
    // At most one of the two questions is asked. With a stock of 100 and a ceiling of 20, taking
    // 86 asks about the ceiling, as 86 is above 80. Taking 101 asks about the stock when that
    // option is on, and otherwise about the ceiling.
    if (options.askSellBeyondStock && leaving > a.stock) {
      if (!confirm(caption, itext::beyondStock(), DefaultAnswer::No)) return stopRow(EntryFocus::Quantity);
    } else if (a.ceiling > 0 && leaving > a.stock - a.ceiling) {
      if (!ask(caption + itext::ceilingCaptionTail(), itext::belowCeiling())) return stopRow(EntryFocus::Quantity);
    }
  }

  if (!confirmAmount(boxes.price, caption)) return stopRow(EntryFocus::Price);
  // Here `added` only means that the figures passed; no row has been added yet.
  RowEntryResult ok;
  ok.added = true;
  return ok;
}

// The row the boxes make, with its description and row discount asked and
// its VAT at the given percent; nothing when the discount was cancelled.
std::optional<InvoiceLine> rowFigures(Database& db, InvoiceKind kind, const InvoiceOptions& options,
                                      const ArticleEntry& a, const ArticleBoxes& boxes, double vatPercent,
                                      bool vatIncluded, const QString& description) {
  const double priceBox = cellAmount(boxes.price);
  const double ratioBox = cellAmount(boxes.ratio);
  // A stored price is per chosen unit. With first-unit pricing, 1,000 in the box and a ratio of 12
  // give a row price of 12,000, and 3 cartons give a net of 36,000.
  const double factor = options.firstUnitPricing ? ratioBox : 1;
  InvoiceLine l;
  l.price = priceBox * factor;
  l.quantity = cellAmount(boxes.quantity);
  l.ratio = ratioBox;
  double net = priceBox * l.quantity * factor;
  l.description = rowDescription(kind, options, description);
  // `net` is passed by reference and comes back reduced by the discount. The VAT and the amount
  // below therefore have to be worked out after this call.
  const auto discount = rowDiscount(db, kind, options, a.code, net);
  if (!discount) return std::nullopt;
  l.discount = *discount;
  l.vatPercent = vatPercent;
  l.vatIncluded = vatIncluded;
  l.vat = vatAmount(vatIncluded, vatPercent, net);
  l.amount = net + l.vat;
  const bool costIsBuyPrice = kind == InvoiceKind::Sale || kind == InvoiceKind::SalesReturn;
  // For sales and their returns the cost is the article's buy price scaled to the row's unit; for
  // other kinds it is the row's own price.
  l.costPrice = costIsBuyPrice ? a.buyPrice * ratioBox : l.price;
  l.unit = unitName(a, boxes.unit);
  l.warehouse = a.warehouse;
  l.name = a.name;
  l.code = a.code;
  l.group = a.group;
  l.secondUnitRatio = a.secondRatio;
  return l;
}

}  // namespace

// Refusals come in a fixed order: tax state, article, unit, buy price, the figure checks, then the
// discount. The row joins an existing one when mergeTarget finds a match, and is appended
// otherwise. `a` is not const because a buy price typed here is kept in it.
RowEntryResult addArticleRow(Database& db, InvoiceKind kind, const InvoiceOptions& options, int taxStatus,
                             ArticleEntry& a, const ArticleBoxes& boxes, InvoiceRows& rows) {
  const QString caption = kindInfo(kind).word;
  if (!checkInvoiceSentToTax(taxStatus, true, false)) return stopRow(EntryFocus::None);
  if (a.code <= 0) {
    warn(caption, itext::noArticleChosen());
    return stopRow(EntryFocus::Article);
  }
  if (unitName(a, boxes.unit).isEmpty()) {
    warn(caption, itext::chooseUnit());
    return stopRow(EntryFocus::Unit);
  }
  // Stock goods going out need a buy price, since the below-cost question and the row's cost both
  // rest on it.
  if (goodsGoOut(kind) && !isNonStockGroup(a.group) && a.buyPrice <= 0) {
    const auto typed = askNumber(caption, itext::askBuyPrice(), QString(), options.decimals());
    if (!typed) return stopRow(EntryFocus::Article);
    a.buyPrice = *typed;
    // An entered 0 is accepted for this row but not written to the article. Any other value is
    // stored at once and stays stored even if the row is cancelled afterwards.
    if (a.buyPrice != 0) {
      try {
        writeBooks(db, [&](TableWriter& w) {
          w.update(QStringLiteral("anbar"), {setTo(QStringLiteral("ghymat"), a.buyPrice)},
                   {eq(QStringLiteral("cod"), a.code)}, NoRow::ChangedByOthers, a.name);
        });
        ChangeNotifier::announce({{QStringLiteral("anbar")}, false});
      } catch (const std::exception& e) {
        failWith(caption, QString(), e);
        return stopRow(EntryFocus::Article);
      }
    }
  }
  // What the invoice already takes of the article counts with this row.
  const RowEntryResult checked = checkRowFigures(kind, options, a, boxes, rows.pendingQuantity(a.code));
  if (!checked.added) return checked;
  const auto figures = rowFigures(db, kind, options, a, boxes, a.vatPercent, a.vatIncluded, QString());
  if (!figures) return stopRow(EntryFocus::None);

  RowEntryResult result;
  result.focus = EntryFocus::Article;
  // A match needs the same article, unit and price; a negative result means there is none.
  const int target = rows.mergeTarget(a.code, figures->unit, figures->price);
  if (target >= 0) {
    // Works on a copy and puts it back with replace(). Amount, quantity, discount and VAT add up,
    // so 2 pieces and 3 pieces make one row of 5, while cost and VAT percent take the newest
    // values.
    InvoiceLine l = rows.line(target);
    l.amount += figures->amount;
    l.quantity += figures->quantity;
    l.discount += figures->discount;
    l.costPrice = figures->costPrice;
    l.vatPercent = a.vatPercent;
    l.vatIncluded = a.vatIncluded;
    l.vat += figures->vat;
    rows.replace(target, l);
    result.merged = true;
    result.row = target;
    return result;
  }
  result.row = rows.append(*figures);
  result.added = true;
  return result;
}

// Both outputs are cleared first, so they are empty when the article no longer exists and false is
// returned. Name and VAT come from the row as it was entered; stock, ceiling, buy price and units
// come from the article as it is now.
bool prepareRowChange(Database& db, const InvoiceLine& line, const InvoiceOptions& options, ArticleEntry& a,
                      ArticleBoxes& boxes) {
  a = ArticleEntry{};
  boxes = ArticleBoxes{};
  const auto row = articleByCode(db, line.code);
  if (!row) return false;
  a.code = row->cod;
  a.name = line.name;
  a.warehouse = row->anbarnum;
  a.group = row->gooroh;
  a.buyPrice = row->ghymat;
  a.stock = row->tedad;
  a.ceiling = row->saghf;
  a.vatPercent = line.vatPercent;
  a.vatIncluded = line.vatIncluded;
  a.firstUnit = row->vahed1;
  // A `joz` of 0 means the article has no second unit, and its ratio is then 0 too.
  a.secondUnit = row->joz != 0 ? row->vahed2 : QString();
  a.secondRatio = a.secondUnit.isEmpty() ? 0 : row->joz;
  // 0 is the first unit, 1 the second, and -1 a row unit that matches neither of the article's
  // present units.
  boxes.unit = line.unit == a.firstUnit ? 0 : (!a.secondUnit.isEmpty() && line.unit == a.secondUnit ? 1 : -1);
  boxes.quantity = shortestDecimal(line.quantity);
  boxes.ratio = shortestDecimal(line.ratio);
  // Undoes the scaling of rowFigures: a row price of 12,000 with a ratio of 12 shows as 1,000
  // under first-unit pricing.
  const double shown = options.firstUnitPricing && line.ratio != 0 ? roundTo(line.price / line.ratio, 3) : line.price;
  boxes.price = options.firstUnitPricing ? shortestDecimal(shown) : formatAmount(shown);
  // The price the row had, per first unit: an unchanged price asks nothing.
  a.listedPrice = options.firstUnitPricing || line.ratio == 0 ? shown : shown / line.ratio;
  return true;
}

// Replaces the row in place after the same checks as a new one. A match with another row is
// refused here, not merged.
RowEntryResult changeInvoiceRow(Database& db, InvoiceKind kind, const InvoiceOptions& options, int row,
                                const ArticleEntry& a, const ArticleBoxes& boxes, InvoiceRows& rows,
                                const QString& caption) {
  const InvoiceLine old = rows.line(row);
  const QString unit = unitName(a, boxes.unit);
  if (unit.isEmpty()) {
    warn(caption, itext::chooseUnit());
    return stopRow(EntryFocus::Unit);
  }
  if (a.code <= 0) {
    warn(caption, itext::noArticleChosen());
    return stopRow(EntryFocus::Article);
  }
  // The other rows' take of the article, this row's old quantity not counted.
  const double others = rows.pendingQuantity(a.code) - old.quantity * old.ratio;
  const RowEntryResult checked = checkRowFigures(kind, options, a, boxes, others);
  if (!checked.added) return checked;
  const double factor = options.firstUnitPricing ? cellAmount(boxes.ratio) : 1;
  // Prices are compared as formatted text, so two that read the same in the grid count as the same
  // price.
  const QString shown = formatAmount(cellAmount(boxes.price) * factor);
  for (int i = 0; i < rows.count(); ++i) {
    const InvoiceLine& other = rows.line(i);
    if (i != row && other.code == a.code && other.unit == unit && formatAmount(other.price) == shown) {
      warn(caption, listtext::sameRowRefused());
      return stopRow(EntryFocus::Quantity);
    }
  }
  // The VAT settings are those of the old row, so a rate changed on the article since then does
  // not alter the row.
  auto figures = rowFigures(db, kind, options, a, boxes, old.vatPercent, old.vatIncluded, old.description);
  if (!figures) return stopRow(EntryFocus::None);
  // The marketer's wage of the row stays until the invoice's wages are
  // worked out again.
  figures->wageAmount = old.wageAmount;
  figures->wagePercent = old.wagePercent;
  figures->secondUnitRatio = old.secondUnitRatio;
  rows.replace(row, *figures);
  RowEntryResult result;
  // `merged` reports that an existing row was rewritten and none was added.
  result.merged = true;
  result.row = row;
  result.focus = EntryFocus::Article;
  return result;
}

std::optional<QString> rowChangePercentPrice(const InvoiceRows& rows, int row, const QString& percent,
                                             bool wholeNumber, const QString& caption) {
  // The base is what the other rows come to: with a total of 500 and this row at 100, the percent
  // is taken of 400. The row's old amount does not feed into its own new price.
  return percentEntry(rows.total() - rows.line(row).amount, percent, caption, wholeNumber);
}

std::optional<QString> percentPrice(const InvoiceRows& rows, const QString& percent, bool wholeNumber,
                                    const QString& caption) {
  // Here the base is the total of all rows without their VAT.
  return percentEntry(rows.total() - rows.vatTotal(), percent, caption, wholeNumber);
}

// Reports the first thing lacking on the entry line, in the order article, quantity, price, with
// the box to go to and a message. A line with neither article nor barcode text returns the
// untouched default result.
EntryLineCheck checkEntryLine(const EntryLine& line) {
  EntryLineCheck c;
  const QString typed = line.articleText.trimmed();
  if (typed.isEmpty()) {
    // A barcode typed and not yet read (one read fills the article box).
    const QString barcode = line.barcodeText.trimmed();
    if (barcode.isEmpty()) return c;
    c.state = EntryLineCheck::State::Lacking;
    c.focus = EntryFocus::Article;
    c.atBarcode = true;
    c.message = itext::entryBarcodeNotRead(barcode);
    return c;
  }
  // Set ahead of the tests so that each early return below reports a lack; only passing them all
  // changes it.
  c.state = EntryLineCheck::State::Lacking;
  // The text must still equal that of the picked article, so text edited after the choice counts
  // as not chosen.
  if (line.pickedText.isEmpty() || typed != line.pickedText.trimmed()) {
    c.focus = EntryFocus::Article;
    c.message = itext::entryArticleNotChosen(typed);
    return c;
  }
  // Text in the quantity box is not enough by itself; `quantityGiven` must be set as well.
  if (!line.quantityGiven || line.quantity.trimmed().isEmpty()) {
    c.focus = EntryFocus::Quantity;
    c.message = itext::entryQuantityMissing(typed);
    return c;
  }
  if (line.price.trimmed().isEmpty()) {
    c.focus = EntryFocus::Price;
    c.message = itext::entryPriceMissing(typed);
    return c;
  }
  c.state = EntryLineCheck::State::Complete;
  return c;
}

bool removeChosenRows(InvoiceRows& rows, const QList<int>& chosen, int taxStatus) {
  if (!checkInvoiceSentToTax(taxStatus, true, false)) return false;
  if (chosen.isEmpty()) {
    warn(itext::removeCaption(), itext::noRowChosen());
    return false;
  }
  if (!confirm(itext::removeCaption(), itext::removeRowsQuestion()))
    return false;
  // The positions go over in one call because they refer to the rows before any removal; removing
  // them one at a time would shift the later ones.
  rows.removeRowsAt(chosen);
  return true;
}
