#include "persons/ui/account_entry_dialog.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "books/session.h"
#include "books/startup_settings.h"
#include "books/stored_words.h"
#include "foundation/entry_aids.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/window_helpers.h"
#include "persons/person_texts.h"

Tfrmdpn::Tfrmdpn(const PostingContext& ctx, const AccountEntry& entry, bool viewOnly, bool askWorkingDate,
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
  Mablagh->setDecimalsFlag(startupSettings().decimalsAllowed);
  installSelectAllOnce(Mablagh);
  Sharh = new QLineEdit(this);
  Sharh->setMaxLength(60);
  installSelectAllOnce(Sharh);
  Tarikh = new QLineEdit(this);
  Tarikh->setReadOnly(true);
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

  auto* buttons = new QHBoxLayout;
  btnok = captioned(new QPushButton(this), entry.isChange() ? persontext::okChange() : persontext::okNew());
  btncan = captioned(new QPushButton(this), entry.isChange() ? persontext::cancelChange() : persontext::cancelNew());
  btnok->setAutoDefault(false);
  btncan->setAutoDefault(false);
  buttons->addStretch();
  buttons->addWidget(btnok);
  buttons->addWidget(btncan);
  layout->addLayout(buttons);
  connect(btnok, &QPushButton::clicked, this, &Tfrmdpn::btnokClick);
  connect(btncan, &QPushButton::clicked, this, &QDialog::reject);

  nn->setCurrentIndex(entry.received ? 1 : 0);
  if (entry.amount != 0 || entry.isChange()) Mablagh->setValue(entry.amount);
  Sharh->setText(entry.sharh);
  Tarikh->setText(entry.isChange() ? entry.tarikh : ctx_.today());
  // A change waits for an edit before it can be posted; a view never posts.
  btnok->setEnabled(!entry.isChange() && !viewOnly);
  connect(nn, &QComboBox::currentIndexChanged, this, &Tfrmdpn::edited);
  connect(Mablagh, &QLineEdit::textEdited, this, &Tfrmdpn::edited);
  connect(Sharh, &QLineEdit::textEdited, this, [this](const QString& text) {
    // Typed text in lower case, without blanks in front.
    QString t = text.toLower();
    while (t.startsWith(QLatin1Char(' '))) t.remove(0, 1);
    if (t != text) {
      const int caret = Sharh->cursorPosition() - static_cast<int>(text.size() - t.size());
      Sharh->setText(t);
      Sharh->setCursorPosition(qMax(0, caret));
    }
    edited();
  });
  connect(Sharh, &QLineEdit::editingFinished, this, [this] {
    const QString t = Sharh->text();
    int end = static_cast<int>(t.size());
    while (end > 0 && t.at(end - 1) == QLatin1Char(' ')) --end;
    if (end != t.size()) Sharh->setText(t.left(end));
  });
  for (QWidget* w : {static_cast<QWidget*>(nn), static_cast<QWidget*>(Mablagh), static_cast<QWidget*>(Sharh),
                     static_cast<QWidget*>(Tarikh), static_cast<QWidget*>(btnok), static_cast<QWidget*>(btncan)})
    w->installEventFilter(this);
  setTabOrder(nn, Mablagh);
  setTabOrder(Mablagh, Sharh);
  setTabOrder(Sharh, btnok);
  setTabOrder(btnok, btncan);
}

AccountEntry Tfrmdpn::entry() const {
  AccountEntry e = entry_;
  e.received = nn->currentIndex() == 1;
  e.amount = Mablagh->value();
  e.sharh = Sharh->text();
  e.tarikh = Tarikh->text();
  return e;
}

void Tfrmdpn::edited() {
  if (entry_.isChange() && !viewOnly_) btnok->setEnabled(true);
}

void Tfrmdpn::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  QWidget* first = entry_.isChange() ? static_cast<QWidget*>(nn) : static_cast<QWidget*>(Mablagh);
  QTimer::singleShot(0, first, [first] { first->setFocus(); });
}

QWidget* Tfrmdpn::next(QWidget* from, bool back) const {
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

bool Tfrmdpn::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    // The description of an opening balance is not typed over.
    if (watched == Sharh && Sharh->text().contains(persontext::openingBalanceMark())) {
      QWidget* to = btnok->isEnabled() ? static_cast<QWidget*>(btnok) : static_cast<QWidget*>(btncan);
      QTimer::singleShot(0, to, [to] { to->setFocus(); });
    }
    if (watched == Tarikh && askWorkingDate_ && !entry_.isChange()) {
      askWorkingDate_ = false;
      QTimer::singleShot(0, this, [this] {
        if (askChangeWorkingDate(true, [this] { Mablagh->setFocus(); })) {
          ctx_.workingDate = Session::instance().workingDate();
          Tarikh->setText(ctx_.today());
        }
        askWorkingDate_ = true;
      });
    }
  }
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      auto* w = static_cast<QWidget*>(watched);
      const bool back = key->modifiers() & Qt::ShiftModifier;
      if (!back && (w == btnok || w == btncan)) {
        static_cast<QPushButton*>(w)->click();
        return true;
      }
      if (QWidget* to = next(w, back)) to->setFocus();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void Tfrmdpn::keyPressEvent(QKeyEvent* event) {
  // Enter never closes the dialog by itself.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
  QDialog::keyPressEvent(event);
}

void Tfrmdpn::btnokClick() {
  if (viewOnly_ || !btnok->isEnabled()) return;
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
