/*
 * Builds the new-year reminder and the warning that guards switching it off. The create button
 * runs opener_, and the result steers the window: Checked swaps in the correction panel, Created
 * closes it, and any other result leaves it as it was for another try. The box mirrors a stored
 * preference; unticking it goes through confirmNoNewYearHint, and a refusal puts both box and
 * preference back to on. Signals are connected only after the controls have their starting values,
 * so building either window runs none of the handlers.
 */
#include "fiscal/ui/new_year_hint_window.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "fiscal/fiscal_texts.h"
#include "fiscal/ui/new_year_window.h"
#include "foundation/messages.h"
#include "foundation/settings/settings_new_pref.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/guarded_slot.h"

namespace {

// A note of several lines. Laid out as a right-to-left paragraph of rich
// text: a plain label wraps some lines a few points wider than it is, and
// their last letter is cut at the left edge.
QLabel* hintLabel(const QString& text, QWidget* parent, const QString& style = QString()) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::RichText);
  // The text is escaped because the label reads it as markup: a plain < or & would otherwise be
  // taken for a tag or an entity.
  label->setText(QStringLiteral("<div dir=\"rtl\">") + text.toHtmlEscaped() + QStringLiteral("</div>"));
  label->setWordWrap(true);
  if (!style.isEmpty()) label->setStyleSheet(style);
  return label;
}

const QString kHintBold = QStringLiteral("font-weight: bold;");
const QString kHintBlue = QStringLiteral("color: blue;");

}  // namespace

NewYearHintWindow::NewYearHintWindow(Database& db, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmHintNewYear"));
  setWindowTitle(fiscaltext::hintTitle());
  setMinimumWidth(620);
  // The default opener keeps a reference to db, so the database must outlive this window. It
  // passes this window as parent, which puts the new-year dialog over the reminder.
  opener_ = [this, &db] { return showNewYearCreation(db, this); };

  auto* outer = new QVBoxLayout(this);
  auto* title = hintLabel(fiscaltext::hintTitle(), this, QStringLiteral("font-weight: bold; font-size: 14pt;"));
  title->setAlignment(Qt::AlignCenter);
  outer->addWidget(title);
  outer->addWidget(hintLabel(fiscaltext::hintNote1(), this, kHintBlue));
  outer->addWidget(hintLabel(fiscaltext::hintNote2(), this, kHintBlue));

  auto* rules = new QFrame(this);
  rules->setFrameShape(QFrame::StyledPanel);
  auto* rulesLayout = new QVBoxLayout(rules);
  rulesLayout->addWidget(hintLabel(fiscaltext::hintRulesHeading(), rules));
  rulesLayout->addWidget(hintLabel(fiscaltext::hintRuleStock(), rules));
  rulesLayout->addWidget(hintLabel(fiscaltext::hintRulePrices(), rules, kHintBold));
  rulesLayout->addWidget(hintLabel(fiscaltext::hintRuleMoney(), rules));
  outer->addWidget(rules);

  // The two panels share one place, as large as the larger; only one shows.
  auto* panels = panels_ = new QStackedWidget(this);
  pnlCreateYear = new QWidget(panels);
  pnlCreateYear->setObjectName(QStringLiteral("pnlCreateYear"));
  auto* create = new QVBoxLayout(pnlCreateYear);
  create->setContentsMargins(0, 0, 0, 0);
  create->addWidget(hintLabel(fiscaltext::hintCreate1(), pnlCreateYear));
  create->addWidget(hintLabel(fiscaltext::hintCreate2(), pnlCreateYear));
  create->addWidget(hintLabel(fiscaltext::hintCreate3(), pnlCreateYear, kHintBold));
  auto* createButtons = new QHBoxLayout;
  btnCreateYear = captioned(new QPushButton(pnlCreateYear), fiscaltext::hintCreateButton());
  btnLater = captioned(new QPushButton(pnlCreateYear), fiscaltext::hintLaterButton());
  createButtons->addWidget(btnCreateYear);
  createButtons->addWidget(btnLater);
  createButtons->addStretch(1);
  create->addLayout(createButtons);
  create->addStretch(1);
  panels->addWidget(pnlCreateYear);

  pnlMakeCorrection = new QWidget(panels);
  pnlMakeCorrection->setObjectName(QStringLiteral("pnlMakeCorrection"));
  auto* correct = new QVBoxLayout(pnlMakeCorrection);
  correct->setContentsMargins(0, 0, 0, 0);
  correct->addWidget(hintLabel(fiscaltext::hintCorrection1(), pnlMakeCorrection));
  correct->addWidget(hintLabel(fiscaltext::hintCorrectionStock(), pnlMakeCorrection));
  correct->addWidget(hintLabel(fiscaltext::hintCorrectionMoney(), pnlMakeCorrection));
  correct->addWidget(hintLabel(fiscaltext::hintCorrectionFuture(), pnlMakeCorrection));
  btnMakeCorrections = captioned(new QPushButton(pnlMakeCorrection), fiscaltext::hintCorrectionButton());
  auto* correctButtons = new QHBoxLayout;
  correctButtons->addWidget(btnMakeCorrections);
  correctButtons->addStretch(1);
  correct->addLayout(correctButtons);
  correct->addStretch(1);
  panels->addWidget(pnlMakeCorrection);
  panels->setCurrentWidget(pnlCreateYear);
  outer->addWidget(panels);

  chkNewYearHint = captioned(new QCheckBox(this), fiscaltext::hintShowBox());
  chkNewYearHint->setChecked(getShowNewYearHint());
  outer->addWidget(chkNewYearHint);
  // Push buttons in a dialog are auto-default, so Enter could press one from elsewhere in the
  // window; this switches that off.
  for (QPushButton* b : {btnCreateYear, btnLater, btnMakeCorrections}) b->setAutoDefault(false);

  connect(btnCreateYear, &QPushButton::clicked, this, guarded(this, [this] { btnCreateYearClick(); }));
  connect(btnLater, &QPushButton::clicked, this, guarded(this, [this] { btnLaterClick(); }));
  // Only closes the window: the button makes no correction itself and leaves the stored preference
  // as it is.
  connect(btnMakeCorrections, &QPushButton::clicked, this, &QDialog::close);
  connect(chkNewYearHint, &QCheckBox::toggled, this,
          [this](bool ticked) { guard(windowTitle(), [&] { chkNewYearHintClick(ticked); }); });
  btnCreateYear->setFocus();
}

