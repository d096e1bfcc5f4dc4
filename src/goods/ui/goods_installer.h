#pragma once
// Puts the goods windows on the main window: the action "کالاهای انبار"
// (menu "انبار" and the toolbar) opens the goods list, and the shared goods
// search set reads the goods again whenever they change.

class ActionHost;
class GoodsListWindow;

// Binds the goods actions and places them in the menu and toolbar. The
// program calls it once, after the main window is made.
void installGoods(ActionHost& host);

// The goods action: frees an open goods list, opens a new one as a child of
// the main window and shows its filter dialog or applies the stored choices.
GoodsListWindow* openGoodsList(ActionHost& host);
