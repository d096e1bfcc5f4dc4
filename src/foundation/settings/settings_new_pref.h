#pragma once
// `newPref.config`: the later feature flags of this computer, an ini file of
// the data folder with the one section `gen`. Booleans are written "1"/"0".
//
// Most flags are read once by loadNewPrefs() into memory; their setters write
// the file at once and then keep the new value in memory, so memory and file
// stay equal (a failed write raises AppError and changes neither). The
// uncached flags are read from the file at every call.

#include <QString>

QString newPrefPath();

// One key of section `gen`. Writers raise AppError when the file cannot be written.
void writeNewPrefBool(const QString& key, bool value);
void writeNewPrefInt(const QString& key, int value);
void writeNewPrefString(const QString& key, const QString& value);
// A missing file or key, or a text that is not an integer, gives the default.
bool readNewPrefBool(const QString& key, bool def);
int readNewPrefInt(const QString& key, int def);
QString readNewPrefString(const QString& key, const QString& def);

// Reads every cached flag with its default. Several warehouses default to on,
// except in the photo-studio edition.
void loadNewPrefs(bool photoStudioMode);

// Cached flags.
bool getMultipleInventory();
void setMultipleInventory(bool value);
bool getSaghf();
void setSaghf(bool value);
bool getShowQuickTransfer();
void setShowQuickTransfer(bool value);
QString getLastBankQuickTransfer();
void setLastBankQuickTransfer(const QString& value);
bool getQuickDiscount();
void setQuickDiscount(bool value);
bool getDistributionDiscount();
void setDistributionDiscount(bool value);
bool getTTMSRepEnabled();
bool isTTMSRepDisabled();
void setTTMSRepEnabled(bool value);
bool getPrintVATSeparately();
void setPrintVATSeparately(bool value);
bool getPrintOwnerInfo();
void setPrintOwnerInfo(bool value);
bool getPrintPersonTTMSInfo();
void setPrintPersonTTMSInfo(bool value);
bool getShowNewYearHint();
void setShowNewYearHint(bool value);
bool getAutoDLInstall();
void setAutoDLInstall(bool value);
bool getInvoiceRowDesc();
void setInvoiceRowDesc(bool value);
bool getBuyRowDiscountAsIncome();
void setBuyRowDiscountAsIncome(bool value);
// 0 standard barcodes, 1 barcodes of a weighing scale that carry the weight.
quint8 getBarcodeFormat();
void setBarcodeFormat(quint8 value);
bool getReadBarcodeByKilo();
void setReadBarcodeByKilo(bool value);
int getLastMarketerCalcIndex();
void setLastMarketerCalcIndex(int value);
bool getPrintMarketer();
void setPrintMarketer(bool value);

// Flags read from the file at every call.
bool getForm2VariableFooter();
void setForm2VariableFooter(bool value);
bool getChangeInvoiceDatePrn();  // never written by the program
bool getShowWizard();
void setShowWizard(bool value);
bool getValidateFarsi();
void setValidateFarsi(bool value);
bool getShowEnsureFA();
void setShowEnsureFA(bool value);
bool getAutoShowHlp();
void setAutoShowHlp(bool value);
