#pragma once
// What the running program hands to the windows besides their own arguments:
// the print settings and the invoice header and footer texts, and the context
// of the maintenance commands. The start-up fills them; the windows read them.
// (The main connection and the posting context of document saves are the
// session's: books/session.h.)

#include <QString>

#include "invoicing/invoice_print.h"
#include "printing/print_settings.h"
#include "shell/maintenance.h"

class Database;
struct StartupSettings;

// ---- printing
// The print settings of the printouts, as the last settings load left them.
PrintSettings& printSettings();
// A paper chosen at a print (or with the preferences' paper button) becomes
// the custom paper of the run: of the print settings and of the start-up
// settings the preferences save as the default.
void keepPaperSize(const PaperSize& size);
// The print settings the loaded start-up settings give. Font names of the
// settings store that name no font of this system ("0", empty, "tahoma", the
// design's default) become empty: the program's Persian font.
PrintSettings printSettingsFrom(const StartupSettings& s);
// The invoice header and footer texts of the data folder, as last loaded.
const HeaderFooterTexts& invoiceHeaderFooter();
// Reads them again from `folder`; raises AppError when a file exists but
// cannot be read (the texts loaded before stay).
void reloadHeaderFooterTexts(const QString& folder);
// The "prnpref" settings load: set_prnconst, then the print settings and the
// header and footer texts. Raises the loaders' errors to the caller, which
// reports them; what was loaded before the error stays.
void loadPrintSettings(StartupSettings& s, Database& main, Database& prefDb, const QString& folder);

// ---- maintenance
// The context of the maintenance commands on `db` for the logged-in user.
MaintenanceContext maintenanceContext(Database& db, bool childWindowsOpen);
