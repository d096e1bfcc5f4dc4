/*
 * Names an article together with its warehouse, splits such an item again, writes the day-book row
 * of a goods change, and reads and rounds numbers. Rounding works on the printed decimal, not the
 * binary value: scaledNumber turns the text into a whole number and a scale, and roundHalfAway
 * drops digits from that with integer arithmetic. A typed number that cannot be read is reported
 * to the user here, so callers just handle the empty result.
 */
#include "goods/goods_common.h"

#include <cmath>
#include <cstdlib>

#include "books/postings.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/text/digits.h"
#include "foundation/text/values.h"
#include "goods/goods_texts.h"

QStringList goodsTables() { return {QStringLiteral("anbar")}; }

QString articleInWarehouse(const QString& name, const QString& warehouse) {
  return name + gtext::warehouseTag() + QLatin1Char(' ') + warehouse;
}

void splitArticleInWarehouse(const QString& item, QString* name, QString* warehouse) {
  // The first tag is the joint, since names hold none; a warehouse whose own name contains the tag
  // stays whole on the right.
  const int at = item.indexOf(gtext::warehouseTag());
  if (at < 0) {
    *name = item;
    warehouse->clear();
    return;
  }
  *name = item.left(at);
  *warehouse = item.mid(at + gtext::warehouseTag().size()).trimmed();
}

namespace goods {

void writeJournal(const PostingContext& ctx, const NoteMoment& at, const QString& operation,
                  const QString& description) {
  insertNoteRow(ctx.db, at, words::bookGoods(), operation, description, ctx.user);
}

std::optional<double> readNumber(const QString& text, const QString& caption) {
  try {
    return toFloat(text.trimmed());
  } catch (const ConversionError&) {
    fail(caption, digitConversionErrorText());
    return std::nullopt;
  }
}

void showSaveError(const std::exception& error, const QString& head) {
  // The head ends its own line; the database's text follows on the next.
  const bool lineEnded = head.endsWith(QLatin1Char('\r')) || head.endsWith(QLatin1Char('\n'));
  failWith(gtext::errorCaption(), head + (lineEnded ? QString() : QStringLiteral("\r")), error);
}

QString numberText(double value) { return shortestDecimal(value); }

std::optional<ScaledNumber> scaledNumber(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  QString text = shortestDecimal(value);
  const bool negative = text.startsWith(QLatin1Char('-'));
  if (negative) text.remove(0, 1);
  const qsizetype point = text.indexOf(QLatin1Char('.'));
  ScaledNumber n;
  if (point >= 0) {
    n.scale = static_cast<int>(text.size() - point - 1);
    text.remove(point, 1);
  }
  // For 0.05 the text is now "005" at scale 2, and this leaves "5". The last character stays, so
  // zero is still "0".
  qsizetype lead = 0;
  while (lead < text.size() - 1 && text.at(lead) == QLatin1Char('0')) ++lead;
  text = text.mid(lead);
  // Any 18 digits fit a qint64, whereas 19 may not.
  if (text.size() > 18) return std::nullopt;
  bool ok = false;
  n.digits = text.toLongLong(&ok);
  if (!ok) return std::nullopt;
  if (negative) n.digits = -n.digits;
  return n;
}

double roundHalfAway(double value, int decimals) {
  // Written as a negated test so that NaN, which fails the comparison, also comes back unchanged.
  if (!(std::fabs(value) < 1e15) || decimals < 0) return value;
  const std::optional<ScaledNumber> n = scaledNumber(value);
  if (!n || n->scale <= decimals) return value;
  // Past 18 places more than the kept ones the number is below a tenth of
  // the last kept place: it rounds to nothing.
  const int dropped = n->scale - decimals;
  if (dropped > 18) return 0.0;
  // 0.0005 at three places is 5 at scale 4: dropped 1, unit 10, kept 0, rest 5, and 5 >= 10 - 5
  // makes kept 1.
  qint64 unit = 1;
  for (int i = 0; i < dropped; ++i) unit *= 10;
  qint64 kept = n->digits / unit;
  const qint64 rest = n->digits % unit;
  // |rest| >= unit / 2, without doubling a rest near the 64-bit bound.
  if (std::llabs(rest) >= unit - std::llabs(rest)) kept += n->digits < 0 ? -1 : 1;
  if (kept == 0) return 0.0;
  // The result is parsed from text: 1 at three places is padded to "0001" and becomes "0.001".
  QString digits = QString::number(std::llabs(kept));
  if (decimals > 0) {
    if (digits.size() <= decimals) digits = QString(decimals - digits.size() + 1, QLatin1Char('0')) + digits;
    digits.insert(digits.size() - decimals, QLatin1Char('.'));
  }
  const double r = digits.toDouble();
  return kept < 0 ? -r : r;
}

}  // namespace goods
