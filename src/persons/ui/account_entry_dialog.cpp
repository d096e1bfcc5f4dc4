/*
 * Builds the form for one person account entry from its own copy of the entry, and hands what the
 * controls hold to saveAccountEntry when OK is pressed. The event filter sees the focus and key
 * events of the six controls before they do: it hands Enter on with next() as the guide, moves
 * focus off the description of an opening balance, and may offer to change the working date when
 * the date is entered. An edit reaches edited(), which matters only for a change, where it unlocks
 * OK.
 */
#include "persons/ui/account_entry_dialog.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "books/session.h"
#include "books/startup_settings.h"
#include "books/stored_words.h"
#include "books/ui/column_limits.h"
#include "foundation/entry_aids.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/entry_keys.h"
#include "foundation/ui/window_helpers.h"
#include "persons/person_texts.h"

AccountEntryDialog::AccountEntryDialog(const PostingContext& ctx, const AccountEntry& entry, bool viewOnly, bool askWorkingDate,
                 QWidget* parent)
    : QDialog(parent), ctx_(ctx), entry_(entry), viewOnly_(viewOnly), askWorkingDate_(askWorkingDate) {
  setObjectName(QStringLiteral("frmdpn"));
  setLayoutDirection(Qt::RightToLeft);
  QString caption = entryCaption(entry.kind);
  if (entry.isChange()) caption = persontext::changePrefix() + caption;
  setWindowTitle(caption + QLatin1Char('-') + entry.book.person);
  setMinimumWidth(480);

  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  nn = new QComboBox(this);
  nn->addItems({words::paid(), words::received()});
  Mablagh = new AmountEdit(this);
  Mablagh->setMaxDigits(15);
  Mablagh->setDecimalsAllowed(startupSettings().decimalsAllowed);
  installSelectAllOnce(Mablagh);
  Sharh = new QLineEdit(this);
  limitToColumn(Sharh, QStringLiteral("ashkhas"), QStringLiteral("sharh"), 60);
  installSelectAllOnce(Sharh);
  Tarikh = new QLineEdit(this);
  Tarikh->setReadOnly(true);
  // Tab passes the date by and next() never leads to it, so the user gets there with a click.
  Tarikh->setFocusPolicy(Qt::ClickFocus);
  Tarikh->setLayoutDirection(Qt::LeftToRight);
  // Room for a date with its time.
  Tarikh->setMinimumWidth(Tarikh->fontMetrics().horizontalAdvance(QStringLiteral("0000/00/00-00:00:00")) + 16);
  auto label = [this](const QString& text, QWidget* buddy) { return buddyLabel(text, buddy, this); };
  grid->addWidget(label(persontext::directionLabel(), nn), 0, 0);
  grid->addWidget(nn, 0, 1);
  grid->addWidget(label(persontext::dateLabel(), Tarikh), 0, 2);
  grid->addWidget(Tarikh, 0, 3);
  grid->addWidget(label(persontext::amountLabel(), Mablagh), 1, 0);
  grid->addWidget(Mablagh, 1, 1, 1, 3);
  grid->addWidget(label(persontext::descriptionLabel(), Sharh), 2, 0);
  grid->addWidget(Sharh, 2, 1, 1, 3);

  const OkCancel buttons = addOkCancelRow(layout, this, entry.isChange() ? persontext::okChange() : persontext::okNew(),
                                          entry.isChange() ? persontext::cancelChange() : persontext::cancelNew());
  btnok = buttons.ok;
  btncan = buttons.cancel;
  connect(btnok, &QPushButton::clicked, this, &AccountEntryDialog::btnokClick);
  connect(btncan, &QPushButton::clicked, this, &QDialog::reject);

  nn->setCurrentIndex(entry.received ? 1 : 0);
  // A new entry of 0 leaves the amount box as it was created; a change shows its amount even when
  // that is 0.
  if (entry.amount != 0 || entry.isChange()) Mablagh->setValue(entry.amount);
  Sharh->setText(entry.sharh);
  Tarikh->setText(entry.isChange() ? entry.tarikh : ctx_.today());
  // A change waits for an edit before it can be posted; a view never posts.
  btnok->setEnabled(!entry.isChange() && !viewOnly);
  // Connected only after the boxes are filled: for a received entry the direction goes from index
  // 0 to 1 above, which emits currentIndexChanged, and edited() would then enable OK on a change
  // nobody has touched.
  connect(nn, &QComboBox::currentIndexChanged, this, &AccountEntryDialog::edited);
  connect(Mablagh, &QLineEdit::textEdited, this, &AccountEntryDialog::edited);
  installDescriptionRules(Sharh, [this] { edited(); });
  for (QWidget* w : {static_cast<QWidget*>(nn), static_cast<QWidget*>(Mablagh), static_cast<QWidget*>(Sharh),
                     static_cast<QWidget*>(Tarikh), static_cast<QWidget*>(btnok), static_cast<QWidget*>(btncan)})
    w->installEventFilter(this);
  setTabOrder(nn, Mablagh);
  setTabOrder(Mablagh, Sharh);
  setTabOrder(Sharh, btnok);
  setTabOrder(btnok, btncan);
}

