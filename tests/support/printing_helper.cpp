/*
 * Turns a PDF into values a test can compare, by running poppler's command line tools and picking
 * their output apart with regular expressions. The readers go through run, which blocks until the
 * tool ends, and give an empty or zero result when it fails, so a failure looks like a PDF with
 * nothing in it. Direction controls are removed before text is folded, and word boxes come from
 * the tool's bbox output. Apart from the reading, one function writes two sample invoice rows to
 * the database.
 */
#include "support/printing_helper.h"

#include "books/invoice_writers.h"
#include "foundation/db/database.h"

#include <QProcess>
#include <QRegularExpression>

namespace {

// The output is returned even when the tool failed, so callers must look at ok, which must not be
// null. The exit code is read last because it means something only after a normal exit.
QString run(const QString& program, const QStringList& args, bool* ok) {
  QProcess p;
  // No shell is involved: a path with blanks stays one argument, and the program is looked up in
  // PATH.
  p.start(program, args);
  *ok = p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

QString pdfTypedText(const QString& pdfPath) {
  bool ok = false;
  // The final "-" sends the text to standard output, where run reads it, instead of into a file.
  const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdfPath,
                                                         QStringLiteral("-")}, &ok);
  if (!ok) return QString();
  // pdftotext marks the direction of runs with bidi controls; they are no text.
  static const QRegularExpression controls(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]"));
  return QString(text).remove(controls);
}

// Folding can change the length: the single ligature U+FEFB becomes the two letters U+0644 and
// U+0627. Positions in this text therefore need not match those in pdfTypedText.
QString pdfText(const QString& pdfPath) { return pdfTypedText(pdfPath).normalized(QString::NormalizationForm_KC); }

QString pdfLayoutText(const QString& pdfPath) {
  bool ok = false;
  // With -layout, columns are kept apart by runs of blanks, so a comparison across columns has to
  // allow for them.
  const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                                         QStringLiteral("UTF-8"), pdfPath, QStringLiteral("-")}, &ok);
  if (!ok) return QString();
  static const QRegularExpression controls(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]"));
  return QString(text).remove(controls).normalized(QString::NormalizationForm_KC);
}

QList<PdfWord> pdfWords(const QString& pdfPath, double* pageWidth) {
  bool ok = false;
  const QString html = run(QStringLiteral("pdftotext"),
                           {QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), QStringLiteral("-f"),
                            QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), pdfPath, QStringLiteral("-")},
                           &ok);
  QList<PdfWord> words;
  if (!ok) return words;
  // Written only after the tool succeeded: on failure the caller's variable keeps its old value,
  // while output without a page width sets it to 0.
  if (pageWidth) {
    const QRegularExpressionMatch page =
        QRegularExpression(QStringLiteral("<page width=\"([0-9.]+)\"")).match(html);
    *pageWidth = page.hasMatch() ? page.captured(1).toDouble() : 0;
  }
  // Groups 1 to 4 are the left, top, right and bottom edges, group 5 the word. The numbers take no
  // minus sign, so a word starting beyond the left or top edge is not matched.
  static const QRegularExpression word(QStringLiteral(
      "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
  static const QRegularExpression controls(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]"));
  for (auto it = word.globalMatch(html); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    // Built from two corners, with y growing downwards: edges 72, 100, 108 and 112 give a box 36
    // wide and 12 high.
    words << PdfWord{m.captured(5).remove(controls).normalized(QString::NormalizationForm_KC),
                     QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                            QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))};
  }
  return words;
}

