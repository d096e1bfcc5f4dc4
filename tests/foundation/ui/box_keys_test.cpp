// The number and date boxes keep the keys they use and the characters they
// refuse; every other key (a function key, a window's shortcut) goes on to
// their window, as it does from a plain edit: F5 settles a sale whichever box
// the cursor is in.

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

#include "foundation/ui/amount_edit.h"
#include "foundation/ui/date_edit.h"
#include "support/ui/widget_test_helper.h"

namespace {

// The keys that reach the window around the box.
class KeysReachingWindow : public QObject {
 public:
  // The cast is only valid for key events, so the type is tested first. Qt hands a key press to
  // the parent when the box ignores it, which is how one gets here. Returning false lets the
  // window handle the event as usual.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) keys << static_cast<QKeyEvent*>(event)->key();
    return false;
  }
  QList<int> keys;
};

enum class BoxKind { Amount, Date, ReadOnlyDate, Plain };

struct BoxKeyCase {
  const char* name;
  BoxKind box;
  int key;  // or 0 with `typed`
  Qt::KeyboardModifiers modifiers;
  QChar typed;
  bool reachesWindow;
  QString textAfter;  // the box's text after the key
};

// GoogleTest finds this by argument lookup and prints the case name on failure instead of the
// struct's bytes.
void PrintTo(const BoxKeyCase& c, std::ostream* os) { *os << c.name; }

class BoxKeys : public ::testing::TestWithParam<BoxKeyCase> {};

TEST_P(BoxKeys, KeysTheBoxDoesNotUseGoOnToItsWindow) {
  const BoxKeyCase& c = GetParam();
  // Owns the box and its layout, so neither is deleted here.
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  QLineEdit* box = nullptr;
  switch (c.box) {
    case BoxKind::Amount: box = new AmountEdit(&window); break;
    case BoxKind::Date:
    case BoxKind::ReadOnlyDate: box = new DateEdit(&window); break;
    case BoxKind::Plain: box = new QLineEdit(&window); break;
  }
  layout->addWidget(box);
  box->setText(c.box == BoxKind::Amount || c.box == BoxKind::Plain ? QStringLiteral("12") : QStringLiteral("1403/07/15"));
  box->setReadOnly(c.box == BoxKind::ReadOnlyDate);
  // Declared after the window and so destroyed first; Qt then drops the filter by itself.
  KeysReachingWindow reaching;
  window.installEventFilter(&reaching);
  focusOn(box);
  // Set after the focus, since a date box selects its text on entry. At the end, a typed 3 makes
  // 123 and Backspace leaves 1.
  box->setCursorPosition(int(box->text().size()));
  if (c.key) pressKey(c.key, c.modifiers);
  else typeChar(c.typed, c.modifiers);
  // Qt's key codes for Latin letters and digits are their upper-case character codes, so a typed x
  // is looked up as X, which is Qt::Key_X.
  EXPECT_EQ(reaching.keys.contains(c.key ? c.key : int(c.typed.toUpper().unicode())), c.reachesWindow);
  EXPECT_EQ(box->text(), c.textAfter);
}

const QString kDate = QStringLiteral("1403/07/15");
const Qt::KeyboardModifiers kNone = Qt::NoModifier;

// The plain edit's F5 row shows that the filter does see an ignored key, so a false in another row
// means that the box kept it. Refused input has to be kept too: x and Ctrl+V leave 12 as it is and
// still don't reach the window. Up on a date is used by the box, moving the 15th to the 16th.
INSTANTIATE_TEST_SUITE_P(
    Boxes, BoxKeys,
    ::testing::Values(
        // As a plain edit does, which the boxes follow.
        BoxKeyCase{"plain_f5", BoxKind::Plain, Qt::Key_F5, kNone, {}, true, QStringLiteral("12")},
        BoxKeyCase{"amount_f5", BoxKind::Amount, Qt::Key_F5, kNone, {}, true, QStringLiteral("12")},
        BoxKeyCase{"amount_f12", BoxKind::Amount, Qt::Key_F12, kNone, {}, true, QStringLiteral("12")},
        BoxKeyCase{"amount_ctrl_d", BoxKind::Amount, Qt::Key_D, Qt::ControlModifier, {}, true, QStringLiteral("12")},
        BoxKeyCase{"amount_page_down", BoxKind::Amount, Qt::Key_PageDown, kNone, {}, true, QStringLiteral("12")},
        BoxKeyCase{"amount_escape", BoxKind::Amount, Qt::Key_Escape, kNone, {}, true, QStringLiteral("12")},
        BoxKeyCase{"amount_digit_kept", BoxKind::Amount, 0, kNone, QLatin1Char('3'), false, QStringLiteral("123")},
        BoxKeyCase{"amount_letter_refused_and_kept", BoxKind::Amount, 0, kNone, QLatin1Char('x'), false,
                   QStringLiteral("12")},
        BoxKeyCase{"amount_paste_refused_and_kept", BoxKind::Amount, Qt::Key_V, Qt::ControlModifier, {}, false,
                   QStringLiteral("12")},
        BoxKeyCase{"amount_backspace_kept", BoxKind::Amount, Qt::Key_Backspace, kNone, {}, false, QStringLiteral("1")},
        BoxKeyCase{"date_f5", BoxKind::Date, Qt::Key_F5, kNone, {}, true, kDate},
        BoxKeyCase{"date_ctrl_slash", BoxKind::Date, Qt::Key_Slash, Qt::ControlModifier, {}, true, kDate},
        BoxKeyCase{"date_letter_refused_and_kept", BoxKind::Date, 0, kNone, QLatin1Char('x'), false, kDate},
        BoxKeyCase{"date_up_kept", BoxKind::Date, Qt::Key_Up, kNone, {}, false,
                   QStringLiteral("1403/07/16")},
        BoxKeyCase{"read_only_date_f5", BoxKind::ReadOnlyDate, Qt::Key_F5, kNone, {}, true, kDate}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
