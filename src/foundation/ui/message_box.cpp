/*
 * Shows a modal message in a box whose height follows its text. The constructor sets font and text
 * first and measures the wrapped label, because the button row and the window's height are
 * computed from that measure. The first show centres the box, shifted by the request's offset, and
 * execute returns the modal result to the caller.
 */
#include "foundation/ui/message_box.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include "foundation/ui/dialog_buttons.h"
#include "foundation/ui/type_ahead.h"
#include "foundation/ui/window_helpers.h"

namespace {
constexpr int kMessageBoxWidth = 454;
constexpr int kMessageBoxHeight = 159;
constexpr int kButtonTop = 120;
}  // namespace

MessageBox::MessageBox(const MsgBoxRequest& request, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      dy_(request.dy),
      dx_(request.dx) {
  setObjectName(QStringLiteral("TMessagem"));
  setLayoutDirection(Qt::RightToLeft);
  setWindowTitle(request.caption);
  setModal(true);

  Animate1 = new QLabel(this);
  Animate1->setObjectName(QStringLiteral("Animate1"));
  Animate1->setGeometry(placed(this, kMessageBoxWidth, QRect(6, 15, 72, 73)));
  Animate1->setAlignment(Qt::AlignCenter);
  // SP_CustomBase serves as the mark for no icon: a kind other than the three below leaves the
  // picture empty.
  QStyle::StandardPixmap icon = QStyle::SP_CustomBase;
  if (request.kind == QLatin1Char('e')) icon = QStyle::SP_MessageBoxCritical;
  else if (request.kind == QLatin1Char('i')) icon = QStyle::SP_MessageBoxInformation;
  else if (request.kind == QLatin1Char('w')) icon = QStyle::SP_MessageBoxWarning;
  if (icon != QStyle::SP_CustomBase) Animate1->setPixmap(style()->standardIcon(icon).pixmap(48, 48));

  Lblmess = new QLabel(this);
  Lblmess->setObjectName(QStringLiteral("Lblmess"));
  Lblmess->setWordWrap(true);
  Lblmess->setAlignment(Qt::AlignCenter);
  // Plain text keeps angle brackets in a message visible instead of having them read as markup.
  Lblmess->setTextFormat(Qt::PlainText);
  QFont f = Lblmess->font();
  f.setPointSize(qMax(10, request.fontSize));
  Lblmess->setFont(f);
  QString text = request.text;
  // The pair must be replaced before the single "\r"; in the other order one line break would
  // become two.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  Lblmess->setText(text);
  // The whole message as the hint, for one too long for the box.
  Lblmess->setToolTip(text);

  // A long message makes the box taller rather than being cut off.
  const int labelWidth = 353;
  const int needed = Lblmess->heightForWidth(labelWidth);
  const int labelHeight = qMax(kButtonTop - 16 - 4, needed);
  Lblmess->setGeometry(
      placed(this, kMessageBoxWidth, QRect(kMessageBoxWidth - labelWidth - 8, 16, labelWidth, labelHeight)));
  // A text 50 high keeps the label at the minimum of 100, the buttons at 120 and the box at 159. A
  // text 200 high moves the buttons to 220 and makes the box 259 high.
  const int buttonTop = qMax(kButtonTop, 16 + labelHeight + 4);
  buttons_ = createDialogButtons(this, request.buttons, {8, buttonTop, 0, kMessageBoxWidth},
                                 request.noAsDefault ? MB_NO : 0);
  setFixedSize(kMessageBoxWidth, qMax(kMessageBoxHeight, buttonTop + 32 + 7));

  tmrAlpha = new QTimer(this);
  tmrAlpha->setObjectName(QStringLiteral("tmrAlpha"));
  tmrAlpha->setInterval(30);
  connect(tmrAlpha, &QTimer::timeout, this, [this] { fadeInStep(this, tmrAlpha); });
  startFadeIn(this, tmrAlpha);
}

void MessageBox::reject() { done(MR_CANCEL); }

void MessageBox::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Showing the box again does not undo a move by the user.
  if (placed_) return;
  placed_ = true;
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - rect().center() + QPoint(dx_, dy_));
  }
}

int MessageBox::execute(const MsgBoxRequest& request) {
  auto* box = new MessageBox(request, QApplication::activeWindow());
  const int answer = box->exec();
  // Runs after exec has returned and is still given the box, so the box must outlive its closing.
  passOnKeysAfterClose(box);
  return answer;
}
