#pragma once
// Registers the popup element kinds with the popup controller's kinds by prefix.

void registerPopupElements();
