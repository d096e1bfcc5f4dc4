/*
 * Builds a right-to-left dialog that gathers a star rating, a comment and contact fields, and
 * sends them to a service. The constructor makes the widgets and connects the signals; from then
 * on the widgets hold the text, while the rating is kept in a member that changes together with
 * its picture. Pressing the send button normalizes the fields, takes a snapshot of them through
 * entry(), checks it and only then sends it. An event filter on the input fields handles Enter and
 * tidies the mobile number when focus leaves it.
 */
#include "shell/ui/feedback_window.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTextDocument>
#include <QTextOption>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "foundation/db/database.h"
#include "foundation/messages.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/entry_keys.h"
#include "foundation/ui/guarded_slot.h"
#include "foundation/ui/window_helpers.h"
#include "shell/online_texts.h"

using namespace onlinetext;

namespace {
// Counted in QString's UTF-16 units, so a character outside the basic plane, such as many emoji,
// uses two.
constexpr int kCommentLength = 150;

// The picture of a rating: five stars, `filled` of them gold.
QPixmap starsPicture(int filled) {
  // Each star has a cell 22 pixels wide, so the picture is 110 by 22 and star i is centred at x =
  // 11 + 22 * i.
  QPixmap picture(5 * 22, 22);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  for (int i = 0; i < 5; ++i) {
    QPolygonF star;
    // Ten corners, 36 degrees apart, starting straight up: even ones lie on the outer radius of
    // 10, odd ones on the inner radius of 4.2, which gives the five points.
    for (int k = 0; k < 10; ++k) {
      const double r = (k % 2 == 0) ? 10.0 : 4.2;
      const double a = -M_PI / 2 + k * M_PI / 5;
      star << QPointF(11 + i * 22 + r * std::cos(a), 11 + r * std::sin(a));
    }
    // Stars fill from the right, as the window reads.
    const bool gold = (4 - i) < filled;
    // With filled = 2, i = 3 and i = 4 pass the test (1 < 2 and 0 < 2), so the two rightmost stars
    // are gold; with 0 none is.
    p.setBrush(gold ? QColor(0xf5, 0xb3, 0x01) : QColor(0xdd, 0xdd, 0xdd));
    p.setPen(QColor(0x99, 0x77, 0x00));
    p.drawPolygon(star);
  }
  return picture;
}
}  // namespace

