/*
 * Builds a modal dialog of fixed size around one edit, whose class depends on the request's
 * format, and turns what is typed into a result string. Key presses on the edit and the two
 * buttons pass through eventFilter, which confirms, moves the focus or computes a percentage
 * before Qt acts on the key. okClicked checks the text and closes the box only when the check
 * passes, while reject empties the result. execute joins these steps into one blocking call.
 */
#include "foundation/ui/input_box.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "foundation/text/dates.h"
#include "foundation/text/digits.h"
#include "foundation/text/input_clean.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/date_edit.h"
#include "foundation/ui/entry_keys.h"
#include "foundation/ui/length_limit.h"
#include "foundation/ui/window_helpers.h"

namespace {
constexpr int kInputBoxWidth = 460;
constexpr int kInputBoxHeight = 104;

bool isNumberFormat(int format) { return format == snum_sprator || format == snum; }
// Enter on the keypad carries KeypadModifier, so that bit is masked out before comparing. Shift
// together with Ctrl or Alt does not match.
bool exactlyShift(const QKeyEvent* e) {
  return (e->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
}
}  // namespace

InputBox::InputBox(const InputBoxRequest& request, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      request_(request) {
  setObjectName(QStringLiteral("Tfrminputbox"));
  setLayoutDirection(Qt::RightToLeft);
  setWindowTitle(request.caption);
  setModal(true);
  setFixedSize(kInputBoxWidth, kInputBoxHeight);

  Lbltext = new QLabel(request.prompt, this);
  Lbltext->setObjectName(QStringLiteral("Lbltext"));
  // Positions count from the right edge: 460 - 445 - 9 puts the label at x = 6, with 9 pixels free
  // on its right.
  Lbltext->setGeometry(kInputBoxWidth - 445 - 9, 9, 445, 18);

  const int format = request.format;
  if (format == starikh) {
    auto* date = new DateEdit(this, false);
    date->setDate(request.defaultText);
    edttext = date;
  } else if (isNumberFormat(format)) {
    auto* amount = new AmountEdit(this);
    amount->setMaxDigits(request.maxDigits);
    amount->setDecimalsAllowed(request.decimalsAllowed);
    amount->setText(request.defaultText);
    edttext = amount;
  } else {
    edttext = new QLineEdit(request.defaultText, this);
    // A text's limit is the box's maximum count, as the column it is stored into counts.
    limitLength(edttext, request.maxDigits);
    if (format == sengtext) {
      edttext->setLayoutDirection(Qt::LeftToRight);
    }
    if (format == spasswprdtext) {
      // A password is taken exactly as typed: no lower case, no cleaning.
      edttext->setEchoMode(QLineEdit::Password);
    } else {
      // Letters are shown in lower case, as the box always did for texts.
      connect(edttext, &QLineEdit::textEdited, this, [this](const QString& t) {
        // textEdited comes only from the user's own changes, so the setText below does not call
        // this handler again. setText moves the caret to the end, hence the saved position: lower
        // case typed in the middle of a text would otherwise throw the caret out of place.
        const QString lower = t.toLower();
        if (lower == t) return;
        const int pos = edttext->cursorPosition();
        edttext->setText(lower);
        edttext->setCursorPosition(pos);
      });
    }
  }
  edttext->setObjectName(QStringLiteral("edttext"));
  edttext->setGeometry(kInputBoxWidth - 440 - 9, 30, 440, 30);
  QFont f = edttext->font();
  f.setPixelSize(16);
  edttext->setFont(f);
  edttext->installEventFilter(this);
  installSelectAllOnce(edttext);
  // Leading blanks go as they are typed; trailing ones when the edit is left.
  if (format != spasswprdtext) {
    // textChanged also fires for setText, so texts set by code lose their leading blanks too. The
    // nested call made by this setText finds n == 0 and stops there: "  ab" becomes "ab" in one
    // round.
    connect(edttext, &QLineEdit::textChanged, this, [this](const QString& t) {
      int n = 0;
      while (n < t.size() && t[n] == QLatin1Char(' ')) ++n;
      if (n > 0) edttext->setText(t.mid(n));
    });
  }

  BitBtn1 = captioned(new QPushButton(this), inputOkCaption());
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setGeometry(kInputBoxWidth - 9 - 90, 66, 90, 32);
  BitBtn2 = captioned(new QPushButton(this), inputCancelCaption());
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  // OK starts at 460 - 9 - 90 = 361 and Cancel at 265, which leaves 6 pixels between them.
  BitBtn2->setGeometry(kInputBoxWidth - 9 - 90 - 6 - 90, 66, 90, 32);
  for (QPushButton* b : {BitBtn1, BitBtn2}) {
    b->setAutoDefault(true);
    b->installEventFilter(this);
  }
  connect(BitBtn1, &QPushButton::clicked, this, &InputBox::okClicked);
  connect(BitBtn2, &QPushButton::clicked, this, &InputBox::reject);
  setTabOrder(edttext, BitBtn1);
  setTabOrder(BitBtn1, BitBtn2);
  edttext->setFocus();

  tmrAlpha = new QTimer(this);
  tmrAlpha->setObjectName(QStringLiteral("tmrAlpha"));
  tmrAlpha->setInterval(30);
  connect(tmrAlpha, &QTimer::timeout, this, [this] { fadeInStep(this, tmrAlpha); });
  startFadeIn(this, tmrAlpha);
}

// QDialog sends Escape and the closing of the window here as well, so they clear the result just
// as the Cancel button does.
void InputBox::reject() {
  result_.clear();
  done(MR_CANCEL);
}

void InputBox::okClicked() {
  if (request_.format != spasswprdtext) normalizeFormDigits(this);
  // Read after the digits are normalized, so that the check sees the normalized text.
  QString text = edttext->text();
  const bool ok = confirmInputText(request_, text);
  // Written back before the verdict is looked at, so that after a refusal the user goes on from
  // the text as the check left it.
  if (text != edttext->text()) edttext->setText(text);
  if (!ok) {
    edttext->setFocus();
    return;
  }
  // Taken from the edit again and not from the local text, because the edit's own handlers may
  // have changed it during setText, for instance by dropping leading blanks.
  result_ = inputBoxResult(request_, edttext->text());
  done(MR_OK);
}

void InputBox::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only the first show places the box; a later one leaves it where the user moved it.
  if (placed_) return;
  placed_ = true;
  // On a free area of 1920 by 1040 at the origin the centres are (959, 519) and (229, 51), so the
  // box goes to (730, 468) plus the request's offset.
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center() + QPoint(request_.dx, request_.dy));
}

