/*
 * Turns a mask of button bits into a row of push buttons and works out where each stands. One
 * table ties a bit to its result, icon and object name, and its order alone fixes the row's order.
 * createDialogButtons walks it, counting positions from the left edge and letting placed() mirror
 * them for right-to-left dialogs.
 */
#include "foundation/ui/dialog_buttons.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QStyle>

#include "foundation/messages.h"
#include "foundation/ui/captions.h"

namespace {
struct ButtonSpec {
  int bit;
  int result;
  QStyle::StandardPixmap icon;
  const char* name;
};

// The order in which they stand from the left.
const ButtonSpec kButtons[] = {
    {MB_OK, MR_OK, QStyle::SP_DialogOkButton, "btnOk"},
    {MB_YES, MR_YES, QStyle::SP_DialogYesButton, "btnYes"},
    {MB_NO, MR_NO, QStyle::SP_DialogNoButton, "btnNo"},
    {MB_RETRY, MR_RETRY, QStyle::SP_BrowserReload, "btnRetry"},
    {MB_ALL, MR_ALL, QStyle::SP_DialogApplyButton, "btnAll"},
    {MB_CANCEL, MR_CANCEL, QStyle::SP_DialogCancelButton, "btnCancel"},
};

constexpr int kButtonWidth = 75;
constexpr int kRetryExtra = 18;  // its caption is longer
constexpr int kButtonHeight = 32;
}  // namespace

QString dialogButtonCaption(int bit) {
  switch (bit) {
    case MB_OK: return QStringLiteral("&تایید");
    case MB_CANCEL: return QStringLiteral("&انصراف");
    case MB_YES: return QStringLiteral("&بله");
    case MB_NO: return QStringLiteral("&خیر");
    case MB_RETRY: return QStringLiteral("&سعی مجدد");
    case MB_ALL: return QStringLiteral("&همه");
    default: return QString();
  }
}

QRect placed(const QWidget* dialog, int width, const QRect& fromLeft) {
  // A width of 0, the layout's default, turns mirroring off.
  if (width <= 0 || dialog->layoutDirection() != Qt::RightToLeft) return fromLeft;
  return QRect(width - fromLeft.x() - fromLeft.width(), fromLeft.y(), fromLeft.width(), fromLeft.height());
}

std::vector<QPushButton*> createDialogButtons(QDialog* dialog, int buttons, const DialogButtonLayout& layout,
                                              int defaultButton) {
  std::vector<QPushButton*> made;
  int left = layout.left;
  QPushButton* focus = nullptr;
  for (const ButtonSpec& spec : kButtons) {
    if (!(buttons & spec.bit)) continue;
    auto* b = new QPushButton(dialog->style()->standardIcon(spec.icon), QString(), dialog);
    setCaption(b, dialogButtonCaption(spec.bit));
    b->setObjectName(QLatin1String(spec.name));
    b->setCursor(Qt::PointingHandCursor);
    b->setAutoDefault(true);
    const int width = kButtonWidth + (spec.bit == MB_RETRY ? kRetryExtra : 0);
    // With left 8, gap 7 and width 413, right to left, the first two 75-wide buttons land at x 330
    // and 248.
    b->setGeometry(placed(dialog, layout.dialogWidth, QRect(left, layout.top, width, kButtonHeight)));
    left += width + layout.gap;
    const int result = spec.result;
    // The code passed to done() becomes the return value of the dialog's exec().
    QObject::connect(b, &QPushButton::clicked, dialog, [dialog, result] { dialog->done(result); });
    // The first button made is the fallback, so a defaultButton that was not requested still
    // leaves one focused.
    if (!focus) focus = b;
    if (defaultButton != 0 && spec.bit == defaultButton) focus = b;
    made.push_back(b);
  }
  // Null when the mask holds none of the table's bits.
  if (focus) {
    focus->setDefault(true);
    focus->setFocus();
  }
  return made;
}
