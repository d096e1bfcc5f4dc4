#pragma once
// Reading printouts back: the text of a PDF through poppler's pdftotext, with
// Arabic presentation forms folded (NFKC) so it compares with plain text.

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

class Database;
class PostingMoment;
struct InvoiceHeader;

// The two rows every sample invoice carries: 2 "آچار" at 10,000 and 3 "چکش"
// at 12,000, of the header's invoice and person, at the header's moment `at`;
// the second row carries `secondRowVat` of tax at 9 percent when it is not 0.
void insertSampleRows(Database& db, const InvoiceHeader& header, const PostingMoment& at, const QString& person,
                      double secondRowVat = 0);

// The text of every page of a PDF, folded; empty when pdftotext fails.
QString pdfText(const QString& pdfPath);
// The text of every page of a PDF laid out as on the paper (pdftotext
// -layout), folded as pdfText folds it; empty when pdftotext fails.
QString pdfLayoutText(const QString& pdfPath);
// The text of every page of a PDF as a user searching the file meets it:
// nothing folded, only pdftotext's direction marks taken out.
QString pdfTypedText(const QString& pdfPath);
// The box of every word on the first page of a PDF, in points from the top
// left corner of the paper (pdftotext -bbox); empty when it fails.
QList<QRectF> pdfWordBoxes(const QString& pdfPath);
// The box of the first word of the first page that reads `text` (a Latin
// word), as pdfWordBoxes gives it; empty when there is none.
QRectF pdfWordBox(const QString& pdfPath, const QString& text);
struct PdfWord {
  QString text;  // folded as pdfText folds it
  QRectF box;    // in points from the top left corner of the paper
};
// The words of the first page of a PDF with their boxes (pdftotext -bbox),
// and the page's width in points when `pageWidth` is given.
QList<PdfWord> pdfWords(const QString& pdfPath, double* pageWidth = nullptr);
// How many times `needle` occurs in `haystack`.
int occurrences(const QString& haystack, const QString& needle);
// The number of pages of a PDF (pdfinfo), 0 on failure.
int pdfPages(const QString& pdfPath);
// The size of the first page of a PDF in millimetres (pdfinfo), empty on failure.
QSizeF pdfPageSizeMm(const QString& pdfPath);
// The page of every picture drawn in a PDF (pdfimages -list), in order.
QList<int> pdfImagePages(const QString& pdfPath);
// The first page rendered to PNG (pdftoppm -png -r 60) at `pngPrefix` + "-1.png".
bool pdfToPng(const QString& pdfPath, const QString& pngPrefix);
