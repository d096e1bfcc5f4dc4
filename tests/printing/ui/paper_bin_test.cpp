// The paper bin of a report: the tractor feed of continuous paper or the
// automatic bin, only where the printer offers it; a PDF keeps its own.

#include <gtest/gtest.h>

#include <QPrinter>

#include "printing/ui/report_print.h"

namespace {

TEST(PaperBin, ABinIsAskedOnlyWhereThePrinterOffersIt) {
  using Bin = ReportSpec::PaperBin;
  const QList<QPrinter::PaperSource> offered = {QPrinter::Auto, QPrinter::Tractor, QPrinter::Manual};
  EXPECT_EQ(paperSourceFor(Bin::Tractor, offered), QPrinter::Tractor);
  EXPECT_EQ(paperSourceFor(Bin::Automatic, offered), QPrinter::Auto);
  EXPECT_EQ(paperSourceFor(Bin::PrinterDefault, offered), std::nullopt);
  EXPECT_EQ(paperSourceFor(Bin::Tractor, {QPrinter::Auto}), std::nullopt);
  EXPECT_EQ(paperSourceFor(Bin::Automatic, {}), std::nullopt);

  // A PDF offers no tractor feed: an invoice on roll paper prints there as it is.
  QPrinter pdf(QPrinter::HighResolution);
  pdf.setOutputFormat(QPrinter::PdfFormat);
  EXPECT_EQ(paperSourceFor(Bin::Tractor, offeredPaperSources(pdf)), std::nullopt);
}

}  // namespace
