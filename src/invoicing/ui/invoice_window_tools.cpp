// The invoice window's printing and layouts: the row list's menu (the layout
// files, the default widths, the item total, the extra footer), the reprint
// of a stored invoice, and the customer display of a new sale.

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <QComboBox>

#include "books/fiscal_year.h"
#include "books/startup_settings.h"
#include "foundation/db/database.h"
#include "foundation/messages.h"
#include "foundation/settings/settings_new_pref.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/guarded_slot.h"
#include "invoicing/customer_display.h"
#include "invoicing/invoice_layouts.h"
#include "invoicing/invoice_reprint.h"
#include "invoicing/window_tools_texts.h"
#include "invoicing/ui/customer_display_window.h"
#include "invoicing/ui/extra_footer_dialog.h"
#include "invoicing/ui/invoice_window.h"
#include "invoicing/ui/settlement_window.h"

// Sets up the row list's menu, the customer display command and the reprint button, and carries
// out what they start. Column widths travel as a list with one entry per printed column, 0
// standing for a hidden one: printedWidths() makes it for the layout files, the reprint and a new
// customer display, and loadLayout() and defaultLayout() put such lists back on the row list. The
// display is created on demand, and a null frmSecMonitor means there is none. buildPrintTools()
// must run after the row list, the person box and the right panel exist, because it hooks into
// them.
void InvoiceWindow::buildPrintTools() {
  alwaysGetVarFooter = getForm2VariableFooter();

  // The row list's menu.
  mnulvprn = new QMenu(this);
  captioned(mnulvprn->addAction(QString(), this, guarded(this, [this] { saveLayout(invoiceLayoutFile(), true); })),
            wtext::saveInvoiceLayout());
  captioned(mnulvprn->addAction(QString(), this,
                                guarded(this, [this] { saveLayout(deliveryNoteLayoutFile(), false); })),
            wtext::saveDeliveryNoteLayout());
  captioned(mnulvprn->addAction(QString(), this, guarded(this, [this] { defaultLayout(); })), wtext::defaultLayout());
  mnulvprn->addSeparator();
  captioned(mnulvprn->addAction(QString(), this, guarded(this, [this] { showTotalItems(); })), wtext::totalItems());
  captioned(mnulvprn->addAction(QString(), this, guarded(this, [this] { editFooter(); })), wtext::extraFooterItem());
  lvprn->setContextMenuPolicy(Qt::CustomContextMenu);
  // The row list is a scroll area, so the requested position is in viewport coordinates; mapping
  // from lvprn itself would shift the menu by the headers.
  connect(lvprn, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { mnulvprn->exec(lvprn->viewport()->mapToGlobal(at)); });

  // The person box's menu: its edit commands and the customer display.
  mnuSecMonitor = captioned(new QAction(this), wtext::showDisplayItem());
  connect(mnuSecMonitor, &QAction::triggered, this, guarded(this, [this] { showCustomerDisplay(); }));
  QLineEdit* personEdit = esm->lineEdit();
  personEdit->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(personEdit, &QWidget::customContextMenuRequested, this, [this, personEdit](const QPoint& at) {
    // createStandardContextMenu() hands its menu to the caller, hence the delete after exec(). The
    // display action belongs to the window, so it outlives each of these menus and can be added
    // again.
    QMenu* menu = personEdit->createStandardContextMenu();
    menu->addSeparator();
    menu->addAction(mnuSecMonitor);
    menu->exec(personEdit->mapToGlobal(at));
    delete menu;
  });

  // The reprint, shown for a stored invoice opened for a change.
  btnprint = captioned(new QPushButton(pnlRight), wtext::reprintButton());
  btnprint->setFocusPolicy(Qt::NoFocus);
  btnprint->setMinimumHeight(34);
  btnprint->hide();
  if (auto* panel = qobject_cast<QVBoxLayout*>(pnlRight->layout()))
    panel->insertWidget(panel->indexOf(btnsabt) + 1, btnprint);
  connect(btnprint, &QPushButton::clicked, this, guarded(this, [this] { btnprintClick(); }));

  // A new invoice window shows the invoice layout; the invoice list loads
  // a stored invoice's itself, a statement none.
  if (new_chg == DocNew) loadLayout(invoiceLayoutFile());
}

// Goes by logical column number, so the list keeps its order even if columns are shown in another
// one. Widths of 50, hidden and 120 give 50, 0, 120.
QList<int> InvoiceWindow::printedWidths() const {
  QList<int> widths;
  for (int c = 0; c < kPrintedColumns; ++c) widths << (lvprn->isColumnHidden(c) ? 0 : lvprn->columnWidth(c));
  return widths;
}

// A failure is reported whatever `say` is; the flag only controls the message after a successful
// save.
void InvoiceWindow::saveLayout(const QString& fileName, bool say) {
  QString error;
  if (!saveLayoutFile(fileName, printedWidths(), &error)) {
    fail(windowTitle(), error);
    return;
  }
  if (say) inform(windowTitle(), wtext::layoutSaved());
}

