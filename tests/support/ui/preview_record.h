#pragma once
// What the print preview shows: it records the drawing of each page and draws
// the record again, run by run, left to right (a QPicture). A document laid
// out for the preview is drawn into a PDF through such a record, or straight,
// so that a test reads back what the preview shows beside what the page holds.

#include <QString>

class QTextDocument;

// Draws `doc` into a PDF at `path`, at the resolution of a record (the one a
// document laid out for the preview has), through a record played again or
// straight. False when the file could not be written.
bool drawDocumentPdf(QTextDocument& doc, const QString& path, bool throughRecord);