QList<QRectF> pdfWordBoxes(const QString& pdfPath) {
  bool ok = false;
  const QString html = run(QStringLiteral("pdftotext"),
                           {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                            QStringLiteral("1"), pdfPath, QStringLiteral("-")},
                           &ok);
  QList<QRectF> boxes;
  if (!ok) return boxes;
  // Leaves the word's text out of the match, so these boxes cannot be traced back to words;
  // pdfWords gives both.
  static const QRegularExpression word(QStringLiteral(
      "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">"));
  for (auto it = word.globalMatch(html); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    boxes << QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                    QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
  }
  return boxes;
}

QRectF pdfWordBox(const QString& pdfPath, const QString& text) {
  bool ok = false;
  const QString html = run(QStringLiteral("pdftotext"),
                           {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                            QStringLiteral("1"), pdfPath, QStringLiteral("-")},
                           &ok);
  if (!ok) return {};
  static const QRegularExpression word(QStringLiteral(
      "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
  for (auto it = word.globalMatch(html); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    // Compares the word exactly as the tool printed it, neither folded nor stripped of direction
    // controls, unlike pdfWords. An "&" in the page stands as "&amp;" here.
    if (m.captured(5) == text)
      return QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                    QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
  }
  return {};
}

int occurrences(const QString& haystack, const QString& needle) {
  // QString::count finds an empty needle at every position, 3 times in "ab", so it is ruled out
  // first. Overlapping finds count too: "aa" occurs twice in "aaa".
  if (needle.isEmpty()) return 0;
  return int(haystack.count(needle));
}

int pdfPages(const QString& pdfPath) {
  bool ok = false;
  const QString info = run(QStringLiteral("pdfinfo"), {pdfPath}, &ok);
  const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
  return ok && m.hasMatch() ? m.captured(1).toInt() : 0;
}

QSizeF pdfPageSizeMm(const QString& pdfPath) {
  bool ok = false;
  const QString info = run(QStringLiteral("pdfinfo"), {pdfPath}, &ok);
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
  if (!ok || !m.hasMatch()) return {};
  // A point is 1/72 inch and an inch 25.4 mm, so 595.276 x 841.89 pts gives about 210 x 297, an A4
  // page. Compare with a tolerance, not for equality.
  return QSizeF(m.captured(1).toDouble() * 25.4 / 72, m.captured(2).toDouble() * 25.4 / 72);
}

QList<int> pdfImagePages(const QString& pdfPath) {
  bool ok = false;
  const QString list = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdfPath}, &ok);
  QList<int> pages;
  if (!ok) return pages;
  // Two heading lines, then one line per image starting with its page.
  const QStringList lines = list.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  // Starts past the headings. A page appears once per listed image, so numbers repeat when a page
  // holds several.
  for (int i = 2; i < lines.size(); ++i) {
    bool number = false;
    // The columns are padded with blanks; simplified drops the leading ones, so section 0 is the
    // page number.
    const int page = lines[i].simplified().section(QLatin1Char(' '), 0, 0).toInt(&number);
    if (number) pages << page;
  }
  return pages;
}

bool pdfToPng(const QString& pdfPath, const QString& pngPrefix) {
  bool ok = false;
  // The picture goes to a file, so the returned output is ignored and only success counts. At 60
  // dots per inch an A4 page is about 496 by 702 pixels.
  run(QStringLiteral("pdftoppm"),
      {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-f"), QStringLiteral("1"),
       QStringLiteral("-l"), QStringLiteral("1"), pdfPath, pngPrefix},
      &ok);
  return ok;
}

void insertSampleRows(Database& db, const InvoiceHeader& header, const PostingMoment& at, const QString& person,
                      double secondRowVat) {
  // The three lists are read by the same index, so another row needs an entry in each and a higher
  // loop bound. The rows come to 20,000 and 36,000, together 56,000 before tax.
  const QStringList goods = {QStringLiteral("آچار"), QStringLiteral("چکش")};
  const double prices[] = {10000, 12000};
  const double quantities[] = {2, 3};
  for (int i = 0; i < 2; ++i) {
    InvoiceRow r;
    r.fakcode = header.fakcode;
    r.faknum = header.faknum;
    r.kind = header.kind;
    r.kala = goods[i];
    r.tedad = quantities[i];
    r.ghymat = prices[i];
    r.ghymat_2 = prices[i];
    r.vahed = QStringLiteral("عدد");
    r.anbarnum = QStringLiteral("1");
    r.kalacode = 10 + i;
    r.esm = person;
    // The tax is stored as given and not worked out from the percentage: 9 percent of this row's
    // 36,000 would be 3,240, which the caller has to pass itself. With 0, both tax fields keep
    // their defaults.
    if (i == 1 && secondRowVat != 0) {
      r.vatPercent = 9;
      r.vatVal = secondRowVat;
    }
    insertInvoiceRow(db, QStringLiteral("faktorl"), at, r, false);
  }
}