void InvoiceWindow::loadLayout(const QString& fileName, const QList<int>& fallback) {
  QString error;
  std::optional<QList<int>> widths = loadLayoutFile(fileName, &error);
  if (!error.isEmpty()) warn(windowTitle(), error);
  // A load error is only a warning, so the fallback can still apply after it. The fallback comes
  // in the record's form and must be converted to one width per printed column; with neither a
  // file nor a fallback the columns stay as they are.
  if (!widths && !fallback.isEmpty()) widths = printedWidthsFromRecord(fallback);
  if (!widths) return;
  // A width of 0 leaves the column as the window's settings show it; the
  // stretching name column takes what is left.
  for (int c = 0; c < kPrintedColumns; ++c)
    if (widths->value(c) > 0 && !lvprn->isColumnHidden(c)) lvprn->setColumnWidth(c, widths->value(c));
}

// Sends the current widths through the record form and back, because the defaults are worked out
// there. Only the columns on screen change; no layout file is written until the user saves one.
void InvoiceWindow::defaultLayout() {
  const QList<int> widths = printedWidthsFromRecord(defaultRecordWidths(recordWidthsFromPrinted(printedWidths())));
  for (int c = 0; c < kPrintedColumns; ++c)
    if (widths.value(c) > 0 && !lvprn->isColumnHidden(c)) lvprn->setColumnWidth(c, widths.value(c));
}

void InvoiceWindow::showTotalItems() { inform(windowTitle(), totalItemsText(rows_)); }

void InvoiceWindow::editFooter() { editExtraFooter(variable_footer, &alwaysGetVarFooter, this); }

// Collects the print data from the window's own fields and rows as they stand. The whole list is
// selected for the printing and cleared afterwards, so a selection the user had made is lost.
void InvoiceWindow::btnprintClick() {
  lvprn->selectAll();
  ReprintSource s;
  s.fakcode = fakCode.toLongLong();
  s.kind = fakkind;
  s.caption = windowTitle();
  s.number = Faknum->text();
  s.date = Tarikhfkh->text();
  // The time is that of the reprint, while the date is the one shown in the window.
  s.time = FiscalYearGuard::nowTime();
  s.person = esm->currentText().trimmed();
  // A person without a defined code is passed as "-1"; the name typed in the box still goes along.
  s.personCode = isDefinedPersonCode(personCode()) ? personCode() : QStringLiteral("-1");
  s.description = tozihat->text();
  s.total = ghymatkoly->text();
  s.widths = printedWidths();
  s.settlement = storedSettlement_;
  s.settlementAmountsShown = !ListView1->isColumnHidden(1);
  s.installments = clghest;
  if (fakkind == InvoiceKind::Sale && mnuaddr->isChecked()) s.address = buyerAddressLine(db_, personCode());
  s.extraFooter = variable_footer;
  if (marketer.isSet()) s.marketerName = marketer.name;
  printInvoiceData(db_, reprintData(s, rows_), this);
  lvprn->clearSelection();
}

// ---------------------------------------------------------------- customer display

void InvoiceWindow::openCustomerDisplay() {
  // The column widths are handed over only at creation. A display that already exists is shown
  // again with the widths it was given then.
  if (!frmSecMonitor) frmSecMonitor = new CustomerDisplayWindow(printedWidths(), this);
  frmSecMonitor->showDisplay();
}

void InvoiceWindow::coplvSecMonitor() {
  if (!mirrorsToCustomerDisplay(startupSettings().customerDisplay, fakkind, new_chg == DocNew)) return;
  // The display opens with the first row; an empty new invoice needs none.
  if (!frmSecMonitor && rows_.isEmpty()) return;
  // Once a display exists, an empty row list is mirrored too, so removing the last row also
  // reaches the customer's side.
  if (!frmSecMonitor) openCustomerDisplay();
  frmSecMonitor->mirror(rows_, Faknum->text(), ghymatkoly->text());
}

void InvoiceWindow::resetCustMonitor() {
  if (frmSecMonitor) frmSecMonitor->reset();
}

void InvoiceWindow::showCustomerDisplay() {
  // The setting, kind and new-invoice test applies only while no display exists; an existing one
  // is simply brought up again. Unlike coplvSecMonitor(), this opens a display even with no rows.
  if (!frmSecMonitor && !mirrorsToCustomerDisplay(startupSettings().customerDisplay, fakkind, new_chg == DocNew)) {
    inform(windowTitle(), wtext::enableDisplayFirst());
    return;
  }
  openCustomerDisplay();
  frmSecMonitor->mirror(rows_, Faknum->text(), ghymatkoly->text());
}

void InvoiceWindow::closeCustomerDisplay() {
  if (!frmSecMonitor) return;
  frmSecMonitor->close();
  delete frmSecMonitor;
  // The other display methods test this pointer, so it must not keep pointing at the deleted
  // window. The next opening then creates a display with the widths of that moment.
  frmSecMonitor = nullptr;
}
