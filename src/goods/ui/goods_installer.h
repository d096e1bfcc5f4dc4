#pragma once
// Puts the goods windows on the main window: the action "کالاهای انبار"
// (menu "انبار" and the toolbar) opens the goods list, and the shared goods
// search set is reopened whenever goods change.

class TForm1;
class Tfrmanbar;

// Binds the goods actions of the main window and places them in its menu and
// toolbar. The program calls it once, after the main window is made.
void installGoodsActions(TForm1& form);

// The main window's goods action: frees an open goods list, opens a new one
// as an MDI child and shows its filter dialog or applies the stored choices.
Tfrmanbar* openGoodsList(TForm1& form);
