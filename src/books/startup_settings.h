#pragma once
// The settings the program reads at start-up and again after the preferences
// window and the setup wizard close: one object, filled by the loaders below,
// that the rest of the program reads (startupSettings()).
//
// Sources: the installation and feature switches of `activationData.ini`, the
// groups "pref" and "prnpref" of the settings database, a few keys of
// `Pref_Mng`, the program's ini file, `pnlStates.ini`, `newPref.config` and
// the files `midtxt.txt`, `logo1.bmp`, `backg.sad` of the data folder.

#include <QImage>
#include <QString>
#include <functional>

class Database;

struct FontSetting {
  QString name;
  int size = 8;
  int color = 0;
  bool bold = false;
  bool underline = false;
  bool italic = false;
  bool operator==(const FontSetting&) const = default;
};

// Style bits of the print font.
enum PrintFontStyle : int { PrintBold = 1, PrintItalic = 2, PrintUnderline = 4, PrintStrikeOut = 8 };

enum class Edition { General = 0, Construction = 1, PhotoStudio = 2 };

struct StartupSettings {
  // ---- installation (activationData.ini [installation]: edition, restaurant, priceCheck)
  Edition edition = Edition::General;
  bool photoStudioMode = false;
  bool restaurantMode = false;
  bool priceCheckStation = false;

  // ---- feature switches (activationData.ini [version]); the menu items mirror them
  bool isClient = false;  // c_client
  bool useInstallments = false;  // C_Ghesti
  bool useBarcode = false;  // C_Barcode
  bool useMultiPrice = false;  // c_MultiPrice
  bool useSMS = false;  // C_SMS

  // ---- "pref" group
  // 0: amounts may have decimals; stored "True"/"False". A stored text that is
  // no Boolean means no decimals (and stops the load, as any unreadable record).
  bool decimalsAllowed = false;
  bool checkDuplicateInvoiceNo = false;  // 1
  int duplicateCheckDays = 0;  // 2
  bool showPersonTotals = false;  // 3
  int personTotalsDays = 0;  // 4
  bool allowUnnamedInvoice = false;  // 5
  int buyPriceTolerance = 0;  // 6
  int sellPriceTolerance = 0;  // 7
  bool dueReminderTimer = false;  // 8: the due-reminder timer runs
  QString economicCode = QStringLiteral("0");  // 9
  bool listHotTrack = false;  // 10
  bool cashWarningOn = false;  // 13
  QString cashWarningOperator = QStringLiteral("0");  // 14: "<=" or "<"
  bool bankWarningOn = false;  // 15
  QString bankWarningOperator = QStringLiteral("0");  // 16
  bool firstUnitPricesOnly = false;  // 17
  bool balanceAlarmTimer = false;  // cash or bank warning on

  // ---- Pref_Mng
  bool livreCompte = false;  // LIVRE_COMPTE, written: livreCompte.txt exists
  bool useVat3 = false;  // C_USE_VAT_3: per-row VAT (actVAT3)
  bool oldStyleVat = false;  // actVAT: never on after a load
  QString namePrefix = QStringLiteral("آقای/شرکت");  // iprename
  QString reportTitle;  // ireportTlt
  QString currencyWord = QStringLiteral("ریال");  // iccurrr
  int printLeftMargin = 0;  // MARGINLEFT, default the right margin

  // ---- program ini file
  FontSetting listFont{QStringLiteral("tahoma"), 8, 0};  // [lvsFont]
  FontSetting formsFont{QStringLiteral("tahoma"), 8, 0};  // [frmsFont]
  bool autoRefreshLists = true;  // [ExtPref] autoupdate
  int firstHeaderLineScale = 8;  // FirstHL
  FontSetting headerFont{QStringLiteral("tahoma"), 10, 0, true};  // HdrFnt...
  FontSetting footerFont{QStringLiteral("tahoma"), 8, 0};  // FotFnt...
  bool askSellBeyondStock = true;  // chkSellMore
  bool checkCreditLimit = false;  // chkUpperLimit
  bool printAmountInWords = false;  // chkPrintInAlpha
  bool customerDisplay = false;  // chkSecMonitor
  int paymentPrintStyle = 0;  // [PrnPref] VPaymentStyle
  bool printTotalQuantity = false;  // totalItems
  bool printSettlement = true;  // CPrintPayement22
  QString middleText;  // midtxt.txt, lines joined by carriage returns
  FontSetting middleFont{QStringLiteral("tahoma"), 10, 0, true};  // KMidFnt...
  int photoPaperWidth = 210;  // kgw2, millimetres
  int photoPaperLength = 150;  // kgL2
  int photoLogoLeft = 0;  // kgAL2
  int photoLogoTop = 0;  // kgAT2
  int customPaperWidth = 2100;  // [PrnPref] pgw, tenths of a millimetre
  int customPaperLength = 2970;  // pgh
  bool printPreview = false;  // prw
  bool drawHeaderFrame = true;  // tltline
  bool colourColumnTitles = true;  // colorhdr
  bool rollPaper = true;  // roll_paper
  int footerAlignment = 2;  // [ExtPref] fntfotal: 0 right, 1 left, 2 centre
  int printTopMargin = 50;  // [PrnPref] ccttopm
  bool showConsumerPrice = false;  // [other] ConsumerPriceShow
  bool printInstallments = true;  // prnGhest
  bool autoInstallmentCheck = false;  // timer_ghest
  double installmentInterest = 2.5;  // [secghestnew] bahrehTasFrm
  double installmentMonths = 0;  // tedadmahTasFrm
  double installmentInterval = 1;  // intervalTasFrm
  int rowDiscountMode = 2;  // [form2] V_RowDiscount
  bool updateBuyRowDiscount = false;  // V_RowDiscoundBuy
  // [form2] mnuNoBalanceAlways: true means the balance IS printed under invoices.
  bool printBalanceOnInvoice = true;
  bool installmentTimer = false;  // autoInstallmentCheck and useInstallments
  bool chequeReminderTimer = false;  // pnlStates.ini [frmCheckReminder] ckkAuto
  quint8 barcodeFormat = 0;  // newPref.config, the menu's check mark

