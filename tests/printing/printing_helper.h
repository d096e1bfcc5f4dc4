#pragma once
// Reading printouts back: the text of a PDF through poppler's pdftotext, with
// Arabic presentation forms folded (NFKC) so it compares with plain text.

#include <QString>
#include <QStringList>

// The text of every page of a PDF, folded; empty when pdftotext fails.
QString pdfText(const QString& pdfPath);
// How many times `needle` occurs in `haystack`.
int occurrences(const QString& haystack, const QString& needle);
// The number of pages of a PDF (pdfinfo), 0 on failure.
int pdfPages(const QString& pdfPath);
// The first page rendered to PNG (pdftoppm -png -r 60) at `pngPrefix` + "-1.png".
bool pdfToPng(const QString& pdfPath, const QString& pngPrefix);
