#include "printing/report_render.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <algorithm>
#include <numeric>

#include "foundation/db/database.h"
#include "foundation/exported_files.h"
#include "foundation/picked_files.h"
#include "foundation/text/bidi_text.h"
#include "foundation/text/persian_font.h"
#include "printing/pdf_text.h"
#include "printing/print_texts.h"

bool recordsForPreview(const QPaintDevice* device) {
  const QPaintEngine* engine = device ? device->paintEngine() : nullptr;
  return engine && engine->type() == QPaintEngine::Picture;
}

QString textForDevice(const QString& text, Qt::LayoutDirection dir, const QPaintDevice* device, const QFont& font) {
  return dir == Qt::RightToLeft && recordsForPreview(device) ? pinRtlMirrors(pinRtlNeutrals(text), font) : text;
}

namespace {

// Lengths of the text layout (borders, padding, margins) are in 1/96 inch;
// the layout scales them to the device.
constexpr double kBorder = 1;
constexpr double kPadding = 4;  // inside each cell of a table: room between columns
constexpr double kFramePadding = 5;  // inside a framed block
// A number stands this far into its column from the column's left edge, so
// that it never meets the text of the column beside it.
constexpr double kNumberIndent = 2 * kPadding;
// The table's font shrinks no smaller to fit its numbers on the page; a
// table still too wide goes on in a second table under the first.
constexpr double kSmallestTablePoints = 6;
const QColor kShade(0xE1, 0xE1, 0xE1);
const QColor kGroupShade(0xF2, 0xF2, 0xF2);

QString plainBreaks(QString text) {
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

QFont reportFont(const ReportSpec& spec) {
  QFont f = spec.font;
  const QString family = f.family();
  if (family.isEmpty() || !QFontDatabase::families().contains(family, Qt::CaseInsensitive))
    f.setFamily(persianFontFamily());
  if (f.pointSizeF() <= 0) f.setPointSizeF(10);
  return f;
}

class Writer {
 public:
  // `bodyWidth` is the width of the page's text in the pixels of `device`,
  // which lays the document out; 0 when not known.
  Writer(QTextDocument& doc, const ReportSpec& spec, double bodyWidth = 0, QPaintDevice* device = nullptr)
      : doc_(doc), spec_(spec), cursor_(&doc), bodyWidth_(bodyWidth), device_(device) {
    base_ = reportFont(spec);
  }

  QTextCharFormat charFormat(double sizeDelta, bool bold, const QString& family = QString()) const {
    QTextCharFormat cf;
    QFont f = base_;
    if (!family.isEmpty() && QFontDatabase::families().contains(family, Qt::CaseInsensitive)) f.setFamily(family);
    f.setPointSizeF(std::max(4.0, base_.pointSizeF() + sizeDelta));
    if (bold) f.setBold(true);
    cf.setFont(f);
    return cf;
  }

  QTextBlockFormat blockFormat(Qt::Alignment align, Qt::LayoutDirection dir) const {
    QTextBlockFormat bf;
    bf.setAlignment(align);
    bf.setLayoutDirection(dir);
    return bf;
  }

  // A new paragraph in the root frame (the empty one after a table or at the
  // start is reused).
  void paragraph(const QString& text, const QTextBlockFormat& bf, const QTextCharFormat& cf) {
    cursor_.movePosition(QTextCursor::End);
    if (fresh_) {
      cursor_.setBlockFormat(bf);
      cursor_.setBlockCharFormat(cf);
      cursor_.setCharFormat(cf);
    } else {
      cursor_.insertBlock(bf, cf);
    }
    cursor_.insertText(textForDevice(text, bf.layoutDirection(), device_, cf.font()), cf);
    fresh_ = false;
  }

  // Empty room of `height` (text layout units) before the first content.
  void space(double height) {
    QTextBlockFormat bf = blockFormat(Qt::AlignLeading, spec_.direction);
    bf.setLineHeight(height, QTextBlockFormat::FixedHeight);
    cursor_.movePosition(QTextCursor::End);
    cursor_.setBlockFormat(bf);
    fresh_ = false;
  }

  // Lines into a table cell, each its own paragraph.
  void cellLines(QTextTableCell cell, const QString& text, const QTextBlockFormat& bf,
                 const QTextCharFormat& cf) const {
    QTextCursor c = cell.firstCursorPosition();
    c.setBlockFormat(bf);
    c.setBlockCharFormat(cf);
    const QStringList lines = plainBreaks(text).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
      if (i > 0) c.insertBlock(bf, cf);
      c.insertText(textForDevice(lines[i], bf.layoutDirection(), device_, cf.font()), cf);
    }
  }

  // The share of the text width, in percent, the end text of `t` takes on
  // its widest line; 0 when the width of the page is not known.
  double endTextShare(const ReportText& t) const {
    if (bodyWidth_ <= 0 || !device_) return 0;
    const QFontMetricsF metrics(charFormat(t.sizeDelta, false, t.family).font(), device_);
    double widest = 0;
    for (const QString& line : plainBreaks(t.endText).split(QLatin1Char('\n')))
      widest = std::max(widest, metrics.horizontalAdvance(line));
    // With a little room to spare.
    return widest * 100.0 / bodyWidth_ + 2;
  }

  QTextTable* table(int rows, int cols, QTextTableFormat tf) {
    cursor_.movePosition(QTextCursor::End);
    if (!fresh_) {
      // A table inserted after a paragraph needs a block of its own to follow.
      cursor_.insertBlock(blockFormat(Qt::AlignLeading, spec_.direction), charFormat(-6, false));
    }
    QTextTable* t = cursor_.insertTable(rows, cols, tf);
    cursor_.movePosition(QTextCursor::End);
    fresh_ = true;
    return t;
  }

  void text(const ReportText& t) {
    const QTextCharFormat cf = charFormat(t.sizeDelta, t.bold, t.family);
    const QString body = plainBreaks(t.text);
    const Qt::LayoutDirection dir = t.leftToRight ? Qt::LeftToRight : spec_.direction;
    const Qt::Alignment align = t.leftToRight ? (Qt::AlignLeft | Qt::AlignAbsolute) : t.align;
    if (t.endText.isEmpty() && !t.framed) {
      for (const QString& line : body.split(QLatin1Char('\n'))) paragraph(line, blockFormat(align, dir), cf);
      return;
    }
    // A line with text at both ends, or a framed block: a one-row table. A
    // centred text gets an empty cell on its other side as wide as the end
    // text's, so it stays in the middle of the page. A framed line with an
    // end text that is not centred has just the two framed cells.
    const bool centred = !t.endText.isEmpty() && (align & Qt::AlignHCenter);
    const int cols = t.endText.isEmpty() ? 1 : (t.framed && !centred ? 2 : 3);
    const bool rtl = dir == Qt::RightToLeft;
    QTextTableFormat tf;
    tf.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    if (cols == 3) {
      // A centred text's sides are wide enough for the end text on one line
      // (a print date on narrow paper), up to the room a text at both ends has.
      const double side = centred ? std::clamp(endTextShare(t), 22.0, 45.0) : 45;
      tf.setColumnWidthConstraints({QTextLength(QTextLength::PercentageLength, side),
                                    QTextLength(QTextLength::PercentageLength, 100 - 2 * side),
                                    QTextLength(QTextLength::PercentageLength, side)});
    } else if (cols == 2) {
      const QTextLength text(QTextLength::PercentageLength, 55);
      const QTextLength end(QTextLength::PercentageLength, 45);
      tf.setColumnWidthConstraints(rtl ? QList<QTextLength>{end, text} : QList<QTextLength>{text, end});
    }
    tf.setLayoutDirection(dir);
    tf.setBorder(t.framed ? kBorder : 0);
    tf.setBorderBrush(Qt::black);
    tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    tf.setBorderCollapse(true);
    tf.setCellSpacing(0);
    tf.setCellPadding(t.framed ? kFramePadding : 0);
    QTextTable* tbl = table(1, cols, tf);
    // Text tables do not mirror their columns: the first cell of a
    // right-to-left line is the last column.
    const int textCol = centred ? 1 : (rtl ? cols - 1 : 0);
    cellLines(tbl->cellAt(0, textCol), body, blockFormat(align, dir), cf);
    if (cols > 1)
      cellLines(tbl->cellAt(0, rtl ? 0 : cols - 1), plainBreaks(t.endText), blockFormat(Qt::AlignTrailing, dir),
                charFormat(t.sizeDelta, false, t.family));
  }

  void mainTable() {
    const int n = spec_.columns.size();
    if (n == 0) return;
    const QList<ReportSpec::PrintedRow> printed = spec_.printedRows();
    measureColumns(printed);
    for (const QList<int>& band : tableBands()) bandTable(printed, band);
  }

 private:
  // One table of the columns of `band` (in reading order) and every printed row.
  void bandTable(const QList<ReportSpec::PrintedRow>& printed, const QList<int>& band) {
    const int n = band.size();
    // Text tables do not mirror their columns, so a right-to-left report puts
    // its first column into the table's last.
    const bool rtl = spec_.direction == Qt::RightToLeft;
    auto at = [&](int i) { return rtl ? n - 1 - i : i; };
    const QList<double> shares = columnShares(band, tableScale_);
    QList<QTextLength> widths(n);
    for (int i = 0; i < n; ++i) widths[at(i)] = QTextLength(QTextLength::PercentageLength, shares[i]);

    QTextTableFormat tf;
    tf.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    tf.setColumnWidthConstraints(widths);
    tf.setHeaderRowCount(spec_.repeatColumnCaptions ? 1 : 0);
    tf.setLayoutDirection(spec_.direction);
    tf.setBorder(kBorder);
    tf.setBorderBrush(Qt::black);
    tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    tf.setBorderCollapse(true);
    tf.setCellSpacing(0);
    tf.setCellPadding(kPadding);
    tf.setTopMargin(4);
    tf.setBottomMargin(4);
    QTextTable* tbl = table(1 + printed.size(), n, tf);

    const QTextCharFormat captionChars = tableChars(spec_.captionSizeDelta, true);
    const QTextCharFormat plainChars = tableChars(0, false);
    const QTextCharFormat boldChars = tableChars(0, true);
    const QTextBlockFormat leadingBlock = blockFormat(Qt::AlignLeading, spec_.direction);
    const QTextBlockFormat centreBlock = blockFormat(Qt::AlignHCenter, spec_.direction);
    const QTextBlockFormat numberBlock = blockFormat(Qt::AlignLeft | Qt::AlignAbsolute, Qt::LeftToRight);
    QTextBlockFormat dateBlock = blockFormat(Qt::AlignRight | Qt::AlignAbsolute, Qt::LeftToRight);
    // A date never breaks over two lines.
    dateBlock.setNonBreakableLines(true);

    auto borders = [&](QTextTableCellFormat& f, bool all) {
      const double v = (all || spec_.verticalLines) ? kBorder : 0;
      const double h = (all || spec_.horizontalLines) ? kBorder : 0;
      f.setLeftBorder(v);
      f.setRightBorder(v);
      f.setTopBorder(h);
      f.setBottomBorder(h);
      f.setBorderBrush(Qt::black);
      f.setLeftBorderStyle(QTextFrameFormat::BorderStyle_Solid);
      f.setRightBorderStyle(QTextFrameFormat::BorderStyle_Solid);
      f.setTopBorderStyle(QTextFrameFormat::BorderStyle_Solid);
      f.setBottomBorderStyle(QTextFrameFormat::BorderStyle_Solid);
      f.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    };

    for (int i = 0; i < n; ++i) {
      QTextTableCell cell = tbl->cellAt(0, at(i));
      QTextTableCellFormat f = cell.format().toTableCellFormat();
      borders(f, true);
      if (spec_.shadeColumnHeader) f.setBackground(kShade);
      cell.setFormat(f);
      cellLines(cell, spec_.columns[band[i]].caption, centreBlock, captionChars);
    }

    for (int r = 0; r < printed.size(); ++r) {
      const ReportSpec::PrintedRow& row = printed[r];
      const int tr = r + 1;
      if (row.kind == ReportSpec::RowKind::GroupHeading) {
        tbl->mergeCells(tr, 0, 1, n);
        QTextTableCell cell = tbl->cellAt(tr, 0);
        QTextTableCellFormat f = cell.format().toTableCellFormat();
        borders(f, true);
        f.setBackground(kGroupShade);
        cell.setFormat(f);
        cellLines(cell, row.cells.value(0), leadingBlock, boldChars);
        continue;
      }
      const bool isTotal = row.kind != ReportSpec::RowKind::Detail;
      for (int i = 0; i < n; ++i) {
        const int c = band[i];
        QTextTableCell cell = tbl->cellAt(tr, at(i));
        QTextTableCellFormat f = cell.format().toTableCellFormat();
        borders(f, isTotal);
        cell.setFormat(f);
        // Numbers read left to right from the column's left edge; dates left
        // to right from its right edge.
        const bool numeric = spec_.columns[c].numeric || (isTotal && spec_.columns[c].summed);
        if (numeric) {
          f.setLeftPadding(kNumberIndent);
          cell.setFormat(f);
        }
        const QTextBlockFormat& bf =
            numeric ? numberBlock : (spec_.columns[c].maxChars > 0 ? dateBlock : leadingBlock);
        cellLines(cell, row.cells.value(c), bf, isTotal ? boldChars : plainChars);
      }
    }
  }

  // The table's font: the report font, `sizeDelta` points larger, at `scale`.
  QFont tableFont(double sizeDelta, bool bold, double scale) const {
    QFont f = base_;
    f.setPointSizeF(std::max(4.0, (base_.pointSizeF() + sizeDelta) * scale));
    f.setBold(bold);
    return f;
  }
  QTextCharFormat tableChars(double sizeDelta, bool bold) const {
    QTextCharFormat cf;
    cf.setFont(tableFont(sizeDelta, bold, tableScale_));
    return cf;
  }

  // What each column prints, looked at once: nothing, numbers or dates that
  // must not wrap (the widest few of them kept, to be measured at any size of
  // the font), or text; and its caption's words.
  enum class Holds { Nothing, Numbers, Text };
  void measureColumns(const QList<ReportSpec::PrintedRow>& printed) {
    const int n = spec_.columns.size();
    holds_ = QList<Holds>(n, Holds::Text);
    widest_ = QList<QStringList>(n);
    captionWords_ = QList<QStringList>(n);
    if (bodyWidth_ <= 0 || !device_) return;
    bool anyDetail = false;
    for (const ReportSpec::PrintedRow& row : printed) anyDetail = anyDetail || row.kind == ReportSpec::RowKind::Detail;
    const QFontMetricsF metrics(tableFont(0, true, 1), device_);
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    for (int c = 0; c < n; ++c) {
      const ReportColumn& col = spec_.columns[c];
      captionWords_[c] = plainBreaks(col.caption).split(spaces, Qt::SkipEmptyParts);
      bool empty = anyDetail;
      for (const ReportSpec::PrintedRow& row : printed)
        if (row.kind != ReportSpec::RowKind::GroupHeading && !row.cells.value(c).trimmed().isEmpty()) empty = false;
      const bool numbers = col.numeric || col.summed || col.maxChars > 0;
      holds_[c] = empty ? Holds::Nothing : (numbers ? Holds::Numbers : Holds::Text);
      if (!numbers) continue;
      // Totals rows carry their caption in a column that is not summed.
      QList<QPair<double, QString>> texts;
      for (const ReportSpec::PrintedRow& row : printed) {
        if (row.kind != ReportSpec::RowKind::Detail && !(col.summed && row.kind != ReportSpec::RowKind::GroupHeading))
          continue;
        const QString& text = row.cells.value(c);
        const double w = metrics.horizontalAdvance(text);
        if (texts.size() == 3 && w <= texts.last().first) continue;
        texts << qMakePair(w, text);
        std::sort(texts.begin(), texts.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
        if (texts.size() > 3) texts.removeLast();
      }
      for (const auto& t : texts) widest_[c] << t.second;
    }
  }

  // The widths of the columns of `band` at `scale` of the font, in percent of
  // the page's width: `shares` their widths among each other, `fixed` what a
  // column must have (-1: it takes its share of what is left) and `least` the
  // least such a column may shrink to. Gives the least the band needs.
  double bandNeeds(const QList<int>& band, double scale, QList<double>& shares, QList<double>& fixed,
                   QList<double>& least) const {
    const int n = band.size();
    double total = 0;
    for (int c : band) total += std::max(0.0, spec_.columns[c].width);
    shares = QList<double>(n);
    for (int i = 0; i < n; ++i)
      shares[i] = total > 0 ? 100.0 * std::max(0.0, spec_.columns[band[i]].width) / total : 100.0 / n;
    fixed = QList<double>(n, -1);
    least = QList<double>(n, 0);
    if (bodyWidth_ <= 0 || !device_) return 0;
    const double unit = device_->logicalDpiX() / 96.0;  // layout lengths to device pixels
    const QFontMetricsF values(tableFont(0, true, scale), device_);
    const QFontMetricsF captions(tableFont(spec_.captionSizeDelta, true, scale), device_);
    double needed = 0;
    for (int i = 0; i < n; ++i) {
      const int c = band[i];
      double word = 0;
      for (const QString& w : captionWords_[c]) word = std::max(word, captions.horizontalAdvance(w));
      const double captionNeed = (word + (2 * kPadding + 2 * kBorder) * unit) * 100.0 / bodyWidth_ + 0.5;
      least[i] = std::min(shares[i], captionNeed);
      if (holds_[c] == Holds::Nothing && captionNeed < shares[i]) {
        // Its caption's longest word on one line, no more.
        fixed[i] = captionNeed;
      } else if (!widest_[c].isEmpty()) {
        double w = 0;
        for (const QString& text : widest_[c]) w = std::max(w, values.horizontalAdvance(text));
        // A date stands right aligned: the room on its left keeps it apart
        // from the text of the column beside it.
        const double room =
            (kPadding + (spec_.columns[c].maxChars > 0 ? 3 * kPadding : kNumberIndent) + 2 * kBorder) * unit;
        const double need = std::min(45.0, (w + room) * 100.0 / bodyWidth_ + 0.5);
        if (need > shares[i]) fixed[i] = need;
        else least[i] = std::max(least[i], need);
      }
      needed += fixed[i] >= 0 ? fixed[i] : least[i];
    }
    return needed;
  }

  // The tables the columns print in, each of columns next to each other, and
  // the scale of their font (`tableScale_`). The table is one, at the
  // report's font when its numbers and dates fit the page, else at the
  // largest smaller font at which they do, down to kSmallestTablePoints;
  // with more columns than that holds, the table wraps whole: its columns go
  // on in further tables under it, at the report's font, each column whole
  // in one of them.
  QList<QList<int>> tableBands() {
    QList<int> all(spec_.columns.size());
    std::iota(all.begin(), all.end(), 0);
    tableScale_ = 1;
    QList<double> shares, fixed, least;
    if (bodyWidth_ <= 0 || !device_ || bandNeeds(all, 1, shares, fixed, least) <= 100) return {all};
    const double smallest = std::min(1.0, kSmallestTablePoints / std::max(1.0, base_.pointSizeF()));
    if (bandNeeds(all, smallest, shares, fixed, least) <= 100) {
      // The largest font that fits, to a hundredth of its size.
      double low = smallest;
      double high = 1;
      while (high - low > 0.01) {
        const double mid = (low + high) / 2;
        (bandNeeds(all, mid, shares, fixed, least) > 100 ? high : low) = mid;
      }
      tableScale_ = low;
      return {all};
    }
    QList<QList<int>> bands;
    QList<int> band;
    for (int c : all) {
      band << c;
      if (band.size() > 1 && bandNeeds(band, 1, shares, fixed, least) > 100) {
        band.removeLast();
        bands << band;
        band = {c};
      }
    }
    bands << band;
    return bands;
  }

  // The share of the page's width, in percent, of each column of `band` at
  // `scale` of the font: its width among the others, but never less than its
  // widest number or date needs (they do not wrap), nor than its caption's
  // longest word where its width allows it, and no more than that word needs
  // when no row prints anything in it; the other columns share what those
  // leave in proportion to their widths.
  QList<double> columnShares(const QList<int>& band, double scale) const {
    const int n = band.size();
    QList<double> shares, fixed, least;
    bandNeeds(band, scale, shares, fixed, least);
    if (bodyWidth_ <= 0 || !device_) return shares;
    QList<double> result(n, 0);
    QList<int> rest;
    double left = 100;
    for (int i = 0; i < n; ++i) {
      if (fixed[i] >= 0) {
        result[i] = fixed[i];
        left -= fixed[i];
      } else {
        rest << i;
      }
    }
    if (rest.isEmpty() || left <= 0) {
      // Numbers and dates only: they share the page in proportion to what they need.
      double sum = 0;
      for (int i = 0; i < n; ++i) sum += fixed[i] >= 0 ? fixed[i] : least[i];
      for (int i = 0; i < n; ++i) result[i] = sum > 0 ? (fixed[i] >= 0 ? fixed[i] : least[i]) * 100.0 / sum : 100.0 / n;
      return result;
    }
    // Shrunk (or grown) in proportion; one that would go below its least
    // keeps that, and the others share again what is left.
    for (bool settled = false; !settled;) {
      settled = true;
      double restShares = 0;
      for (int i : rest) restShares += shares[i];
      const double factor = restShares > 0 ? left / restShares : 0;
      for (qsizetype k = 0; k < rest.size(); ++k) {
        const int i = rest[k];
        if (shares[i] * factor < least[i]) {
          result[i] = least[i];
          left -= least[i];
          rest.removeAt(k);
          settled = false;
          break;
        }
        result[i] = shares[i] * factor;
      }
    }
    return result;
  }

  QTextDocument& doc_;
  const ReportSpec& spec_;
  QTextCursor cursor_;
  double bodyWidth_ = 0;
  QPaintDevice* device_ = nullptr;
  QFont base_;
  bool fresh_ = true;
  double tableScale_ = 1;  // of the table's font
  // measureColumns: what each column holds, its widest numbers, its caption's words.
  QList<Holds> holds_;
  QList<QStringList> widest_;
  QList<QStringList> captionWords_;
};

}  // namespace

std::unique_ptr<QTextDocument> buildReportDocument(const ReportSpec& spec, QPagedPaintDevice* device,
                                                   const QSizeF& body, double firstPageSpace) {
  auto doc = std::make_unique<QTextDocument>();
  doc->setUndoRedoEnabled(false);
  doc->setDefaultFont(reportFont(spec));
  doc->setDocumentMargin(0);
  QTextOption option = doc->defaultTextOption();
  option.setTextDirection(spec.direction);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  doc->setDefaultTextOption(option);

  // The whole content goes in as one edit, and the layout for the device and
  // page comes after it: laying out after every cell would take quadratic time.
  QTextCursor editBlock(doc.get());
  editBlock.beginEditBlock();
  Writer w(*doc, spec, body.width(), device);
  // Layout lengths are in 1/96 inch.
  if (firstPageSpace > 0) w.space(firstPageSpace * 96.0 / device->logicalDpiY());
  for (const ReportText& t : spec.header) w.text(t);
  w.mainTable();
  for (const ReportText& t : spec.footer) w.text(t);
  if (!spec.sumCaption.isEmpty()) {
    int summed = -1;
    for (int c = 0; c < spec.columns.size() && summed < 0; ++c)
      if (spec.columns[c].summed) summed = c;
    w.text(ReportText::centred(spec.sumCaption + (summed >= 0 ? reportAmount(spec.columnTotal(summed)) : QString())));
  }
  editBlock.endEditBlock();
  doc->documentLayout()->setPaintDevice(device);
  doc->setPageSize(body);
  return doc;
}

ReportPaintResult paintReport(const ReportSpec& spec, const PageSetup& page, QPagedPaintDevice* device) {
  const QPageSize size(QSizeF(page.widthMm, page.heightMm), QPageSize::Millimeter, QString(),
                       QPageSize::ExactMatch);
  // A printer cannot print at the very edges of the paper: the least margins
  // its layout carries hold over smaller ones of the report.
  QPageLayout deviceLayout = device->pageLayout();
  deviceLayout.setUnits(QPageLayout::Millimeter);
  const QMarginsF least = deviceLayout.minimumMargins();
  QPageLayout layout(size, page.orientation, least, QPageLayout::Millimeter, least);
  device->setPageLayout(layout);
  const QMarginsF margins(std::max(page.leftMm, least.left()), std::max(page.topMm, least.top()),
                          std::max(page.rightMm, least.right()), std::max(page.bottomMm, least.bottom()));

  QPainter painter;
  if (!painter.begin(device)) throw AppError(ptext::kPrinterNotStarted());
  const double dpiX = device->logicalDpiX();
  const double dpiY = device->logicalDpiY();
  auto mmX = [&](double mm) { return mm * dpiX / 25.4; };
  auto mmY = [&](double mm) { return mm * dpiY / 25.4; };
  // The painter starts at the corner of the printable part; everything below
  // is placed from the corner of the paper.
  const QRectF paper = device->pageLayout().fullRectPixels(int(dpiY));
  painter.translate(-device->pageLayout().paintRectPixels(int(dpiY)).topLeft());

  QFont small = reportFont(spec);
  small.setPointSizeF(std::max(5.0, small.pointSizeF() - 2));
  const double lineHeight = QFontMetricsF(small, device).height();
  const double headReserve = spec.pageHeader.isEmpty() ? 0 : lineHeight * 1.6;
  const double footReserve = spec.pageNumbers ? lineHeight * 1.6 : 0;
  const QRectF body(mmX(margins.left()), mmY(margins.top()) + headReserve,
                    paper.width() - mmX(margins.left()) - mmX(margins.right()),
                    paper.height() - mmY(margins.top()) - mmY(margins.bottom()) - headReserve - footReserve);
  if (body.width() < mmX(20) || body.height() < mmY(20)) {
    painter.end();
    throw AppError(ptext::kNoRoomOnPaper());
  }

  // The first page's picture, and the room its content leaves for it.
  QRectF image;
  double firstPageSpace = 0;
  if (!spec.firstPageImage.isNull()) {
    const QImage& pic = spec.firstPageImage;
    // A picture that stores no resolution counts as 96 dots per inch.
    const double picDpiX = pic.dotsPerMeterX() > 0 ? pic.dotsPerMeterX() * 0.0254 : 96;
    const double picDpiY = pic.dotsPerMeterY() > 0 ? pic.dotsPerMeterY() * 0.0254 : 96;
    image = QRectF(mmX(spec.imageLeftMm), mmY(spec.imageTopMm), pic.width() * dpiX / picDpiX,
                   pic.height() * dpiY / picDpiY);
    // A picture taller than the page still leaves the page some room.
    firstPageSpace = std::clamp(image.bottom() + mmY(spec.imageGapMm) - body.top(), 0.0, body.height() * 0.9);
  }

  std::unique_ptr<QTextDocument> doc = buildReportDocument(spec, device, body.size(), firstPageSpace);
  const int pages = std::max(1, doc->pageCount());
  QTextOption pageTextOption(Qt::AlignHCenter | Qt::AlignVCenter);
  pageTextOption.setTextDirection(spec.direction);

  for (int i = 0; i < pages; ++i) {
    if (i > 0 && !device->newPage()) {
      painter.end();
      throw AppError(ptext::kNewPageRefused());
    }
    painter.save();
    painter.translate(body.left(), body.top() - i * body.height());
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = QRectF(0, i * body.height(), body.width(), body.height());
    painter.setClipRect(ctx.clip);
    doc->documentLayout()->draw(&painter, ctx);
    painter.restore();
    if (i == 0 && !image.isNull()) painter.drawImage(image, spec.firstPageImage);

    painter.setFont(small);
    if (!spec.pageHeader.isEmpty())
      painter.drawText(QRectF(body.left(), mmY(margins.top()), body.width(), headReserve),
                       textForDevice(plainBreaks(spec.pageHeader), spec.direction, device, small), pageTextOption);
    if (spec.pageNumbers)
      painter.drawText(QRectF(body.left(), body.bottom(), body.width(), footReserve),
                       textForDevice(ptext::kPageWord() + QString::number(i + 1) + ptext::kOfWord() +
                                         QString::number(pages), spec.direction, device, small),
                       pageTextOption);
  }
  painter.end();

  ReportPaintResult result;
  result.pages = pages;
  result.lastPageEnd = body.top() + doc->documentLayout()->documentSize().height() - (pages - 1) * body.height();
  return result;
}

namespace {

// The PDF `paint` draws on a writer, made to extract its text as typed, then
// exported to `path` (foundation/exported_files.h): drawn in memory and
// written beside the target, so that a failed write leaves an earlier file
// as it was and is told.
bool exportPdf(const std::function<void(QPagedPaintDevice*)>& paint, const QString& path, QString* error) {
  // A target refused costs no drawing, and a FIFO is never opened.
  if (const QString refusal = fileRefusal(path, FileUse::Write); !refusal.isEmpty()) {
    if (error) *error = refusal;
    return false;
  }
  QByteArray pdf;
  try {
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(300);
    writer.setCreator(QStringLiteral("daftar"));
    paint(&writer);
  } catch (const AppError& e) {
    if (error) *error = e.text();
    return false;
  }
  // Should the text not be made searchable, the file is written as Qt drew
  // it: it shows and prints all the same.
  if (std::optional<QByteArray> searchable = searchablePdf(pdf)) pdf = std::move(*searchable);
  return writeExportedFile(path, pdf, error);
}

}  // namespace

bool writeReportPdf(const ReportSpec& spec, const PageSetup& page, const QString& path, QString* error,
                    ReportPaintResult* result) {
  ReportPaintResult r;
  if (!exportPdf([&](QPagedPaintDevice* device) { r = paintReport(spec, page, device); }, path, error)) return false;
  if (result) *result = r;
  return true;
}

ExcelTable reportExcelTable(const ReportSpec& spec, const QString& sheetName) {
  ExcelTable t;
  t.sheetName = sheetName;
  t.rightToLeft = spec.direction == Qt::RightToLeft;
  for (const ReportColumn& c : spec.columns) {
    t.headers << c.caption;
    t.numeric << (c.numeric || c.summed);
  }
  for (const ReportSpec::PrintedRow& r : spec.printedRows()) t.rows << r.cells;
  return t;
}

bool writePaintedPdf(const PagePainter& paint, const QString& path, QString* error) {
  return exportPdf(paint, path, error);
}
