#include "invoicing/ui/invoicing_installer.h"

#include <QAction>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include "books/fiscal_year.h"
#include "banking/cheque_average.h"
#include "banking/ui/cheque_dialog.h"
#include "banking/ui/cheque_register_window.h"
#include "banking/ui/paid_transfer_dialog.h"
#include "banking/ui/quick_transfer_dialog.h"
#include "banking/ui/transfer_dialog.h"
#include "banking/ui/voucher_dialog.h"
#include "books/menu_texts.h"
#include "books/session.h"
#include "books/startup_settings.h"
#include "books/stored_words.h"
#include "books/tax_state.h"
#include "foundation/db/database.h"
#include "foundation/help_window.h"
#include "foundation/settings/settings_new_pref.h"
#include "foundation/messages.h"
#include "foundation/ui/action_host.h"
#include "foundation/ui/window_helpers.h"
#include "foundation/window_registry.h"
#include "persons/statement_windows.h"
#include "invoicing/settlement_dialogs.h"
#include "invoicing/settlement_texts.h"
#include "invoicing/statement_invoices.h"
#include "invoicing/stored_invoice.h"
#include "invoicing/installment_texts.h"
#include "invoicing/invoice_layouts.h"
#include "invoicing/invoice_list_texts.h"
#include "invoicing/invoice_texts.h"
#include "invoicing/ui/card_terminal_dialog.h"
#include "invoicing/ui/installment_book_window.h"
#include "invoicing/ui/invoice_line_list_window.h"
#include "invoicing/ui/invoice_list_window.h"
#include "invoicing/ui/invoice_window.h"
#include "invoicing/ui/marketer_report_window.h"
#include "invoicing/ui/settlement_window.h"
#include "persons/ui/person_transfer_dialog.h"

namespace {

struct InvoiceAction {
  const char* name;
  InvoiceKind kind;
  bool onToolBar;
};
const InvoiceAction kActions[] = {
    {"actkharid", InvoiceKind::Purchase, true},
    {"actfooroosh", InvoiceKind::Sale, true},
    {"actmarjoeeas", InvoiceKind::SalesReturn, false},
    {"actmarjoeebe", InvoiceKind::PurchaseReturn, false},
};

// The person book a settlement's cheque or transfer is entered for.
StatementBook settlementBook(const SettlementDialogRequest& r) {
  StatementBook book;
  book.person = r.person;
  return book;
}

// What a settlement dialog starts with: the part of a line being changed, or
// the description of a new one.
formcheckh startOf(const SettlementDialogRequest& r) {
  if (r.current) return *r.current;
  formcheckh start;
  start.sharh = r.sharh;
  return start;
}

}  // namespace

InvoiceWindow* openInvoiceWindow(ActionHost& host, InvoiceKind kind) {
  if (kind == InvoiceKind::Sale && FiscalYearGuard::isOneYearPassed(host.database())) FiscalYearGuard::showNewYearHint();
  auto* window = new InvoiceWindow(host.database(), kind, DocNew);
  window->setSettingsDatabase(host.settingsDatabase());
  // Returns leave the stock's buy price as it is.
  if (kind == InvoiceKind::SalesReturn || kind == InvoiceKind::PurchaseReturn) window->radnochange->setChecked(true);
  // Each new window a little lower and to the left of the last, within the
  // first 80 by 100 pixels.
  static int opened = 0;
  const int step = 20 * (opened++ % 5);
  QMdiSubWindow* sub = host.openChild(window, QPoint(step % 100, step % 80));
  QSize size(1110, 660);
  if (QMdiArea* area = sub->mdiArea()) size = size.boundedTo(area->size() - QSize(step % 100, step % 80));
  sizeChildWindow(sub, size);
  window->esm->setFocus();
  // The help opens beside the new invoice, which keeps the focus.
  if (getAutoShowHlp()) WindowRegistry::open(kAutoHelpTopicWindow, itext::issueInvoiceHelpTopic());
  return window;
}

bool openStoredInvoice(Database& db, qint64 fakcode, QWidget* owner, bool viewOnly, bool deliveryNote,
                       bool explainViewOnly, bool invoiceLayout) {
  auto invoice = loadStoredInvoice(db, fakcode, startupSettings().currencyWord, explainViewOnly);
  if (!invoice) return false;
  if (viewOnly || deliveryNote) invoice->viewOnly = true;
  auto* window = new InvoiceWindow(db, invoice->kind, DocChange, QString::number(fakcode), owner);
  window->setWindowFlag(Qt::Window);
  window->loadStored(*invoice);
  if (deliveryNote) {
    window->showAsDeliveryNote();
    window->loadLayout(deliveryNoteLayoutFile(), deliveryNoteDefaultWidths());
  } else if (invoiceLayout) {
    window->loadLayout(invoiceLayoutFile());
  }
  if (owner) window->move(owner->mapToGlobal(QPoint(20, 30)));
  runAsModalWindow(window, &InvoiceWindow::closed);
  const bool saved = window->savedChange();
  window->hide();
  window->deleteLater();
  return saved;
}