// Returning true swallows the key; false lets the edit handle it as ordinary typing.
bool InputBox::editKey(QKeyEvent* e) {
  if (isEnter(e)) {
    // Enter confirms what was typed, as the box's OK does: one key, as a
    // box of one value is answered.
    if (exactlyShift(e)) BitBtn2->setFocus();
    else if (BitBtn1->isEnabled() && BitBtn1->isVisible()) BitBtn1->click();
    else BitBtn1->setFocus();
    return true;
  }
  const QString t = e->text();
  // With a percentBase of 0, or in a format that is not a number, the percent keys are plain
  // input.
  if (isNumberFormat(request_.format) && request_.percentBase != 0) {
    const bool percent = t == QLatin1String("%") || t == QStringLiteral("\u066A") || t == QStringLiteral("\u06CC") ||
                         (e->key() == Qt::Key_D && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)));
    if (percent) {
      if (const auto v = percentEntry(request_.percentBase, edttext->text(), request_.caption)) {
        edttext->setText(*v);
        edttext->setCursorPosition(int(edttext->text().size()));
      }
      // Swallowed even when percentEntry gives no value, so the sign or letter does not land in
      // the number.
      return true;
    }
  }
  return false;
}

bool InputBox::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* e = static_cast<QKeyEvent*>(event);
    if (watched == edttext) return editKey(e);
    if (isEnter(e) && exactlyShift(e)) {
      // Shift+Enter walks backwards: OK to the edit, Cancel to OK.
      if (watched == BitBtn1) edttext->setFocus();
      else if (watched == BitBtn2) BitBtn1->setFocus();
      // Consumed here so that Shift+Enter moves the focus without also pressing the button. Enter
      // alone goes on to Qt.
      return true;
    }
  } else if (event->type() == QEvent::FocusOut && watched == edttext && request_.format != spasswprdtext) {
    QString t = edttext->text();
    while (t.endsWith(QLatin1Char(' '))) t.chop(1);
    // Set only when a blank was removed, since setText would reset the caret and the undo history
    // of an unchanged text.
    if (t != edttext->text()) edttext->setText(t);
  }
  return QDialog::eventFilter(watched, event);
}

// The dialog's return code is not passed on: a caller recognizes Cancel by the empty text alone.
QString InputBox::execute(const InputBoxRequest& request) {
  InputBox box(request, QApplication::activeWindow());
  box.exec();
  return box.resultText();
}
