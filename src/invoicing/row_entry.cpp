#include "invoicing/row_entry.h"

#include <QSqlQuery>
#include <cmath>

#include "books/tax_state.h"
#include "books/vat_rates.h"
#include "foundation/change_notifier.h"
#include "foundation/db/database.h"
#include "foundation/grid_utils.h"
#include "foundation/messages.h"
#include "foundation/text/input_clean.h"
#include "foundation/text/values.h"
#include "goods/goods_common.h"
#include "invoicing/invoice_rows.h"
#include "invoicing/invoice_texts.h"
#include "invoicing/row_discounts.h"

namespace {

RowEntryResult stop(EntryFocus focus) {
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
  r.decimalsFlag = decimals ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
  r.format = snum;
  r.defaultText = defaultText;
  r.quickMode = true;
  const QString answer = inputBox(r);
  if (answer.isEmpty()) return std::nullopt;
  try {
    return toFloat(answer);
  } catch (const ConversionError&) {
    return std::nullopt;
  }
}

bool remembersDiscount(InvoiceKind kind, const InvoiceOptions& options) {
  return kind == InvoiceKind::Sale || (kind == InvoiceKind::Purchase && options.rememberBuyRowDiscount);
}

void rememberDiscount(Database& db, const QString& caption, qint64 code, double percent, double amount) {
  QString error;
  if (!saveRowDiscount(db, code, percent, QString(), QString(), amount, 0, 0, &error)) fail(caption, error);
}

}  // namespace

std::optional<double> rowDiscount(Database& db, InvoiceKind kind, const InvoiceOptions& options, qint64 code,
                                  double& gross) {
  const QString caption = kindInfo(kind).word;
  const int mode = options.rowDiscountMode;
  double discount = 0;
  if (mode == 1 || mode == 3 || mode == 4 || mode == 5) {
    const bool percentMode = isPercentDiscountMode(mode);
    QSqlQuery q = db.query(QStringLiteral("SELECT rpercent,res3float FROM NRowDiscount WHERE Kalacode=?"), {code});
    const double remembered = q.next() ? q.value(percentMode ? 0 : 1).toDouble() : 0;
    q.finish();
    double value = remembered;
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
    discount += gross - whole;
    gross = whole;
  }
  return discount;
}

QString rowDescription(InvoiceKind kind, const InvoiceOptions& options) {
  if (!options.rowDescriptions) return QString();
  InputBoxRequest r;
  r.caption = kindInfo(kind).word;
  r.prompt = itext::rowDescriptionPrompt();
  r.maxDigits = 250;
  r.format = stext;
  r.acceptEmpty = true;
  const QString answer = inputBox(r);
  if (answer == QLatin1String("\"")) return QString();
  return cutToLength(answer, 250);
}

