#pragma once

class ActionHost;

// The photo studio's part of the other subsystems: the person statement's
// delete of a receipt's ledger row, and in the photo-studio edition the
// article form wherever an article is defined.
void installPhoto(ActionHost& host);