void installInvoicing(ActionHost& host) {
  registerInvoiceStatementDeletes();
  // A statement row of an invoice, of its marketer's wage or of one of its
  // goods lines opens the invoice for a change (view-only after the warning
  // that says why).
  for (const QString& kind : {words::entryInvoice(), words::entryMarketerWage(), QStringLiteral("*")})
    WindowRegistry::provide(*statementRowWindow(kind), [&host](const StatementBook&, const StatementRow& row) {
      return openStoredInvoice(host.database(), row.fchcode, host.dialogParent());
    });
  // The settlement's dialogs go over the modal window that asked (a stored
  // invoice being changed, the settlement window), also while the activation
  // of the window system lags behind a question just closed; else over the
  // active window.
  auto parent = [&host]() -> QWidget* { return askingWindow(host.dialogParent()); };
  // The banking dialogs a settlement line is entered in: a cheque, a transfer
  // received or paid from a bank, a voucher, the card or transfer of the
  // quick road (F10). A line being changed starts them from its part.
  WindowRegistry::provide(kSettlementChequeDialog, [&host, parent](const SettlementDialogRequest& r) {
    return askSettlementCheque(currentPostingContext(host.database()), settlementChequeMode(r.received, r.forExpense),
                               settlementBook(r), r.caption, startOf(r), parent());
  });
  WindowRegistry::provide(kSettlementTransferInDialog, [&host, parent](const SettlementDialogRequest& r) {
    return askSettlementTransfer(currentPostingContext(host.database()), settlementBook(r), r.caption, startOf(r),
                                 parent());
  });
  WindowRegistry::provide(kSettlementVoucherDialog, [&host, parent](const VoucherDialogRequest& r) {
    auto voucher =
        askSettlementVoucher(currentPostingContext(host.database()), r.received, r.caption, r.current, parent());
    // The line takes the percent without its sign: the two amounts give it.
    if (voucher && voucher->darsad.startsWith(QLatin1Char('-'))) voucher->darsad.remove(0, 1);
    return voucher;
  });
  WindowRegistry::provide(kSettlementTransferOutDialog, [&host, parent](const SettlementDialogRequest& r) {
    formcheckh preset = r.current.value_or(formcheckh{});
    if (!r.current) {
      preset.sharh = r.sharh;
      preset.tarikhcheck = r.date;
    }
    return askBankTransferDetails(currentPostingContext(host.database()), preset, parent());
  });
  // An amount put on another person's account: the person-to-person dialog in
  // its settlement modes, which posts nothing.
  WindowRegistry::provide(kSettlementPersonDialog, [&host, parent](const OtherPersonRequest& r) {
    PersonTransferDialog dialog(currentPostingContext(host.database()), parent());
    if (!r.caption.isEmpty()) dialog.setWindowTitle(r.caption);
    const int mode = r.forExpense ? (r.current ? kToAccountExpenseLineChange : kToAccountExpenseLine)
                                  : (r.current ? kToAccountInvoiceLineChange : kToAccountInvoiceLine);
    dialog.prepareLine(mode, r.side == settletext::creditor(), r.current);
    return dialog.exec() == QDialog::Accepted ? dialog.line() : std::nullopt;
  });
  // Received cheques spent on an invoice or an expense: the register as their
  // picker; the amount-weighted average due date of a settlement's cheques.
  WindowRegistry::provide(kSpentChequePicker,
                          [&host, parent](const SettlementDialogRequest& r) -> std::optional<arrformchh> {
                            return pickChequesToSpend(host, r.forExpense ? kPickForExpense : kPickForSettlement, {},
                                                      parent());
                          });
  WindowRegistry::provide(kChequeAverage, [](const arrformchh& cheques) -> std::optional<QString> {
    try {
      return averageDueDate(cheques);
    } catch (const AppError& e) {
      fail(QString(), e.text());
      return std::nullopt;
    }
  });
  WindowRegistry::provide(kInvoiceCardTransferDialog, [&host, parent](const CardTransferRequest& r) {
    return askInvoiceCardTransfer(currentPostingContext(host.database()), r.invoiceCaption, r.invoiceNumber, parent());
  });
  // The amount of a quick card settlement on the card terminal.
  WindowRegistry::provide(kCardTerminalPayment, [parent](const CardPaymentRequest& r) {
    return payOnCardTerminal(r.amount, r.saleId, parent());
  });
  QMenu* invoices = host.menu(menutext::accountingMenu())->addMenu(menutext::invoiceSubmenu());
  for (const InvoiceAction& a : kActions) {
    const QString name = QString::fromLatin1(a.name);
    const InvoiceKind kind = a.kind;
    host.bindAction(name, [&host, kind] { openInvoiceWindow(host, kind); });
    invoices->addAction(host.action(name));
    if (a.onToolBar) host.addToToolBar(name, host.action(name)->text());
  }
  // The invoice list and the invoice-line list ("daily sale and instant
  // profit", also on the toolbar).
  const QString list = QStringLiteral("actfaktors");
  const QString lines = QStringLiteral("actkalalist");
  host.bindAction(list, [&host] { openInvoiceList(host); });
  host.bindAction(lines, [&host] { openInvoiceLineList(host); });
  invoices->addAction(host.action(list));
  invoices->addAction(host.action(lines));
  host.addToToolBar(lines, listtext::goodsReportToolButton());

  // The installment book: every installment, the open ones due by today, one
  // person's from the statement; only while installment sales are on.
  const QString book = QStringLiteral("actLstGhest");
  const QString unpaid = QStringLiteral("actUnpaidGhests");
  host.bindAction(book, [&host] {
    if (startupSettings().useInstallments)
      openInstallmentBook(host, false);
    else
      inform(QString(), insttext::installmentsOffHint());
  });
  host.bindAction(unpaid, [&host] {
    if (startupSettings().useInstallments)
      openInstallmentBook(host, true);
    else
      inform(QString(), insttext::installmentsOffHint());
  });
  invoices->addSeparator();
  invoices->addAction(host.action(book));
  invoices->addAction(host.action(unpaid));
  WindowRegistry::provide(kInstallmentBookWindow,
                          [&host](const QString& person) { openInstallmentBook(host, false, person); });
  installMarketers(host);
}