FeedbackWindow::FeedbackWindow(bool photoStudio, bool embeddedDatabase, QWidget* parent)
    : QDialog(parent), photoStudio_(photoStudio), embedded_(embeddedDatabase) {
  setObjectName(QStringLiteral("frmComment"));
  setLayoutDirection(Qt::RightToLeft);
  setWindowTitle(commentCaption());
  auto* layout = new QVBoxLayout(this);
  auto* heading = new QLabel(commentCaption(), this);
  QFont big = heading->font();
  big.setBold(true);
  big.setPointSize(big.pointSize() + 4);
  heading->setFont(big);
  layout->addWidget(heading);
  auto* request = new QLabel(commentRequest(), this);
  request->setWordWrap(true);
  layout->addWidget(request);

  auto* form = new QFormLayout;
  cmbStars = new QComboBox(this);
  cmbStars->setObjectName(QStringLiteral("cmbStars"));
  // The order matters: the index of an item is used directly as the rating, with "none" at 0 and
  // five stars at 5.
  cmbStars->addItems({starsNone(), stars1(), stars2(), stars3(), stars4(), stars5()});
  imgStars = new QLabel(this);
  imgStars->setObjectName(QStringLiteral("img0"));
  auto* starsRow = new QHBoxLayout;
  starsRow->addWidget(cmbStars, 1);
  starsRow->addWidget(imgStars);
  form->addRow(starsRow);
  edtName = new QLineEdit(this);
  edtName->setObjectName(QStringLiteral("edtName"));
  form->addRow(nameLabel(), edtName);
  edtJob = new QLineEdit(this);
  edtJob->setObjectName(QStringLiteral("edtJob"));
  form->addRow(jobLabel(), edtJob);
  memComm = new QPlainTextEdit(this);
  memComm->setObjectName(QStringLiteral("memComm"));
  memComm->setTabChangesFocus(true);
  memComm->setFixedHeight(80);
  // defaultTextOption() returns a copy, so the changed option has to be set back on the document
  // to take effect.
  QTextOption rightToLeft = memComm->document()->defaultTextOption();
  rightToLeft.setTextDirection(Qt::RightToLeft);
  rightToLeft.setAlignment(Qt::AlignRight);
  memComm->document()->setDefaultTextOption(rightToLeft);
  form->addRow(commentLabel(), memComm);
  edtMob = new QLineEdit(this);
  edtMob->setObjectName(QStringLiteral("edtMob"));
  // Numbers and addresses read from left to right, so these fields depart from the window's
  // direction.
  edtMob->setLayoutDirection(Qt::LeftToRight);
  form->addRow(mobileLabel(), edtMob);
  edtEmail = new QLineEdit(this);
  edtEmail->setObjectName(QStringLiteral("edtEmail"));
  edtEmail->setLayoutDirection(Qt::LeftToRight);
  // A link of the program's own markup: labels are plain unless they say so.
  Label8 = new QLabel(this);
  Label8->setTextFormat(Qt::RichText);
  // The "#" target leads nowhere; it only makes the label emit linkActivated, which shows the
  // e-mail note. The caption is escaped so that its characters cannot act as markup.
  Label8->setText(QStringLiteral("<a href=\"#\">%1</a>").arg(optionalLabel().toHtmlEscaped()));
  Label8->setObjectName(QStringLiteral("Label8"));
  auto* emailRow = new QHBoxLayout;
  emailRow->addWidget(edtEmail, 1);
  emailRow->addWidget(Label8);
  form->addRow(emailLabel(), emailRow);
  layout->addLayout(form);

  auto* buttons = new QHBoxLayout;
  BitBtn2 = captioned(new QPushButton(this), sendComment());
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  btnOtherComment = captioned(new QPushButton(this), otherComments());
  btnOtherComment->setObjectName(QStringLiteral("btnOtherComment"));
  btnOtherComment->setVisible(!photoStudio_);
  buttons->addWidget(BitBtn2);
  buttons->addWidget(btnOtherComment);
  buttons->addStretch();
  layout->addLayout(buttons);

  pnlPg = new QWidget(this);
  pnlPg->setObjectName(QStringLiteral("pnlPg"));
  auto* pg = new QHBoxLayout(pnlPg);
  pg->addWidget(new QLabel(pleaseWait(), pnlPg));
  pgBar = new QProgressBar(pnlPg);
  pgBar->setRange(0, 4);
  pg->addWidget(pgBar, 1);
  pnlPg->hide();
  layout->addWidget(pnlPg);

  // Filling the combo box selected its first item before the signal was connected, so the picture
  // for 0 must be set here by hand.
  showRating(0);
  connect(cmbStars, &QComboBox::currentIndexChanged, this, [this](int index) { showRating(index); });
  connect(memComm, &QPlainTextEdit::textChanged, this, [this] {
    // At most 150 characters, on one line.
    QString text = memComm->toPlainText();
    QString kept = text;
    kept.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    if (kept.size() > kCommentLength) kept.truncate(kCommentLength);
    if (kept != text) {
      // Without the blocker, setPlainText would emit textChanged and run this handler again from
      // within itself.
      const QSignalBlocker block(memComm);
      memComm->setPlainText(kept);
      // setPlainText puts the cursor back at the start, so it is moved to the end for typing to go
      // on. A pasted text of 160 characters with one line break becomes 159 without it, then 150.
      QTextCursor c = memComm->textCursor();
      c.movePosition(QTextCursor::End);
      memComm->setTextCursor(c);
    }
  });
  connect(Label8, &QLabel::linkActivated, this, [] { inform(commentCaption(), emailInfo()); });
  connect(BitBtn2, &QPushButton::clicked, this, guarded(this, [this] { send(); }));
  connect(btnOtherComment, &QPushButton::clicked, this, [this] {
    const QString page = otherCommentsPage(photoStudio_);
    if (!page.isEmpty()) QDesktopServices::openUrl(QUrl(page));
  });
  // eventFilter() sees only the widgets listed here; a new input field needs adding for Enter to
  // work in it.
  for (QWidget* w : {static_cast<QWidget*>(cmbStars), static_cast<QWidget*>(edtName), static_cast<QWidget*>(edtJob),
                     static_cast<QWidget*>(memComm), static_cast<QWidget*>(edtMob), static_cast<QWidget*>(edtEmail)})
    w->installEventFilter(this);
  resize(520, 420);
}

