/*
 * Filters the invoice list by the fields of the base dialog alone, so its choices are the shared
 * basics with nothing added. Each showing reloads the stored choices, adjusts them for the target
 * and picker mode and puts them back on the form. OK checks them, hides the form, hands them to
 * apply_ and stores them when that succeeded and saving is ticked.
 */
#include "invoicing/ui/invoice_list_filter_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/text/dates.h"
#include "foundation/ui/window_helpers.h"
#include "invoicing/invoice_list_texts.h"

InvoiceListFilterDialog::InvoiceListFilterDialog(Database* prefDb, InvoiceListTarget target, QWidget* parent)
    : InvoiceFilterDialog(listtext::invoiceSortFields(), listtext::invoiceTextFields(), listtext::invoiceValueFields(), parent),
      prefDb_(prefDb),
      target_(target) {
  setObjectName(QStringLiteral("frmsortfaktor"));
  setWindowTitle(listtext::invoiceSortCaption());
  setKindCaptions({listtext::invoiceKindPurchase(), listtext::invoiceKindSale(), listtext::invoiceKindSalesReturn(),
                   listtext::invoiceKindPurchaseReturn()});
  // Invoice numbers are whole; remainders and totals take the decimals setting.
  setValueDigits(1, 15, false);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(sortRow(listtext::sortByLabel(), listtext::sortAsLabel()));
  layout->addLayout(dateRow());
  layout->addLayout(numberRow(listtext::invoiceNumberFrom(), listtext::dateTo()));
  layout->addLayout(kindsRow(QString(), QString()));
  layout->addWidget(chkautoshow);
  layout->addWidget(chksave);
  layout->addWidget(advancedPanel());
  layout->addLayout(buttonsRow());
  connect(btnok, &QPushButton::clicked, this, &InvoiceListFilterDialog::btnokClick);
  // Fills the form now, so a dialog that runs without being shown already has the stored choices.
  load_boxes();
}

InvoiceListChoices InvoiceListFilterDialog::choices() const {
  InvoiceListChoices c;
  static_cast<InvoiceFilterBasics&>(c) = basics();
  return c;
}

void InvoiceListFilterDialog::setChoices(const InvoiceListChoices& c) { setBasics(c); }

void InvoiceListFilterDialog::load_boxes() {
  if (prefDb_) setChoices(loadInvoiceListFilter(*prefDb_));
}

void InvoiceListFilterDialog::save_boxes() {
  if (prefDb_) saveInvoiceListFilter(*prefDb_, choices());
}

bool InvoiceListFilterDialog::autoShow() const { return prefDb_ && invoiceListAutoShow(*prefDb_); }

// Loading comes first, because it would overwrite the adjusted choices if it came later.
void InvoiceListFilterDialog::showEvent(QShowEvent* event) {
  load_boxes();
  InvoiceListChoices c = choices();
  if (target_ == InvoiceListTarget::Archive) c.archive = false;
  prepareInvoiceListFilter(c, todayShamsi(), picker_ && target_ == InvoiceListTarget::List);
  setChoices(c);
  // In picker mode the kinds and the storing stay as preset.
  const bool picking = picker_ && target_ == InvoiceListTarget::List;
  chkautoshow->setEnabled(!picking);
  chksave->setEnabled(!picking);
  // Must follow setChoices, which could bring the stored tick back. With it off, OK in picker mode
  // does not overwrite the stored choices.
  if (picking) chksave->setChecked(false);
  InvoiceFilterDialog::showEvent(event);
}

void InvoiceListFilterDialog::btnokClick() {
  normalizeFormDigits(this);
  InvoiceListChoices c = choices();
  if (!passBasics(c)) return;
  hide();
  // A missing apply function counts as success; a failed one skips the storing but still closes
  // the dialog.
  const bool applied = !apply_ || apply_(c, target_);
  if (applied && chksave->isChecked()) save_boxes();
  accept();
}
