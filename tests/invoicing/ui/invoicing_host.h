#pragma once
// The main window the invoicing window tests run in: the invoicing installed
// over the test's books, shown and active; and its closing, every invoice
// closed without the question about its rows.

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <memory>

#include "invoicing/ui/invoice_window.h"
#include "invoicing/ui/invoicing_installer.h"
#include "support/ui/test_host.h"
#include "support/ui/widget_test_helper.h"

inline void openInvoicingHost(std::unique_ptr<TestHost>& host, Database& db, Database* prefs = nullptr) {
  host = std::make_unique<TestHost>(db, prefs);
  installInvoicing(*host);
  host->resize(1300, 750);
  host->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(host.get(), kSettleMs));
}

inline void closeInvoicingHost(std::unique_ptr<TestHost>& host) {
  for (QMdiSubWindow* sub : host->mdiArea()->subWindowList()) {
    if (auto* w = qobject_cast<InvoiceWindow*>(sub->widget())) w->rows().clear();
    sub->close();
  }
  host.reset();
}