// Starts from the stored entry so that what has no control here, such as its kind and its book,
// reaches the posting unchanged.
AccountEntry AccountEntryDialog::entry() const {
  AccountEntry e = entry_;
  e.received = nn->currentIndex() == 1;
  e.amount = Mablagh->value();
  e.sharh = Sharh->text();
  e.tarikh = Tarikh->text();
  return e;
}

void AccountEntryDialog::edited() {
  if (entry_.isChange() && !viewOnly_) btnok->setEnabled(true);
}

void AccountEntryDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A new entry starts at the amount, a change at the direction. The zero timer sets the focus
  // from the event loop, after the show event has been handled.
  QWidget* first = entry_.isChange() ? static_cast<QWidget*>(nn) : static_cast<QWidget*>(Mablagh);
  QTimer::singleShot(0, first, [first] { first->setFocus(); });
}

// The neighbour of a control in the Enter order, or null where there is none, as forward from
// either button. A disabled OK cannot take focus, so the description then leads to Cancel and
// Cancel leads back to the description. Going back from the direction wraps round to Cancel.
QWidget* AccountEntryDialog::next(QWidget* from, bool back) const {
  QWidget* okOrCancel = btnok->isEnabled() ? static_cast<QWidget*>(btnok) : static_cast<QWidget*>(btncan);
  if (!back) {
    if (from == nn) return Mablagh;
    if (from == Mablagh) return Sharh;
    if (from == Sharh) return okOrCancel;
    if (from == Tarikh) return nn;
    return nullptr;
  }
  if (from == Mablagh) return nn;
  if (from == Sharh) return Mablagh;
  if (from == btnok) return Sharh;
  if (from == btncan) return btnok->isEnabled() ? static_cast<QWidget*>(btnok) : static_cast<QWidget*>(Sharh);
  if (from == nn) return btncan;
  return nullptr;
}

bool AccountEntryDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    // The description of an opening balance is not typed over.
    if (watched == Sharh && Sharh->text().contains(persontext::openingBalanceMark())) {
      QWidget* to = btnok->isEnabled() ? static_cast<QWidget*>(btnok) : static_cast<QWidget*>(btncan);
      QTimer::singleShot(0, to, [to] { to->setFocus(); });
    }
    if (watched == Tarikh && askWorkingDate_ && !entry_.isChange()) {
      // Cleared while the question is pending, so that focus coming back to the date meanwhile
      // does not queue a second one; set again whatever the answer.
      askWorkingDate_ = false;
      QTimer::singleShot(0, this, [this] {
        if (askChangeWorkingDate(true, [this] { Mablagh->setFocus(); })) {
          // The posting receives ctx_, a copy, so it must follow the session's new working date
          // together with the date shown.
          ctx_.workingDate = Session::instance().workingDate();
          Tarikh->setText(ctx_.today());
        }
        askWorkingDate_ = true;
      });
    }
  }
  if (handleEnterKey(watched, event, btnok, btncan, [this](QWidget* from, bool back) { return next(from, back); }))
    return true;
  return QDialog::eventFilter(watched, event);
}

void AccountEntryDialog::keyPressEvent(QKeyEvent* event) {
  // Enter never closes the dialog by itself.
  if (isEnterKey(event)) return;
  QDialog::keyPressEvent(event);
}

void AccountEntryDialog::btnokClick() {
  if (viewOnly_ || !btnok->isEnabled()) return;
  // Must come before entry(), which reads the texts of the controls.
  normalizeFormDigits(this);
  switch (saveAccountEntry(ctx_, entry(), windowTitle())) {
    case EntrySave::Saved:
      accept();
      break;
    case EntrySave::AmountDeclined:
      Mablagh->setFocus();
      break;
    case EntrySave::NotSaved:
      break;
  }
}
