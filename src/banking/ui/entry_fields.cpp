/*
 * Supplies the fields and the common behaviour of the cheque and transfer dialogs. A derived
 * dialog creates its buttons and fields, passes them to watch(), and for a stored row calls
 * showStored(). From then on the event filter drives everything: it looks up the bank, offers
 * another working date and moves Enter along chain(). edited() and showStored() share viewOnly_ to
 * decide whether OK can be pressed, and ctx_ holds the working date that a change of date must
 * refresh.
 */
#include "banking/ui/entry_fields.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "banking/cheque_texts.h"
#include "books/session.h"
#include "books/startup_settings.h"
#include "foundation/entry_aids.h"
#include "foundation/messages.h"
#include "foundation/text/values.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/date_edit.h"
#include "foundation/ui/entry_keys.h"
#include "foundation/ui/window_helpers.h"

namespace {

// Refuses the "&" key of an edit.
class AmpersandGuard : public QObject {
 public:
  using QObject::QObject;

 protected:
  // Returning true swallows the key before the edit sees it; all other events pass on.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->text() == QLatin1String("&")) return true;
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

QLineEdit* entryDateEdit(QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setReadOnly(true);
  e->setFocusPolicy(Qt::ClickFocus);
  e->setLayoutDirection(Qt::LeftToRight);
  // The width is measured with the edit's own font from a full date-time pattern, with 16 pixels
  // added for the frame and margins.
  e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000/00/00-00:00:00")) + 16);
  return e;
}

AmountEdit* amountEdit(QWidget* parent) {
  auto* e = new AmountEdit(parent);
  e->setMaxDigits(15);
  e->setDecimalsAllowed(startupSettings().decimalsAllowed);
  installSelectAllOnce(e);
  return e;
}

void trimWhileTyping(QLineEdit* edit, bool refuseAmpersand) {
  // The edit is the guard's parent, so the guard is deleted with it.
  if (refuseAmpersand) edit->installEventFilter(new AmpersandGuard(edit));
  // textEdited comes only from the user's edits, not from setText(), so the correction below does
  // not call this handler again.
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
    QString t = text;
    while (t.startsWith(QLatin1Char(' '))) t.remove(0, 1);
    if (t != text) {
      // setText() moves the caret to the end, so its place is worked out first, less the blanks
      // removed: "  12" with the caret at 4 becomes "12" with the caret at 2.
      const int caret = edit->cursorPosition() - static_cast<int>(text.size() - t.size());
      edit->setText(t);
      edit->setCursorPosition(qMax(0, caret));
    }
  });
  QObject::connect(edit, &QLineEdit::editingFinished, edit, [edit] {
    QString t = edit->text();
    while (t.endsWith(QLatin1Char(' '))) t.chop(1);
    if (t != edit->text()) edit->setText(t);
  });
}

void fillFromPart(const formcheckh& part, DateEdit* date, QComboBox* bank, QLineEdit* number, QLineEdit* sharh,
                  QLineEdit* account, AmountEdit* amount) {
  if (!part.tarikhcheck.isEmpty()) date->setDate(part.tarikhcheck);
  if (!part.bank.isEmpty()) {
    // A bank missing from the list gives index -1, which clears the box, so the name is written
    // afterwards and stays as typed text. The reverse order would lose it.
    bank->setCurrentIndex(bank->findText(part.bank));
    bank->setEditText(part.bank);
  }
  if (!part.shoomarehch.isEmpty()) number->setText(part.shoomarehch);
  if (!part.sharh.isEmpty()) sharh->setText(part.sharh);
  if (!part.shoomarehhesab.isEmpty()) account->setText(part.shoomarehhesab);
  if (!part.mablagh.isEmpty()) amount->setValue(toFloat(part.mablagh));
}

// The buttons are not made here: a derived constructor must set btnok and btncan before edited(),
// showStored() or the event filter can run.
ChequeFormDialog::ChequeFormDialog(const PostingContext& ctx, int mode, const StatementBook& book, QWidget* parent)
    : QDialog(parent), ctx_(ctx), mode_(mode), book_(book) {
  setLayoutDirection(Qt::RightToLeft);
  tarikhvoorood = entryDateEdit(this);
  tarikhvoorood->setText(ctx_.today());
}