void NewYearHintWindow::btnCreateYearClick() {
  const NewYearResult result = opener_();
  if (result == NewYearResult::Checked)
    showCorrections();
  else if (result == NewYearResult::Created)
    close();
}

// The box is disabled, so the preference can no longer be changed from this window, and nothing
// here brings the create panel back. Focus moves because the button that was clicked sits on the
// panel now hidden.
void NewYearHintWindow::showCorrections() {
  panels_->setCurrentWidget(pnlMakeCorrection);
  chkNewYearHint->setEnabled(false);
  btnMakeCorrections->setFocus();
}

// Leaves the stored preference alone, so putting the year off is not the same as unticking the
// box.
void NewYearHintWindow::btnLaterClick() {
  showDlg(1, windowTitle(), fiscaltext::hintLaterText());
  close();
}

// The choice is stored at once, not when the window closes. For example, unticking gives ticked =
// false and opens the warning: if accepted, false is stored and the box stays clear; if refused,
// true is stored and the box is ticked again.
void NewYearHintWindow::chkNewYearHintClick(bool ticked) {
  if (ticked) {
    // A tick set by code before the window is shown writes nothing; the unticking path below has
    // no such condition.
    if (isVisible()) setShowNewYearHint(true);
    return;
  }
  if (confirmNoNewYearHint(this)) {
    setShowNewYearHint(false);
    return;
  }
  setShowNewYearHint(true);
  // Without the blocker, setChecked(true) would emit toggled and call this handler again from
  // inside itself. It lasts to the end of the function, so the user's next click is heard.
  const QSignalBlocker block(chkNewYearHint);
  chkNewYearHint->setChecked(true);
}

// The user can accept only through btnDisable, which works only while CheckBox1 is ticked, so
// acceptance implies the acknowledgement.
NoNewYearHintWarning::NoNewYearHintWarning(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmWarn_NoNewYearHint"));
  setWindowTitle(fiscaltext::noHintCaption());
  setMinimumWidth(620);
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(hintLabel(fiscaltext::noHintHeading(), this, kHintBold));
  outer->addWidget(hintLabel(fiscaltext::noHintNote1(), this));
  outer->addWidget(hintLabel(fiscaltext::noHintNote2(), this));
  outer->addWidget(hintLabel(fiscaltext::noHintNote3(), this, kHintBold));
  outer->addWidget(hintLabel(fiscaltext::noHintNote4(), this));
  outer->addWidget(hintLabel(fiscaltext::noHintNote5(), this));
  CheckBox1 = captioned(new QCheckBox(this), fiscaltext::noHintAck());
  outer->addWidget(CheckBox1);
  lblNewYear = hintLabel(fiscaltext::noHintFileMenu(), this, kHintBlue);
  lblNewYearMess = hintLabel(fiscaltext::noHintSettingsMenu(), this, kHintBlue);
  // Hidden at first, their place kept: the notes above keep theirs when they show.
  for (QLabel* label : {lblNewYear, lblNewYearMess}) {
    QSizePolicy policy = label->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    label->setSizePolicy(policy);
    label->hide();
  }
  outer->addWidget(lblNewYear);
  outer->addWidget(lblNewYearMess);
  auto* buttons = new QHBoxLayout;
  btnDisable = captioned(new QPushButton(this), fiscaltext::noHintDisable());
  BitBtn1 = captioned(new QPushButton(this), fiscaltext::noHintCancel());
  // Matches the box, which starts unticked: toggled reports changes only, so the first state must
  // be set by hand.
  btnDisable->setEnabled(false);
  btnDisable->setAutoDefault(false);
  BitBtn1->setAutoDefault(false);
  buttons->addWidget(btnDisable);
  buttons->addWidget(BitBtn1);
  buttons->addStretch(1);
  outer->addLayout(buttons);
  // Works both ways: clearing the box again disables the button and hides both labels.
  connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
    btnDisable->setEnabled(on);
    lblNewYear->setVisible(on);
    lblNewYearMess->setVisible(on);
  });
  connect(btnDisable, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
  CheckBox1->setFocus();
}

// Blocks until the warning is closed. Cancel, Escape and the title bar's close button all end as
// Rejected and give false.
bool confirmNoNewYearHint(QWidget* parent) {
  NoNewYearHintWarning warning(parent);
  return warning.exec() == QDialog::Accepted;
}
