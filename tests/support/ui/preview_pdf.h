#pragma once
// A printout read back as a user gets it: the report preview that a print
// opens is saved as a PDF through its "خروجي PDF" button and the file dialog
// (typed into), and the PDF's text is read with pdftotext.

#include <QString>
#include <functional>

// Runs `print`, which must open the report preview, saves the preview as
// `fileName` in the user's documents folder and gives the PDF's text as a
// user searching the file meets it (pdfTypedText: no letter forms folded, so
// a printout whose text extracts as presentation forms fails); empty when no
// PDF was written.
QString previewedPdfText(const std::function<void()>& print, const QString& fileName = QStringLiteral("preview.pdf"));

// The same, keeping the PDF: gives its path (in the user's documents folder),
// empty when no PDF was written. The caller removes the file.
QString previewedPdfFile(const std::function<void()>& print, const QString& fileName = QStringLiteral("preview.pdf"));
