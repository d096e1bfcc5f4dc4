// The text of the PDFs the program writes extracts as it was typed.

#include <gtest/gtest.h>

#include <QFile>
#include <QFontDatabase>
#include <QTemporaryDir>

#include "printing/pdf_text.h"
#include "printing/report_render.h"
#include "support/printing_helper.h"

namespace {

// Names a user searches a saved file for: joined letters in every form,
// lam-alef at the start, inside and at the end of a word, Persian yeh and kaf.
const QStringList kNames = {QStringLiteral("فروشگاه کالا"), QStringLiteral("علی رضایی"),
                            QStringLiteral("لاله زار"),      QStringLiteral("شرکت پارس"),
                            QStringLiteral("مریم فلاحی"),    QStringLiteral("سالاد گلپایگانی"),
                            QStringLiteral("چای ژاپنی"),     QStringLiteral("اسم کالا")};

bool hasPresentationForm(const QString& text) {
  for (const QChar c : text)
    if ((c.unicode() >= 0xFB50 && c.unicode() <= 0xFDFF) || (c.unicode() >= 0xFE70 && c.unicode() <= 0xFEFF))
      return true;
  return false;
}

// The Persian fonts the program prints with where they are installed, and
// the desktop's plain one; each shapes lam-alef its own way.
const char* const kFamilies[] = {"Noto Naskh Arabic", "Noto Sans Arabic", "Nazli", "DejaVu Sans"};

TEST(PdfText, PersianNamesExtractAsTypedInEveryPartOfAReport) {
  QTemporaryDir dir;
  for (const char* family : kFamilies) {
    if (!QFontDatabase::families().contains(QLatin1String(family))) continue;
    SCOPED_TRACE(family);
    ReportSpec spec;
    spec.font = QFont(QLatin1String(family), 10);
    spec.header << ReportText::centred(kNames[0], 4, true);
    ReportText buyer = ReportText::leading(QStringLiteral("نام مشتری: ") + kNames[1]);
    buyer.endText = QStringLiteral("1403/02/11");
    spec.header << buyer;
    spec.columns = {{QStringLiteral("ردیف"), 40}, {kNames[7], 200}, {QStringLiteral("مبلغ"), 80, true}};
    for (int i = 2; i < 7; ++i) spec.rows << QStringList{QString::number(i), kNames[i], QStringLiteral("1,500")};
    spec.footer << ReportText::leading(kNames[6] + QStringLiteral(" - ") + kNames[2], 0, true);
    const QString path = dir.filePath(QLatin1String(family) + QStringLiteral(".pdf"));
    QString error;
    ASSERT_TRUE(writeReportPdf(spec, PageSetup{}, path, &error)) << error.toStdString();

    const QString text = pdfTypedText(path);
    ASSERT_FALSE(text.isEmpty());
    for (const QString& name : kNames)
      EXPECT_TRUE(text.contains(name)) << name.toStdString() << "\n" << text.toStdString();
    EXPECT_FALSE(hasPresentationForm(text)) << text.toStdString();
  }
}

TEST(PdfText, AFileThatIsNoPdfIsRefusedAndLeftAsItWas) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("not.pdf"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("plain text");
  f.close();
  QString error;
  EXPECT_FALSE(makePdfTextSearchable(path, &error));
  EXPECT_TRUE(error.contains(path));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("plain text"));
}

}  // namespace
