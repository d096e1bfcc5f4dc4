// A text from the books or the user is drawn as it was typed wherever Qt
// would take it for markup: a label given it before anything laid it out or
// once it shows, a hint, the program's message box and its hint, a message
// box of Qt's own. A label whose markup is the program's own keeps it, with
// the user's text inside drawn as typed. A page the program shows as HTML (a
// page from the network) reads no picture or style sheet from a file.
// Nothing opens the books' file (whose close would drop the connection's
// locks) or a FIFO (whose open would wait for ever).

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QToolTip>
#include <functional>
#include <memory>
#include <ostream>

#include "foundation/db/database.h"
#include "foundation/ui/message_box.h"
#include "foundation/ui/page_browser.h"
#include "support/books_file_locks.h"
#include "support/typed_markup.h"
#include "support/ui/drawn_text.h"
#include "support/ui/widget_test_helper.h"

namespace {

// The other program on the books is this program's own (file_dialogs_test.cpp).

struct ShowCase {
  const char* name;
  // Shows the typed text as the case does and checks what is drawn.
  std::function<void(const QString& typed)> show;
  friend void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.name; }
};

// The hint of `widget`, shown, draws `typed` as typed.
void expectHintAsTyped(QWidget* widget, const QString& typed) {
  QWidget* hint = showHintOf(widget);
  ASSERT_NE(hint, nullptr) << "no hint shown";
  EXPECT_TRUE(drawsAsTyped(hint, typed)) << "the hint";
  QToolTip::hideText();
}

class PlainTexts : public ::testing::TestWithParam<ShowCase> {
 protected:
  void SetUp() override {
    path_ = dir_.filePath(QStringLiteral("main.db"));
    books_ = Database::open(ConnectionInfo::sqliteFile(path_));
    plantKeptRow(*books_);
  }

  QTemporaryDir dir_;
  QString path_;
  std::unique_ptr<Database> books_;
};

TEST_P(PlainTexts, DrawnAsTypedOpeningNoFile) {
  TypedMarkup markup(path_);
  ASSERT_TRUE(markup.ready());
  GetParam().show(markup.text());
  EXPECT_FALSE(markup.fifoOpened()) << "the FIFO named as a picture was opened";
  expectBooksHeldAndLaterSaveSeen(path_, QStringLiteral("kept"), 1,
                                  [&] { books_->exec(QStringLiteral("INSERT INTO kept (x) VALUES (?)"), {2}); });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlainTexts,
    ::testing::Values(
        // Measured before it ever shows, as a window sizes its parts while it
        // is made.
        ShowCase{"LabelMeasuredBeforeItShows",
                 [](const QString& typed) {
                   QLabel label(typed);
                   label.setWordWrap(true);
                   label.heightForWidth(300);
                   EXPECT_TRUE(drawsAsTyped(&label, typed));
                 }},
        // Given the text once it shows, as a list's line of details is.
        ShowCase{"LabelOfAWindowThatShows",
                 [](const QString& typed) {
                   QWidget window;
                   auto* label = new QLabel(&window);
                   label->resize(400, 40);
                   showActive(&window);
                   label->setText(typed);
                   EXPECT_TRUE(drawsAsTyped(label, typed));
                 }},
        ShowCase{"HintOfAField",
                 [](const QString& typed) {
                   QLineEdit field;
                   field.setToolTip(typed);
                   showActive(&field);
                   expectHintAsTyped(&field, typed);
                 }},
        // A message whose first line is a name, and the hint that shows the
        // whole message.
        ShowCase{"MessageBoxAndItsHint",
                 [](const QString& typed) {
                   MessageBox box({QLatin1Char('w'), QStringLiteral("اشخاص"),
                                   typed + QStringLiteral("\nحذف شود؟"), 10, MB_YESNO});
                   showActive(&box);
                   EXPECT_TRUE(drawsAsTyped(box.Lblmess, typed)) << "the message";
                   expectHintAsTyped(box.Lblmess, typed);
                 }},
        // Qt's own message box, which a file dialog shows naming the file.
        ShowCase{"QtsOwnMessageBox",
                 [](const QString& typed) {
                   QMessageBox box(QMessageBox::Warning, QString(), typed);
                   showActive(&box);
                   auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
                   ASSERT_NE(label, nullptr);
                   EXPECT_TRUE(drawsAsTyped(label, typed));
                 }},
        // Markup of the program's own stays markup; the user's text inside
        // it, escaped, is drawn as typed.
        ShowCase{"ProgramsOwnMarkupAroundIt",
                 [](const QString& typed) {
                   QLabel label;
                   label.setTextFormat(Qt::RichText);
                   label.setText(QStringLiteral("<b>") + typed.toHtmlEscaped() + QStringLiteral("</b>"));
                   label.resize(label.sizeHint());
                   const DrawnText drawn = drawnBy(&label);
                   EXPECT_EQ(drawn.joined(), typed);
                   ASSERT_FALSE(drawn.runs.isEmpty());
                   EXPECT_GT(drawn.runs.first().font.weight(), label.font().weight()) << "the program's bold was lost";
                   EXPECT_EQ(drawn.pictures, 0);
                 }},
        // A page given as HTML, as one from the network is: its pictures and
        // style sheets name the files.
        ShowCase{"PageFromOutside", [](const QString& typed) {
                   PageBrowser browser;
                   browser.setHtml(QStringLiteral("<html><head><link rel=\"stylesheet\" href=\"p\"></head><body>") +
                                   typed + QStringLiteral("<p style=\"background-image: url(main.db)\">x</p></body></html>"));
                   browser.resize(400, 300);
                   showActive(&browser);
                   drawnBy(&browser);
                   EXPECT_EQ(browser.toPlainText().count(QChar::ObjectReplacementCharacter), 2) << "the pictures";
                 }}),
    [](const ::testing::TestParamInfo<ShowCase>& info) { return std::string(info.param.name); });

}  // namespace
