#pragma once
// Puts the restaurant's windows on the main window, in the menu "رستوران"
// shown only in restaurant mode: the kitchen transfers and waste (entry and
// detailed report), the transfers with the daily sales, the waste report and
// the restaurant's profit. Each window but the profit is made once and shown
// again.

class ActionHost;
class KitchenWindow;
class RestaurantReportWindow;

void installRestaurant(ActionHost& host);

// The windows as made (null before their first use); tests reach them.
KitchenWindow* restaurantKitchenWindow(bool waste);
RestaurantReportWindow* restaurantReportWindow(bool waste);
