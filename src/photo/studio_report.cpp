#include "photo/studio_report.h"

#include <QSqlQuery>
#include <QVariantList>

#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/text/values.h"
#include "photo/photo_report_texts.h"
#include "photo/photo_texts.h"

namespace {

// One line of the report: its side and title stay here, found again by the
// line's place in the select; its sum and the rows it reads are the program's
// own text with the places of the dates and words marked.
struct StudioLinePart {
  char side;  // z purchases and costs, s sales and income
  QString title;
  const char* amount;
  const char* from;  // the table and its conditions, "?" for each value
  enum Bounds { ReceiptDates, PlainDates, DayTimes } bounds;
  QStringList words;  // the kind and group words the conditions compare
};

QList<StudioLinePart> studioLineParts() {
  using namespace photoreporttext;
  using namespace words;
  using namespace photowords;
  const QStringList buys = {photoPurchase(), photoPurchaseReturn()};
  const QStringList sells = {photoSale(), photoSaleReturn()};
  const QStringList services = {goodsServices(), goodsIncome()};
  // A return is summed with its kind's sales or purchases, sign unchanged:
  // its save stores the two prices the other way round (a sales return's
  // first price is what the customer gets back, its second the cost), so
  // its margin or cost already counts against the kind.
  const char* margin = "-sum((ghymat2 - ghymat) * tedad)";
  const char* saleMargin = "sum((ghymat2 - ghymat) * tedad)";
  return {
      {'z', personnelPurchase(), margin, "VTranskala WHERE tarikhv >= ? AND tarikhv <= ? AND kalaid = 1 AND khf IN (?, ?)",
       StudioLinePart::ReceiptDates, buys},
      {'z', otherServicesPurchase(), margin,
       "VTranskala WHERE tarikhv >= ? AND tarikhv <= ? AND khf IN (?, ?) AND gooroh IN (?, ?) AND kalaid <> 1",
       StudioLinePart::ReceiptDates, buys + services},
      {'z', consumablesAndGifts(), "sum(ghymat * tedad)", "AMasraf WHERE tarikh >= ? AND tarikh <= ?",
       StudioLinePart::PlainDates, {}},
      {'z', expenses(), "sum(mablagh)", "hazineh WHERE tarikh >= ? AND tarikh <= ? AND pardar = ?",
       StudioLinePart::DayTimes, {pardarExpense()}},
      {'s', personnelSale(), saleMargin, "VTranskala WHERE tarikhv >= ? AND tarikhv <= ? AND kalaid = 1 AND khf IN (?, ?)",
       StudioLinePart::ReceiptDates, sells},
      {'s', otherServicesSale(), saleMargin,
       "VTranskala WHERE tarikhv >= ? AND tarikhv <= ? AND khf IN (?, ?) AND gooroh IN (?, ?) AND kalaid <> 1",
       StudioLinePart::ReceiptDates, sells + services},
      {'s', goodsSaleProfit(), saleMargin,
       "VTranskala WHERE tarikhv >= ? AND tarikhv <= ? AND khf IN (?, ?) AND gooroh <> ? AND gooroh <> ?",
       StudioLinePart::ReceiptDates, sells + services},
      {'s', otherIncome(), "sum(mablagh)", "hazineh WHERE tarikh >= ? AND tarikh <= ? AND pardar = ?",
       StudioLinePart::DayTimes, {pardarIncome()}},
  };
}

}  // namespace

QString StudioReportLine::amountText() const { return amount ? formatAmount(*amount) : QString(); }

double StudioReport::costsTotal() const {
  double sum = 0;
  for (const StudioReportLine& l : costs) sum += l.amount.value_or(0);
  return sum;
}

double StudioReport::salesTotal() const {
  double sum = 0;
  for (const StudioReportLine& l : sales) sum += l.amount.value_or(0);
  return sum;
}

StudioReportRange studioReportEnds(const std::optional<StudioReportRange>& range) {
  if (range) return *range;
  return {QStringLiteral("0000/00/00"), QStringLiteral("9999/99/99")};
}

StudioReport readStudioReport(Database& db, const std::optional<StudioReportRange>& range) {
  using namespace photoreporttext;
  const StudioReportRange ends = studioReportEnds(range);
  StudioReport report;
  report.title = range ? studioRangeLead() + ends.from + studioRangeMiddle() + ends.to : studioAllTitle();

  // The eight lines in one select, each with its place to keep their order.
  QStringList selects;
  QVariantList values;
  const QList<StudioLinePart> parts = studioLineParts();
  for (int i = 0; i < parts.size(); ++i) {
    const StudioLinePart& p = parts.at(i);
    selects << QStringLiteral("SELECT %1 AS pos, %2 AS amount FROM %3")
                   .arg(i)
                   .arg(QLatin1String(p.amount), QLatin1String(p.from));
    if (p.bounds == StudioLinePart::DayTimes)
      values << ends.from + QStringLiteral("-00:00:00") << ends.to + QStringLiteral("-23:59:59");
    else
      values << ends.from << ends.to;
    for (const QString& w : p.words) values << w;
  }
  QSqlQuery q = db.query(selects.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY pos"), values);
  while (q.next()) {
    const int pos = q.value(0).toInt();
    if (pos < 0 || pos >= parts.size()) continue;
    StudioReportLine line;
    line.title = parts.at(pos).title;
    if (!q.value(1).isNull()) line.amount = q.value(1).toDouble();
    (parts.at(pos).side == 'z' ? report.costs : report.sales) << line;
  }
  return report;
}

QString studioTotalText(double value) { return QStringLiteral("   ") + formatAmount(value); }
