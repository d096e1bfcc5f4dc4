/*
 * Runs the set-up wizard as six pages in one stack. Each forward button saves its page, and only
 * after success loads the next page and shows it; a failed save is reported and the page stays.
 * The photo studio walks pages 0, 1, 2, 5, the others 0 to 5. Going back loads the earlier page
 * from storage again, so unsaved changes on the page being left are dropped. Finishing and
 * cancelling both end in done(), which closes the wizard's work in either case.
 */
#include "shell/ui/wizard_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "books/startup_settings.h"
#include "books/ui/column_limits.h"
#include "foundation/db/database.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/window_helpers.h"
#include "shell/setup_wizard.h"
#include "shell/wizard_texts.h"

namespace {

QLabel* title(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  QFont f = l->font();
  // Relative to the window's own font: 9 points become 12.
  f.setPointSize(f.pointSize() + 3);
  f.setBold(true);
  l->setFont(f);
  return l;
}

// In a right-to-left window the first button stands on the right: back,
// then the button that moves on.
QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons) {
  auto* row = new QHBoxLayout;
  // The stretch takes the free space at the right of a right-to-left window, so the buttons gather
  // at its left.
  row->addStretch();
  for (QPushButton* b : buttons) row->addWidget(b);
  return row;
}

}  // namespace