  // ---- "prnpref" group
  int printRightMargin = 0;  // 1, pixels
  int printBottomMargin = 0;  // 2
  int printCopies = 0;  // 3; -1 asks at every print
  QString printFontName;  // 4, empty for none (printFontNameSetting)
  int printFontSize = 0;  // 5
  int printFontStyle = 0;  // 6-9, PrintFontStyle bits
  int logoLeft = 0;  // 15
  int logoTop = 40;  // 16, at least 40
  bool askPaperEachPrint = false;  // 17
  bool printPersonCode = false;  // 18
  bool printTime = false;  // 19
  bool printEconomicCode = false;  // 20

  // ---- logo1.bmp and the main window's background
  bool printLogo = false;
  QImage logoBitmap;
  QString backgroundPicture;  // a picture path, empty for none
};

// The most `logo1.bmp` may hold: a logo printed on an invoice is a small
// picture, and a bitmap of this size is some thousands of pixels square. A
// logo chosen larger is refused before it is read, and so is one found so at
// the start (foundation/picked_files.h).
inline constexpr qint64 kLogoFileBytes = qint64(32) << 20;

// The process-wide settings object.
StartupSettings& startupSettings();

// ---- the feature switches of activationData.ini
enum class FeatureSwitch { Barcode, Installments, MultiPrice, SMS, Client };
// The value a switch has in the settings.
bool featureSwitch(const StartupSettings& s, FeatureSwitch which);
// Sets a switch in the settings and in activationData.ini at once ("1" on,
// "0" off); then the listener runs (the main window's check marks follow).
void setFeatureSwitch(StartupSettings& s, FeatureSwitch which, bool on);
void setFeatureSwitchListener(std::function<void()> listener);

// The barcode format choice of the menus: 0 standard barcodes at once; 1
// (scale barcodes) only after the user confirms he uses such scales. Gives
// the format stored afterwards.
int chooseBarcodeFormat(const QString& caption, int format);

// What a settings load needs of the main window.
struct StartupHooks {
  // Runs after the load switched the old-style VAT off (it is never left on):
  // the main window reads its goods search set again.
  std::function<void()> vatSwitchedOff;
  QString mainWindowCaption;
};

// activationData.ini: the installation and the feature switches. A missing
// file or key reads as off (the general edition).
void loadFeatureToggles(StartupSettings& s);

// The "pref" group, the Pref_Mng keys, the program's ini file, the timers and
// the background. A stored value that is not a valid Boolean or integer stops
// the load there with AppError; the values read before it stay. The old-style
// VAT found on is switched off, and the user told so only when something was
// switched off.
void set_const(StartupSettings& s, Database& main, Database& prefDb, const StartupHooks& hooks = {});
// The "prnpref" group, MARGINLEFT and the logo.
void set_prnconst(StartupSettings& s, Database& main, Database& prefDb);
// "prnpref" 4 as stored: the print font's name, or none (empty) for "0" (no
// row, or none chosen) and an empty text.
QString printFontNameSetting(const QString& stored);

// The margins of a new installation, in printer pixels of a 300 dpi printer
// (4.2 mm): an empty store would otherwise print to the very edges of the
// paper, the right as the left.
constexpr int kDefaultPrintMargin = 50;
// Stores the default right and bottom margins ("prnpref" 1 and 2; the left one
// follows the right) where the store holds none; margins the user set stay.
void ensureDefaultPrintMargins(Database& prefDb);
