// The balance lines under an invoice, by where the print started.

#include <gtest/gtest.h>

#include "invoicing/invoice_print.h"
#include "printing/print_texts.h"

namespace {

// Checks the footer text that invoiceBalanceFooter builds from the printed invoice and the
// person's two balances. Each BalanceCase fills an InvoicePrintData, and the whole returned string
// is compared, line break included. In the expected texts the first number of a balance is the one
// with the invoice, the second the one without it.
struct BalanceCase {
  const char* name;
  InvoicePrintOrigin origin;
  int kind;
  QString person;
  double amount;
  PersonBalance balance;
  QString expected;
};

class InvoiceBalance : public ::testing::TestWithParam<BalanceCase> {};

// The person code is 5 in each case, so the Anonymous case, which expects no text, differs by its
// person name "0".
TEST_P(InvoiceBalance, Lines) {
  const BalanceCase& c = GetParam();
  InvoicePrintData d;
  d.origin = c.origin;
  d.kind = c.kind;
  d.personName = c.person;
  d.personCode = QStringLiteral("5");
  d.balanceAmount = c.amount;
  EXPECT_EQ(invoiceBalanceFooter(d, c.balance, ptext::kCurrencyDefault()), c.expected);
}

const QString R = ptext::kCurrencyDefault();

// PurchaseFromList: 300 owed less a purchase of 800 gives -500, printed as 500 with the creditor
// word, so the sign shows only in the word. ReprintZero prints one line, the balance now, and
// leaves out the -500.
INSTANTIATE_TEST_SUITE_P(
    Cases, InvoiceBalance,
    ::testing::Values(
        BalanceCase{"NewSale", InvoicePrintOrigin::NewInvoice, 1, QStringLiteral("رضا"), 500, {1500, 1000},
                    ptext::kBalanceBefore() + QStringLiteral("1,000 ") + R + QLatin1Char(' ') + ptext::kDebtor() +
                        QStringLiteral("\r\n") + ptext::kBalanceWith() + QStringLiteral("1,500 ") + R +
                        QLatin1Char(' ') + ptext::kDebtor()},
        BalanceCase{"PurchaseFromList", InvoicePrintOrigin::InvoiceList, 0, QStringLiteral("رضا"), 800, {-500, 300},
                    ptext::kBalanceWithout() + QStringLiteral("300 ") + R + QLatin1Char(' ') + ptext::kDebtor() +
                        QStringLiteral("\r\n") + ptext::kBalanceWith() + QStringLiteral("500 ") + R +
                        QLatin1Char(' ') + ptext::kCreditor()},
        BalanceCase{"ReprintZero", InvoicePrintOrigin::Reprint, 1, QStringLiteral("رضا"), 500, {0, -500},
                    ptext::kBalanceNow() + QStringLiteral("0 ") + R + ptext::kBalanceNowTail()},
        BalanceCase{"Anonymous", InvoicePrintOrigin::NewInvoice, 1, QStringLiteral("0"), 500, {0, 0}, QString()}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
