#pragma once
// The main window's own commands that need no window: the cash box balance,
// the opening cash with its rules, the reconnection, the tax-terminal
// plug-in's path, the contract document's setting, the consumer-price switch
// and the old-style VAT switch.

#include <QString>

class Database;
struct PostingContext;
struct StartupSettings;

// "موجودی صندوق\r\n" and the cash box's total with thousands separators.
QString cashBalanceText(Database& db);

// The opening cash ("تنظيم موجودي اوليه صندوق"): with no child window open, by
// the administrator, in the first fiscal year, the opening cash is asked and
// posted (setInitialCash); each rule refuses with its own text.
void runInitialCash(const PostingContext& ctx, bool childWindowsOpen);

// The main connection closed and opened again; then "اتمام عملیات".
void reconnectMainDatabase(Database& db);

// The plug-in's path as the plug-in itself wrote it (`Pref_Mng` TAX_PATH).
QString taxPluginPath(Database& db);

// The contract document: the program ini file's `worddoc`/`fname`, by default
// two backslashes (none chosen).
QString contractFile();
bool contractFileChosen(const QString& stored);
void setContractFile(const QString& path);
// The contract as not chosen yet.
void clearContractFile();

// The consumer-price button of invoices ("نمايش دکمه در فاکتور"): the
// setting and the program ini file's `other`/`ConsumerPriceShow` at once.
void setConsumerPriceShown(StartupSettings& s, bool on);

// The old-style VAT switch (`actVAT`): on makes the VAT pseudo-article when
// missing and registers it once in the four automatic-row tables, then says
// "مالیات ارزش افزوده فعال شد."; off removes the registrations (the article
// stays) and says so only when there were any. Each way is one transaction:
// an error changes nothing and shows "خطایی در روند برنامه پیش آمد\r\n" with
// the error text. The open goods lists and the search set read the goods
// again. True when done.
bool switchOldStyleVat(Database& db, bool on);
