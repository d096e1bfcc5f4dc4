#pragma once
// The names of a list shown whole. A list's columns start at the header's
// default width (100 pixels), and a name wider than that was cut with "…"
// while another column took the rest of the room.

class QAbstractItemView;

// How the name column of `view` (a tree or table view) shares the room.
enum class NameRoom {
  // The name is the list's main text: its column takes the room the other
  // columns leave, and never less than its widest name (the list scrolls).
  TheRest,
  // Another column takes the rest (the header's last one): the name column is
  // widened to its widest name, never narrowed (a width the user kept that is
  // wide enough stays).
  ItsNames,
};

// The name column `column` of `view` shows every name whole in the list's
// font, kept so as rows change (and with TheRest as the list is resized, the
// other columns as wide as their texts).
void keepNamesWhole(QAbstractItemView* view, int column, NameRoom room);
