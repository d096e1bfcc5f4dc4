/*
 * Builds the modal message dialog from a request and runs it to an answer. The constructor
 * measures the message before placing it, because that height decides between a label and a
 * scrolling memo and sets the dialog's height and the top of the button row. It then hands the row
 * to createDialogButtons, whose click handlers end the dialog with a result code. That code, or
 * the cancel code from reject, is what execute returns.
 */
#include "foundation/ui/dialog_box.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>
#include <algorithm>

#include "foundation/ui/dialog_buttons.h"
#include "foundation/ui/type_ahead.h"

namespace {
constexpr int kDialogBoxWidth = 413;
constexpr int kDialogBoxHeight = 158;
// The message's place beside the picture.
constexpr int kTextWidth = 310;
constexpr int kTextHeight = 105;
// A message of up to about fifteen lines shows whole, the dialog grown to
// hold it; only a longer report scrolls.
constexpr int kMaxTextHeight = 330;
}  // namespace

DialogBox::DialogBox(const DlgRequest& request, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("Tfrm_dlg"));
  // Must come before the placed() calls, which read this direction to mirror x: the picture's 8
  // becomes 413 - 8 - 90 = 315.
  setLayoutDirection(Qt::RightToLeft);
  setWindowTitle(request.caption);
  setModal(true);

  picture = new QLabel(this);
  picture->setObjectName(QStringLiteral("picture"));
  picture->setGeometry(placed(this, kDialogBoxWidth, QRect(8, 8, 90, 100)));
  picture->setAlignment(Qt::AlignCenter);
  const QStyle::StandardPixmap icons[] = {QStyle::SP_MessageBoxCritical, QStyle::SP_MessageBoxInformation,
                                          QStyle::SP_MessageBoxQuestion};
  // A kind outside 0 to 2 would index past the array, so it leaves the picture empty.
  if (request.kind >= 0 && request.kind <= 2) picture->setPixmap(style()->standardIcon(icons[request.kind]).pixmap(48, 48));

  QFont f(request.fontName);
  f.setPointSize(qMax(10, request.fontSize));
  f.setBold(request.fontStyle & 1);
  f.setItalic(request.fontStyle & 2);
  f.setUnderline(request.fontStyle & 4);
  const Qt::LayoutDirection dir = request.direction == 0 ? Qt::LeftToRight : Qt::RightToLeft;
  QString text = request.text;
  // Pairs go first; were lone carriage returns replaced first, each pair would become two line
  // breaks.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));

  // A message of a few lines reads best as it is; a long report scrolls.
  const int needed =
      QFontMetrics(f).boundingRect(QRect(0, 0, kTextWidth - 8, 100000), Qt::TextWordWrap | Qt::AlignHCenter, text).height();
  const bool plain = needed <= kMaxTextHeight;
  // A message 200 high adds 95, giving a dialog 253 high with its buttons at 215; one of 331 goes
  // to the memo and the dialog keeps its base size.
  const int grown = plain ? std::max(0, needed - kTextHeight) : 0;
  setFixedSize(kDialogBoxWidth, kDialogBoxHeight + grown);
  const QRect area =
      placed(this, kDialogBoxWidth, QRect(kDialogBoxWidth - kTextWidth - 3, 3, kTextWidth, kTextHeight + grown));
  if (plain) {
    lblmess = new QLabel(this);
    lblmess->setObjectName(QStringLiteral("lblmess"));
    lblmess->setGeometry(area);
    lblmess->setFont(f);
    lblmess->setLayoutDirection(dir);
    // Markup in a message shows literally, as it does in the memo.
    lblmess->setTextFormat(Qt::PlainText);
    lblmess->setWordWrap(true);
    lblmess->setAlignment(Qt::AlignCenter);
    lblmess->setText(text);
  } else {
    memmess = new QTextEdit(this);
    memmess->setObjectName(QStringLiteral("memmess"));
    memmess->setGeometry(area);
    memmess->setFrameShape(QFrame::NoFrame);
    memmess->setReadOnly(true);
    memmess->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette pal = memmess->palette();
    pal.setColor(QPalette::Base, QColor(222, 233, 250));
    memmess->setPalette(pal);
    memmess->setFont(f);
    memmess->setLayoutDirection(dir);
    QTextOption option = memmess->document()->defaultTextOption();
    option.setTextDirection(dir);
    option.setAlignment(Qt::AlignHCenter);
    memmess->document()->setDefaultTextOption(option);
    memmess->setPlainText(text);
    memmess->setFocusPolicy(Qt::NoFocus);
  }

  buttons_ = createDialogButtons(this, request.buttons, {8, 120 + grown, 7, kDialogBoxWidth},
                                 request.noAsDefault ? MB_NO : request.defaultButton);
}

// Escape and the window's close button arrive here, so they answer MR_CANCEL even when no cancel
// button was requested.
void DialogBox::reject() { done(MR_CANCEL); }

int DialogBox::execute(const DlgRequest& request) {
  auto* dlg = new DialogBox(request, QApplication::activeWindow());
  const int answer = dlg->exec();
  passOnKeysAfterClose(dlg);
  return answer;
}
