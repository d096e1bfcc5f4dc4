/*
 * A dialog that turns the tax report on or off and edits the threshold that goes with it. The
 * constructor loads the current switch and today's threshold, and the threshold panel is visible
 * only while the report is on. Saving passes both values and today's date to saveTaxReportSwitch,
 * and the dialog closes as accepted only if that succeeds.
 */
#include "reports/ui/tax_report_switch_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "books/fiscal_year.h"
#include "books/vat_rates.h"
#include "foundation/settings/settings_new_pref.h"
#include "foundation/text/values.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/entry_keys.h"
#include "foundation/ui/guarded_slot.h"
#include "reports/vat_settings.h"
#include "reports/vat_texts.h"

TaxReportSwitchDialog::TaxReportSwitchDialog(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
  setObjectName(QStringLiteral("frmTTMSActivation"));
  setWindowTitle(vattext::switchCaption());
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  radDisbale = captioned(new QRadioButton(this), vattext::reportOff());
  radDisbale->setObjectName(QStringLiteral("radDisbale"));
  radEnable = captioned(new QRadioButton(this), vattext::reportOn());
  radEnable->setObjectName(QStringLiteral("radEnable"));
  layout->addWidget(radDisbale);
  layout->addWidget(radEnable);

  pnlTTMSConfig = new QWidget(this);
  pnlTTMSConfig->setObjectName(QStringLiteral("pnlTTMSConfig"));
  auto* grid = new QGridLayout(pnlTTMSConfig);
  edtLimit = new AmountEdit(pnlTTMSConfig);
  edtLimit->setObjectName(QStringLiteral("edtLimit"));
  edtLimit->setMaxDigits(15);
  edtLimit->setDecimalsAllowed(false);
  grid->addWidget(buddyLabel(vattext::limitLabel(), edtLimit, pnlTTMSConfig), 0, 0);
  grid->addWidget(edtLimit, 0, 1);
  grid->addWidget(new QLabel(vattext::rial(), pnlTTMSConfig), 0, 2);
  // The year the threshold is of, shown only.
  edtYear = new QLineEdit(pnlTTMSConfig);
  edtYear->setObjectName(QStringLiteral("edtYear"));
  edtYear->setReadOnly(true);
  edtYear->setFocusPolicy(Qt::NoFocus);
  grid->addWidget(new QLabel(vattext::yearLabel(), pnlTTMSConfig), 1, 0);
  grid->addWidget(edtYear, 1, 1);
  grid->setColumnStretch(1, 1);
  layout->addWidget(pnlTTMSConfig);
  layout->addStretch();

  auto* buttons = new QHBoxLayout;
  BitBtn1 = captioned(new QPushButton(this), vattext::switchSave());
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn2 = captioned(new QPushButton(this), vattext::switchCancel());
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  layout->addLayout(buttons);
  edtLimit->installEventFilter(this);

  // Shows or hides the panel as the choice changes. A button set to the state it already has emits
  // nothing, so the constructor also sets the panel's visibility itself below.
  connect(radEnable, &QRadioButton::toggled, pnlTTMSConfig, &QWidget::setVisible);
  connect(BitBtn1, &QPushButton::clicked, this, guarded(this, [this] { save(); }));
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

  const QString today = FiscalYearGuard::today();
  const bool on = getTTMSRepEnabled();
  radEnable->setChecked(on);
  radDisbale->setChecked(!on);
  pnlTTMSConfig->setVisible(on);
  // The threshold is looked up by today's date, and the first four characters of that date are
  // shown as its year.
  edtLimit->setText(formatAmount(getVATLimit(db_, today)));
  edtYear->setText(today.left(4));
  setMinimumWidth(420);
}

// A failed save keeps the dialog open. The focus goes to the threshold only when the report is on,
// because the field is hidden otherwise.
void TaxReportSwitchDialog::save() {
  if (saveTaxReportSwitch(db_, radEnable->isChecked(), edtLimit->text(), FiscalYearGuard::today()))
    accept();
  else if (radEnable->isChecked())
    edtLimit->setFocus();
}

// Enter in the threshold field moves to the save button instead of pressing a default button at
// once, so it takes a second Enter to save.
bool TaxReportSwitchDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edtLimit && event->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent*>(event))) {
    BitBtn1->setFocus();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}