WizardWindow::WizardWindow(Database& main, bool photoStudio, const QString& currentHeader, QWidget* parent)
    : QDialog(parent), main_(main), photo_(photoStudio), currentHeader_(currentHeader) {
  setObjectName(QStringLiteral("frmWizard"));
  setWindowTitle(photo_ ? wiztext::photoCaption() : wiztext::caption());
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  auto* heading = title(wiztext::tabCaption(), this);
  heading->setObjectName(QStringLiteral("lblPageCaption"));
  layout->addWidget(heading);
  // A page's number is its place in the order of the addWidget calls below. go() and the switch in
  // back() rely on these numbers, so inserting or moving a page means changing both.
  pages = new QStackedWidget(this);
  layout->addWidget(pages, 1);

  // 0 welcome
  auto* welcome = new QWidget(pages);
  auto* l0 = new QVBoxLayout(welcome);
  l0->addWidget(title(wiztext::welcomeTitle(), welcome));
  auto* text = new QTextBrowser(welcome);
  text->setPlainText(wiztext::welcomeText());
  l0->addWidget(text, 1);
  btnStart = captioned(new QPushButton(welcome), wiztext::startButton());
  btnLater = captioned(new QPushButton(welcome), wiztext::laterButton());
  l0->addLayout(buttonRow({btnStart, btnLater}));
  pages->addWidget(welcome);

  // 1 kind of business and shop name
  auto* begin = new QWidget(pages);
  auto* l1 = new QVBoxLayout(begin);
  auto* f1 = new QFormLayout;
  cmbJobType = new QComboBox(begin);
  cmbJobType->addItems(wiztext::jobTypes());
  // -1 shows no business as chosen. The photo studio's box is hidden further down, so its value
  // has to be preset here; savePage1 passes the index on, which makes the order of the list
  // matter.
  cmbJobType->setCurrentIndex(photo_ ? wizard::kOtherBusinesses : -1);
  lblJobType = new QLabel(wiztext::jobTypeLabel(), begin);
  edtShopName = new QLineEdit(begin);
  limitToColumn(edtShopName, QStringLiteral("Pref_Mng"), QStringLiteral("aValue"));
  lblShopName = new QLabel(photo_ ? wiztext::photoShopNameLabel() : wiztext::shopNameLabel(), begin);
  f1->addRow(lblJobType, cmbJobType);
  f1->addRow(lblShopName, edtShopName);
  if (photo_) {
    cmbJobType->hide();
    lblJobType->hide();
  }
  l1->addLayout(f1);
  l1->addStretch();
  auto* next1 = captioned(new QPushButton(begin), wiztext::nextButton());
  l1->addLayout(buttonRow({next1}));
  pages->addWidget(begin);

  // 2 warehouse
  auto* inventory = new QWidget(pages);
  auto* l2 = new QVBoxLayout(inventory);
  l2->addWidget(title(photo_ ? wiztext::photoInventoryTab() : wiztext::inventoryTab(), inventory));
  chkBarCode = captioned(new QCheckBox(inventory), wiztext::barcodeCheck());
  chkMultipleInventory = captioned(new QCheckBox(inventory), wiztext::multipleInventoryCheck());
  chkMultiPrice = captioned(new QCheckBox(inventory), wiztext::multiPriceCheck());
  chkSaghf = captioned(new QCheckBox(inventory), wiztext::saghfCheck());
  chkUserCode = captioned(new QCheckBox(inventory), wiztext::userCodeCheck());
  for (QCheckBox* c : {chkBarCode, chkMultipleInventory, chkMultiPrice, chkSaghf, chkUserCode}) l2->addWidget(c);
  // Only hidden: loadPage2 still fills this box and savePage2 writes the same value back.
  if (photo_) chkMultiPrice->hide();
  l2->addStretch();
  auto* back2 = captioned(new QPushButton(inventory), wiztext::backButton());
  auto* next2 = captioned(new QPushButton(inventory), wiztext::nextButton());
  l2->addLayout(buttonRow({back2, next2}));
  pages->addWidget(inventory);

  // 3 VAT
  auto* vat = new QWidget(pages);
  auto* l3 = new QVBoxLayout(vat);
  l3->addWidget(title(wiztext::vatTab(), vat));
  chkVAT = captioned(new QCheckBox(vat), wiztext::vatCheck());
  lblVatNotice = new QLabel(wiztext::vatNotice(), vat);
  lblVatNotice->setStyleSheet(QStringLiteral("color: #a00000;"));
  lblVatNotice->setWordWrap(true);
  l3->addWidget(chkVAT);
  l3->addWidget(lblVatNotice);
  auto* back3 = captioned(new QPushButton(vat), wiztext::backButton());
  auto* next3 = captioned(new QPushButton(vat), wiztext::nextButton());
  l3->addSpacing(10);
  l3->addLayout(buttonRow({back3, next3}));
  l3->addStretch();
  pages->addWidget(vat);

  // 4 invoice
  auto* invoice = new QWidget(pages);
  auto* l4 = new QVBoxLayout(invoice);
  l4->addWidget(title(wiztext::invoiceTab(), invoice));
  chkPrintBalance = captioned(new QCheckBox(invoice), wiztext::printBalanceCheck());
  chkGhesti = captioned(new QCheckBox(invoice), wiztext::installmentsCheck());
  l4->addWidget(chkPrintBalance);
  l4->addWidget(chkGhesti);
  l4->addStretch();
  auto* back4 = captioned(new QPushButton(invoice), wiztext::backButton());
  auto* next4 = captioned(new QPushButton(invoice), wiztext::nextButton());
  l4->addLayout(buttonRow({back4, next4}));
  pages->addWidget(invoice);

  // 5 header and footer
  auto* print = new QWidget(pages);
  auto* l5 = new QVBoxLayout(print);
  l5->addWidget(title(photo_ ? wiztext::photoPrintTab() : wiztext::printTab(), print));
  l5->addWidget(new QLabel(photo_ ? wiztext::photoHeaderLabel() : wiztext::headerLabel(), print));
  memHeader = new QPlainTextEdit(print);
  l5->addWidget(memHeader, 1);
  l5->addWidget(new QLabel(photo_ ? wiztext::photoFooterLabel() : wiztext::footerLabel(), print));
  memFooter = new QPlainTextEdit(print);
  l5->addWidget(memFooter, 1);
  for (QPlainTextEdit* memo : {memHeader, memFooter}) rightToLeftText(memo);
  auto* hint = new QLabel(wiztext::printHint(), print);
  hint->setWordWrap(true);
  l5->addWidget(hint);
  auto* back5 = captioned(new QPushButton(print), wiztext::backButton());
  auto* finish = captioned(new QPushButton(print), wiztext::finishButton());
  l5->addLayout(buttonRow({back5, finish}));
  pages->addWidget(print);
  resize(640, 460);

  // A first value from the start-up settings; it remains if start() can't load the name from the
  // database.
  edtShopName->setText(startupSettings().reportTitle);
  connect(btnStart, &QPushButton::clicked, this, &WizardWindow::start);
  connect(btnLater, &QPushButton::clicked, this, &WizardWindow::later);
  connect(next1, &QPushButton::clicked, this, &WizardWindow::savePage1);
  connect(next2, &QPushButton::clicked, this, &WizardWindow::savePage2);
  connect(next3, &QPushButton::clicked, this, &WizardWindow::savePage3);
  connect(next4, &QPushButton::clicked, this, &WizardWindow::savePage4);
  connect(finish, &QPushButton::clicked, this, &WizardWindow::savePage5);
  for (QPushButton* b : {back2, back3, back4, back5}) connect(b, &QPushButton::clicked, this, &WizardWindow::back);
  // toggled fires only on a change of state, so loadPage3 also sets the notice itself.
  connect(chkVAT, &QCheckBox::toggled, lblVatNotice, &QWidget::setVisible);
  go(0);
}

int WizardWindow::page() const { return pages->currentIndex(); }

void WizardWindow::go(int page) { pages->setCurrentIndex(page); }

bool WizardWindow::saveWith(const std::function<void()>& save) {
  // Works on the fields of the whole window and must come before save(), which reads them.
  // Otherwise the digits would be stored as typed.
  normalizeFormDigits(this);
  try {
    save();
    return true;
  } catch (const std::exception& e) {
    // The message appears here, so callers only have to stay on their page when they get false.
    failWith(windowTitle(), QString(), e);
    return false;
  }
}

// Also the way back from page 2, so it reads the shop name again each time. The chosen business is
// not reloaded and stays as selected.
void WizardWindow::start() {
  try {
    edtShopName->setText(wizard::loadShopName(main_));
  } catch (const std::exception&) {
  }
  go(1);
  edtShopName->setFocus();
}

