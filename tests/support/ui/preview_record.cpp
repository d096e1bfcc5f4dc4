/*
 * Draws a laid-out document into a PDF, either straight or recorded into a picture first and
 * played back onto the same painter.
 */
#include "support/ui/preview_record.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QTextDocument>

bool drawDocumentPdf(QTextDocument& doc, const QString& path, bool throughRecord) {
  QPicture record;
  {
    QPdfWriter writer(path);
    writer.setResolution(record.logicalDpiX());
    QPainter painter(&writer);
    if (throughRecord) {
      QPainter recorder(&record);
      doc.documentLayout()->draw(&recorder, {});
      // The recording has to be ended before the picture can be played.
      recorder.end();
      record.play(&painter);
    } else {
      doc.documentLayout()->draw(&painter, {});
    }
  }
  return QFile::exists(path);
}