// Blocks until the dialog closes and returns no result; an accepted comment is recorded by send()
// itself.
void FeedbackWindow::showCommentFrm(bool photoStudio, bool embeddedDatabase, QWidget* parent) {
  FeedbackWindow window(photoStudio, embeddedDatabase, parent);
  window.exec();
}

void FeedbackWindow::showRating(int rating) {
  rating_ = rating;
  imgStars->setPixmap(starsPicture(rating));
  // The object name follows the rating, for example "img3" for three stars, so a lookup by a fixed
  // name finds the label only at that rating.
  imgStars->setObjectName(QStringLiteral("img%1").arg(rating));
}

FeedbackEntry FeedbackWindow::entry() const {
  FeedbackEntry e;
  e.rating = rating_;
  e.name = edtName->text();
  e.job = edtJob->text();
  e.comment = memComm->toPlainText();
  e.mobile = edtMob->text();
  e.email = edtEmail->text();
  return e;
}

bool FeedbackWindow::eventFilter(QObject* watched, QEvent* event) {
  // The event is not consumed: the field still handles its own loss of focus below.
  if (watched == edtMob && event->type() == QEvent::FocusOut) edtMob->setText(mobileWithZero(edtMob->text()));
  if (event->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent*>(event))) {
    if (watched == cmbStars) {
      edtName->setFocus(Qt::TabFocusReason);
      // Returning true consumes the key, so neither the field nor the dialog acts on Enter as
      // well.
      return true;
    }
    if (enterToNext(this, static_cast<QKeyEvent*>(event))) return true;
  }
  return QDialog::eventFilter(watched, event);
}

void FeedbackWindow::send() {
  // Both steps change the widgets, so they must come before entry() reads them. The mobile number
  // is treated again here because sending need not have taken the focus from its field.
  normalizeFormDigits(this);
  edtMob->setText(mobileWithZero(edtMob->text()));
  const FeedbackEntry e = entry();
  const QString refusal = feedbackRefusal(e);
  // A refusal text ends the attempt before anything is sent; the window stays open with the input
  // kept.
  if (!refusal.isEmpty()) {
    inform(commentCaption(), refusal);
    return;
  }
  pgBar->setValue(0);
  pnlPg->show();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Disabled until the answer is in, so that a second click cannot send the same comment again.
  BitBtn2->setEnabled(false);
  pgBar->setValue(2);
  FeedbackAnswer answer = FeedbackAnswer::Other;
  QString error;
  try {
    answer = sendFeedback(e, photoStudio_, embedded_);
  } catch (const AppError& ex) {
    error = ex.text();
  }
  // Reached after an answer and after a caught AppError alike. The cursor and the button are
  // restored before any message is shown, as each override of the cursor needs its own restore.
  pgBar->setValue(4);
  BitBtn2->setEnabled(true);
  QApplication::restoreOverrideCursor();
  pnlPg->hide();
  if (!error.isEmpty()) {
    fail(commentCaption(), commentSendError() + error);
    return;
  }
  if (answer == FeedbackAnswer::Refused) {
    warn(commentCaption(), commentRefused());
  } else if (answer == FeedbackAnswer::Accepted) {
    // Only acceptance marks the comment as given and closes the dialog; after a refusal by the
    // service the user can change the text and send again.
    setCommentGiven();
    warn(commentCaption(), commentThanks());
    accept();
  }
}