// reject() leads to done(), so the cancel notice and wizard::finish() run for this button as well.
void WizardWindow::later() { reject(); }

bool WizardWindow::savePage1() {
  if (!saveWith([this] {
        const QString shop = edtShopName->text().trimmed();
        wizard::saveBusinessPage(main_, cmbJobType->currentIndex(), shop, currentHeader_);
        // Set after the save, so an exception leaves the old title in memory. loadPage5 later
        // passes this title on when it loads the header and footer.
        startupSettings().reportTitle = shop;
      }))
    return false;
  loadPage2();
  go(2);
  return true;
}

void WizardWindow::loadPage2() {
  const wizard::InventoryPage p = wizard::loadInventoryPage();
  chkBarCode->setChecked(p.barcode);
  chkMultipleInventory->setChecked(p.multipleInventory);
  chkMultiPrice->setChecked(p.multiPrice);
  chkSaghf->setChecked(p.reorderPoint);
  chkUserCode->setChecked(p.userCode);
}

bool WizardWindow::savePage2() {
  const bool saved = [this] {
    // Filled by position: the order here must follow the fields of InventoryPage, or one box's
    // state is stored as another's.
    const wizard::InventoryPage p{chkBarCode->isChecked(), chkMultipleInventory->isChecked(),
                                  chkMultiPrice->isChecked(), chkSaghf->isChecked(), chkUserCode->isChecked()};
    // The photo studio's page converts no digits: it has no edit.
    try {
      wizard::saveInventoryPage(p);
      return true;
    } catch (const std::exception& e) {
      failWith(windowTitle(), QString(), e);
      return false;
    }
  }();
  // The lambda above has already shown the error, so the page just stays open.
  if (!saved) return false;
  // The photo studio skips VAT and invoice, so the wizard neither loads nor saves those two
  // settings there.
  if (photo_) {
    loadPage5();
    go(5);
  } else {
    loadPage3();
    go(3);
  }
  return true;
}

void WizardWindow::loadPage3() {
  // A VAT setting that can't be read counts as off, without a message.
  bool on = false;
  try {
    on = wizard::loadVatPage(main_);
  } catch (const std::exception&) {
  }
  chkVAT->setChecked(on);
  // Needed beside the toggled connection: the box starts unticked, so setChecked(false) on the
  // first visit emits nothing and the notice would stay visible.
  lblVatNotice->setVisible(on);
}

bool WizardWindow::savePage3() {
  if (!saveWith([this] { wizard::saveVatPage(main_, chkVAT->isChecked()); })) return false;
  loadPage4();
  go(4);
  return true;
}

void WizardWindow::loadPage4() {
  const wizard::InvoicePage p = wizard::loadInvoicePage();
  chkPrintBalance->setChecked(p.printBalance);
  chkGhesti->setChecked(p.installments);
}

bool WizardWindow::savePage4() {
  // The two values go in by position as well: balance first, then installments.
  if (!saveWith([this] { wizard::saveInvoicePage({chkPrintBalance->isChecked(), chkGhesti->isChecked()}); }))
    return false;
  loadPage5();
  go(5);
  return true;
}

void WizardWindow::loadPage5() {
  try {
    const wizard::HeaderFooter t = wizard::loadHeaderFooterPage(startupSettings().reportTitle);
    memHeader->setPlainText(t.header);
    memFooter->setPlainText(t.footer);
  } catch (const std::exception& e) {
    // The error is shown but not passed on, so the caller still opens page 5, with the memos as
    // they were.
    failWith(windowTitle(), QString(), e);
  }
}

bool WizardWindow::savePage5() {
  if (!saveWith([this] { wizard::saveHeaderFooterPage({memHeader->toPlainText(), memFooter->toPlainText()}); }))
    return false;
  // Accepts only once the texts are stored; after a failure the wizard stays on this page with
  // them intact.
  accept();
  return true;
}

// Mirrors the forward path, so each page is loaded before it is shown. From page 5 the photo
// studio returns to 2 and the others to 4, just as they came. Pages 0 and 1 have no back button
// and fall to the default.
void WizardWindow::back() {
  switch (page()) {
    case 2:
      start();
      break;
    case 3:
      loadPage2();
      go(2);
      break;
    case 4:
      loadPage3();
      go(3);
      break;
    case 5:
      if (photo_) {
        loadPage2();
        go(2);
      } else {
        loadPage4();
        go(4);
      }
      break;
    default:
      break;
  }
}

void WizardWindow::done(int result) {
  // Anything but Accepted counts as cancelled, Escape and the title bar's close button included.
  // Pages saved before that stay saved, as each was written by its own button.
  if (result != QDialog::Accepted) inform(windowTitle(), wiztext::cancelledInfo());
  try {
    // Runs for both outcomes. A failure is reported but does not keep the wizard open.
    wizard::finish();
  } catch (const std::exception& e) {
    failWith(windowTitle(), QString(), e);
  }
  // Comes last, since it hides the dialog and ends exec(); the messages above still have the
  // wizard behind them.
  QDialog::done(result);
}