RowEntryResult addArticleRow(Database& db, InvoiceKind kind, const InvoiceOptions& options, int taxStatus,
                             ArticleEntry& a, const ArticleBoxes& boxes, InvoiceRows& rows) {
  const QString caption = kindInfo(kind).word;
  if (!checkInvoiceSentToTax(taxStatus, true, false)) return stop(EntryFocus::None);
  if (a.code <= 0) {
    warn(caption, itext::noArticleChosen());
    return stop(EntryFocus::Article);
  }
  const QString unit = unitName(a, boxes.unit);
  if (unit.isEmpty()) {
    warn(caption, itext::chooseUnit());
    return stop(EntryFocus::Unit);
  }
  const double priceBox = cellAmount(boxes.price);
  const double ratioBox = cellAmount(boxes.ratio);
  const double quantity = cellAmount(boxes.quantity);
  const double perFirst = options.firstUnitPricing || ratioBox == 0 ? priceBox : priceBox / ratioBox;
  const bool keepsStock = !isNonStockGroup(a.group);

  if (goodsGoOut(kind)) {
    if (keepsStock && a.buyPrice <= 0) {
      const auto typed = askNumber(caption, itext::askBuyPrice(), QString(), options.decimals());
      if (!typed) return stop(EntryFocus::Article);
      a.buyPrice = *typed;
      if (a.buyPrice != 0) {
        try {
          db.execOne(QStringLiteral("UPDATE anbar SET ghymat=? WHERE cod=?"), {a.buyPrice, a.code});
          ChangeNotifier::announce({{QStringLiteral("anbar")}, false});
        } catch (const std::exception& e) {
          fail(caption, userErrorText(e));
          return stop(EntryFocus::Article);
        }
      }
    }
    if (perFirst < a.buyPrice && !confirm(caption, itext::belowBuyPrice(), DefaultAnswer::No)) return stop(EntryFocus::Price);
  }

  const int tolerance = goodsGoOut(kind) ? options.sellPriceTolerance : options.buyPriceTolerance;
  if (a.listedPrice != 0 && std::fabs(a.listedPrice - perFirst) > tolerance &&
      !confirm(caption, itext::priceDiffHead() + caption + itext::priceDiffTail() + QLatin1Char('\r') + itext::goOnShort(),
               DefaultAnswer::No))
    return stop(EntryFocus::Price);

  const double firstUnits = quantity * ratioBox;
  if (firstUnits <= 0 && !confirm(caption, itext::quantityNotPositive())) return stop(EntryFocus::Quantity);

  if (goodsGoOut(kind) && keepsStock) {
    // What the invoice already takes of the article counts with this row.
    const double leaving = rows.pendingQuantity(a.code) + firstUnits;
    if (options.askSellBeyondStock && leaving > a.stock) {
      if (!confirm(caption, itext::beyondStock(), DefaultAnswer::No)) return stop(EntryFocus::Quantity);
    } else if (a.ceiling > 0 && leaving > a.stock - a.ceiling) {
      if (!ask(caption + itext::ceilingCaptionTail(), itext::belowCeiling()))
        return stop(EntryFocus::Quantity);
    }
  }

  if (!confirmAmount(boxes.price, caption)) return stop(EntryFocus::Price);

  const double factor = options.firstUnitPricing ? ratioBox : 1;
  const double rowPrice = priceBox * factor;
  double net = priceBox * quantity * factor;
  const QString description = rowDescription(kind, options);
  const auto discount = rowDiscount(db, kind, options, a.code, net);
  if (!discount) return stop(EntryFocus::None);
  const double vat = vatAmount(a.vatIncluded, a.vatPercent, net);
  const double amount = net + vat;
  const bool costIsBuyPrice = kind == InvoiceKind::Sale || kind == InvoiceKind::SalesReturn;
  const double cost = costIsBuyPrice ? a.buyPrice * ratioBox : rowPrice;

  RowEntryResult result;
  result.focus = EntryFocus::Article;
  const int target = rows.mergeTarget(a.code, unit, rowPrice);
  if (target >= 0) {
    InvoiceLine l = rows.line(target);
    l.amount += amount;
    l.quantity += quantity;
    l.discount += *discount;
    l.costPrice = cost;
    l.vatPercent = a.vatPercent;
    l.vatIncluded = a.vatIncluded;
    l.vat += vat;
    rows.replace(target, l);
    result.merged = true;
    result.row = target;
    return result;
  }
  InvoiceLine l;
  l.amount = amount;
  l.price = rowPrice;
  l.quantity = quantity;
  l.ratio = ratioBox;
  l.unit = unit;
  l.warehouse = a.warehouse;
  l.name = a.name;
  l.code = a.code;
  l.costPrice = cost;
  l.group = a.group;
  l.discount = *discount;
  l.description = description;
  l.vatPercent = a.vatPercent;
  l.vatIncluded = a.vatIncluded;
  l.vat = vat;
  l.secondUnitRatio = a.secondRatio;
  result.row = rows.append(l);
  result.added = true;
  return result;
}

std::optional<QString> percentPrice(const InvoiceRows& rows, const QString& percent, bool wholeNumber,
                                    const QString& caption) {
  return percentEntry(rows.total() - rows.vatTotal(), percent, caption, wholeNumber);
}

bool removeChosenRows(InvoiceRows& rows, const QList<int>& chosen, int taxStatus) {
  if (!checkInvoiceSentToTax(taxStatus, true, false)) return false;
  if (chosen.isEmpty()) {
    warn(itext::removeCaption(), itext::noRowChosen());
    return false;
  }
  if (!confirm(itext::removeCaption(), itext::removeRowsQuestion()))
    return false;
  rows.removeRowsAt(chosen);
  return true;
}
