#pragma once
// A report laid out as the print preview lays it out: the preview asks the
// printer for its pages, and a page's texts are made for the preview's record
// (report_render.h). Drawn into a PDF (support/ui/preview_record.h), it shows
// what the preview shows.

#include <gtest/gtest.h>

#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTextDocument>
#include <memory>

#include "printing/report_render.h"

// The report laid out for the preview, as the preview asks `printer` for it;
// the document keeps the printer as its device.
inline std::unique_ptr<QTextDocument> previewDocument(const ReportSpec& spec, QPrinter& printer) {
  QPrintPreviewWidget preview(&printer);
  std::unique_ptr<QTextDocument> doc;
  QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, [&](QPrinter* p) {
    EXPECT_TRUE(recordsForPreview(p));
    doc = buildReportDocument(spec, p, p->pageLayout().paintRectPixels(p->resolution()).size());
    QPainter painter(p);  // the preview wants a page
  });
  preview.updatePreview();
  return doc;
}
