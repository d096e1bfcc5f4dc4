/*
 * Answers small questions for entry windows: whether a key is a control key, what the next fade
 * step is, and whether the user agrees to a date change or a doubtful amount.
 */
#include "foundation/entry_aids.h"

#include <Qt>

#include "foundation/messages.h"
#include "foundation/text/values.h"

namespace {
const QString kAskChange = QStringLiteral("آیا تاریخ تغییر نماید؟");
const QString kChangeHint = QStringLiteral("برای تغییر دادن تاریخ از منوی «تظیمات» سپس «تنظیم تاریخ» استفاده نمایید");
const QString kDateCaption = QStringLiteral("تاریخ");
const QString kQuestionCaption = QStringLiteral("سوال...");
const QString kGoOn = QStringLiteral("آیا ادامه می دهید؟");

}  // namespace

bool isControlKey(int key) {
  switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_CapsLock:
    case Qt::Key_Escape:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Delete:
    case Qt::Key_NumLock:
      return true;
    default:
      return key >= Qt::Key_F1 && key <= Qt::Key_F12;
  }
}

// The step that reaches 255 is not yet the last: 250 gives 255 with done false, and the following
// call reports done.
FadeStep fadeInNext(int alpha) {
  if (alpha <= 250) return {alpha + 5, false};
  return {255, true};
}

// The result is the user's answer, not a comparison of dates. Without a question, focus is not
// run; otherwise it runs after the window call, so that the focus is set last.
bool askChangeWorkingDate(bool ask, const std::function<void()>& focus) {
  if (!ask) return false;
  const bool yes = confirm(kDateCaption, kAskChange, DefaultAnswer::No);
  if (yes) WindowRegistry::open(kWorkingDateWindow);
  if (focus) focus();
  return yes;
}

void showDateChangeHint() { inform(kDateCaption, kChangeHint); }

bool confirmNonPositive(const QString& amountText, const QString& message) {
  double v = 0;
  try {
    v = toFloat(amountText);
  } catch (const ConversionError&) {
    // Text that is no number counts as zero, so it leads to the question instead of an error.
    v = 0;
  }
  if (v > 0) return true;
  return showDlg(2, kQuestionCaption, message + QStringLiteral("\r\n") + kGoOn, MB_YESNO) == MR_YES;
}