void ChequeFormDialog::edited() {
  if (!viewOnly_) btnok->setEnabled(true);
}

void ChequeFormDialog::showStored(const ChequeRecord& stored, bool viewOnly) {
  // Having a stored row also turns off the working date offer in eventFilter(), so the row's own
  // entry date stays on display.
  stored_ = stored;
  viewOnly_ = viewOnly;
  setCaption(btnok, chqtext::saveChangesButton());
  setCaption(btncan, chqtext::backButton());
  tarikhvoorood->setText(stored.tarikhvoorod);
  btnok->setEnabled(false);
}

// Call this once the derived dialog has made its bank box, as bankBox() is asked for it here.
// Listing that box in `fields` too is harmless, since Qt does not run the same filter twice for
// one object.
void ChequeFormDialog::watch(const QList<QWidget*>& fields) {
  for (QWidget* w : fields) w->installEventFilter(this);
  tarikhvoorood->installEventFilter(this);
  bankBox()->installEventFilter(this);
}

void ChequeFormDialog::readEntryFields(PersonBankEntry& entry, QComboBox* bank, QLineEdit* number, QLineEdit* sharh,
                                       QLineEdit* account, AmountEdit* amount) const {
  entry.person = book_.person;
  entry.ledgerTable = book_.ledgerTable;
  entry.bookWord = book_.bookWord;
  entry.pid = book_.projectId;
  entry.pk = book_.pk;
  entry.bank = bank->currentText();
  entry.number = number->text();
  entry.sharh = sharh->text();
  entry.account = account->text();
  entry.amount = amount->value();
}

void ChequeFormDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  QWidget* first = firstField();
  // The focus is set once the event loop runs again, after the showing is done. With the field as
  // context, the call is dropped if the field is destroyed first.
  QTimer::singleShot(0, first, [first] { first->setFocus(); });
}

bool ChequeFormDialog::eventFilter(QObject* watched, QEvent* event) {
  // Leaving the bank box for its own list is not leaving it.
  // Nor is the dialog closing or hiding.
  if (watched == bankBox() && event->type() == QEvent::FocusOut &&
      static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason && bankBox()->isVisible())
    bankLeft();
  if (watched == tarikhvoorood && event->type() == QEvent::FocusIn && offersWorkingDate() && !stored_ &&
      askWorkingDate_) {
    // The flag stays down until the question is answered, so focus returning to this field
    // meanwhile does not ask a second time. The timer lets the current focus change finish before
    // the question opens.
    askWorkingDate_ = false;
    QTimer::singleShot(0, this, [this] {
      if (askChangeWorkingDate(true, [this] { dateField()->setFocus(); })) {
        // The context and the displayed date change together, so what is posted carries the date
        // the user sees.
        ctx_.workingDate = Session::instance().workingDate();
        tarikhvoorood->setText(ctx_.today());
      }
      askWorkingDate_ = true;
    });
  }
  // This must come before the general walk, which would otherwise take the key. With OK disabled,
  // or with Shift held, Enter falls through to handleEnterKey().
  if (isEnterKey(event) && !(static_cast<QKeyEvent*>(event)->modifiers() & Qt::ShiftModifier) &&
      watched == answeringField() && btnok->isEnabled()) {
    btnok->click();
    return true;
  }
  if (handleEnterKey(watched, event, btnok, btncan,
                     [this](QWidget* from, bool back) { return nextInChain(chain(), from, back); }))
    return true;
  return QDialog::eventFilter(watched, event);
}

void ChequeFormDialog::keyPressEvent(QKeyEvent* event) {
  // Enter never closes the dialog by itself.
  if (isEnterKey(event)) return;
  // Other keys keep QDialog's handling, so Escape still rejects the dialog.
  QDialog::keyPressEvent(event);
}
