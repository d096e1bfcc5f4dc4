#pragma once

class ActionHost;

// The photo studio: in the photo-studio edition the receipt actions (the
// personnel receipt and the service receipt of each kind) in the studio's menu
// with their keys, and the article form wherever an article is defined; in
// every edition the person statement's delete and opening of a receipt's
// ledger row.
void installPhoto(ActionHost& host);
