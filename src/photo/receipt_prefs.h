#pragma once
// The settings of the photo receipt windows: `Aks.ini` in the data folder
// (section "fak" of the service window, "ghabz" of the personnel window: save
// typed names, print after a save, the prepayment counted as cash) and the
// price rule of goods shared with the invoice window ([form2] "anbar" for a
// purchase, "anbarf" for the other kinds).

#include <QString>

#include "invoicing/settlement_request.h"

struct PhotoWindowPrefs {
  bool saveNames = false;  // esm
  bool print = true;  // prn
  bool prepaymentAsCash = true;  // naghd
};

QString photoPrefsPath();
PhotoWindowPrefs loadPhotoWindowPrefs(const QString& section);
void savePhotoWindowPrefs(const QString& section, const PhotoWindowPrefs& prefs);
// The personnel window's "نمايش اتوماتيک عکس" ([general] zohorautoshow).
bool photoAutoShowPicture();
void savePhotoAutoShowPicture(bool on);

// The price rule of goods for a receipt kind (index 0-3).
StockPriceRule photoPriceRule(int kindIndex);
void savePhotoPriceRule(int kindIndex, StockPriceRule rule);
