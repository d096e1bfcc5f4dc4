#pragma once
// Printing a photo receipt from its window: the print settings of the run,
// the invoice header and footer texts, the paper (the photo paper for a
// service receipt), the copies, then the preview with its print, PDF and
// Excel buttons. A failure is shown as "خطا در چاپ" with its reason.

#include "photo/receipt_prints.h"

class QWidget;

// The service receipt; nothing prints for a receipt without lines. A name
// without its title gets the installation's (namePrefix). Gives true when it
// printed.
bool printServiceReceipt(const ServiceReceiptPrint& data, QWidget* parent = nullptr);
// The personnel receipt. Gives true when it printed.
bool printPersonnelReceipt(const PersonnelReceiptPrint& data, QWidget* parent = nullptr);
