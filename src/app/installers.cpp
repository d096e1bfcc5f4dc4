/*
 * Passes the one host to ten installers in turn and checks no result between them; because they
 * share that host, moving a call here moves the place of that subsystem's actions among the
 * others.
 */
#include "app/installers.h"

#include "banking/ui/banking_installer.h"
#include "construction/ui/construction_installer.h"
#include "expenses/ui/expenses_installer.h"
#include "fiscal/ui/fiscal_installer.h"
#include "goods/ui/goods_installer.h"
#include "groups/ui/groups_installer.h"
#include "invoicing/ui/invoicing_installer.h"
#include "persons/ui/persons_installer.h"
#include "photo/ui/photo_installer.h"
#include "reports/ui/reports_installer.h"

void installSubsystems(ActionHost& host) {
  installGroups(host);
  installPersons(host);
  installGoods(host);
  installBanking(host);
  installInvoicing(host);
  installExpenses(host);
  installReports(host);
  installFiscal(host);
  installConstruction(host);
  installPhoto(host);
}
